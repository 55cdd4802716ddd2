// RefManager: the reference-root side of every object, where deletion is decided.
#pragma once

#include "objects/Forward.h"

namespace tesk {

/// The second base of every object instance (COSInterfaceI). The deletion
/// test and cycle detection work on this part; it adds no data, and every
/// RefManager is the RefManager part of a COSInterfaceI, to which it converts
/// back by a fixed adjustment.
class RefManager {
public:
    RefManager() = default;
    RefManager(const RefManager&) = delete;
    RefManager& operator=(const RefManager&) = delete;
    virtual ~RefManager();

    virtual void setRootState(bool isRoot);
    virtual bool okToDeleteWithRR();
    virtual bool isRooted();
    virtual bool isThereAnExternalParent();
    virtual bool isThereAParent();
    virtual RefManager* getParentRef();
    virtual void destroyRef();
    [[nodiscard]] virtual COSCycleInfo* createCycleInfo();
    virtual bool isHandle() const;

    /// The deletion test, run whenever a count falls. Forced, it skips the
    /// root-record branch. It may clear the cycle scratch count of ancestors.
    bool okToDelete(bool force);
    /// Whether every internal reference to this object comes from a cycle
    /// that nothing outside holds. The walk is not re-entered: asked while one
    /// runs, it answers no.
    bool areAllRefsInACycle();
    /// During a walk: whether this object or an ancestor below start is held
    /// by more than the walk counted; false for start itself.
    bool isAcyclic(RefManager* start);

private:
    /// The walk of areAllRefsInACycle; COSOutOfMemoryException when a walker cannot be made.
    bool walkForCycle();

public:
    /// While set, releasing an internal reference keeps the temporary count.
    static bool sInhibitCycleClear;
};

} // namespace tesk
