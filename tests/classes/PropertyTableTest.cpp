// The property table of a class: which definition of each name a class sees,
// and the errors of redefinition, conflict, access, type and enumeration.
#include <gtest/gtest.h>

#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>

#include "PropertyTestSupport.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/CheckSuperclassAccess.h"
#include "tests/support/ExpectError.h"

namespace {

using testsupport::expectError;

using namespace tesk;
using namespace proptest;
namespace keys = component_DOVRIK::catalog_class;

// A row may stop early: { "A", shape } leaves both flags false. The flags are filled by position,
// so { name, shape, false, true } sets only caseInsensitive.
struct Definition {
    const char* name;
    ClassShape shape = {};
    bool enumeration = false;
    bool caseInsensitive = false;
};

// A row has to define a class named pk.B, because that is the class the test builds. Other classes
// in the row matter only through their effect on it.
struct FailureCase {
    const char* label;
    std::vector<Definition> definitions;
    std::string expectedID;
    std::string expectedMessage;
};

class PropertyTableTest : public PropertyTestBase {
protected:
    // Only registers the classes. Their superclasses, properties and events are added by
    // addMembers when a class is built, so a row may name a superclass that a later row defines.
    static void defineAll(const std::vector<Definition>& definitions)
    {
        for (const Definition& definition : definitions) {
            // The shape is stored under the full class name. Two definitions with one name would
            // share the later shape, so names within a test have to differ.
            COSGenericClass* description = define(definition.name, definition.shape);
            description->setEnumeration(definition.enumeration);
            description->setPropertiesCaseInsensitive(definition.caseInsensitive);
        }
    }
};

// GoogleTest finds this overload through the namespace of FailureCase, and a failing row is then
// reported by its label instead of a dump of its bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.label;
}

class PropertyTableFailureTest : public PropertyTableTest,
                                 public ::testing::WithParamInterface<FailureCase> { };

// In a PropShape the get access comes before the set access: { "p", kProt, kPub } has protected
// get and public set. The next two values are abstract and static, then the type, and a bare { "p"
// } is public, concrete and of type "w".
constexpr MemberAccess kPub = kPublicAccess;
constexpr MemberAccess kProt = kProtectedAccess;
constexpr MemberAccess kPriv = kPrivateAccess;
constexpr MemberAccess kImm = kImmutableAccess;

// Every class is in package pk, so each message shows which name of a class
// it gives: the full one, or the short one where the redefinition says so.
std::vector<FailureCase> failures()
{
    // A shape lists superclasses, properties and events in that order. { "pk.B", { { "pk.A" }, {},
    // { "e" } } } is therefore a subclass of pk.A with no property of its own and one event.
    return {
        { "RedefinedConcrete", { { "pk.A", { {}, { { "p" } } } }, { "pk.B", { { "pk.A" }, { { "p" } } } } },
            keys::key_RedefinedProperty().getName(),
            "Class 'B' cannot redefine the property 'p' of class 'A'." },
        { "AbstractImplementedWithNarrowerGet",
            { { "pk.A", { {}, { { "p", kPub, kPub, true } } } },
                { "pk.B", { { "pk.A" }, { { "p", kProt, kPub } } } } },
            keys::key_AbstractPropertyInconsistentAccess().getName(),
            "The access of property 'p' in class 'pk.B' differs from that of the abstract property it "
            "implements in class 'pk.A'." },
        { "AbstractImplementedWithOtherType",
            { { "pk.A", { {}, { { "p", kPub, kPub, true } } } },
                { "pk.B", { { "pk.A" }, { { "p", kPub, kPub, false, false, "v" } } } } },
            keys::key_PropertyTypeMismatch().getName(),
            "The type of property 'p' in class 'pk.B' differs from its type in class 'pk.A'." },
        { "UnrelatedConcreteSuperclasses",
            { { "pk.A", { {}, { { "p" } } } }, { "pk.C", { {}, { { "p" } } } },
                { "pk.B", { { "pk.A", "pk.C" }, {} } } },
            keys::key_conflictingSuperClassProperty().getName(),
            "Property 'p' is defined in both superclass 'pk.C' and superclass 'pk.A'." },
        { "UnrelatedAbstractAndConcreteOfOtherAccess",
            { { "pk.A", { {}, { { "p", kPub, kPub, true } } } }, { "pk.C", { {}, { { "p", kPub, kProt } } } },
                { "pk.B", { { "pk.A", "pk.C" }, {} } } },
            keys::key_conflictingSuperClassProperty().getName(),
            "Property 'p' is defined in both superclass 'pk.C' and superclass 'pk.A'." },
        { "OneNameTwiceInAClass", { { "pk.B", { {}, { { "p" }, { "p" } } } } },
            keys::key_PropertyInUse().getName(), "The name 'p' is already used by a property." },
        { "AbstractPrivateGetImmutableSet", { { "pk.B", { {}, { { "p", kPriv, kImm, true } } } } },
            keys::key_AbstractPrivateProperty().getName(),
            "In class 'pk.B', the abstract property 'p' cannot have private access." },
        { "ValueEnumerationWithSettableProperty", { { "pk.B", { {}, { { "p" } } }, true } },
            keys::key_EnumPropertyNotSetImmutable().getName(),
            "The property 'p' of the enumeration class 'pk.B' must have SetAccess immutable." },
        { "ValueEnumerationInheritsSettableProperty",
            { { "pk.A", { {}, { { "p" } } } }, { "pk.B", { { "pk.A" }, {} }, true } },
            keys::key_EnumPropertyNotSetImmutable().getName(),
            "The property 'p' of the enumeration class 'pk.B' must have SetAccess immutable." },
        { "EventRedefinedInSubclass",
            { { "pk.A", { {}, {}, { "e" } } }, { "pk.B", { { "pk.A" }, {}, { "e" } } } },
            keys::key_DuplicateEvent().getName(),
            "The event 'e' is defined more than once in class 'pk.B'." },
        { "EventOfUnrelatedSuperclassesTwice",
            { { "pk.A", { {}, {}, { "e" } } }, { "pk.C", { {}, {}, { "e" } } },
                { "pk.B", { { "pk.A", "pk.C" }, {} } } },
            keys::key_DuplicateEvent().getName(),
            "The event 'e' is defined more than once in class 'pk.B'." },
    };
}

