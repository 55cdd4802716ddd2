// The checks a class passes once its tables are built: names that serve two
// kinds of member, the rules of heterogeneous hierarchies with the chain of
// heterogeneous superclasses they compute, and allowed-subclass lists.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSGenericEnum.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMethodSignature.h>

#include "PropertyTestSupport.h"
#include "classes/COSClassI.h"
#include "tests/classes/NameTexts.h"

namespace {

using namespace tesk;
namespace keys = component_DOVRIK::catalog_class;

const char* const kMixin = "dovrik.mixin.Heterogeneous";

struct MethodShape {
    const char* name;
    MemberAccess access = kPublicAccess;
    bool isStatic = false;
};

struct Shape {
    std::vector<std::string> superclasses = {};
    std::vector<std::string> properties = {};
    std::vector<MethodShape> methods = {};
    std::vector<std::string> events = {};
    std::vector<std::string> enumerations = {};
    std::vector<std::string> allowedSubclasses = {};
    bool separateEvents = false;
    bool sealed = false;
};

/// A value class whose definition adds the members of its shape.
class ShapedClassInfo final : public COSClassInfo {
public:
    ShapedClassInfo(const char* name, Shape shape)
        : name_(name)
        , shape_(std::move(shape))
    {
    }

    const char* getName() const override { return name_.c_str(); }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        for (const std::string& name : shape_.superclasses)
            cls->addSuperclass(COSNameID(name.c_str()), false, 0, true);
        for (const std::string& name : shape_.allowedSubclasses)
            cls->addAllowedSubclass(COSNameID(name.c_str()));
        for (const std::string& name : shape_.properties)
            cls->addProperty(
                COSGenericProp::createNewGenericProp(COSString(name.c_str()), COSNameID("w"), COSNameID()));
        for (const MethodShape& shape : shape_.methods) {
            COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
            signature->addInput(COSNameID("any"));
            COSGenericMethod* method
                = COSGenericMethod::createNewGenericMethod(COSString(shape.name), signature, nullptr);
            method->setMemberAccess(shape.access);
            method->setStatic(shape.isStatic);
            cls->addMethod(method);
        }
        for (const std::string& name : shape_.events)
            cls->addEvent(COSGenericEvent::createNewGenericEvent(COSString(name.c_str()), COSNameID()));
        for (const std::string& name : shape_.enumerations)
            cls->addEnumeration(COSGenericEnum::createNewGenericEnum(COSString(name.c_str())));
    }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    bool isSealed() const override { return shape_.sealed; }
    bool isLocked() const override { return false; }
    bool doEventsHaveSeparateNamespace() const override { return shape_.separateEvents; }

private:
    std::string name_;
    Shape shape_;
    int block_ = 0;
};

using Definitions = std::vector<std::pair<const char*, Shape>>;

void defineAll(const Definitions& definitions)
{
    for (const auto& [name, shape] : definitions)
        COSClass::addGlobalClass(new ShapedClassInfo(name, shape));
}

using classtest::buildError;
using classtest::classOf;
using tesk::test::texts;

/// Boots the context and registers the property type "w".
class ClassChecksTest : public proptest::PropertyTestBase { };

struct FailureCase {
    const char* label;
    Definitions definitions;
    /// The class that is built; the last of the definitions.
    std::string expectedID;
    std::string expectedMessage;
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.label;
}

class ClassCheckFailureTest : public ClassChecksTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ClassCheckFailureTest, BuildFailsAndTheClassIsRemoved)
{
    const FailureCase& failure = GetParam();
    defineAll(failure.definitions);
    const char* subject = failure.definitions.back().first;
    EXPECT_EQ(buildError(subject), std::make_pair(failure.expectedID, failure.expectedMessage));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID(subject)));
}

const MethodShape kDefaultElement { "getDefaultScalarElement", kProtectedAccess, true };

