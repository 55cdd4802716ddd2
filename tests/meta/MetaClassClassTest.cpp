// meta.class: the properties of a class's meta object read and write the class behind it, its
// allowed subclasses and inferior classes are set from meta.class arrays, its lists reach its
// superclasses and package, and its members are in their order.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaClass.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using metatest::metaClassWithoutData;
using tesk::test::texts;
using testsupport::expectError;

COSClassI* metaClass()
{
    return COSClassI::igetClass(getSchemaClassClassID(), false);
}

/// meta.class's own property of that name.
COSInterfacePtr row(const char* name)
{
    return metaClass()->getProperty(COSNameID(name));
}

COSPropInfo* rowInfo(const char* name)
{
    return cosiToProp(row(name));
}

COSValue get(COSInterface* meta, const char* name, const COSClient* client = COSGetSystemClient())
{
    return meta->get(client, row(name));
}

void release(COSInterface* meta, const char* name, COSValue value)
{
    meta->release(COSGetSystemClient(), row(name), value);
}

void set(COSInterface* meta, const char* name, COSValue value, const COSClient* client = COSGetSystemClient())
{
    meta->set(client, row(name), value);
}

bool readFlag(COSInterface* meta, const char* name)
{
    const COSValue value = get(meta, name);
    release(meta, name, value);
    return value.asBool();
}

/// A 1-by-1 array of the meta object of the class.
vqArray_tag* scalarOf(COSClassI* cls)
{
    return omCreateScalarArray(cls->getMetaObject());
}

/// A 1-by-1 cell holding the array.
vqArray_tag* cellOf(vqArray_tag* element)
{
    vqArray_tag* cell = vqCreateCellMatrix(1, 1);
    vqSetCell(cell, 0, element);
    return cell;
}

void noMembers(COSClass*) { }

class MetaClassClassTest : public metatest::MetaObjectTest {
protected:
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        COSPackage::addPackage(new NamedPackageInfo("pkg"));
    }
    void TearDown() override
    {
        vqsim::clearWarnings();
        MetaObjectTest::TearDown();
    }
};

TEST_F(MetaClassClassTest, ListsItsPropertiesInOrder)
{
    struct Row {
        const char* name;
        const char* type;
        MemberAccess get, set;
        std::uint32_t word;
    };
    const MemberAccess pub = kPublicAccess, priv = kPrivateAccess;
    const Row rows[] = {
        { "Name", "string", pub, priv, 3012 },
        { "Description", "string", pub, pub, 3012 },
        { "DetailedDescription", "string", pub, pub, 3012 },
        { "Hidden", "logical scalar", pub, pub, 3012 },
        { "Sealed", "logical scalar", pub, pub, 3012 },
        { "Enumerable", "logical scalar", pub, pub, 452 },
        { "Enumeration", "logical scalar", pub, pub, 452 },
        { "ConstructOnLoad", "logical scalar", pub, pub, 3012 },
        { "SupportClassFunctions", "logical scalar", pub, pub, 452 },
        { "HandleCompatible", "logical scalar", pub, pub, 3012 },
        { "InferiorClasses", "any", pub, priv, 3012 },
        { "AllowedSubclasses", "any", priv, priv, 996 },
        { "CaseInsensitiveProperties", "logical scalar", pub, pub, 452 },
        { "TruncatedProperties", "logical scalar", pub, pub, 452 },
        { "Properties", "any", pub, priv, 996 },
        { "Methods", "any", pub, priv, 996 },
        { "Events", "any", pub, priv, 996 },
        { "EnumeratedValues", "any", pub, priv, 484 },
        { "SuperClasses", "any", pub, priv, 996 },
        { "ContainingPackage", "meta.package", pub, priv, 11140 },
        { "PropertyList", "any", pub, priv, 3044 },
        { "MethodList", "any", pub, priv, 3044 },
        { "EventList", "any", pub, priv, 3044 },
        { "EnumerationMemberList", "any", pub, priv, 3044 },
        { "SuperclassList", "any", pub, priv, 3044 },
    };
    std::vector<std::string> names;
    for (COSIterator members = metaClass()->getProperties(); members.hasMoreElements();) {
        COSPropInfo* p = cosiToProp(members.nextElement());
        ASSERT_NE(p, nullptr);
        names.emplace_back(p->getName());
        const std::size_t i = names.size() - 1;
        if (i >= std::size(rows))
            continue;
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(names.back(), r.name);
        EXPECT_STREQ(p->getDataType().getID().getText(), r.type);
        EXPECT_EQ(p->getMemberGetAccess(), r.get);
        EXPECT_EQ(p->getMemberSetAccess(), r.set);
        EXPECT_EQ(metatest::attributeAnswers(*p), metatest::bitsOf(r.word));
        EXPECT_EQ(p->getDescription(), nullptr);
        // The allowed subclasses are never read, so they hold nothing to walk.
        if (names.back() == "AllowedSubclasses") {
            EXPECT_FALSE(p->canContainInterfaces());
        }
    }
    EXPECT_EQ(names.size(), std::size(rows));
}

