// meta.package: a package's meta object names the package, lists its classes, functions and
// sub-packages (leaving out what the package "meta" hides), reaches its parent, refuses every
// write, and restores a saved package reference by name.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/COSContext.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericPackageI.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSPropGeneric.h"
#include "meta/SchemaPackage.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/NameTexts.h"
#include "tests/foundation/TestPackageInfo.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/ExpectError.h"
#include "tests/support/NewProcess.h"

namespace tesk {
namespace {

using tesk::test::texts;
using testsupport::expectError;
using Texts = std::vector<std::string>;

// Gives the meta-class whose instances stand for packages. checkClass(true) runs before the
// return, so the property and method lookups of the tests work on a class that is already
// complete.
COSClassI* metaPackage()
{
    COSClassI* cls = COSClassI::igetClass(getSchemaPackageClassID(), false);
    cls->checkClass(true);
    return cls;
}

// Finds the property on meta.package itself rather than through the class of the object being
// read, so the same row serves a package's meta object and one without data.
COSInterfacePtr row(const char* name)
{
    return metaPackage()->getProperty(COSNameID(name));
}

// The returned pointer also serves as an identity: tests compare it with list elements, parents
// and restored references, so repeated lookups of one name have to give the same object.
COSInterface* packageMeta(const char* name)
{
    return COSPackageI::igetPackageInterface(COSNameID(name), false);
}

// Reads as the system client unless told otherwise, unlike metatest::get, whose default is the
// public client. Tests of what a user may see therefore pass the public client themselves.
COSValue get(COSInterface* meta, const char* name, const COSClient* client = COSGetSystemClient())
{
    return meta->get(client, row(name));
}

// Takes back a value from get. It has to be given the same property name the value was read with,
// and text or arrays taken from the value must not be used afterwards.
void release(COSInterface* meta, const char* name, COSValue value)
{
    meta->release(COSGetSystemClient(), row(name), value);
}

/// The name of what a meta object of the package's lists stands for.
std::string described(COSInterface* element)
{
    // The conversion alone does not decide: the element's own class must also be exactly
    // meta.class, and meta.package in the next branch. An element of another kind falls through to
    // the method check.
    if (const COSClassI* cls = cosiToClass(element);
        cls && element->getClass()->getClassID() == getSchemaClassClassID())
        return cls->getClassID().getText();
    if (const COSPackageI* package = cosiToPackage(element);
        package && element->getClass()->getClassID() == getSchemaPackageClassID())
        return package->getPackageID().getText();
    if (const COSMethodInfo* method = cosiToMethod(element))
        return method->getName();
    return "<nothing>";
}

/// A list read from the package's meta object: the names of its elements, in order, after
/// checking that it is an n-by-1 object array of the element class, or a cell of 1-by-1 arrays.
Texts readList(COSInterface* meta, const char* property, bool cell, const char* elementClass)
{
    const COSValue value = get(meta, property, COSGetPublicClient());
    const auto* list = pointerValue<const vqArray_tag*>(value);
    Texts names;
    EXPECT_NE(list, nullptr);
    // EXPECT_NE records the failure but does not stop, and the ASSERT macros cannot be used in a
    // function that returns a value, hence the explicit way out.
    if (!list)
        return names;
    // One column is required even of an empty list. With zero rows the loop below does not run and
    // the result is an empty list of names.
    EXPECT_EQ(vqGetN(list), 1u);
    EXPECT_TRUE(vqIsA(list, cell ? "cell" : elementClass));
    for (std::size_t i = 0; i < vqGetM(list); ++i) {
        // The two layouts differ in where element i lies. For i = 1 a cell gives its second array,
        // read at index 0, while an object array is itself read at index 1.
        const vqArray_tag* element = cell ? vqGetCell(list, i) : list;
        EXPECT_TRUE(!cell || (element && vqIsScalar(element) && vqIsA(element, elementClass))) << i;
        if (element)
            names.push_back(described(omGetArrayElement(element, cell ? 0 : i)));
    }
    // The names are copies in std::string by now, so they outlive the released value.
    release(meta, property, value);
    return names;
}

/// A function that the package "meta" would leave out of its lists.
class InvisibleFunction final : public packagetest::TestFunction {
public:
    using TestFunction::TestFunction;
    bool isVisible() const override { return false; }
};

void noMembers(COSClass*) { }

/// The package "pk" with the classes pk.A and pk.B (hidden), the functions f and g (not
/// visible) and the empty sub-packages pk.s1 and pk.s2.
class MetaPackageClassTest : public metatest::MetaObjectTest {
protected:
    // Order matters here: the base starts the context, and pk has to exist before sub-packages and
    // functions can be added through its pointer. The order of the additions is also the order the
    // list tests expect.
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        COSPackage::addPackage(new NamedPackageInfo("pk"));
        pk = COSPackageI::igetPackage(COSNameID("pk"));
        ASSERT_NE(pk, nullptr);
        pk->addRelativePackage(new NamedPackageInfo("s1"));
        pk->addRelativePackage(new NamedPackageInfo("s2"));
        ASSERT_TRUE(metatest::defineClass("pk.A", &noMembers));
        // Hiding happens in the step that runs while pk.B is still incomplete, when its attributes
        // may still be set.
        ASSERT_TRUE(metatest::defineClass("pk.B", &noMembers,
            [](COSClassI* cls) { dynamic_cast<COSGenericClass*>(cls->getInfo())->setHidden(true); }));
        pk->addFunction(new packagetest::TestFunction("f"));
        pk->addFunction(new InvisibleFunction("g"));
    }

