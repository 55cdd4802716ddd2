// meta.method: its attribute properties read and write the method description behind a meta
// object while the defining class is being defined and refuse once it is complete; the lists
// of the signature; the old "Visible" name; its private constructor and its base class.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaMemberClasses.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "types/COSMethodSignatureI.h"

namespace tesk {
namespace {

using tesk::test::texts;
using testsupport::expectError;
using Texts = std::vector<std::string>;

COSClassI* metaMethod()
{
    return COSClassI::igetClass(getSchemaMethodClassID(), false);
}

/// meta.method's own property of that name, as the road takes it.
COSInterfacePtr row(const char* name)
{
    return metaMethod()->getProperty(COSNameID(name));
}

using metatest::get;
using metatest::readFlag;
using metatest::release;

// Only the system reaches every set; which are refused is the class's own answer.
void set(COSInterfacePtr meta, const char* attribute, COSValue value)
{
    metatest::set(meta, attribute, value, COSGetSystemClient());
}

/// The texts of a cell of char arrays, checking that it is a column.
Texts cellTexts(const vqArray_tag* cell)
{
    EXPECT_EQ(vqGetN(cell), 1u);
    Texts found;
    for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i) {
        char buffer[64];
        EXPECT_EQ(vqGetString_730(vqGetCell(cell, i), buffer, sizeof buffer), 0);
        found.emplace_back(buffer);
    }
    return found;
}

/// A signature list of a method's meta object, read and given back through the road.
Texts readList(COSInterfacePtr meta, const char* list)
{
    const COSValue value = get(meta, list);
    const auto* cell = pointerValue<const vqArray_tag*>(value);
    EXPECT_TRUE(cell && cell->classID() == vqCellClass) << list;
    Texts found = cell ? cellTexts(cell) : Texts {};
    release(meta, list, value);
    return found;
}

COSMethodSignature* twoInOneOut()
{
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    signature->addInput(COSNameID("double"), COSString("level"));
    signature->addInput(COSNameID("w"));
    signature->addOutput(COSNameID("logical"), COSString());
    return signature;
}

/// Counts inputs and outputs but enumerates none of them.
class SilentSignature : public COSMethodSignatureI {
public:
    Enumeration<COSNameID> getInputTypes() const override { return {}; }
    Enumeration<COSNameID> getOutputTypes() const override { return {}; }
    Enumeration<COSString> getInputNames() const override { return {}; }
    Enumeration<COSString> getOutputNames() const override { return {}; }
};

const char* const kOwner = "Owner";

void addMethods(COSClass* cls)
{
    cls->addMethod(COSGenericMethod::createNewGenericMethod(
        COSString("go"), COSMethodSignature::createMethodSignature(), nullptr));
    cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("fill"), twoInOneOut(), nullptr));
}

class MetaMethodClassTest : public metatest::MetaObjectTest { };

TEST_F(MetaMethodClassTest, ListsItsPropertiesInOrderThenItsConstructorAndBase)
{
    const MemberAccess pub = kPublicAccess, priv = kPrivateAccess;
    const std::vector<metatest::PropertyRow> rows = {
        { "Name", "string", pub, priv, 3012 },
        { "Description", "string", pub, pub, 3012 },
        { "DetailedDescription", "string", pub, pub, 3012 },
        { "Access", "ExtendedMemberAccess", pub, pub, 3012 },
        { "Static", "logical scalar", pub, pub, 3012 },
        { "Abstract", "logical scalar", pub, pub, 3012 },
        { "Sealed", "logical scalar", pub, pub, 3012 },
        { "Hidden", "logical scalar", pub, pub, 3012 },
        { "InputNames", "any", pub, priv, 3012 },
        { "InputTypes", "any", pub, priv, 452 },
        { "OutputNames", "any", pub, priv, 3012 },
        { "OutputTypes", "any", pub, priv, 452 },
        { "DefiningClass", "meta.class", pub, priv, 11140 },
        { "Visible", "logical scalar", pub, pub, 9156 },
    };
    for (const COSPropInfo* p : metatest::expectPropertyRows(metaMethod(), rows))
        EXPECT_EQ(p->getDescription(), nullptr) << p->getName();

    metatest::expectPrivateConstructor(metaMethod(), "method");
    EXPECT_EQ(texts(metaMethod()->getSuperclasses()), (Texts { "meta.MetaData" }));
    EXPECT_TRUE(metaMethod()->isDerivedFrom(COSNameID("handle")));
}

