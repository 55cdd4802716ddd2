// ExtCycleInfoVector: the external walkers over the arrays one property value holds.
#pragma once

#include <tesk/CycleInfo.h>
#include <tesk/Enumeration.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

/// Walks the arrays of an enumeration one after the other, through the walkers the hook makes
/// for cells, structs, opaque and class-folder arrays; other arrays hold nothing it could walk.
class ExtCycleInfoVector : public ExtCycleInfo, public ZeroFilledNew {
public:
    /// The first array with a walker that has more becomes current.
    explicit ExtCycleInfoVector(Enumeration<vqArray_tag*> arrays);
    ~ExtCycleInfoVector() override;

    /// ENoElements when nothing is left.
    CycleInfo* next(CycleInfo* parent) override;
    bool hasMore() override;

private:
    /// Moves on while the current walker has no more.
    void advance();

    Enumeration<vqArray_tag*> arrays_;
    ExtCycleInfo* current_ = nullptr;
};

} // namespace tesk