TEST_F(MetaClassClassTest, HasItsMethodsAPrivateConstructorTwoInstanceEventsAndMetaDataAsItsBase)
{
    struct Method {
        const char* name;
        bool isStatic;
        std::vector<std::string> inputs, outputs;
        bool overridesAll;
    };
    const std::vector<std::string> two = { "meta.class", "meta.class" };
    const Method expected[] = {
        { "fromName", true, { "string" }, { "meta.class" }, false },
        { "getAllClasses", true, {}, { "cell" }, false },
        { "eq", false, two, { "logical" }, true },
        { "ne", false, two, { "logical" }, true },
        { "lt", false, two, { "logical" }, true },
        { "gt", false, two, { "logical" }, true },
        { "le", false, two, { "logical" }, true },
        { "ge", false, two, { "logical" }, true },
        { "class", false, {}, {}, false },
    };
    std::vector<std::string> names;
    for (COSIterator methods = metaClass()->getMethods(); methods.hasMoreElements();) {
        const COSMethodInfo* m = cosiToMethod(methods.nextElement());
        ASSERT_NE(m, nullptr);
        names.emplace_back(m->getName());
        const std::size_t i = names.size() - 1;
        if (i >= std::size(expected))
            continue;
        const Method& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(names.back(), e.name);
        EXPECT_EQ(m->isStatic(), e.isStatic);
        EXPECT_EQ(m->doesMethodOverrideAllSignatures(), e.overridesAll);
        const COSMethodSignature* signature = m->getMethodSignature();
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(texts(signature->getInputTypes()), e.inputs);
        EXPECT_EQ(texts(signature->getOutputTypes()), e.outputs);
    }
    // The standard methods every class object adds come after its own.
    EXPECT_GE(names.size(), std::size(expected));
    const COSMethodInfo* constructor
        = cosiToMethod(metaClass()->getConstructor()->getMethods().nextElement());
    ASSERT_NE(constructor, nullptr);
    EXPECT_STREQ(constructor->getName(), "class");
    EXPECT_EQ(constructor->getMemberAccess(), kPrivateAccess);

    std::vector<std::string> events;
    for (COSIterator members = metaClass()->getEvents(); members.hasMoreElements();) {
        const COSEventInfo* e = cosiToEvent(members.nextElement());
        ASSERT_NE(e, nullptr);
        events.emplace_back(e->getName());
        SCOPED_TRACE(events.back());
        EXPECT_EQ(e->getSendAccess(), kPrivateAccess);
        EXPECT_EQ(e->getListenAccess(), kPublicAccess);
        EXPECT_STREQ(e->getEventDataClass().getText(), "event.ClassInstanceEvent");
        EXPECT_EQ(e->getDescription(), nullptr);
        EXPECT_EQ(e->getDetailedDescription(), nullptr);
    }
    EXPECT_EQ(events, (std::vector<std::string> { "InstanceCreated", "InstanceDestroyed" }));
    EXPECT_EQ(texts(metaClass()->getSuperclasses()), (std::vector<std::string> { "meta.MetaData" }));
}