    // Looked up anew by SetUp for each test; the fixture does not delete it.
    COSPackageI* pk = nullptr;
};

TEST_F(MetaPackageClassTest, HasItsPropertiesTheTwoLookupsAndItsBase)
{
    const MemberAccess pub = kPublicAccess, priv = kPrivateAccess;
    // Each word is compared bit by bit with attributeAnswers. 484 = 256+128+64+32+4: both listener
    // flags, copy, transient and default. 3044 adds 2048 and 512, so the object arrays are visible
    // and inspectable while the cells are not. 3012 is 3044 without transient (32). 11140 =
    // 8192+2048+512+256+128+4 makes ContainingPackage dependent and leaves out copy and transient.
    const std::vector<metatest::PropertyRow> rows = {
        { "Name", "string", pub, priv, 3012 },
        { "Classes", "any", pub, priv, 484 },
        { "Functions", "any", pub, priv, 484 },
        { "Packages", "any", pub, priv, 484 },
        { "ClassList", "any", pub, priv, 3044 },
        { "FunctionList", "any", pub, priv, 3044 },
        { "PackageList", "any", pub, priv, 3044 },
        { "ContainingPackage", "meta.package", pub, priv, 11140 },
    };
    for (const COSPropInfo* p : metatest::expectPropertyRows(metaPackage(), rows))
        EXPECT_EQ(p->getDescription(), nullptr) << p->getName();

    struct Method {
        const char* name;
        Texts inputs, outputs;
    };
    for (const Method& m : { Method { "fromName", { "string" }, { "meta.package" } },
             Method { "getAllPackages", {}, { "cell" } } }) {
        SCOPED_TRACE(m.name);
        const COSMethodInfo* method = cosiToMethod(metatest::methodMeta(metaPackage(), m.name));
        ASSERT_NE(method, nullptr);
        EXPECT_TRUE(method->isStatic());
        EXPECT_EQ(method->getMemberAccess(), kPublicAccess);
        // Exactly one definer: no superclass contributes a second method of this name.
        EXPECT_EQ(metatest::definersOf(metaPackage(), m.name), Texts { "meta.package" });
        const COSMethodSignature* signature = method->getMethodSignature();
        ASSERT_NE(signature, nullptr);
        // Asking again must give the same signature object, not an equal new one.
        EXPECT_EQ(signature, method->getMethodSignature());
        EXPECT_EQ(texts(signature->getInputTypes()), m.inputs);
        EXPECT_EQ(texts(signature->getOutputTypes()), m.outputs);
    }
    EXPECT_EQ(texts(metaPackage()->getSuperclasses()), Texts { "meta.MetaData" });
}

TEST_F(MetaPackageClassTest, ListsHoldThePackagesMembersInOrderHiddenOnesToo)
{
    // An empty object array tells its class through the dispatcher only.
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem objectSystem;
    mdsim::setObjectSystem(&objectSystem);
    struct Case {
        const char* property;
        bool cell;
        const char* elementClass;
        Texts inPk;
    };
    // Each kind of member is read in both forms and must give the same names. pk.B and g are
    // expected although one is hidden and the other not visible, because only the package "meta"
    // filters its lists.
    const Case cases[] = {
        { "ClassList", false, "meta.class", { "pk.A", "pk.B" } },
        { "Classes", true, "meta.class", { "pk.A", "pk.B" } },
        { "FunctionList", false, "meta.method", { "f", "g" } },
        { "Functions", true, "meta.method", { "f", "g" } },
        { "PackageList", false, "meta.package", { "pk.s1", "pk.s2" } },
        { "Packages", true, "meta.package", { "pk.s1", "pk.s2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(readList(packageMeta("pk"), c.property, c.cell, c.elementClass), c.inPk);
        // A package without members gives a 0-by-1 list.
        EXPECT_EQ(readList(packageMeta("pk.s1"), c.property, c.cell, c.elementClass), Texts {});
    }
    // objectSystem is a local variable registered by address, so the registration is undone before
    // it goes out of scope.
    mdsim::setObjectSystem(nullptr);
}

TEST(MetaPackageOfMeta, LeavesOutHiddenClassesAndInvisibleFunctions)
{
    // The test adds functions to the package "meta" itself, which the fixture's tests use too, so
    // it runs in a process of its own and starts the context there.
    testsupport::inNewProcess([] {
        COSContext::getThreadContext();
        COSPackageI* meta = COSPackageI::igetPackage(COSNameID("meta"));
        meta->addFunction(new packagetest::TestFunction("shown"));
        meta->addFunction(new InvisibleFunction("unseen"));
        for (bool cell : { false, true }) {
            SCOPED_TRACE(cell ? "cell" : "object array");
            // Classes are only searched for, so further classes in "meta" do not matter. The
            // functions below are compared as a whole: any other visible function in the package
            // would fail the test.
            const Texts classes
                = readList(packageMeta("meta"), cell ? "Classes" : "ClassList", cell, "meta.class");
            for (const char* shown : { "meta.class", "meta.package", "meta.property" })
                EXPECT_NE(std::find(classes.begin(), classes.end(), shown), classes.end()) << shown;
            for (const char* hidden : { "meta.ClassList", "meta.PropertyList", "meta.EnumeratedValueList" })
                EXPECT_EQ(std::find(classes.begin(), classes.end(), hidden), classes.end()) << hidden;
            EXPECT_EQ(readList(packageMeta("meta"), cell ? "Functions" : "FunctionList", cell, "meta.method"),
                Texts { "shown" });
        }
    });
}

TEST_F(MetaPackageClassTest, NameAndContainingPackageComeFromThePackageTree)
{
    COSInterface* sub = packageMeta("pk.s1");
    const COSValue name = get(sub, "Name", COSGetPublicClient());
    // The full path is expected, although SetUp added the sub-package under the relative name
    // "s1".
    EXPECT_STREQ(pointerValue<const char*>(name), "pk.s1");
    release(sub, "Name", name);

    const COSValue parent = get(sub, "ContainingPackage", COSGetPublicClient());
    const auto* array = pointerValue<const vqArray_tag*>(parent);
    ASSERT_TRUE(array && vqIsScalar(array));
    // Identity is checked, not just the name: the parent is the very meta object a lookup of "pk"
    // gives.
    EXPECT_EQ(omGetArrayElement(array, 0), packageMeta("pk"));
    release(sub, "ContainingPackage", parent);

    // A package at the top of the tree has no parent to show.
    const COSValue none = get(packageMeta("pk"), "ContainingPackage", COSGetPublicClient());
    // No parent is a null array rather than an empty one, and the value is still released like any
    // other.
    EXPECT_EQ(pointerValue<const vqArray_tag*>(none), nullptr);
    release(packageMeta("pk"), "ContainingPackage", none);
}

TEST_F(MetaPackageClassTest, NoWriteChangesThePackage)
{
    COSInterface* meta = packageMeta("pk");
    vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
    // ContainingPackage is missing from this loop because a write by the system client does not
    // raise for it; it is checked at the end.
    for (const char* property :
        { "Name", "Classes", "Functions", "Packages", "ClassList", "FunctionList", "PackageList" }) {
        SCOPED_TRACE(property);
        // Name gets text and the others an array. One array serves all the refused writes, so it
        // is destroyed only after the loop.
        const COSValue value = std::string(property) == "Name" ? COSValue("other") : COSValue(array);
        const std::string refused = "Setting the '" + std::string(property)
            + "' property of the 'meta.package' class is not allowed.";
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited", refused,
            [&] { meta->set(COSGetSystemClient(), row(property), value); });
        // Calls the property's setter directly, without going through the object's set, so the
        // refusal must come from the property as well.
        expectError<SetDeniedMsgException>(
            "DOVRIK:class:SetProhibited", refused, [&] { cosiToProp(row(property))->setValue(meta, value); });
        // The public client is stopped at the access gate, which names the class by its short name.
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + std::string(property) + "' property of the 'package' class is not allowed.",
            [&] { meta->set(COSGetPublicClient(), row(property), value); });
    }
    vqDestroyArray(array);
    EXPECT_STREQ(pk->getPackageID().getText(), "pk");

    // From inside the class the containing package is set without effect.
    vqArray_tag* other = omCreateScalarArray(packageMeta("meta"));
    // Offers "meta" as the parent of pk. The call must return without an error, and afterwards
    // both the property and the package tree must still show no parent.
    meta->set(COSGetSystemClient(), row("ContainingPackage"), COSValue(other));
    vqDestroyArray(other);
    const COSValue parent = get(meta, "ContainingPackage");
    EXPECT_EQ(pointerValue<const vqArray_tag*>(parent), nullptr);
    release(meta, "ContainingPackage", parent);
    EXPECT_EQ(pk->getParentPackage(), nullptr);
}

TEST_F(MetaPackageClassTest, AMetaObjectWithoutAPackageIsAnInvalidHandle)
{
    // A real instance of meta.package whose data word is null. All eight properties must raise
    // rather than answer null or an empty list, so there is no value to release.
    const COSInterfacePtr orphan = metatest::metaObjectWithoutData(getSchemaPackageClassID());
    for (const char* property : { "Name", "Classes", "Functions", "Packages", "ClassList", "FunctionList",
             "PackageList", "ContainingPackage" }) {
        SCOPED_TRACE(property);
        expectError<InvalidHandleMsgException>(
            "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] { get(orphan, property); });
    }
}

TEST_F(MetaPackageClassTest, ASavedPackageReferenceIsRestoredByName)
{
    // pk.s2 exists through SetUp and must come back as its own meta object; pk.none names no
    // package, so the result must stay untouched.
    metatest::expectSavedReferenceRestoredByName(
        getSchemaPackageClassID(), "pk.s2", "pk.none", packageMeta("pk.s2"));
}

TEST_F(MetaPackageClassTest, RunningOutOfMemoryWhileAddingTheMembersLeavesNothingHalfMade)
{
    // The predicate probes the last property and the last method that the first test expects. It
    // is consulted only for a build that raised no error.
    metatest::sweepMetaClassMembers<SchemaPackage>("PackageLike", [](COSClassI* cls) {
        return cls->getProperty(COSNameID("ContainingPackage"))
            && metatest::methodMeta(cls, "getAllPackages");
    });
}

/// A definition that can be edited, as a supplier of packages by calls would make.
class EditableDefinition final : public COSGenericPackageI {
public:
    // The same name as the fixture's package, which is what makes addPackage join this definition
    // to pk instead of creating another package.
    const char* getName() override { return "pk"; }
    void initializePackage(COSPackage*) override { }
};

TEST_F(MetaPackageClassTest, TheEditableDescriptionIsTheFirstEditableDefinition)
{
    // pk has only its NamedPackageInfo so far, which is not editable. The extra parentheses keep
    // the comma between the template arguments from splitting the macro's argument.
    EXPECT_EQ((getGenericObject<COSPackageI, COSGenericPackageI>(pk)), nullptr);
    auto* editable = new EditableDefinition;
    // A definition of the same name joins the package's definitions.
    COSPackage::addPackage(editable);
    ASSERT_EQ(pk->getNumberOfInfos(), 2u);
    // The NamedPackageInfo that was there first is passed over, since it is not of the wanted
    // type.
    EXPECT_EQ((getGenericObject<COSPackageI, COSGenericPackageI>(pk)), editable);
    // A null package is allowed and gives null.
    EXPECT_EQ((getGenericObject<COSPackageI, COSGenericPackageI>(nullptr)), nullptr);
}

} // namespace
} // namespace tesk
