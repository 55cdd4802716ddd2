#include "objects/DynPropsEnum.h"

#include <tesk/Hashtable.h>

#include "foundation/OutOfMemory.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

DynPropsEnum::DynPropsEnum(const COSInterfaceI& owner)
    : owner_(owner)
{
    const COSInterfaceI::DynamicPropertyTable* table = owner.getDynamicPropertyTable();
    if (!table)
        return;
    translateOutOfMemory([&] {
        names_.reserve(table->getCount());
        table->forEach([this](const COSNameID& name, const COSInterfacePtr&) { names_.push_back(name); });
    });
}

std::size_t DynPropsEnum::nextPresent() const
{
    const COSInterfaceI::DynamicPropertyTable* table = owner_.getDynamicPropertyTable();
    if (!table)
        return names_.size();
    std::size_t index = next_;
    while (index < names_.size() && !table->get(names_[index]))
        ++index;
    return index;
}

bool DynPropsEnum::hasMoreElements() const
{
    return nextPresent() < names_.size();
}

COSInterface* DynPropsEnum::nextElement()
{
    next_ = nextPresent();
    if (next_ >= names_.size())
        return nullptr;
    return owner_.getDynamicPropertyTable()->get(names_[next_++]);
}

} // namespace tesk
