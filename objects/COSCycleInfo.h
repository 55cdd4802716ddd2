// COSCycleInfo: the walker over the references one object of this system holds.
#pragma once

#include <cstdint>
#include <memory>

#include <tesk/COSIterator.h>
#include <tesk/CycleInfo.h>
#include <tesk/Enumeration.h>
#include <tesk/ZeroFilledNew.h>

#include "objects/ExtCycleInfoVector.h"
#include "objects/Forward.h"

namespace tesk {

/// Walks the object's children, then the values of its class's properties (the objects they
/// reference and, through the hook, the arrays of the older object system in them), then its
/// dynamic properties. Nothing it reads takes a reference to the objects it yields.
class COSCycleInfo : public CycleInfo, public ZeroFilledNew {
public:
    /// A child link is no reference: a walker made while the parent walks children is not
    /// counted.
    COSCycleInfo(COSInterfaceI* object, CycleInfo* parent, bool notCounted);
    ~COSCycleInfo() override;

    CycleInfo* nextReference() override;
    CycleInfo* nextMarkedReference() override;
    RefManager* getReferent() override;
    bool isRefCounted() override { return notCounted_ == 0; }
    CycleInfo* pop() override;

    /// The object behind a walker's referent.
    static COSInterfaceI* referentOf(CycleInfo* walker);

private:
    enum Stage : std::uint8_t { kChildrenNotStarted, kChildren, kPropertyValues, kDynamicProperties, kDone };

    /// The next walker the walk may enter, or, when marked, the next over a marked object.
    CycleInfo* next(bool marked);
    /// Moves to the next source once the current one is exhausted.
    void sourceTransition();
    /// Takes the next property whose value may hold objects as the source; false when none is
    /// left.
    bool nextPropertySource();
    /// The filter of the counting walk; clears what it must on the way.
    static bool accepts(COSInterfaceI* candidate);
    static bool isMarked(COSInterfaceI* candidate);

    COSInterfaceI* object_;
    Stage stage_ = kChildrenNotStarted;
    Enumeration<COSInterface*> current_;
    std::unique_ptr<ExtCycleInfoVector> external_;
    COSIterator properties_;
    CycleInfo* parent_;
    std::uint8_t notCounted_;
};

/// The hook's walker for the array; null when no hook is registered.
ExtCycleInfo* getExternalCycleInfo(vqArray_tag* array);

} // namespace tesk