TEST_F(MetaClassClassTest, NameIsTheFullNameAndNoSetReachesIt)
{
    COSClassI* cls = metatest::defineClass("pkg.Cls", &noMembers);
    ASSERT_NE(cls, nullptr);
    COSInterface* meta = cls->getMetaObject();
    const COSValue name = get(meta, "Name", COSGetPublicClient());
    EXPECT_STREQ(pointerValue<const char*>(name), "pkg.Cls");
    release(meta, "Name", name);

    const char* const refused = "Setting the 'Name' property of the 'meta.class' class is not allowed.";
    expectError<SetDeniedMsgException>(
        "DOVRIK:class:SetProhibited", refused, [&] { set(meta, "Name", COSValue("Other")); });
    expectError<SetDeniedMsgException>(
        "DOVRIK:class:SetProhibited", refused, [&] { rowInfo("Name")->setValue(meta, COSValue("Other")); });
    // The public client is stopped at the access gate, which names the class by its short name.
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the 'Name' property of the 'class' class is not allowed.",
        [&] { set(meta, "Name", COSValue("Other"), COSGetPublicClient()); });
    EXPECT_STREQ(cls->getClassID().getText(), "pkg.Cls");
}

/// The attributes a set may change while the class is being defined, with the class's answer.
struct Attribute {
    const char* name;
    bool (COSClassI::*query)();
};
const Attribute kAttributes[] = {
    { "Hidden", &COSClassI::isHidden },
    { "Sealed", &COSClassI::isSealed },
    { "Enumerable", &COSClassI::isEnumeration },
    { "Enumeration", &COSClassI::isEnumeration },
    { "ConstructOnLoad", &COSClassI::isConstructedOnLoad },
    { "SupportClassFunctions", &COSClassI::areClassFunctionsAllowed },
    { "HandleCompatible", &COSClassI::isHandleCompatible },
    { "CaseInsensitiveProperties", &COSClassI::arePropertiesCaseInsensitive },
    { "TruncatedProperties", &COSClassI::isPropertyTruncationAllowed },
};

TEST_F(MetaClassClassTest, AttributesAreSetWhileTheClassIsDefinedAndRefusedOnceItIsComplete)
{
    COSClassI* cls = metatest::defineClass("Attrs", &noMembers, [](COSClassI* defined) {
        COSInterface* meta = defined->getMetaObject();
        for (const Attribute& attribute : kAttributes) {
            SCOPED_TRACE(attribute.name);
            const bool before = (defined->*attribute.query)();
            for (bool value : { !before, before }) {
                set(meta, attribute.name, COSValue::fromBool(value), COSGetPublicClient());
                EXPECT_EQ((defined->*attribute.query)(), value);
                EXPECT_EQ(readFlag(meta, attribute.name), value);
            }
        }
        // Two names of one attribute.
        set(meta, "Enumerable", COSValue::fromBool(true));
        EXPECT_TRUE(readFlag(meta, "Enumeration"));
        set(meta, "Enumeration", COSValue::fromBool(false));
        EXPECT_FALSE(readFlag(meta, "Enumerable"));
        set(meta, "Hidden", COSValue::fromBool(true));

        set(meta, "Description", COSValue("what it is"));
        set(meta, "DetailedDescription", COSValue("all of it"));
        const COSValue description = get(meta, "Description");
        EXPECT_STREQ(pointerValue<const char*>(description), "what it is");
        release(meta, "Description", description);
        EXPECT_STREQ(defined->getDetailedDescription(), "all of it");
    });
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isHidden());

    COSInterface* meta = cls->getMetaObject();
    std::vector<const char*> written = { "Description", "DetailedDescription" };
    for (const Attribute& attribute : kAttributes)
        written.push_back(attribute.name);
    for (const char* name : written) {
        SCOPED_TRACE(name);
        const bool text = std::string(rowInfo(name)->getDataType().getID().getText()) == "string";
        const COSValue value = text ? COSValue("changed") : COSValue::fromBool(!readFlag(meta, name));
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + std::string(name) + "' property of the 'meta.class' class is not allowed.",
            [&] { set(meta, name, value); });
    }
    EXPECT_TRUE(cls->isHidden());
    EXPECT_STREQ(cls->getDescription(), "what it is");
}

