// HandleCI: the definition of handle, the root class of every handle class.
#pragma once

#include <tesk/COSClassInfo.h>

#include "classes/NoConstructClassInfo.h"

namespace tesk {

/// handle: a handle class whose instances keep no data, track their
/// deletion through root records and may contain objects of every class.
/// It cannot be constructed by its name.
class HandleCI final : public COSClassInfo, public NoConstructClassInfo {
public:
    ~HandleCI() override;

    const char* getName() const override { return "handle"; }
    const char* getDescription() const override { return "Base class for handle classes"; }
    /// handle is a root class: it adds no superclass.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return true; }
    bool isHandleClass() const override { return true; }
    bool isConstructedOnLoad() const override { return false; }
    bool usesRootRecords() const override { return true; }
};

/// Registers handle with the table of loaded classes. Called once, at start-up.
void teskRegisterHandleClasses();

} // namespace tesk