// Builds only pk.B, so an error has to surface there even when the offending member comes from a
// superclass, as in ValueEnumerationInheritsSettableProperty.
TEST_P(PropertyTableFailureTest, BuildFailsWithTheRuleBroken)
{
    defineAll(GetParam().definitions);
    // A build that succeeds gives an empty ID, so a rule that is no longer enforced shows up as a
    // mismatch in the next line.
    auto [id, message] = buildError("pk.B");
    EXPECT_EQ(id, GetParam().expectedID);
    EXPECT_EQ(message, GetParam().expectedMessage);
}

// The label becomes part of the test name, so it has to be unique among the rows and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Rules, PropertyTableFailureTest, ::testing::ValuesIn(failures()),
    [](const auto& row) { return std::string(row.param.label); });

// Counterpart of AbstractImplementedWithNarrowerGet: the same protected get and public set that
// fail against a fully public abstract property pass here, because the abstract one declares the
// same pair.
TEST_F(PropertyTableTest, AbstractPropertyImplementedWithEqualAccessAndType)
{
    defineAll(
        { { "A", { {}, { { "p", kProt, kPub, true } } } }, { "B", { { "A" }, { { "p", kProt, kPub } } } } });
    COSClassI* subclass = classOf("B");
    ASSERT_EQ(buildError("B").first, "");
    // The table holds the implementation of B and not the inherited declaration, which is why B is
    // concrete while A stays abstract.
    EXPECT_EQ(ownerOf(subclass->getProperty(COSNameID("p"))), "B");
    EXPECT_FALSE(subclass->isAbstract());
    EXPECT_TRUE(classOf("A")->isAbstract());
}

// Neither superclass derives from the other, so the concrete definition has to win by being
// concrete and not by its position. The access of both is equal; with a differing set access the
// failure table expects a conflict.
TEST_F(PropertyTableTest, ConcreteDefinitionWinsOverUnrelatedAbstractOneInEitherOrder)
{
    defineAll({ { "A", { {}, { { "p", kPub, kPub, true } } } }, { "C", { {}, { { "p" } } } },
        { "AC", { { "A", "C" }, {} } }, { "CA", { { "C", "A" }, {} } } });
    for (const char* name : { "AC", "CA" }) {
        SCOPED_TRACE(name);
        ASSERT_EQ(buildError(name).first, "");
        EXPECT_EQ(ownerOf(classOf(name)->getProperty(COSNameID("p"))), "C");
        EXPECT_FALSE(classOf(name)->isAbstract());
    }
}

// All five properties have private get, so the set access alone decides what B inherits: private,
// none and immutable keep a property out, public lets it in.
TEST_F(PropertyTableTest, SuperclassPrivatePropertiesStayOutUnlessTheirSetIsOpen)
{
    defineAll({ { "A",
                    { {},
                        { { "privPriv", kPriv, kPriv }, { "privNone", kPriv, kNoAccess },
                            { "privImm", kPriv, kImm }, { "privPub", kPriv, kPub },
                            { "reused", kPriv, kPriv } } } },
        { "B", { { "A" }, { { "reused" } } } } });
    COSClassI* subclass = classOf("B");
    ASSERT_EQ(buildError("B").first, "");
    for (const char* name : { "privPriv", "privNone", "privImm" })
        EXPECT_FALSE(subclass->getProperty(COSNameID(name))) << name;
    EXPECT_EQ(ownerOf(subclass->getProperty(COSNameID("privPub"))), "A");
    // The private definition in A does not count as a redefinition. With an inheritable p in both
    // classes, the RedefinedConcrete row expects an error.
    EXPECT_EQ(ownerOf(subclass->getProperty(COSNameID("reused"))), "B");
}