TEST_F(MetaClassClassTest, AllowedSubclassesAreNeverRead)
{
    COSClassI* cls = metatest::defineClass("Guarded", &noMembers);
    ASSERT_NE(cls, nullptr);
    COSInterface* meta = cls->getMetaObject();
    const char* const prohibited
        = "Getting the 'AllowedSubclasses' property of the 'meta.class' class is not allowed.";
    // Past the gate the property itself refuses, through the array library.
    expectError<vq::ArrayException>(
        "DOVRIK:class:GetProhibited", prohibited, [&] { get(meta, "AllowedSubclasses"); });
    expectError<vq::ArrayException>(
        "DOVRIK:class:GetProhibited", prohibited, [&] { rowInfo("AllowedSubclasses")->getValue(meta); });
    // The public client does not get past the gate, either way.
    expectError<GetDeniedMsgException>("DOVRIK:class:GetProhibited",
        "Getting the 'AllowedSubclasses' property of the 'class' class is not allowed.",
        [&] { get(meta, "AllowedSubclasses", COSGetPublicClient()); });
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the 'AllowedSubclasses' property of the 'class' class is not allowed.",
        [&] { set(meta, "AllowedSubclasses", COSValue(vqCreateCellMatrix(0, 0)), COSGetPublicClient()); });
}

/// Defines a subclass of the parent; whether the parent allowed it.
bool subclassAllowed(const char* name, const char* parent)
{
    static std::string parentName;
    parentName = parent;
    bool allowed = true;
    try {
        metatest::defineClass(
            name, [](COSClass* c) { c->addSuperclass(COSNameID(parentName.c_str()), false, 0, true); });
    } catch (const vq::ArrayException& error) {
        EXPECT_EQ(error.GetID(), std::string("DOVRIK:class:SubclassNotAllowed"));
        allowed = false;
    }
    return allowed;
}

TEST_F(MetaClassClassTest, AllowedSubclassesAreSetOnlyFromAValueAcceptedWhole)
{
    COSClassI* friendClass = metatest::defineClass("Friend", &noMembers);
    ASSERT_NE(friendClass, nullptr);
    struct Case {
        const char* what;
        std::function<vqArray_tag*()> value;
        const char* error; // null: accepted
        bool seals;
        // Whether a class defined later may derive from it.
        bool subclassAllowed;
    };
    const char* const valueError = "DOVRIK:class:InvalidAllowedSubclassesValue";
    const char* const elementError = "DOVRIK:class:InvalidAllowedSubclassesListElement";
    const Case cases[] = {
        { "null", [] { return nullptr; }, nullptr, false, true },
        { "an empty cell", [] { return vqCreateCellMatrix(0, 0); }, nullptr, true, false },
        { "one class", [friendClass] { return scalarOf(friendClass); }, nullptr, false, false },
        { "a cell of a class and an empty entry",
            [friendClass] {
                vqArray_tag* cell = vqCreateCellMatrix(1, 2);
                vqSetCell(cell, 0, scalarOf(friendClass));
                return cell;
            },
            nullptr, false, false },
        { "a 1-by-2 meta.class array",
            [friendClass] {
                vqArray_tag* pair = omCreateTESKMatrix(1, 2, getSchemaClassClassID());
                omSetArrayElement(pair, 0, friendClass->getMetaObject());
                omSetArrayElement(pair, 1, friendClass->getMetaObject());
                return pair;
            },
            valueError, false, true },
        { "a double", [] { return vqCreateDoubleMatrix(1, 1, vqReal); }, valueError, false, true },
        { "a cell holding a string",
            [friendClass] {
                vqArray_tag* cell = vqCreateCellMatrix(1, 2);
                vqSetCell(cell, 0, scalarOf(friendClass));
                vqSetCell(cell, 1, vqCreateString("Friend"));
                return cell;
            },
            elementError, false, true },
        { "a meta.class object without a class", [] { return omCreateScalarArray(metaClassWithoutData()); },
            valueError, false, true },
        { "a cell of a meta.class object without a class",
            [] { return cellOf(omCreateScalarArray(metaClassWithoutData())); }, elementError, false, true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string parent = "Parent" + std::to_string(++n);
        COSClassI* cls = metatest::defineClass(parent.c_str(), &noMembers, [&c](COSClassI* defined) {
            vqArray_tag* value = c.value();
            COSInterface* meta = defined->getMetaObject();
            if (!c.error) {
                set(meta, "AllowedSubclasses", COSValue(value));
            } else {
                try {
                    set(meta, "AllowedSubclasses", COSValue(value));
                    ADD_FAILURE() << "accepted";
                } catch (const vq::ArrayException& error) {
                    EXPECT_EQ(error.GetID(), std::string(c.error));
                }
            }
            vqDestroyArray(value);
        });
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->isSealed(), c.seals);
        if (c.seals)
            continue;
        EXPECT_EQ(subclassAllowed(("Child" + std::to_string(n)).c_str(), parent.c_str()), c.subclassAllowed);
    }
}

