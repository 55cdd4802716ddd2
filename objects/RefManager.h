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
    /// that nothing outside holds. Until cycle detection walks the references
    /// it answers no, which keeps such objects alive.
    bool areAllRefsInACycle();

    /// While set, releasing an internal reference keeps the temporary count.
    static bool sInhibitCycleClear;
};

} // namespace tesk
