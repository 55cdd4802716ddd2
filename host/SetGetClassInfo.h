// SetGetClassInfo: the definition of "krsetget", the abstract handle class that gives its
// subclasses the set, get, setdisp and getdisp methods.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// Keeps no instance data; its objects track deletion through root records.
class SetGetClassInfo final : public COSClassInfo {
public:
    ~SetGetClassInfo() override;

    const char* getName() const override { return "krsetget"; }
    const char* getDescription() const override
    {
        return "Implement KR-style set & get behavior for DOVRIK objects";
    }
    /// Adds set, get, setdisp and getdisp, in that order.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }
    bool isAbstract() const override { return true; }
    bool usesRootRecords() const override { return true; }
};

} // namespace tesk