TEST_F(MetaClassClassTest, AnEmptyMetaClassArrayAllowsNoSubclassWithoutSealing)
{
    COSClassI* cls = nullptr;
    {
        // Its class is known through the dispatcher, which must know meta.class.
        mdsim::DispatcherScope dispatcher;
        sim::RecordingObjectSystem objectSystem;
        mdsim::setObjectSystem(&objectSystem);
        metaClass()->getDispatcherClassID();
        cls = metatest::defineClass("Closed", &noMembers, [](COSClassI* defined) {
            vqArray_tag* none = omCreateTESKMatrix(0, 0, getSchemaClassClassID());
            set(defined->getMetaObject(), "AllowedSubclasses", COSValue(none));
            vqDestroyArray(none);
        });
        mdsim::setObjectSystem(nullptr);
    }
    ASSERT_NE(cls, nullptr);
    EXPECT_FALSE(cls->isSealed());
    expectError<vq::ArrayException>("DOVRIK:class:SubclassNotAllowed",
        "Class 'Opener' is not an allowed subclass of class 'Closed'.", [] {
            metatest::defineClass(
                "Opener", [](COSClass* c) { c->addSuperclass(COSNameID("Closed"), false, 0, true); });
        });

    // Without a dispatcher an empty object array is of no class it could tell.
    metatest::defineClass("Unknown", &noMembers, [](COSClassI* defined) {
        vqArray_tag* none = omCreateTESKMatrix(0, 0, getSchemaClassClassID());
        expectError<vq::ArrayException>("DOVRIK:class:InvalidAllowedSubclassesValue",
            "Allowed subclasses must be a meta.class object or a cell array of meta.class objects.",
            [&] { set(defined->getMetaObject(), "AllowedSubclasses", COSValue(none)); });
        vqDestroyArray(none);
    });
}

TEST_F(MetaClassClassTest, InferiorClassesComeFromTheClassesOfACell)
{
    COSClassI* a = metatest::defineClass("InfA", &noMembers);
    COSClassI* b = metatest::defineClass("InfB", &noMembers);
    ASSERT_TRUE(a && b);
    COSClassI* cls = metatest::defineClass("Superior", &noMembers);
    ASSERT_NE(cls, nullptr);
    COSInterface* meta = cls->getMetaObject();

    vqArray_tag* number = vqCreateDoubleMatrix(1, 1, vqReal);
    expectError<RequireClassMsgException>("DOVRIK:class:RequireClass", "Value must be of class 'cell'.",
        [&] { set(meta, "InferiorClasses", COSValue(number)); });
    vqDestroyArray(number);

    // Only the classes of non-empty meta.class entries count, in order; and the class is
    // complete: only the private set access guards the list.
    vqArray_tag* cell = vqCreateCellMatrix(1, 5);
    vqSetCell(cell, 0, scalarOf(b));
    vqSetCell(cell, 1, vqCreateString("InfA"));
    vqSetCell(cell, 2, omCreateTESKMatrix(0, 0, getSchemaClassClassID()));
    vqSetCell(cell, 4, scalarOf(a));
    set(meta, "InferiorClasses", COSValue(cell));
    vqDestroyArray(cell);
    EXPECT_EQ(texts(cls->getInferiorClasses()), (std::vector<std::string> { "InfB", "InfA" }));

    const COSValue read = get(meta, "InferiorClasses", COSGetPublicClient());
    const auto* inferiors = pointerValue<const vqArray_tag*>(read);
    ASSERT_NE(inferiors, nullptr);
    ASSERT_EQ(inferiors->classID(), vqCellClass);
    ASSERT_EQ(vqGetM(inferiors), 2u);
    EXPECT_EQ(vqGetN(inferiors), 1u);
    EXPECT_EQ(omGetArrayElement(vqGetCell(inferiors, 0), 0), b->getMetaObject());
    EXPECT_EQ(omGetArrayElement(vqGetCell(inferiors, 1), 0), a->getMetaObject());
    release(meta, "InferiorClasses", read);

    // A null value changes nothing; a meta object without a class has nothing to change.
    set(meta, "InferiorClasses", COSValue());
    EXPECT_EQ(texts(cls->getInferiorClasses()).size(), 2u);
    COSInterfacePtr orphan = metaClassWithoutData();
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { rowInfo("InferiorClasses")->setValue(orphan, COSValue()); });
}

