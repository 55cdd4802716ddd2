// Member queries of a class: lookups, own-member lists, the enumeration of
// visible properties, partial property names, and the property visitors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <tesk/COSIterator.h>
#include <tesk/COSVisitor.h>

#include "PropertyTestSupport.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/NameTexts.h"

namespace {

using namespace tesk;
using namespace proptest;

/// Records "owner.name" for every property a visitor is handed.
class Recorder : public COSVisitor<COSPropInfo*>, public COSVisitor<COSInterface*> {
public:
    // Only the bare name is logged here, because this overload receives the definition without its
    // class.
    void visit(COSPropInfo* property) override { fromInfo.push_back(property->getName()); }
    void visit(COSInterface* member) override
    {
        // The owner is looked up from the member, not from the class being visited, so a
        // definition inherited by B is logged as "A.p". A member without an owner is logged with
        // "?", which fails the comparison instead of dereferencing null.
        COSClassI* owner = COSClassI::igetClassOfMember(member);
        fromObject.push_back(
            std::string(owner ? owner->getName() : "?") + "." + cosiToProp(member)->getName());
    }
    std::vector<std::string> fromInfo;
    std::vector<std::string> fromObject;
};

using tesk::test::texts;

// Drains the iterator and keeps its order, which the callers compare directly.
std::vector<std::string> namesOf(COSIterator members)
{
    std::vector<std::string> result;
    while (members.hasMoreElements())
        result.emplace_back(cosiToProp(members.nextElement())->getName());
    return result;
}

using MemberQueryTest = PropertyTestBase;

TEST_F(MemberQueryTest, VisitorsReachEveryDefinitionOrOnlyTheVisibleOnes)
{
    define("A",
        { {},
            { { "p", kPublicAccess, kPublicAccess, true }, { "hidden", kPrivateAccess, kPrivateAccess } } });
    // B redefines p, and A also holds a private property, so both reasons for leaving a definition
    // out of the visible set occur: being overridden and being private to a superclass.
    define("B", { { "A" }, { { "p" } } });
    COSClassI* subclass = classOf("B");
    EXPECT_EQ(ownerOf(subclass->getProperty(COSNameID("p"))), "B");
    EXPECT_FALSE(subclass->getProperty(COSNameID("hidden")));

    Recorder all;
    // Recorder derives from both visitor types, so a plain &all would fit both overloads equally
    // well; the cast picks one.
    subclass->applyToAllProperties(static_cast<COSVisitor<COSPropInfo*>*>(&all));
    subclass->applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&all));
    // The walk over all definitions starts with the subclass's own and then goes to A, hence p
    // twice, with B's first.
    EXPECT_EQ(all.fromInfo, (std::vector<std::string> { "p", "p", "hidden" }));
    EXPECT_EQ(all.fromObject, (std::vector<std::string> { "B.p", "A.p", "A.hidden" }));

    Recorder visible;
    subclass->applyToAllVisibleProperties(static_cast<COSVisitor<COSPropInfo*>*>(&visible));
    subclass->applyToAllVisibleProperties(static_cast<COSVisitor<COSInterface*>*>(&visible));
    EXPECT_EQ(visible.fromInfo, (std::vector<std::string> { "p" }));
    EXPECT_EQ(visible.fromObject, (std::vector<std::string> { "B.p" }));
}

TEST_F(MemberQueryTest, OwnListsAndTheEnumerationOfVisibleProperties)
{
    define("A",
        { {},
            { { "a" }, { "p", kPublicAccess, kPublicAccess, true },
                { "q", kPrivateAccess, kPrivateAccess } } });
    define("B", { { "A" }, { { "p" }, { "b" } } });
    define("C", { { "A" }, {} });

    // The own list follows the order of definition and leaves out inherited members, so C, which
    // declares nothing, gives an empty list although it inherits from A.
    EXPECT_EQ(namesOf(classOf("B")->getProperties()), (std::vector<std::string> { "p", "b" }));
    EXPECT_TRUE(namesOf(classOf("C")->getProperties()).empty());

    std::vector<std::string> owners;
    for (COSIterator all = classOf("B")->getAllProperties(); all.hasMoreElements();) {
        COSInterfacePtr member = all.nextElement();
        // The owner is part of the text because the name alone would not show which of the two
        // definitions of p was enumerated.
        owners.push_back(ownerOf(member) + "." + cosiToProp(member)->getName());
    }
    // Sorting keeps the test independent of the order of the enumeration.
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string> { "A.a", "B.b", "B.p" }));
}

TEST_F(MemberQueryTest, PrefixMatchesTheNamesThatBeginWithTheText)
{
    // The pair xa and xB shows the ordering: by character code 'B' comes before 'a', giving xB,
    // xa; with case ignored the order is xa, xB.
    define("Sensitive", { {}, { { "Position" }, { "Pos" }, { "Posa" }, { "xa" }, { "xB" }, { "Other" } } });
    COSGenericClass* insensitive
        = define("Insensitive", { {}, { { "Position" }, { "Pos" }, { "xa" }, { "xB" } } });
    insensitive->setPropertiesCaseInsensitive(true);
    COSClassI* cs = classOf("Sensitive");
    COSClassI* ci = classOf("Insensitive");

    struct Case {
        COSClassI* cls;
        const char* text;
        std::vector<std::string> expected;
    };
    // Results are compared in order, so Posa precedes Position ('a' before 'i'). Null and empty
    // text match nothing, rather than every name.
    const Case cases[] = {
        { cs, nullptr, {} },
        { cs, "", {} },
        { cs, "nope", {} },
        // A name shorter than the text does not begin with it.
        { cs, "Position", { "Position" } },
        { cs, "Positions", {} },
        { cs, "Pos", { "Pos", "Posa", "Position" } },
        { cs, "pos", {} },
        { cs, "x", { "xB", "xa" } },
        { ci, "pos", { "Pos", "Position" } },
        { ci, "POSI", { "Position" } },
        { ci, "x", { "xa", "xB" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(texts(c.cls->getAllPropertiesMatchingPrefix(c.text)), c.expected);
    }
}

TEST_F(MemberQueryTest, PropertyAddedAfterInitIsFoundOnlyAfterUpdate)
{
    define("A", { {}, { { "p" } } });
    COSClassI* cls = classOf("A");
    // The class is built before the property is added; otherwise the first lookup could already
    // include it.
    cls->checkClass(true);
    cls->addProperty(makeProp({ "late" }));

    // The own list shows the addition at once, while lookup by name still answers from the earlier
    // build until updateClass runs.
    EXPECT_EQ(namesOf(cls->getProperties()), (std::vector<std::string> { "p", "late" }));
    EXPECT_FALSE(cls->getProperty(COSNameID("late")));
    cls->updateClass();
    EXPECT_EQ(ownerOf(cls->getProperty(COSNameID("late"))), "A");
    EXPECT_EQ(texts(cls->getAllPropertiesMatchingPrefix("l")), (std::vector<std::string> { "late" }));
}

} // namespace
