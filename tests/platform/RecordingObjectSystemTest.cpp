// The test object system starts from the environment's built-in types; classes come after them.
#include <gtest/gtest.h>

#include "resource/BaseMsgID.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/support/ExpectError.h"
#include "vq/vqError.h"

using testsupport::expectError;

TEST(RecordingObjectSystem, BuiltinTypesHoldTheFirstIndicesAndClassesFollow)
{
    tesk::sim::RecordingObjectSystem os;
    struct Row {
        const char* name;
        int index;
    } builtins[] = {
        { ":all:", 0 },
        { "cell", 1 },
        { "struct", 2 },
        { "logical", 3 },
        { "char", 4 },
        { ":void:", 5 },
        { "double", 6 },
        { "single", 7 },
        { "int8", 8 },
        { "uint8", 9 },
        { "int16", 10 },
        { "uint16", 11 },
        { "int32", 12 },
        { "uint32", 13 },
        { "int64", 14 },
        { "uint64", 15 },
        { "function_handle", 16 },
        { "opaque", 17 },
        { "object", 18 },
    };
    for (const Row& row : builtins) {
        EXPECT_EQ(os.getTypeIdx(row.name), row.index) << row.name;
        EXPECT_STREQ(os.getTypeName(row.index), row.name) << row.name;
    }
    EXPECT_EQ(os.setTypeIdx(":all:"), 0); // not registered a second time
    EXPECT_EQ(os.setTypeIdx("Plain"), 19);
    EXPECT_EQ(os.addOpaqueClass("Other", true), 20);
    EXPECT_EQ(os.setTypeIdx("double"), 6);
    EXPECT_EQ(os.getTypeName(21), nullptr);

    // Built-in names match exactly only; class names also without case. Unknown names are 0.
    EXPECT_EQ(os.getTypeIdx("Double"), 0);
    EXPECT_EQ(os.getTypeIdx("NoSuchType"), 0);
    EXPECT_EQ(os.getTypeIdx(""), 0);
    EXPECT_EQ(os.getTypeIdx("plain"), 19);
    // A class cannot take a built-in type's name.
    expectError<vq::ArrayException>(DOVRIK::dispatcher::InvalidObjtagReuse().getName(),
        "The type 'double' is already in use by another kind of class.",
        [&] { os.addOpaqueClass("double", true); });
}

TEST(RecordingObjectSystem, BuiltinTypesGiveWayToClassesAndClassesAsRecorded)
{
    tesk::sim::RecordingObjectSystem os;
    const int a = os.setTypeIdx("A");
    const int b = os.setTypeIdx("B");
    const int c = os.setTypeIdx("C");
    ASSERT_TRUE(os.setSuperiorTo(b, a));
    ASSERT_TRUE(os.setSuperiorTo(c, b));
    ASSERT_TRUE(os.setSuperiorTo(a, c)); // a cycle is taken as recorded
    const struct {
        int inferior, superior;
        bool answer;
    } cases[] = {
        { 6, a, true },
        { 17, a, true },
        { a, 6, false },
        { 6, 7, false },
        { 18, a, false },
        { a, b, true },
        { b, a, false },
        { b, c, true },
        { c, a, true },
        { a, a, false },
    };
    for (const auto& row : cases)
        EXPECT_EQ(os.isInferiorTo(row.inferior, row.superior), row.answer)
            << row.inferior << " " << row.superior;
    expectError<vq::ArrayException>(DOVRIK::dispatcher::precedenceUndecided().getName(),
        "Cannot decide which class takes precedence: every class among the arguments is inferior to another "
        "one.",
        [&] { os.precedenceError(); });
}
