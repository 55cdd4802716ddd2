// Finding a property by an inexact name: case, leading parts, ambiguity and the warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClassInfo.h>
#include <vq/vq.h>

#include "PropertyTestSupport.h"
#include "classes/COSClassICompFcn.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace {

using namespace tesk;
using namespace proptest;
namespace keys = component_DOVRIK::catalog_class;

/// A generic description whose inexact names warn.
class WarningDescription : public COSGenericClassI {
public:
    using COSGenericClassI::COSGenericClassI;
    bool doesInexactPropertyNameIssueWarning() override { return true; }
};

class PartialPropertyTest : public PropertyTestBase {
protected:
    static void defineClass(
        const char* name, std::vector<PropShape> properties, bool truncates, bool caseInsensitive, bool warns)
    {
        shapes()[name] = ClassShape { {}, std::move(properties) };
        COSGenericClassI* description = warns ? new WarningDescription(COSString(name), &addMembers)
                                              : new COSGenericClassI(COSString(name), &addMembers);
        description->setPropertyTruncationAllowed(truncates);
        description->setPropertiesCaseInsensitive(caseInsensitive);
        COSGenericClassI::registerClass(description);
    }

    void SetUp() override
    {
        PropertyTestBase::SetUp();
        defineClass("Plain", { { "Position" }, { "PositionMode" } }, false, false, true);
        defineClass("Insensitive", { { "Position" }, { "Units" } }, false, true, true);
        defineClass("Truncating", { { "Position" }, { "PositionMode" } }, true, false, true);
        defineClass("Both", { { "Position" }, { "PositionMode" }, { "Units" } }, true, true, false);
        defineClass("Single", { { "Position" } }, true, false, false);
        defineClass("Empty", {}, true, true, true);
        vqsim::clearWarnings();
    }
};

TEST_F(PartialPropertyTest, FindsThePropertyTheClassRulesName)
{
    struct Row {
        const char* cls;
        const char* text;
        const char* expected; // null: no property
        bool ambiguous; // the flag after the call; it starts true
        bool warns;
    };
    const Row rows[] = {
        // Neither flag: only the exact name, and the flag is left alone.
        { "Plain", "Position", "Position", true, false },
        { "Plain", "position", nullptr, true, false },
        { "Plain", "Pos", nullptr, true, false },
        { "Insensitive", "position", "Position", false, true },
        { "Insensitive", "UNITS", "Units", false, true },
        { "Insensitive", "Position", "Position", true, false },
        { "Insensitive", "posit", nullptr, false, false },
        { "Truncating", "Pos", nullptr, true, false },
        { "Truncating", "PositionM", "PositionMode", false, true },
        { "Truncating", "PositionMode", "PositionMode", true, false },
        { "Truncating", "pos", nullptr, false, false },
        { "Truncating", "", nullptr, true, false },
        { "Truncating", "PositionModes", nullptr, false, false },
        // PositionMode is met first and refused; the whole-text retry finds Position.
        { "Both", "position", "Position", false, false },
        { "Both", "positionm", "PositionMode", false, false },
        { "Both", "u", "Units", false, false },
        { "Both", "pos", nullptr, true, false },
        { "Single", "", "Position", false, false },
        { "Single", "Pos", "Position", false, false },
        { "Single", "Q", nullptr, false, false },
        { "Empty", "x", nullptr, false, false },
        { "Empty", "", nullptr, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.cls) + " '" + row.text + "'");
        vqsim::clearWarnings();
        bool ambiguous = true;
        COSNameID matched;
        COSInterfacePtr found = classOf(row.cls)->getPartialProperty(COSString(row.text), ambiguous, matched);
        EXPECT_EQ(row.ambiguous, ambiguous);
        if (row.expected) {
            ASSERT_TRUE(found);
            EXPECT_STREQ(row.expected, cosiToProp(found)->getName());
            EXPECT_STREQ(row.expected, matched.getText());
        } else {
            EXPECT_FALSE(found);
        }
        if (row.warns) {
            keys::key_InexactPropertyName const expected(row.text, row.expected);
            ASSERT_EQ(1u, vqsim::warnings().size());
            EXPECT_EQ(std::string(expected.getName()), vqsim::warnings()[0].id);
            EXPECT_EQ(expected.formatText(), vqsim::warnings()[0].text);
        } else {
            EXPECT_TRUE(vqsim::warnings().empty());
        }
    }
}

TEST_F(PartialPropertyTest, ARefusedOrEmptySearchLeavesNoMatchedName)
{
    bool ambiguous = false;
    COSNameID matched("Position");
    EXPECT_FALSE(classOf("Truncating")->getPartialProperty(COSString("Pos"), ambiguous, matched));
    EXPECT_TRUE(ambiguous);
    EXPECT_TRUE(matched.isEmpty());

    matched = COSNameID("Position");
    EXPECT_FALSE(classOf("Empty")->getPartialProperty(COSString(), ambiguous, matched));
    EXPECT_FALSE(ambiguous);
    EXPECT_TRUE(matched.isEmpty());
}

TEST_F(PartialPropertyTest, EveryPlaceInTheSortedNamesIsFound)
{
    // Case-sensitive order: "Pa" < "Pb" < "Pc"; every length finds its one name.
    defineClass("Three", { { "Pa" }, { "Pb" }, { "Pc" } }, true, false, false);
    COSClassI* cls = classOf("Three");
    cls->checkClass(true);
    for (const char* text : { "Pa", "Pb", "Pc" }) {
        bool ambiguous = true;
        COSClassI::TruncComp leading(text);
        EXPECT_STREQ(text, cls->getInexactMatchGivenComparison(&leading, ambiguous).getText());
        EXPECT_FALSE(ambiguous);
    }
    bool ambiguous = false;
    COSClassI::TruncComp all("P");
    EXPECT_TRUE(cls->getInexactMatchGivenComparison(&all, ambiguous).isEmpty());
    EXPECT_TRUE(ambiguous);
}

} // namespace
