// JavaVisibleCI: the definition of JavaVisible, the handle class whose objects can be shown to
// Java through the Java library's function.
#pragma once

#include <memory>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/teskJavaBridge.h>

namespace tesk {

/// JavaVisible: a handle class keeping no data of its own, with the one method "java".
class JavaVisibleCI final : public COSClassInfo {
public:
    const char* getName() const override { return "JavaVisible"; }
    const char* getDescription() const override
    {
        return "class supporting visibility of the class as a Java bean";
    }
    const char* getDetailedDescription() const override { return nullptr; }
    /// Derives from handle and adds "java".
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool canOtherClassContainThisClass(const COSNameID&) const override { return true; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return true; }
    bool isHandleClass() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPublicAccess; }
    COSConnectivity getConnectivity() const override { return kNoConnectivity; }
    bool usesRootRecords() const override { return true; }
};

/// java(h): the Java library's array for the object h; nothing while no Java function is set.
/// Its signature is made when first asked for and kept.
class JavaMethodMI final : public COSMethodInfo {
public:
    // Out of line: the owned signature's type is complete only there.
    JavaMethodMI();
    ~JavaMethodMI() override;

    const char* getName() const override { return "java"; }
    COSMethodSignature* getMethodSignature() const override;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

private:
    mutable std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