TEST_F(MetaClassClassTest, TheRelationalMethodsAreCalledThroughTheClass)
{
    COSClassI* base = metatest::defineClass("OpBase", &noMembers);
    COSClassI* derived = metatest::defineClass(
        "OpDerived", [](COSClass* c) { c->addSuperclass(COSNameID("OpBase"), false, 0, true); });
    ASSERT_TRUE(base && derived);
    vqArray_tag* left = scalarOf(derived);
    vqArray_tag* right = scalarOf(base);
    struct Call {
        const char* method;
        bool expected;
    };
    for (const Call& call : { Call { "lt", true }, Call { "gt", false }, Call { "eq", false } }) {
        SCOPED_TRACE(call.method);
        vqArray_tag* result = nullptr;
        const vqArray_tag* inputs[] = { left, right };
        ASSERT_TRUE(omCallMethod(getSchemaClassClassID(), COSNameID(call.method), COSGetPublicClient(), 1,
            &result, 2, inputs, false));
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->classID(), vqLogicalClass);
        EXPECT_EQ(vqGetLogicals(result)[0], call.expected);
        vqDestroyArray(result);
    }
    vqDestroyArray(left);
    vqDestroyArray(right);
}

/// An n-by-1 array's rows and columns.
std::vector<std::size_t> sizeOf(const vqArray_tag* array)
{
    return { vqGetM(array), vqGetN(array) };
}

TEST_F(MetaClassClassTest, SuperclassListsAndContainingPackage)
{
    COSClassI* first = metatest::defineClass("First", &noMembers);
    COSClassI* second = metatest::defineClass("Second", &noMembers);
    COSClassI* both = metatest::defineClass("pkg.Both", [](COSClass* c) {
        c->addSuperclass(COSNameID("First"), false, 0, true);
        c->addSuperclass(COSNameID("Second"), false, 0, true);
    });
    ASSERT_TRUE(first && second && both);

    {
        // The class of an empty object array is known through the dispatcher only.
        mdsim::DispatcherScope dispatcher;
        sim::RecordingObjectSystem objectSystem;
        mdsim::setObjectSystem(&objectSystem);
        metaClass()->getDispatcherClassID();
        const COSValue none = get(first->getMetaObject(), "SuperclassList");
        const auto* list = pointerValue<const vqArray_tag*>(none);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(sizeOf(list), (std::vector<std::size_t> { 0, 1 }));
        EXPECT_TRUE(vqIsA(list, "meta.class"));
        release(first->getMetaObject(), "SuperclassList", none);
        mdsim::setObjectSystem(nullptr);
    }
    const COSValue noCell = get(first->getMetaObject(), "SuperClasses");
    const auto* cell = pointerValue<const vqArray_tag*>(noCell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->classID(), vqCellClass);
    EXPECT_EQ(sizeOf(cell), (std::vector<std::size_t> { 0, 1 }));
    release(first->getMetaObject(), "SuperClasses", noCell);

    COSInterface* meta = both->getMetaObject();
    const COSValue listValue = get(meta, "SuperclassList", COSGetPublicClient());
    const auto* list = pointerValue<const vqArray_tag*>(listValue);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(sizeOf(list), (std::vector<std::size_t> { 2, 1 }));
    EXPECT_EQ(omGetArrayElement(list, 0), first->getMetaObject());
    EXPECT_EQ(omGetArrayElement(list, 1), second->getMetaObject());
    EXPECT_TRUE(vqIsA(list, "meta.class"));
    release(meta, "SuperclassList", listValue);

    const COSValue cellValue = get(meta, "SuperClasses", COSGetPublicClient());
    const auto* superClasses = pointerValue<const vqArray_tag*>(cellValue);
    ASSERT_NE(superClasses, nullptr);
    ASSERT_EQ(sizeOf(superClasses), (std::vector<std::size_t> { 2, 1 }));
    EXPECT_EQ(omGetArrayElement(vqGetCell(superClasses, 0), 0), first->getMetaObject());
    EXPECT_EQ(omGetArrayElement(vqGetCell(superClasses, 1), 0), second->getMetaObject());
    release(meta, "SuperClasses", cellValue);

    // The package of a packaged class; none for one without, nor for a meta object without class.
    const COSValue package = get(meta, "ContainingPackage", COSGetPublicClient());
    ASSERT_NE(pointerValue<const vqArray_tag*>(package), nullptr);
    EXPECT_EQ(omGetArrayElement(pointerValue<const vqArray_tag*>(package), 0),
        COSPackageI::igetPackageInterface(COSNameID("pkg"), false));
    release(meta, "ContainingPackage", package);
    EXPECT_TRUE(get(first->getMetaObject(), "ContainingPackage").isZero());
    EXPECT_TRUE(rowInfo("ContainingPackage")->getValue(metaClassWithoutData()).isZero());

    // Every other list needs the class; sets of the relation lists are ignored.
    for (const char* name : { "SuperclassList", "SuperClasses", "InferiorClasses", "PropertyList" }) {
        SCOPED_TRACE(name);
        expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
            [&] { rowInfo(name)->getValue(metaClassWithoutData()); });
    }
    set(meta, "SuperclassList", COSValue());
    set(meta, "SuperClasses", COSValue());
    set(meta, "ContainingPackage", COSValue());
    EXPECT_EQ(texts(both->getSuperclasses()), (std::vector<std::string> { "First", "Second" }));
}

