// CopyableClassInfo: the definition of "dovrik.mixin.Copyable", the abstract
// handle mixin whose subclasses copy their objects with copy and copyElement.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// The mixin keeps no instance data; its arrays track deletion through root
/// records.
class CopyableClassInfo final : public COSClassInfo {
public:
    ~CopyableClassInfo() override;

    const char* getName() const override { return "Copyable"; }
    const char* getDescription() const override
    {
        return "Implement copy method for handle objects in DOVRIK";
    }
    const char* getDetailedDescription() const override { return nullptr; }
    /// Adds copy, then copyElement.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }
    bool isAbstract() const override { return true; }
    bool usesRootRecords() const override { return true; }
};

} // namespace tesk
