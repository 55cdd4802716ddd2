// The templates that bind a meta object's properties to the description behind it: reads ask the
// described object, sets change its editable description while the defining class is being
// defined and are refused otherwise; a meta object without a description refuses reads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSGenericMethodI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSPropGeneric.h"
#include "objects/COSInterfaceI.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;
namespace keys = component_DOVRIK::catalog_class;

using PropGeneric = COSPropGeneric<COSPropInfo, COSGenericPropI, bool>;
using PropText = COSPropGeneric<COSPropInfo, COSGenericPropI, const char*>;
using PropGetOnly = COSPropGenericGetOnly<COSPropInfo, const char*>;
using PropReverse = COSPropGenericReverse<COSPropInfo, COSGenericPropI>;
using PropGetSet = COSPropGenericGetSet<COSPropInfo, COSGenericPropI, vqArray_tag*>;
using PropAccess = COSAccessProp<COSPropInfo, COSGenericPropI>;
using PropStatic = COSPropGenericDeprecated<COSPropInfo, COSGenericPropI, bool, keys::key_PropStatic>;
using ClassFlag = COSPropGeneric<COSClassI, COSGenericClassI, bool>;
using ClassName = COSPropGenericGetID<COSClassI>;

constexpr unsigned kWord = 3012;

// The implementations of meta.property's attributes as the meta-class binds them.
std::unique_ptr<COSPropInfo> abstractImpl()
{
    return std::make_unique<PropGeneric>(getSchemaPropertyClassID(), COSNameID("Abstract"), COSDataTypePtr(),
        &COSPropInfo::isAbstract, &COSGenericPropI::setAbstract, kWord, nullptr);
}
std::unique_ptr<COSPropInfo> descriptionImpl()
{
    return std::make_unique<PropText>(getSchemaPropertyClassID(), COSNameID("Description"), COSDataTypePtr(),
        kPublicAccess, kPublicAccess, kWord, nullptr, &COSPropInfo::getDescription,
        &COSGenericPropI::setDescription);
}
std::unique_ptr<COSPropInfo> nameImpl()
{
    return std::make_unique<PropGetOnly>(getSchemaPropertyClassID(), COSNameID("Name"), COSDataTypePtr(),
        kPublicAccess, kPrivateAccess, kWord, nullptr, &COSPropInfo::getName);
}
std::unique_ptr<COSPropInfo> hiddenImpl()
{
    return std::make_unique<PropReverse>(getSchemaPropertyClassID(), COSNameID("Hidden"), COSDataTypePtr(),
        kPublicAccess, kPublicAccess, kWord, nullptr, &COSPropInfo::isVisible, &COSGenericPropI::setVisible);
}
std::unique_ptr<COSPropInfo> getMethodImpl()
{
    return std::make_unique<PropGetSet>(getSchemaPropertyClassID(), COSNameID("GetMethod"), COSDataTypePtr(),
        kPublicAccess, kPublicAccess, 3044, nullptr, &COSGenericPropI::getGetFunction,
        &COSGenericPropI::setGetFunction);
}
std::unique_ptr<COSPropInfo> getAccessImpl()
{
    return std::make_unique<PropAccess>(getSchemaPropertyClassID(), COSNameID("GetAccess"), COSDataTypePtr(),
        kPublicAccess, kPublicAccess, kWord, nullptr, &COSPropInfo::getExtendedGetAccess,
        &COSGenericPropI::setExtendedGetAccess);
}
std::unique_ptr<COSPropInfo> staticImpl()
{
    return std::make_unique<PropStatic>(getSchemaPropertyClassID(), COSNameID("Static"), COSDataTypePtr(),
        kPublicAccess, kPublicAccess, 9156, nullptr, &COSPropInfo::isStatic, &COSGenericPropI::setStatic);
}

std::string shown(bool value)
{
    return value ? "true" : "false";
}

/// An access record with a level and one name in each set.
ExtendedMemberAccess accessRecord(MemberAccess level)
{
    ExtendedMemberAccess record(level);
    record.grantedClasses.insert(COSNameID("Hull"));
    record.otherClasses.insert(COSNameID("Keel"));
    return record;
}

