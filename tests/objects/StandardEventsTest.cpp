// The events every object can raise, and which names the predicates accept.
#include <gtest/gtest.h>

#include "objects/COSInterfaceI.h"

namespace tesk {
namespace {

TEST(StandardEventsTest, AccessorsHandOutTheInternedNames)
{
    EXPECT_STREQ("PreGet", COSInterfaceI::getPreGetEvent().getText());
    EXPECT_STREQ("PostGet", COSInterfaceI::getPostGetEvent().getText());
    EXPECT_STREQ("PreSet", COSInterfaceI::getPreSetEvent().getText());
    EXPECT_STREQ("PostSet", COSInterfaceI::getPostSetEvent().getText());
    EXPECT_STREQ("ObjectChildAdded", COSInterfaceI::getObjectChildAddedEvent().getText());
    EXPECT_STREQ("ObjectChildRemoved", COSInterfaceI::getObjectChildRemovedEvent().getText());
    EXPECT_STREQ("ObjectBeingDestroyed", COSInterfaceI::getObjectBeingDestroyedEvent().getText());
    EXPECT_EQ(COSInterfaceI::getPostSetEvent(), COSInterfaceI::getPostSetEvent());
    EXPECT_EQ(COSNameID("PostSet"), COSInterfaceI::getPostSetEvent());
}

TEST(StandardEventsTest, PropertyEventsAreTheFourByIdentity)
{
    for (char const* name : {"PreGet", "PostGet", "PreSet", "PostSet"})
        EXPECT_TRUE(COSInterfaceI::isValidPropertyEvent(COSNameID(name))) << name;
    for (char const* name : {"postSet", "POSTSET", "ObjectBeingDestroyed", "ObjectChildAdded", "Changed"})
        EXPECT_FALSE(COSInterfaceI::isValidPropertyEvent(COSNameID(name))) << name;
    EXPECT_FALSE(COSInterfaceI::isValidPropertyEvent(COSNameID()));
}

TEST(StandardEventsTest, ObjectEventsByNameAndConnectivity)
{
    struct Row {
        char const* name;
        bool none, list, leaf, tree, custom;
    };
    Row const rows[] = {
        {"ObjectBeingDestroyed", true, true, true, true, true},
        {"ObjectChildAdded", false, false, true, true, false},
        {"ObjectChildRemoved", false, false, true, true, false},
        {"PostSet", false, false, false, false, false},
        {"objectbeingdestroyed", false, false, false, false, false},
    };
    for (Row const& row : rows) {
        COSNameID const name(row.name);
        EXPECT_EQ(row.none, COSInterfaceI::isValidObjectEvent(name, kNoConnectivity)) << row.name;
        EXPECT_EQ(row.list, COSInterfaceI::isValidObjectEvent(name, kListConnectivity)) << row.name;
        EXPECT_EQ(row.leaf, COSInterfaceI::isValidObjectEvent(name, kLeafConnectivity)) << row.name;
        EXPECT_EQ(row.tree, COSInterfaceI::isValidObjectEvent(name, kTreeConnectivity)) << row.name;
        EXPECT_EQ(row.custom, COSInterfaceI::isValidObjectEvent(name, kCustomConnectivity)) << row.name;
    }
    // The range test is unsigned: a negative connectivity takes no child events.
    EXPECT_FALSE(COSInterfaceI::isValidObjectEvent(COSNameID("ObjectChildAdded"), static_cast<COSConnectivity>(-1)));
}

}  // namespace
}  // namespace tesk