TEST_F(MetaMethodClassTest, TheSignatureListsAreColumnsOfTexts)
{
    COSClassI* owner = metatest::defineClass(kOwner, &addMethods);
    ASSERT_NE(owner, nullptr);
    struct Case {
        const char* method;
        Texts inputNames, inputTypes, outputNames, outputTypes;
    };
    // An unnamed input is named by its position; a null name is an empty text.
    const Case cases[] = {
        { "go", {}, {}, {}, {} },
        { "fill", { "level", "rhs1" }, { "double", "w" }, { "" }, { "logical" } },
    };
    const long live = vqsim::liveArrays();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        COSInterfacePtr meta = metatest::methodMeta(owner, c.method);
        ASSERT_TRUE(meta);
        EXPECT_EQ(readList(meta, "InputNames"), c.inputNames);
        EXPECT_EQ(readList(meta, "InputTypes"), c.inputTypes);
        EXPECT_EQ(readList(meta, "OutputNames"), c.outputNames);
        EXPECT_EQ(readList(meta, "OutputTypes"), c.outputTypes);
        // An empty list is still a column: 0-by-1.
        const COSValue inputs = get(meta, "InputNames");
        EXPECT_EQ(vqGetM(pointerValue<vqArray_tag*>(inputs)), c.inputNames.size());
        EXPECT_EQ(vqGetN(pointerValue<vqArray_tag*>(inputs)), 1u);
        release(meta, "InputNames", inputs);

        // Only the system reaches the sets, and they change nothing.
        for (const char* list : { "InputNames", "InputTypes", "OutputNames", "OutputTypes", "DefiningClass" })
            set(meta, list, COSValue());
        EXPECT_EQ(readList(meta, "InputNames"), c.inputNames);
    }
    EXPECT_EQ(vqsim::liveArrays(), live) << "every list read was given back";

    // The defining class is its meta.class object.
    COSInterfacePtr meta = metatest::methodMeta(owner, "fill");
    const COSValue definer = get(meta, "DefiningClass");
    EXPECT_EQ(cosiToClass(cosiGetArrayElement(pointerValue<vqArray_tag*>(definer), 0)), owner);
    release(meta, "DefiningClass", definer);
}

TEST_F(MetaMethodClassTest, AMethodWithoutASignatureListsNothing)
{
    metatest::defineClass(
        "Bare",
        [](COSClass* cls) {
            cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("bare"), nullptr, nullptr));
        },
        [](COSClassI* cls) {
            COSInterfacePtr meta = metatest::lastMemberMeta(cls, getSchemaMethodListClassID());
            ASSERT_STREQ(cosiToMethod(meta)->getName(), "bare");
            for (const char* list : { "InputNames", "InputTypes", "OutputNames", "OutputTypes" })
                EXPECT_EQ(readList(meta, list), Texts {}) << list;
        });
}

TEST_F(MetaMethodClassTest, ASignatureThatEnumeratesNothingRaisesENoElements)
{
    COSClassI* owner = metatest::defineClass(kOwner, [](COSClass* cls) {
        auto* signature = new SilentSignature;
        signature->addInput(COSNameID("double"));
        signature->addOutput(COSNameID("double"));
        cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("quiet"), signature, nullptr));
    });
    ASSERT_NE(owner, nullptr);
    COSInterfacePtr meta = metatest::methodMeta(owner, "quiet");
    ASSERT_TRUE(meta);
    const long live = vqsim::liveArrays();
    for (const char* list : { "InputNames", "InputTypes", "OutputNames", "OutputTypes" }) {
        SCOPED_TRACE(list);
        EXPECT_THROW(get(meta, list), ENoElements);
        EXPECT_EQ(vqsim::liveArrays(), live) << "the cell begun is gone";
    }
}