/// The names of the meta objects of an n-by-1 list of member meta objects.
std::vector<std::string> propertyNames(const vqArray_tag* list)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < vqGetNumberOfElements(list); ++i)
        names.emplace_back(cosiToProp(omGetArrayElement(list, i))->getName());
    return names;
}

bool contains(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(MetaClassClassTest, PropertyListShowsHiddenPropertiesOfUserClassesOnly)
{
    COSClassI* cls = metatest::defineClass("WithHidden", [](COSClass* c) {
        metatest::addGenericProperty(c, "Shown");
        metatest::addGenericProperty(c, "Secret")->setVisible(false);
    });
    ASSERT_NE(cls, nullptr);
    const COSValue own = get(cls->getMetaObject(), "PropertyList");
    EXPECT_EQ(propertyNames(pointerValue<const vqArray_tag*>(own)),
        (std::vector<std::string> { "Shown", "Secret" }));
    release(cls->getMetaObject(), "PropertyList", own);

    COSInterface* self = metaClass()->getMetaObject();
    const COSValue meta = get(self, "PropertyList");
    const std::vector<std::string> names = propertyNames(pointerValue<const vqArray_tag*>(meta));
    release(self, "PropertyList", meta);
    EXPECT_TRUE(contains(names, "Name"));
    EXPECT_TRUE(contains(names, "SuperclassList"));
    for (const char* hidden : { "Enumerable", "AllowedSubclasses", "Properties", "EnumeratedValues" })
        EXPECT_FALSE(contains(names, hidden)) << hidden;
}

TEST_F(MetaClassClassTest, ASavedClassReferenceIsRestoredByName)
{
    COSClassI* cls = metatest::defineClass("Restored", &noMembers);
    ASSERT_NE(cls, nullptr);
    metatest::expectSavedReferenceRestoredByName(
        getSchemaClassClassID(), "Restored", "NoSuchClass", cls->getMetaObject());
}

void asMetaClass(COSClass* cls)
{
    SchemaClass definition;
    definition.initializeClass(cls, nullptr);
}

TEST_F(MetaClassClassTest, RunningOutOfMemoryWhileAddingTheMembersAddsNothingHalfMade)
{
    testsupport::sweepAllocationFailures({ "meta.class members",
        [] {
            COSGenericClass* description = COSGenericClass::createNewGenericClass(
                COSString("ClassSweep"), &metatest::detail::initialize);
            description->setHandleClass(true);
            metatest::detail::definition() = { &asMetaClass, {} };
        },
        [] { COSClassI::igetClass(COSNameID("ClassSweep"), false)->checkClass(true); },
        [](bool raised) -> std::string {
            COSClassI* sweep = COSClassI::igetClass(COSNameID("ClassSweep"), false);
            if (!raised && !sweep)
                return "the class is gone after a build that got through";
            if (sweep && !raised && !sweep->getProperty(COSNameID("SuperclassList")))
                return "a member is missing";
            return {};
        } });
}

} // namespace
} // namespace tesk