std::string shown(const ExtendedMemberAccess& record)
{
    std::string text = std::to_string(static_cast<int>(record.access));
    for (const COSNameID& id : record.grantedClasses)
        text += std::string(" +") + id.getText();
    for (const COSNameID& id : record.otherClasses)
        text += std::string(" ~") + id.getText();
    return text;
}

/// A class description that is no generic one: its class cannot be edited through meta objects.
class FixedClassInfo : public COSClassInfo {
public:
    explicit FixedClassInfo(std::function<void(COSClassI*)> steps)
        : steps_(std::move(steps))
    {
    }
    const char* getName() const override { return "Fixed"; }
    void initializeClass(COSClass* cls, const COSClient*) override { steps_(static_cast<COSClassI*>(cls)); }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }

private:
    std::function<void(COSClassI*)> steps_;
};

class PropGenericTest : public metatest::MetaObjectTest {
protected:
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        vqsim::clearWarnings();
    }

    /// Adds the generic property "Level" and answers its meta object.
    static COSInterfacePtr addLevel(COSClassI* cls)
    {
        metatest::addGenericProperty(cls, "Level");
        return metatest::lastPropertyMeta(cls);
    }

    /// A meta object of that meta-class under no class, made as a class makes its members'; it
    /// owns the description.
    static COSInterfacePtr looseMetaObject(const COSNameID& metaClassID, void* description)
    {
        COSClassI* metaClass = COSClassI::igetClass(metaClassID, true);
        COSInterfacePtr meta = metaClass->getInstanceInterface();
        metaClass->allocateInstance(meta);
        meta->setData(metaClassID, description);
        COSInterfaceI::markAllocated(meta);
        return meta;
    }

    static COSGenericPropI* newLevel()
    {
        return new COSGenericPropI(COSString("Level"), COSNameID(metatest::kWordType), COSNameID());
    }
};

/// A handle to hand to a property; the call does nothing.
vqArray_tag* newHandle()
{
    static int payload = 0;
    return vqCreateFunctionHandle(
        [](void*, int, vqArray_tag**, int, vqArray_tag**) {}, &payload, nullptr, nullptr);
}

