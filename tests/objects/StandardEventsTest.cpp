// The events every object can raise, and which names the predicates accept.
#include <gtest/gtest.h>

#include <tesk/COSInterface.h>

namespace tesk {
namespace {

TEST(StandardEventsTest, AccessorsHandOutTheInternedNames)
{
    struct Row {
        COSNameID (*accessor)();
        const char* name;
    };
    const Row rows[] = {
        { &COSInterface::getPreGetEvent, "PreGet" },
        { &COSInterface::getPostGetEvent, "PostGet" },
        { &COSInterface::getPreSetEvent, "PreSet" },
        { &COSInterface::getPostSetEvent, "PostSet" },
        { &COSInterface::getObjectChildAddedEvent, "ObjectChildAdded" },
        { &COSInterface::getObjectChildRemovedEvent, "ObjectChildRemoved" },
        { &COSInterface::getObjectBeingDestroyedEvent, "ObjectBeingDestroyed" },
    };
    for (const Row& row : rows) {
        const COSNameID handedOut = row.accessor();
        EXPECT_STREQ(row.name, handedOut.getText());
        // Interned: the name looked up by its text is the same entry.
        EXPECT_EQ(handedOut.getText(), COSNameID(row.name).getText()) << row.name;
    }
}

TEST(StandardEventsTest, PropertyEventsAreTheFourByIdentity)
{
    for (const char* name : { "PreGet", "PostGet", "PreSet", "PostSet" })
        EXPECT_TRUE(COSInterface::isValidPropertyEvent(COSNameID(name))) << name;
    for (const char* name : { "postSet", "POSTSET", "ObjectBeingDestroyed", "ObjectChildAdded", "Changed" })
        EXPECT_FALSE(COSInterface::isValidPropertyEvent(COSNameID(name))) << name;
    EXPECT_FALSE(COSInterface::isValidPropertyEvent(COSNameID()));
}

TEST(StandardEventsTest, ObjectEventsByNameAndConnectivity)
{
    struct Row {
        const char* name;
        bool none, list, leaf, tree, custom;
    };
    const Row rows[] = {
        { "ObjectBeingDestroyed", true, true, true, true, true },
        { "ObjectChildAdded", false, false, true, true, false },
        { "ObjectChildRemoved", false, false, true, true, false },
        { "PostSet", false, false, false, false, false },
        { "objectbeingdestroyed", false, false, false, false, false },
    };
    for (const Row& row : rows) {
        const COSNameID name(row.name);
        EXPECT_EQ(row.none, COSInterface::isValidObjectEvent(name, kNoConnectivity)) << row.name;
        EXPECT_EQ(row.list, COSInterface::isValidObjectEvent(name, kListConnectivity)) << row.name;
        EXPECT_EQ(row.leaf, COSInterface::isValidObjectEvent(name, kLeafConnectivity)) << row.name;
        EXPECT_EQ(row.tree, COSInterface::isValidObjectEvent(name, kTreeConnectivity)) << row.name;
        EXPECT_EQ(row.custom, COSInterface::isValidObjectEvent(name, kCustomConnectivity)) << row.name;
    }
    // The range test is unsigned: a negative connectivity takes no child events.
    EXPECT_FALSE(
        COSInterface::isValidObjectEvent(COSNameID("ObjectChildAdded"), static_cast<COSConnectivity>(-1)));
}

} // namespace
} // namespace tesk
