// Who may reach a member: the plain and the listed-classes rules, and the gate of property get and set.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSClient.h>
#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "objects/CheckSuperclassAccess.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

/// A package-less class whose build adds the named superclass.
class AccessClassInfo : public COSClassInfo {
public:
    AccessClassInfo(const char* name, const char* superclass)
        : name_(name)
        , superclass_(superclass ? superclass : "")
    {
    }

    const char* getName() const override { return name_.c_str(); }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        if (!superclass_.empty())
            cls->addSuperclass(COSNameID(superclass_.c_str()), false, 0, true);
    }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }
    bool isLocked() const override { return false; }

private:
    std::string name_;
    std::string superclass_;
    int block_ = 0;
};

/// A property description with given get and set access; nothing else is asked of it.
class AccessProp : public COSPropInfo {
public:
    AccessProp(ExtendedMemberAccess get, ExtendedMemberAccess set)
        : get_(std::move(get))
        , set_(std::move(set))
    {
    }

    const char* getName() const override { return "Guarded"; }
    COSValue getFactoryDefault() const override { return COSValue(); }
    COSDataTypePtr getDataType() const override { return COSDataTypePtr(); }
    MemberAccess getMemberGetAccess() const override { return get_.access; }
    ExtendedMemberAccess getExtendedGetAccess() const override { return get_; }
    MemberAccess getMemberSetAccess() const override { return set_.access; }
    ExtendedMemberAccess getExtendedSetAccess() const override { return set_; }
    bool isSealed() const override { return false; }
    bool isInitAllowed() const override { return false; }
    bool isDefaultAllowed() const override { return false; }
    bool isResetAllowed() const override { return false; }
    bool isAbstract() const override { return true; }
    bool isTransient() const override { return false; }
    bool isCopyAllowed() const override { return false; }
    bool isListenerGetAllowed() const override { return false; }
    bool isListenerSetAllowed() const override { return false; }
    bool isInspectAllowed() const override { return false; }
    bool isAbortSet() const override { return false; }
    bool isVisible() const override { return true; }
    bool isStatic() const override { return false; }
    bool isDependent() const override { return false; }
    bool isGrandfathered() const override { return false; }
    COSValue getValue(COSInterface*) override { return COSValue(); }
    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface*, COSValue) override { }

private:
    ExtendedMemberAccess get_;
    ExtendedMemberAccess set_;
};

ExtendedMemberAccess listed(std::vector<COSNameID> classes)
{
    ExtendedMemberAccess access(kListedClassesAccess);
    access.grantedClasses.insert(classes.begin(), classes.end());
    return access;
}

class MemberAccessTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        base = define("AccessBase", nullptr);
        sub = define("AccessSub", "AccessBase");
        other = define("AccessOther", nullptr);
        ASSERT_TRUE(base && sub && other);
    }

    static COSClassI* define(const char* name, const char* superclass)
    {
        COSClass::addGlobalClass(new AccessClassInfo(name, superclass));
        return COSClassI::igetClass(COSNameID(name), false);
    }

    COSClassI* base = nullptr;
    COSClassI* sub = nullptr;
    COSClassI* other = nullptr;
};

TEST_F(MemberAccessTest, PlainRuleOverClientsAndLevels)
{
    const MemberAccess levels[] = { kPublicAccess, kProtectedAccess, kPrivateAccess, kImmutableAccess,
        kListedClassesAccess, kNoAccess, static_cast<MemberAccess>(-1) };
    struct Row {
        const char* client;
        const COSClient* who;
        bool granted[std::size(levels)];
    };
    const Row rows[] = {
        { "system", COSGetSystemClient(), { true, true, true, false, false, false, false } },
        { "public", COSGetPublicClient(), { true, false, false, false, false, false, false } },
        { "defining class", base->getClient(), { true, true, true, false, false, false, false } },
        { "defining constructor", base->getConstructorClient(),
            { true, true, true, true, false, false, false } },
        { "subclass", sub->getClient(), { true, true, false, false, false, false, false } },
        { "subclass constructor", sub->getConstructorClient(),
            { true, true, false, false, false, false, false } },
        { "unrelated class", other->getClient(), { true, false, false, false, false, false, false } },
    };
    const COSNameID defining = base->getClassID();
    for (const Row& row : rows)
        for (std::size_t i = 0; i < std::size(levels); ++i)
            EXPECT_EQ(row.granted[i], row.who->doesClientHaveAccess(defining, levels[i]))
                << row.client << ", level " << levels[i];
}