TEST_F(PropGenericTest, SetsChangeTheDescriptionWhileItsClassIsBeingDefinedAndAreRefusedOnceItIsComplete)
{
    vqArray_tag* handle = newHandle();
    // Each row: the implementation, the value a set gives, how the description shows the
    // attribute and how a read shows it, before and after the set.
    struct Row {
        std::unique_ptr<COSPropInfo> impl;
        COSValue value;
        std::function<std::string(COSGenericPropI&)> described;
        std::function<std::string(COSGenericPropI&, COSValue)> read;
        std::string before, after;
        bool editable = true;
    };
    const ExtendedMemberAccess record = accessRecord(kPrivateAccess);
    auto flag = [](COSGenericPropI&, COSValue v) { return shown(v.asBool()); };
    auto text = [](COSGenericPropI&, COSValue v) {
        const char* s = pointerValue<const char*>(v);
        return std::string(s ? s : "(null)");
    };
    std::vector<Row> rows;
    // Any word other than 0 sets a flag.
    rows.push_back({ abstractImpl(), COSValue::fromWord(2),
        [](COSGenericPropI& p) { return shown(p.isAbstract()); }, flag, "false", "true" });
    rows.push_back({ descriptionImpl(), COSValue("Fill level"),
        [](COSGenericPropI& p) {
            const char* s = p.getDescription();
            return std::string(s ? s : "(null)");
        },
        text, "(null)", "Fill level" });
    rows.push_back({ hiddenImpl(), COSValue::fromBool(true),
        [](COSGenericPropI& p) { return shown(!p.isVisible()); }, flag, "false", "true" });
    rows.push_back({ getAccessImpl(), COSValue(&record),
        [](COSGenericPropI& p) { return shown(p.getExtendedGetAccess()); },
        [](COSGenericPropI&, COSValue v) { return shown(*pointerValue<ExtendedMemberAccess*>(v)); }, "0",
        "2 +Hull ~Keel" });
    rows.push_back({ staticImpl(), COSValue::fromBool(true),
        [](COSGenericPropI& p) { return shown(p.isStatic()); }, flag, "false", "true" });
    // The description keeps a copy of the handle; a read gives that copy itself.
    rows.push_back({ getMethodImpl(), COSValue(handle),
        [handle](COSGenericPropI& p) {
            vqArray_tag* stored = p.getGetFunction();
            return std::string(!stored ? "none" : stored == handle ? "the caller's" : "a copy");
        },
        [](COSGenericPropI& p, COSValue v) {
            auto* read = pointerValue<vqArray_tag*>(v);
            return std::string(!read ? "none" : read == p.getGetFunction() ? "a copy" : "another");
        },
        "none", "a copy" });
    rows.push_back({ nameImpl(), COSValue("Other"),
        [](COSGenericPropI& p) { return std::string(p.getName()); }, text, "Level", "Level", false });

    auto expectShows = [](Row& row, COSInterface* meta, const std::string& expected) {
        auto* described = dynamic_cast<COSGenericPropI*>(cosiToProp(meta));
        ASSERT_TRUE(described);
        EXPECT_EQ(row.described(*described), expected);
        const COSValue value = row.impl->getValue(meta);
        EXPECT_EQ(row.read(*described, value), expected);
        row.impl->releaseValue(meta, value);
    };
    auto expectRefused = [](Row& row, COSInterface* meta) {
        const std::string name = row.impl->getName();
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + name + "' property of the 'meta.property' class is not allowed.",
            [&] { row.impl->setValue(meta, row.value); });
    };

    COSInterfacePtr meta;
    metatest::defineClass("Owner", {}, [&](COSClassI* cls) {
        meta = addLevel(cls);
        for (Row& row : rows) {
            SCOPED_TRACE(row.impl->getName());
            expectShows(row, meta, row.before);
            if (row.editable)
                row.impl->setValue(meta, row.value);
            else
                expectRefused(row, meta);
            expectShows(row, meta, row.after);
        }
    });
    ASSERT_TRUE(meta);
    for (Row& row : rows) {
        SCOPED_TRACE(row.impl->getName());
        expectRefused(row, meta);
        expectShows(row, meta, row.after);
    }
    vqDestroyArray(handle);
}

TEST_F(PropGenericTest, ClassAndMethodDescriptionsAreBoundThroughTheSameTemplates)
{
    const COSNameID metaClass = getSchemaClassClassID();
    // The class object's attribute queries are not const.
    ClassFlag sealed(metaClass, COSNameID("Sealed"), COSDataTypePtr(), &COSClassI::isSealed,
        &COSGenericClassI::setSealed, kWord, nullptr);
    ClassName name(metaClass, COSNameID("Name"), COSDataTypePtr(), kPublicAccess, kPrivateAccess, kWord,
        nullptr, &COSClassI::getClassID);
    EXPECT_EQ(sealed.getMemberGetAccess(), kPublicAccess);
    EXPECT_EQ(sealed.getMemberSetAccess(), kPublicAccess);
    auto expectRefused = [](COSPropInfo& impl, COSInterface* meta) {
        const std::string attribute = impl.getName();
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + attribute + "' property of the 'meta.class' class is not allowed.",
            [&] { impl.setValue(meta, COSValue::fromBool(true)); });
    };

    COSClassI* hull = metatest::defineClass("Hull", {}, [&](COSClassI* cls) {
        COSInterface* meta = cls->getMetaObject();
        EXPECT_FALSE(sealed.getValue(meta).asBool());
        sealed.setValue(meta, COSValue::fromBool(true));
        EXPECT_TRUE(cls->getInfo()->isSealed());
        EXPECT_TRUE(sealed.getValue(meta).asBool());
        EXPECT_STREQ(pointerValue<const char*>(name.getValue(meta)), "Hull");
        expectRefused(name, meta);
    });
    ASSERT_TRUE(hull);
    expectRefused(sealed, hull->getMetaObject());

    // A class whose description is no generic one is not edited, even while being defined.
    bool stepsRan = false;
    COSClass::addGlobalClass(new FixedClassInfo([&](COSClassI* cls) {
        stepsRan = true;
        EXPECT_FALSE(sealed.getValue(cls->getMetaObject()).asBool());
        expectRefused(sealed, cls->getMetaObject());
    }));
    COSClass::getClass(COSNameID("Fixed"))->checkClass(true);
    EXPECT_TRUE(stepsRan);

    // The name is the full one.
    COSClassI* metaPackage = COSClassI::igetClass(getSchemaPackageClassID(), true);
    EXPECT_STREQ(pointerValue<const char*>(name.getValue(metaPackage->getMetaObject())), "meta.package");

    // A method's "Hidden" negates its visibility as a property's does.
    COSPropGenericReverse<COSMethodInfo, COSGenericMethodI> hidden(getSchemaMethodClassID(),
        COSNameID("Hidden"), COSDataTypePtr(), kPublicAccess, kPublicAccess, kWord, nullptr,
        &COSMethodInfo::isVisible, &COSGenericMethodI::setVisible);
    auto* method = new COSGenericMethodI(COSString("fill"), nullptr, nullptr);
    COSInterfacePtr methodMeta
        = looseMetaObject(getSchemaMethodClassID(), static_cast<COSMethodInfo*>(method));
    hidden.setValue(methodMeta, COSValue::fromBool(true));
    EXPECT_FALSE(method->isVisible());
    EXPECT_TRUE(hidden.getValue(methodMeta).asBool());
}