// Private get alone does not make an abstract property illegal. The pair of private get and
// immutable set is refused in the AbstractPrivateGetImmutableSet row, while no set access at all
// passes.
TEST_F(PropertyTableTest, AbstractPrivateGetWithSetNoneIsAllowed)
{
    defineAll({ { "B", { {}, { { "p", kPriv, kNoAccess, true } } } } });
    EXPECT_EQ(buildError("B").first, "");
    EXPECT_TRUE(classOf("B")->isAbstract());
}

TEST_F(PropertyTableTest, EnumerationPropertiesThatPass)
{
    // Each class avoids the rule on settable properties in its own way: p of Static has public set
    // but is static, and p of Fixed is an instance property with immutable set.
    defineAll({ { "Static", { {}, { { "p", kPub, kPub, false, true } } }, true },
        { "Fixed", { {}, { { "p", kPub, kImm } } }, true } });
    // Defined by hand because Definition has no flag for handle classes. Its p is publicly
    // settable, which a value enumeration may not have.
    COSGenericClass* handleEnum = define("Handles", { {}, { { "p" } } });
    handleEnum->setEnumeration(true);
    handleEnum->setHandleClass(true);
    for (const char* name : { "Static", "Fixed", "Handles" })
        EXPECT_EQ(buildError(name).first, "") << name;
}

TEST_F(PropertyTableTest, NamesEqualButForCase)
{
    // pk.Insensitive has both spellings itself, while pk.Inherits gets Alpha from Base. Base is
    // not marked case-insensitive, so the flag of the class being built has to cover inherited
    // names too.
    defineAll({ { "pk.Insensitive", { {}, { { "Alpha" }, { "ALPHA" } } }, false, true },
        { "Sensitive", { {}, { { "Alpha" }, { "ALPHA" } } } }, { "Base", { {}, { { "Alpha" } } } },
        { "pk.Inherits", { { "Base" }, { { "ALPHA" } } }, false, true } });
    for (const char* name : { "pk.Insensitive", "pk.Inherits" }) {
        SCOPED_TRACE(name);
        auto [id, message] = buildError(name);
        EXPECT_EQ(id, keys::key_DuplicateCIProperty().getName());
        // Which of the two sorts later is not fixed by the names alone.
        std::string tail = std::string("' in class '") + name + "'.";
        // For pk.Inherits the tail is "' in class 'pk.Inherits'.", and either spelling in front of
        // it is accepted.
        EXPECT_TRUE(message == "Property names differ only in case: 'Alpha" + tail
            || message == "Property names differ only in case: 'ALPHA" + tail)
            << message;
    }
    COSClassI* sensitive = classOf("Sensitive");
    ASSERT_EQ(buildError("Sensitive").first, "");
    // Without the flag the two spellings are separate properties, and each is found under its own.
    EXPECT_TRUE(sensitive->getProperty(COSNameID("Alpha")));
    EXPECT_TRUE(sensitive->getProperty(COSNameID("ALPHA")));
}

// The duplicate is added to a class that has already been built, so the check has to run again on
// the rebuild.
TEST_F(PropertyTableTest, RebuildAppliesTheRulesToPropertiesAddedAfterInit)
{
    defineAll({ { "B", { {}, { { "p" } } } } });
    COSClassI* cls = classOf("B");
    cls->checkClass(true);
    // Stands outside expectError: adding the second p must succeed, and only updateClass may
    // report it.
    cls->addProperty(makeProp({ "p" }));
    expectError<DuplicatePropMsgException>(keys::key_PropertyInUse().getName(),
        "The name 'p' is already used by a property.", [&] { cls->updateClass(); });
}

// Base is the superclass, so it cannot gain access by deriving from Derived. It declares the
// abstract p that Derived implements, and Other, related to neither, shows that the grant is not
// general.
TEST_F(PropertyTableTest, SuperclassCodeReachesProtectedPropertyOfItsSubclass)
{
    defineAll({ { "Base", { {}, { { "p", kProt, kProt, true } } } },
        { "Derived", { { "Base" }, { { "p", kProt, kProt } } } }, { "Other", { {}, {} } } });
    COSClassI* derived = classOf("Derived");
    COSPropInfo* property = cosiToProp(derived->getProperty(COSNameID("p")));
    ASSERT_NE(property, nullptr);
    const COSClient base(COSNameID("Base"), false);
    const COSClient other(COSNameID("Other"), false);
    // Get and set access are both protected here, so each operation has to give the same answers.
    for (PropertyOperation operation : { PropertyOperation::kGet, PropertyOperation::kSet }) {
        EXPECT_TRUE(isPropertyAccessGranted(&base, property, derived, operation));
        EXPECT_FALSE(isPropertyAccessGranted(&other, property, derived, operation));
    }
}

} // namespace
