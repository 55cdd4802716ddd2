// The descriptions a class file's members start as, before their attributes: property types,
// defaults and set access, the destructor, constructor and method shapes, the signatures that
// method declarations give, events and enumeration members.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSMethodSignature.h>

#include "classes/COSClassI.h"
#include "classfiles/MConstructorMI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MDestructorMI.h"
#include "classfiles/MEnumConstructorMI.h"
#include "classfiles/makeMemberDescriptions.h"
#include "dispatcher/LanguageModule.h"
#include "foundation/MethodData.h"
#include "foundation/NamedPackages.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

std::vector<COSNameID> namesOf(const std::vector<const char*>& texts)
{
    std::vector<COSNameID> result;
    for (const char* text : texts)
        result.emplace_back(text);
    return result;
}

/// "type name" per argument, and "..." after the last one of a side that repeats it.
std::string sideText(Enumeration<COSNameID> types, Enumeration<COSString> argumentNames, bool variable)
{
    std::string text;
    while (types.hasMoreElements() && argumentNames.hasMoreElements()) {
        if (!text.empty())
            text += ", ";
        text += types.nextElement().getText();
        text += " ";
        text += argumentNames.nextElement().getText();
    }
    return variable ? text + " ..." : text;
}

std::string inputsOf(const COSMethodInfo& method)
{
    const COSMethodSignature* s = method.getMethodSignature();
    return sideText(s->getInputTypes(), s->getInputNames(), s->isVariableInputs());
}

std::string outputsOf(const COSMethodInfo& method)
{
    const COSMethodSignature* s = method.getMethodSignature();
    return sideText(s->getOutputTypes(), s->getOutputNames(), s->isVariableOutputs());
}

/// A registered record whose class object is never built here: the descriptions are made
/// from the record as the build makes them.
class MemberDescriptionsTest : public testsupport::RegistryTest {
protected:
    MDefinedClassInfo* define(const char* name)
    {
        MDefinedClassInfo* record = MDefinedClassInfo::create(COSString(name), false, nullptr);
        cls_ = COSClassI::igetClass(COSNameID(name), false);
        return record;
    }

    static PropDetails property(const char* type, const char* defaultText)
    {
        PropDetails details;
        details.name = COSNameID("P");
        details.typeName = COSNameID(type);
        details.defaultText = COSString(defaultText);
        details.hasDefault = defaultText != nullptr;
        return details;
    }

    static MethodDetails method(
        const char* name, const std::vector<const char*>& inNames, const std::vector<const char*>& outNames)
    {
        MethodDetails details;
        details.name = COSNameID(name);
        details.functionName = COSString(name);
        details.inNames = namesOf(inNames);
        details.outNames = namesOf(outNames);
        return details;
    }

    COSClass* cls_ = nullptr;
};

TEST_F(MemberDescriptionsTest, PropertyTypeAndDefaultDecideItsStart)
{
    MDefinedClassInfo* record = define("A");
    PropDetails withDefault = property("double", "");
    withDefault.getFunction = COSString("get.P");
    const std::unique_ptr<MPropInfo> typed = makePropertyDescription(*record, withDefault);
    EXPECT_STREQ(typed->getName(), "P");
    EXPECT_STREQ(typed->getTypeName().getText(), "double");
    EXPECT_TRUE(typed->getTypePackage().isEmpty());
    // An empty default text is a default.
    EXPECT_TRUE(typed->isInitAllowed());
    EXPECT_TRUE(typed->isResetAllowed());
    EXPECT_STREQ(typed->getDefaultText().getText(), "");
    EXPECT_STREQ(typed->getGetFunctionName().getText(), "get.P");
    EXPECT_EQ(typed->getSetFunctionName().getText(), nullptr);
    EXPECT_EQ(typed->getOwner(), record);
    EXPECT_STREQ(typed->getAnyTypeName().getText(), "any");

    const std::unique_ptr<MPropInfo> bare = makePropertyDescription(*record, property(nullptr, nullptr));
    EXPECT_STREQ(bare->getTypeName().getText(), "any");
    EXPECT_TRUE(bare->isAnyType());
    EXPECT_FALSE(bare->isInitAllowed());
    EXPECT_FALSE(bare->isResetAllowed());
    EXPECT_EQ(bare->getDefaultText().getText(), nullptr);
}

TEST_F(MemberDescriptionsTest, OnlyAValueEnumerationWithoutSuperclassesStartsImmutable)
{
    struct Case {
        const char* what;
        bool enumeration;
        bool handle;
        const char* superclass;
        MemberAccess setAccess;
    };
    const Case cases[] = {
        { "value enumeration", true, false, nullptr, kImmutableAccess },
        { "enumeration of a built-in class", true, false, "int32", kPublicAccess },
        { "handle enumeration", true, true, nullptr, kPublicAccess },
        { "value class", false, false, nullptr, kPublicAccess },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MDefinedClassInfo* record = define("A");
        record->setEnumeration(c.enumeration);
        record->setHandleClass(c.handle);
        if (c.superclass)
            record->superclassNames().emplace_back(c.superclass);
        EXPECT_EQ(
            makePropertyDescription(*record, property(nullptr, nullptr))->getMemberSetAccess(), c.setAccess);
        COSClassI::removeClass(COSNameID("A"));
    }
}