TEST_F(PropGenericTest, AMetaObjectWithoutDescriptionRefusesReadsAndEachTemplateItsOwnWayOfSetting)
{
    COSInterfacePtr meta = metatest::metaPropertyWithoutData();
    const ExtendedMemberAccess record = accessRecord(kProtectedAccess);
    ClassName classID(getSchemaPropertyClassID(), COSNameID("Name"), COSDataTypePtr(), kPublicAccess,
        kPrivateAccess, kWord, nullptr, &COSClassI::getClassID);
    struct Case {
        COSPropInfo* impl;
        COSValue value;
        bool setChecksTheDescription;
    };
    auto abstract = abstractImpl(), description = descriptionImpl(), access = getAccessImpl(),
         deprecated = staticImpl(), hidden = hiddenImpl(), getMethod = getMethodImpl(), name = nameImpl();
    const Case cases[] = {
        { abstract.get(), COSValue::fromBool(true), true },
        { description.get(), COSValue("text"), true },
        { access.get(), COSValue(&record), true },
        { deprecated.get(), COSValue::fromBool(true), true },
        // These refuse the set as for any description that cannot be edited.
        { hidden.get(), COSValue::fromBool(true), false },
        { getMethod.get(), COSValue(), false },
        { name.get(), COSValue("text"), false },
        { &classID, COSValue("text"), false },
    };
    for (const Case& c : cases) {
        const std::string attribute = c.impl->getName();
        SCOPED_TRACE(attribute);
        expectError<InvalidHandleMsgException>(
            "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] { c.impl->getValue(meta); });
        if (c.setChecksTheDescription)
            expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
                [&] { c.impl->setValue(meta, c.value); });
        else
            expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
                "Setting the '" + attribute + "' property of the 'meta.property' class is not allowed.",
                [&] { c.impl->setValue(meta, c.value); });
    }
    // Under no class there is no class to name.
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(PropGenericTest, ADeprecatedNameWarnsNamingTheDefiningClassBeforeEverySet)
{
    const std::vector<vqsim::Warning> warning = { { "DOVRIK:class:PropStatic",
        "The property attribute 'Static' of class 'Owner' is no longer supported; use 'Constant'." } };
    auto impl = staticImpl();
    COSInterfacePtr meta;
    metatest::defineClass("Owner", {}, [&](COSClassI* cls) {
        meta = addLevel(cls);
        impl->setValue(meta, COSValue::fromBool(true));
        EXPECT_EQ(vqsim::warnings(), warning);
        EXPECT_TRUE(cosiToProp(meta)->isStatic());
    });
    vqsim::clearWarnings();
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the 'Static' property of the 'meta.property' class is not allowed.",
        [&] { impl->setValue(meta, COSValue::fromBool(false)); });
    EXPECT_EQ(vqsim::warnings(), warning);
    EXPECT_TRUE(cosiToProp(meta)->isStatic());

    // Under no class the set warns of nothing and goes through.
    vqsim::clearWarnings();
    COSGenericPropI* loose = newLevel();
    COSInterfacePtr looseMeta = looseMetaObject(getSchemaPropertyClassID(), static_cast<COSPropInfo*>(loose));
    impl->setValue(looseMeta, COSValue::fromBool(true));
    EXPECT_TRUE(loose->isStatic());
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(PropGenericTest, AccessReadsAreFreshCopiesAndASetNeedsARecord)
{
    auto impl = getAccessImpl();
    COSGenericPropI* level = newLevel();
    const ExtendedMemberAccess record = accessRecord(kProtectedAccess);
    level->setExtendedGetAccess(record);
    COSInterfacePtr meta = looseMetaObject(getSchemaPropertyClassID(), static_cast<COSPropInfo*>(level));

    const COSValue first = impl->getValue(meta);
    const COSValue second = impl->getValue(meta);
    auto* firstRecord = pointerValue<ExtendedMemberAccess*>(first);
    ASSERT_TRUE(firstRecord);
    EXPECT_NE(firstRecord, pointerValue<ExtendedMemberAccess*>(second));
    EXPECT_EQ(*firstRecord, record);
    EXPECT_EQ(*pointerValue<ExtendedMemberAccess*>(second), record);
    // A copy, not a view: changing it leaves the description alone.
    firstRecord->access = kPrivateAccess;
    EXPECT_EQ(level->getExtendedGetAccess(), record);
    impl->releaseValue(meta, first);
    impl->releaseValue(meta, second);
    impl->releaseValue(meta, COSValue());

    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the 'GetAccess' property of the 'meta.property' class is not allowed.",
        [&] { impl->setValue(meta, COSValue()); });
    EXPECT_EQ(level->getExtendedGetAccess(), record);
}

