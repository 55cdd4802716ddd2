/*
 * Keeps an interval's name in a buffer from the utilities allocator that belongs to one object,
 * with a null pointer standing for the empty name.
 */
#include "builtin/TimeInterval.h"

#include <cstring>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

namespace tesk {

TimeInterval::~TimeInterval()
{
    utFree(name_);
}

void TimeInterval::setName(const char* name)
{
    char* copy = nullptr;
    if (name && *name) {
        const std::size_t size = std::strlen(name) + 1;
        copy = static_cast<char*>(utMalloc(size));
        if (!copy)
            throw COSOutOfMemoryException();
        std::memcpy(copy, name, size);
    }
    // Freed only after the copy is made, since name may point at this very buffer, as in
    // setName(getName()).
    utFree(name_);
    name_ = copy;
}

const char* getTimeIntervalName(TimeInterval* object)
{
    return object ? object->getName() : nullptr;
}

void setTimeIntervalName(TimeInterval* object, const char* name)
{
    if (object)
        object->setName(name);
}

} // namespace tesk