TEST_F(MetaMethodClassTest, AttributesSetWhileTheClassIsDefinedChangeTheDescription)
{
    metatest::defineClass(kOwner, &addMethods, [](COSClassI* cls) {
        COSInterfacePtr meta = metatest::lastMemberMeta(cls, getSchemaMethodListClassID());
        COSMethodInfo* m = cosiToMethod(meta);
        ASSERT_NE(m, nullptr);
        ASSERT_STREQ(m->getName(), "fill");

        struct Flag {
            const char* attribute;
            bool (COSMethodInfo::*query)() const;
        };
        for (const Flag& flag :
            { Flag { "Static", &COSMethodInfo::isStatic }, Flag { "Abstract", &COSMethodInfo::isAbstract },
                Flag { "Sealed", &COSMethodInfo::isSealed } }) {
            SCOPED_TRACE(flag.attribute);
            const bool before = (m->*flag.query)();
            for (bool value : { !before, before }) {
                set(meta, flag.attribute, COSValue::fromBool(value));
                EXPECT_EQ((m->*flag.query)(), value);
                EXPECT_EQ(readFlag(meta, flag.attribute), value);
            }
        }

        // "Hidden" is the visibility negated, whichever side writes it.
        for (bool visible : { false, true, false, true }) {
            SCOPED_TRACE(visible);
            if (visible)
                set(meta, "Hidden", COSValue::fromBool(false));
            else
                dynamic_cast<COSGenericMethod*>(m)->setVisible(false);
            EXPECT_EQ(m->isVisible(), visible);
            EXPECT_EQ(readFlag(meta, "Hidden"), !visible);
            EXPECT_EQ(readFlag(meta, "Visible"), visible);
        }

        set(meta, "Description", COSValue("fills it"));
        set(meta, "DetailedDescription", COSValue("all the way"));
        EXPECT_STREQ(m->getDescription(), "fills it");
        EXPECT_STREQ(m->getDetailedDescription(), "all the way");
        const COSValue description = get(meta, "DetailedDescription");
        EXPECT_STREQ(pointerValue<const char*>(description), "all the way");
        release(meta, "DetailedDescription", description);

        ExtendedMemberAccess granted(kListedClassesAccess);
        granted.grantedClasses.insert(COSNameID("Friend"));
        set(meta, "Access", COSValue(&granted));
        EXPECT_EQ(m->getExtendedAccess(), granted);
        const COSValue access = get(meta, "Access");
        EXPECT_EQ(*pointerValue<ExtendedMemberAccess*>(access), granted);
        release(meta, "Access", access);

        // The old name warns, naming the class, and then sets.
        vqsim::clearWarnings();
        set(meta, "Visible", COSValue::fromBool(false));
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(vqsim::warnings(),
            (std::vector<vqsim::Warning> { { "DOVRIK:class:MethodVisible",
                "The method attribute 'Visible' of class 'Owner' is no longer supported; use 'Hidden'." } }));
        vqsim::clearWarnings();

        // The name is never writable, not even now.
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the 'Name' property of the 'meta.method' class is not allowed.",
            [&] { set(meta, "Name", COSValue("empty")); });
        EXPECT_STREQ(m->getName(), "fill");
        const COSValue name = get(meta, "Name");
        EXPECT_STREQ(pointerValue<const char*>(name), "fill");
        release(meta, "Name", name);
    });
}