TEST_F(PropGenericTest, TheStoredHandleIsReadItselfAndADescriptionWithoutOneReadsNull)
{
    auto impl = getMethodImpl();
    COSGenericPropI* level = newLevel();
    vqArray_tag* handle = newHandle();
    level->setGetFunction(handle);
    vqDestroyArray(handle);
    COSInterfacePtr meta = looseMetaObject(getSchemaPropertyClassID(), static_cast<COSPropInfo*>(level));
    const long live = vqsim::liveArrays();
    const COSValue value = impl->getValue(meta);
    EXPECT_EQ(pointerValue<vqArray_tag*>(value), level->getGetFunction());
    impl->releaseValue(meta, value);
    EXPECT_EQ(vqsim::liveArrays(), live) << "a read makes no array and its release destroys none";

    // A description the library implements has no handles to give.
    COSInterfacePtr fixedMeta = looseMetaObject(getSchemaPropertyClassID(), nameImpl().release());
    EXPECT_TRUE(impl->getValue(fixedMeta).isZero());
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the 'GetMethod' property of the 'meta.property' class is not allowed.",
        [&] { impl->setValue(fixedMeta, COSValue()); });
}

TEST_F(PropGenericTest, RunningOutOfMemoryWhileCopyingAnAccessRecordLosesNothing)
{
    auto impl = getAccessImpl();
    COSGenericPropI* level = newLevel();
    level->setExtendedGetAccess(accessRecord(kProtectedAccess));
    COSInterfacePtr meta = looseMetaObject(getSchemaPropertyClassID(), static_cast<COSPropInfo*>(level));
    testsupport::sweepAllocationFailures({ "access record copy", [] {},
        [&] { impl->releaseValue(meta, impl->getValue(meta)); }, [](bool) -> std::string { return {}; } });
}

} // namespace
} // namespace tesk
