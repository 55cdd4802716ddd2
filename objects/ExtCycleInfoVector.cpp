#include "objects/ExtCycleInfoVector.h"

#include <utility>

#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "objects/COSCycleInfo.h"

namespace tesk {

namespace {

bool mayHoldObjects(const vqArray_tag* array)
{
    const vqClassID id = array->classID();
    return id == vqCellClass || id == vqStructClass || id == vqOpaqueClass || id == vqObjectClass;
}

} // namespace

ExtCycleInfoVector::ExtCycleInfoVector(Enumeration<vqArray_tag*> arrays)
    : arrays_(std::move(arrays))
{
    advance();
}

ExtCycleInfoVector::~ExtCycleInfoVector()
{
    delete current_;
}

void ExtCycleInfoVector::advance()
{
    // Past the current walker's end the next array's is asked, so hasMore tells the truth
    // about every array still to come.
    while (!current_ || !current_->hasMore()) {
        delete std::exchange(current_, nullptr);
        vqArray_tag* array = nullptr;
        while (!array && arrays_.hasMoreElements()) {
            vqArray_tag* candidate = arrays_.nextElement();
            if (candidate && mayHoldObjects(candidate))
                array = candidate;
        }
        if (!array)
            return;
        current_ = getExternalCycleInfo(array);
    }
}

CycleInfo* ExtCycleInfoVector::next(CycleInfo* parent)
{
    if (!hasMore())
        throw ENoElements();
    CycleInfo* found = current_->next(parent);
    const OnFailure dropFound([found] {
        if (found)
            found->pop();
    });
    advance();
    return found;
}

bool ExtCycleInfoVector::hasMore()
{
    return current_ && current_->hasMore();
}

} // namespace tesk