/// Writes every settable attribute as the system and expects each refused with the method
/// unchanged; "Visible" warns first when there is a class to name.
void expectEveryWriteRefused(COSInterfacePtr meta, const char* className)
{
    const COSMethodInfo* m = cosiToMethod(meta);
    ASSERT_NE(m, nullptr);
    const auto state = [m] {
        return std::vector<bool> { m->isStatic(), m->isAbstract(), m->isSealed(), m->isVisible(),
            m->getDescription() == nullptr, m->getDetailedDescription() == nullptr };
    };
    const std::vector<bool> before = state();
    const ExtendedMemberAccess access = m->getExtendedAccess();
    ExtendedMemberAccess record(kProtectedAccess);
    for (const char* attribute : { "Name", "Description", "DetailedDescription", "Access", "Static",
             "Abstract", "Sealed", "Hidden", "Visible" }) {
        SCOPED_TRACE(attribute);
        const std::string type = cosiToProp(row(attribute))->getDataType().getID().getText();
        const COSValue value = type == "logical scalar" ? COSValue::fromBool(!readFlag(meta, attribute))
            : type == "string"                          ? COSValue("changed")
                                                        : COSValue(&record);
        vqsim::clearWarnings();
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + std::string(attribute)
                + "' property of the 'meta.method' class is not allowed.",
            [&] { set(meta, attribute, value); });
        const std::vector<vqsim::Warning> expected = std::string(attribute) == "Visible"
            ? std::vector<vqsim::Warning> { { "DOVRIK:class:MethodVisible",
                "The method attribute 'Visible' of class '" + std::string(className)
                    + "' is no longer supported; use 'Hidden'." } }
            : std::vector<vqsim::Warning> {};
        EXPECT_EQ(vqsim::warnings(), expected);
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(m->getExtendedAccess(), access);
    vqsim::clearWarnings();
}

TEST_F(MetaMethodClassTest, EveryWriteIsRefusedOnceTheClassIsComplete)
{
    COSClassI* owner = metatest::defineClass(kOwner, &addMethods);
    ASSERT_NE(owner, nullptr);
    expectEveryWriteRefused(metatest::methodMeta(owner, "fill"), "Owner");
}

TEST_F(MetaMethodClassTest, EveryWriteIsRefusedForAMethodImplementedInTheLibrary)
{
    // meta.method's own constructor: not a generic method, at any time.
    COSIterator constructors = metaMethod()->getConstructor()->getMethods();
    ASSERT_TRUE(constructors.hasMoreElements());
    expectEveryWriteRefused(COSInterfacePtr(constructors.nextElement()), "meta.method");
}

TEST_F(MetaMethodClassTest, AMetaObjectWithoutDataIsAnInvalidHandle)
{
    COSClassI* methodClass = metaMethod();
    COSInterfacePtr meta = methodClass->getInstanceInterface();
    methodClass->allocateInstance(meta);

    for (const char* attribute :
        { "Name", "Description", "DetailedDescription", "Access", "Static", "Abstract", "Sealed", "Hidden",
            "InputNames", "InputTypes", "OutputNames", "OutputTypes", "Visible" }) {
        SCOPED_TRACE(attribute);
        expectError<InvalidHandleMsgException>(
            "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] { get(meta, attribute); });
    }
    // Under no class, there is no class to define it.
    const COSValue definer = get(meta, "DefiningClass");
    EXPECT_TRUE(definer.isZero());
    release(meta, "DefiningClass", definer);

    // "Hidden" edits without reading first: no description is one that cannot be edited.
    vqsim::clearWarnings();
    for (const char* attribute : { "Name", "Hidden" }) {
        SCOPED_TRACE(attribute);
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + std::string(attribute)
                + "' property of the 'meta.method' class is not allowed.",
            [&] { set(meta, attribute, COSValue::fromBool(true)); });
    }
    for (const char* attribute : { "Static", "Visible" }) {
        SCOPED_TRACE(attribute);
        expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
            [&] { set(meta, attribute, COSValue::fromBool(true)); });
    }
    EXPECT_TRUE(vqsim::warnings().empty()) << "a meta object under no class names no class";
}

TEST_F(MetaMethodClassTest, RunningOutOfMemoryWhileAddingTheMembersLeavesNothingHalfMade)
{
    metatest::sweepMetaClassMembers<SchemaMethod>("MethodLike",
        [](COSClassI* cls) { return static_cast<bool>(cls->getProperty(COSNameID("Visible"))); });
}

} // namespace
} // namespace tesk