TEST_F(MemberAccessTest, ListedClassesAdmitTheirSubclassesOnly)
{
    const COSNameID defining = other->getClassID();
    const ExtendedMemberAccess toBase = listed({ base->getClassID() });
    const ExtendedMemberAccess toNobody = listed({});
    struct Row {
        const char* client;
        const COSClient* who;
        bool toBase;
    };
    const Row rows[] = {
        { "subclass", sub->getClient(), true },
        { "listed class", base->getClient(), true },
        { "defining class", other->getClient(), false },
        { "system", COSGetSystemClient(), false },
        { "public", COSGetPublicClient(), false },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.toBase, row.who->doesClientHaveAccess(toBase, defining)) << row.client;
        EXPECT_FALSE(row.who->doesClientHaveAccess(toNobody, defining)) << row.client;
    }
    // Any other level is the plain rule for the given class.
    EXPECT_TRUE(
        base->getClient()->doesClientHaveAccess(ExtendedMemberAccess(kPrivateAccess), base->getClassID()));
    EXPECT_FALSE(
        sub->getClient()->doesClientHaveAccess(ExtendedMemberAccess(kPrivateAccess), base->getClassID()));
}

TEST_F(MemberAccessTest, PropertyGateUsesTheAccessOfTheOperation)
{
    using Op = PropertyOperation;
    const AccessProp privateGet { ExtendedMemberAccess(kPrivateAccess), ExtendedMemberAccess(kPublicAccess) };
    EXPECT_TRUE(isPropertyAccessGranted(base->getClient(), &privateGet, base, Op::kGet));
    EXPECT_FALSE(isPropertyAccessGranted(other->getClient(), &privateGet, base, Op::kGet));
    EXPECT_FALSE(isPropertyAccessGranted(nullptr, &privateGet, base, Op::kGet)); // the public client
    EXPECT_TRUE(isPropertyAccessGranted(other->getClient(), &privateGet, base, Op::kSet));

    const AccessProp listedSet { ExtendedMemberAccess(kPublicAccess), listed({ base->getClassID() }) };
    EXPECT_TRUE(isPropertyAccessGranted(sub->getClient(), &listedSet, other, Op::kSet));
    EXPECT_FALSE(isPropertyAccessGranted(COSGetSystemClient(), &listedSet, other, Op::kSet));

    // Without a class the member's class name is empty: only the system client is privileged.
    EXPECT_TRUE(isPropertyAccessGranted(COSGetSystemClient(), &privateGet, nullptr, Op::kGet));
    EXPECT_FALSE(isPropertyAccessGranted(base->getClient(), &privateGet, nullptr, Op::kGet));
}

TEST_F(MemberAccessTest, SuperclassFallbackNeedsItsOwnAbstractProtectedDeclaration)
{
    // Code of the superclass on a private property of the subclass: the superclass
    // declares no property of that name, so the fallback refuses.
    const AccessProp privateBoth { ExtendedMemberAccess(kPrivateAccess),
        ExtendedMemberAccess(kPrivateAccess) };
    EXPECT_FALSE(isPropertyAccessGranted(base->getClient(), &privateBoth, sub, PropertyOperation::kGet));
    EXPECT_FALSE(isPropertyAccessGranted(base->getClient(), &privateBoth, sub, PropertyOperation::kSet));
    EXPECT_FALSE(CheckSuperclassGetAccess()(base, &privateBoth));
    EXPECT_FALSE(CheckSuperclassSetAccess()(nullptr, &privateBoth));
    EXPECT_FALSE(CheckSuperclassSetAccess()(base, nullptr));
}

} // namespace
} // namespace tesk