std::vector<FailureCase> failures()
{
    return {
        // Names.
        { "PropertyAndEvent", { { "C", { .properties = { "x" }, .events = { "x" } } } },
            keys::key_duplicateNamePropEvent().getName(),
            "The name 'x' is used both by a property and by an event." },
        { "MethodAndEvent", { { "C", { .methods = { { "run" } }, .events = { "run" } } } },
            keys::key_duplicateNameMethodEvent().getName(),
            "The name 'run' is used both by a method and by an event." },
        { "InheritedPropertyAndOwnEvent",
            { { "Base", { .properties = { "x" } } },
                { "C", { .superclasses = { "Base" }, .events = { "x" } } } },
            keys::key_duplicateNamePropEvent().getName(),
            "The name 'x' is used both by a property and by an event." },
        { "PropertyAndEnumerationMember",
            { { "Colour", { .properties = { "Red" }, .enumerations = { "Red" } } } },
            keys::key_duplicateNamePropEnum().getName(),
            "The name 'Red' is used both by a property and by an enumeration member of class 'Colour'." },
        { "MethodAndEnumerationMember",
            { { "Colour", { .methods = { { "Red" } }, .enumerations = { "Red" } } } },
            keys::key_duplicateNameMethodEnum().getName(),
            "The name 'Red' is used both by a method and by an enumeration member of class 'Colour'." },
        { "EventAndEnumerationMember", { { "Colour", { .events = { "Red" }, .enumerations = { "Red" } } } },
            keys::key_duplicateNameEventEnum().getName(),
            "The name 'Red' is used both by an event and by an enumeration member of class 'Colour'." },
        { "SeparateEventNamesStillCheckEnumerationMembers",
            { { "Colour", { .methods = { { "Red" } }, .enumerations = { "Red" }, .separateEvents = true } } },
            keys::key_duplicateNameMethodEnum().getName(),
            "The name 'Red' is used both by a method and by an enumeration member of class 'Colour'." },
        // Heterogeneous hierarchies.
        { "DefaultElementBelowTheRoot",
            { { "Root", { .superclasses = { kMixin }, .methods = { kDefaultElement } } },
                { "Sub", { .superclasses = { "Root" }, .methods = { kDefaultElement } } } },
            keys::key_MethodNotAllowed().getName(),
            "Class 'Sub' cannot define the method 'getDefaultScalarElement'." },
        { "ConvertObjectBelowTheRoot",
            { { "Root", { .superclasses = { kMixin }, .methods = { { "convertObject" } } } },
                { "Sub", { .superclasses = { "Root" }, .methods = { { "convertObject" } } } } },
            keys::key_MethodNotAllowed().getName(), "Class 'Sub' cannot define the method 'convertObject'." },
        { "RootDefinesSubsref", { { "Root", { .superclasses = { kMixin }, .methods = { { "subsref" } } } } },
            keys::key_MethodNotAllowed().getName(), "Class 'Root' cannot define the method 'subsref'." },
        { "SubsasgnBeforeSubsref",
            { { "Root", { .superclasses = { kMixin }, .methods = { { "subsref" }, { "subsasgn" } } } } },
            keys::key_MethodNotAllowed().getName(), "Class 'Root' cannot define the method 'subsasgn'." },
        { "SubsasgnInheritedFromAnOrdinaryClass",
            { { "Plain", { .methods = { { "subsasgn" } } } },
                { "Root", { .superclasses = { kMixin, "Plain" } } } },
            keys::key_InheritedMethodNotAllowed().getName(),
            "Class 'Root' cannot inherit the method 'subsasgn' from class 'Plain'." },
        { "TwoHierarchies",
            { { "RootA", { .superclasses = { kMixin } } }, { "RootB", { .superclasses = { kMixin } } },
                { "Both", { .superclasses = { "RootA", "RootB" } } } },
            keys::key_MultipleHeterogeneousSuperclasses().getName(),
            "Class 'Both' derives from more than one heterogeneous hierarchy." },
        { "TwoSubclassesOfOneRoot",
            { { "Root", { .superclasses = { kMixin } } }, { "Left", { .superclasses = { "Root" } } },
                { "Right", { .superclasses = { "Root" } } },
                { "Both", { .superclasses = { "Left", "Right" } } } },
            keys::key_MultipleHeterogeneousSuperclasses().getName(),
            "Class 'Both' derives from more than one heterogeneous hierarchy." },
        // Allowed subclasses.
        { "SealedWithAnAllowedList",
            { { "Chosen", {} }, { "Strict", { .allowedSubclasses = { "Chosen" }, .sealed = true } } },
            keys::key_SealedAndAllowedSubclasses().getName(),
            "The sealed class 'Strict' cannot declare allowed subclasses." },
        // The list is declared even though its one name is dropped.
        { "SealedWithAListOfUnknownNames",
            { { "Strict", { .allowedSubclasses = { "NeverDefined" }, .sealed = true } } },
            keys::key_SealedAndAllowedSubclasses().getName(),
            "The sealed class 'Strict' cannot declare allowed subclasses." },
        { "ListsItself", { { "Vain", { .allowedSubclasses = { "Vain" } } } },
            keys::key_DefiningClassNotAllowedSubclass().getName(),
            "Class 'Vain' cannot list itself among its allowed subclasses." },
    };
}

INSTANTIATE_TEST_SUITE_P(Errors, ClassCheckFailureTest, ::testing::ValuesIn(failures()),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(ClassChecksTest, SeparateEventNamesLetEventsShareNamesWithOtherMembers)
{
    defineAll({ { "Free",
        { .properties = { "x" },
            .methods = { { "run" } },
            .events = { "x", "run", "Red" },
            .enumerations = { "Red" },
            .separateEvents = true } } });
    EXPECT_EQ(buildError("Free"), std::make_pair(std::string(), std::string()));
    EXPECT_NE(classOf("Free")->getEvent(COSNameID("x")), nullptr);
}

TEST_F(ClassChecksTest, HierarchyRulesBindOnlyClassesBelowTheRoot)
{
    defineAll({
        // Methods the rules name mean nothing outside a hierarchy.
        { "Outside", { .methods = { { "subsref" }, { "subsasgn" }, { "convertObject" } } } },
        { "Root", { .superclasses = { kMixin }, .methods = { kDefaultElement, { "convertObject" } } } },
        // Inheriting the root's methods is allowed.
        { "Mid", { .superclasses = { "Root" } } },
        { "Leaf", { .superclasses = { "Mid" } } },
    });
    const struct {
        const char* name;
        std::vector<std::string> chain;
    } expected[] = {
        { "Outside", {} },
        { kMixin, {} },
        { "Root", { "Root" } },
        { "Mid", { "Root", "Mid" } },
        { "Leaf", { "Root", "Mid", "Leaf" } },
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.name);
        COSClassI* cls = classOf(entry.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->checkClass(false), cls);
        EXPECT_EQ(texts(cls->getHeterogeneousSuperclasses()), entry.chain);
    }
}

TEST_F(ClassChecksTest, RebuildKeepsTheChain)
{
    defineAll({ { "Root", { .superclasses = { kMixin } } }, { "Sub", { .superclasses = { "Root" } } } });
    COSClassI* sub = classOf("Sub");
    sub->checkClass(true);
    sub->updateClass();
    EXPECT_EQ(texts(sub->getHeterogeneousSuperclasses()), (std::vector<std::string> { "Root", "Sub" }));
}

} // namespace