TEST_F(MemberDescriptionsTest, DeleteIsTheDestructorOnlyInItsOwnShape)
{
    struct Case {
        const char* what;
        bool handle;
        MethodDetails details;
        bool destructor;
    };
    const Case cases[] = {
        { "one input, no output, handle class", true, method("delete", { "obj" }, {}), true },
        { "two inputs", true, method("delete", { "obj", "b" }, {}), false },
        { "one output", true, method("delete", { "obj" }, { "r" }), false },
        { "value class", false, method("delete", { "obj" }, {}), false },
        { "another name", true, method("remove", { "obj" }, {}), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MDefinedClassInfo* record = define("A");
        record->setHandleClass(c.handle);
        const std::unique_ptr<MMethodInfo> made = makeMethodDescription(*record, c.details, *cls_);
        const auto* destructor = dynamic_cast<const MDestructorMI*>(made.get());
        EXPECT_EQ(destructor != nullptr, c.destructor);
        if (destructor) {
            EXPECT_STREQ(destructor->getClassID().getText(), "A");
        }
        EXPECT_STREQ(made->getName(), c.details.name.getText());
        // Whatever its kind, the declared arguments are the signature.
        EXPECT_EQ(inputsOf(*made), c.details.inNames.size() == 1 ? "any obj" : "any obj, any b");
        EXPECT_TRUE(omIsMMethodInfo(made.get()));
        COSClassI::removeClass(COSNameID("A"));
    }
}

TEST_F(MemberDescriptionsTest, EnumerationConstructorTakesAnyInputsWhateverTheFileDeclares)
{
    MDefinedClassInfo* record = define("Color");
    record->setEnumeration(true);
    MethodDetails details = method("Color", { "r", "g" }, { "obj" });
    details.inTypes = namesOf({ "double", "double" });
    details.flag = true;
    const std::unique_ptr<MMethodInfo> made = makeMethodDescription(*record, details, *cls_);
    const auto* constructor = dynamic_cast<const MEnumConstructorMI*>(made.get());
    ASSERT_NE(constructor, nullptr);
    EXPECT_TRUE(constructor->getFlag());
    EXPECT_EQ(inputsOf(*made), "any varargin ...");
    EXPECT_EQ(outputsOf(*made), "Color e");

    // Outside an enumeration the same method is an ordinary constructor with its declaration.
    record->setEnumeration(false);
    const std::unique_ptr<MMethodInfo> plain = makeMethodDescription(*record, details, *cls_);
    EXPECT_NE(dynamic_cast<const MConstructorMI*>(plain.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const MEnumConstructorMI*>(plain.get()), nullptr);
    EXPECT_EQ(inputsOf(*plain), "double r, double g");
    EXPECT_EQ(outputsOf(*plain), "any obj");
}

TEST_F(MemberDescriptionsTest, InAPackageOnlyTheFullNameIsTheConstructor)
{
    getGlobalPackage("geo");
    MDefinedClassInfo* record = define("geo.Rect");
    ASSERT_NE(cls_, nullptr);
    const std::unique_ptr<MMethodInfo> full
        = makeMethodDescription(*record, method("geo.Rect", {}, { "r" }), *cls_);
    const std::unique_ptr<MMethodInfo> shortName
        = makeMethodDescription(*record, method("Rect", {}, { "r" }), *cls_);
    EXPECT_NE(dynamic_cast<const MConstructorMI*>(full.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const MConstructorMI*>(shortName.get()), nullptr);
    EXPECT_STREQ(shortName->getName(), "Rect");
}

TEST_F(MemberDescriptionsTest, MethodsKnowTheirFunctionAndTheirClassOnceBuilt)
{
    MDefinedClassInfo* record = define("A");
    MethodDetails details = method("area", { "obj" }, {});
    details.functionName = COSString("A>area");
    details.isExternal = true;
    const std::unique_ptr<MMethodInfo> made = makeMethodDescription(*record, details, *cls_);
    EXPECT_STREQ(made->getFunctionName().getText(), "A>area");
    EXPECT_TRUE(made->isExternal());
    EXPECT_EQ(made->getOwner(), record);
    EXPECT_FALSE(made->isLocked());
    EXPECT_TRUE(made->doesMethodOverrideAllSignatures());
    // The class's name comes from the class object the build stores in the record.
    EXPECT_EQ(made->getClassName(), nullptr);
    record->setClassObject(cls_, nullptr);
    EXPECT_STREQ(made->getClassName(), "A");
    record->setClassObject(nullptr, nullptr);
}

/// A bound member of its own, given a load module from the start.
class ModuleMethod : public MScopedMethodInfo {
public:
    explicit ModuleMethod(Mlm_DOVRIK_fn* module)
        : MScopedMethodInfo(COSString("f"), nullptr, module)
    {
    }
    void init() override { }
    const char* getClassName() const override { return nullptr; }
};

// Guards against a description that leaves itself in the module's listeners when it goes.
TEST_F(MemberDescriptionsTest, ABoundMemberListensToItsModuleWhileItLives)
{
    Mlm_DOVRIK_fn module(nullptr, "/x/f.m");
    {
        const ModuleMethod method(&module);
        EXPECT_EQ(method.getLoadModule(), &module);
        EXPECT_TRUE(module.has_client(&method));
        EXPECT_EQ(method.getFunctionName().getText(), nullptr);
    }
    EXPECT_EQ(module.client_count(), 0U);
}

TEST_F(MemberDescriptionsTest, EventsAreVisibleAndPublicWithTheEventPackagesData)
{
    EventDetails details;
    details.name = COSNameID("Changed");
    details.secondName = COSNameID("ChangedAlias");
    const std::unique_ptr<MEventInfo> event = makeEventDescription(details);
    EXPECT_STREQ(event->getName(), "Changed");
    EXPECT_STREQ(event->getEventDataClass().getText(), "event.EventData");
    EXPECT_TRUE(event->isVisible());
    EXPECT_EQ(event->getSendAccess(), kPublicAccess);
    EXPECT_EQ(event->getListenAccess(), kPublicAccess);
    EXPECT_EQ(event->getDescription(), nullptr);
    EXPECT_STREQ(event->getSecondName().getText(), "ChangedAlias");
}

TEST_F(MemberDescriptionsTest, EnumerationMembersKeepTheirArgumentsUnevaluated)
{
    MDefinedClassInfo* record = define("Color");
    EnumDetails details;
    details.name = COSNameID("Red");
    details.argumentText = COSString("{1, 0, 0}");
    const std::unique_ptr<MEnumInfo> member = makeEnumDescription(*record, details);
    EXPECT_STREQ(member->getName(), "Red");
    EXPECT_STREQ(member->getArgumentText().getText(), "{1, 0, 0}");
    EXPECT_EQ(member->getOwner(), record);
    EXPECT_FALSE(member->isInitialised()) << "made on first demand only";
}

struct DeclaredSide {
    const char* what;
    std::vector<const char*> names;
    std::vector<const char*> types;
    const char* inputs;
    const char* outputs;
};

class DeclaredSignatureTest : public testsupport::RegistryTest,
                              public testing::WithParamInterface<DeclaredSide> { };

// Both sides get the same declaration; only the name that marks repetition differs.
TEST_P(DeclaredSignatureTest, FollowsTheDeclaredNamesAndTypes)
{
    const DeclaredSide& side = GetParam();
    MDefinedClassInfo* record = MDefinedClassInfo::create(COSString("A"), false, nullptr);
    MMethodInfo method(COSString("m"), "m", record, false);
    const std::vector<COSNameID> declaredNames = namesOf(side.names);
    const std::vector<COSNameID> declaredTypes = namesOf(side.types);
    method.createSignature(declaredNames, declaredTypes, declaredNames, declaredTypes);
    const COSMethodSignature* s = method.getMethodSignature();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sideText(s->getInputTypes(), s->getInputNames(), s->isVariableInputs()), side.inputs);
    EXPECT_EQ(sideText(s->getOutputTypes(), s->getOutputNames(), s->isVariableOutputs()), side.outputs);
}

INSTANTIATE_TEST_SUITE_P(Declarations, DeclaredSignatureTest,
    testing::Values(DeclaredSide { "NoArguments", {}, {}, "", "" },
        DeclaredSide {
            "NamesWithoutTypes", { "a", "varargin" }, {}, "any a, any varargin ...", "any a, any varargin" },
        DeclaredSide { "TypesWithoutNames", {}, { "double", "char", "logical" },
            "double rhs0, char rhs1, logical rhs2", "double lhs0, char lhs1, logical lhs2" },
        DeclaredSide { "NamesAndTypesInPairs", { "x", "varargout" }, { "double", "cell" },
            "double x, cell varargout", "double x, cell varargout ..." },
        DeclaredSide { "FewerTypesThanNames", { "x", "y" }, { "double" }, "any x, any y", "any x, any y" },
        // The repeating name counts only last, and never when types outnumber names.
        DeclaredSide {
            "RepeatingNameNotLast", { "varargin", "x" }, {}, "any varargin, any x", "any varargin, any x" },
        DeclaredSide { "MoreTypesThanNames", { "varargin" }, { "double", "char" }, "double rhs0, char rhs1",
            "double lhs0, char lhs1" }),
    [](const testing::TestParamInfo<DeclaredSide>& declared) { return std::string(declared.param.what); });

} // namespace
} // namespace tesk
