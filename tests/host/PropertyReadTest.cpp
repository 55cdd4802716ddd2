// Reading properties by dot-indexing: which property a name means for the calling code, class
// references, inexact names and the object under construction.
#include <gtest/gtest.h>

#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "tests/host/IndexingFixture.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::ArrayPtr;
using testsupport::expectError;
using testsupport::scalarOf;

class PropertyReadTest : public testsupport::IndexingTest { };

TEST_F(PropertyReadTest, AClassReferenceReadsAConstantAndRefusesAnInstanceProperty)
{
    load("C");
    ArrayPtr classArray(omCreateClassArray("C"));
    ASSERT_NE(classArray, nullptr);
    EXPECT_EQ(scalarOf(readByName(classArray.get(), 0, "K").get()), 7);
    expectError<fl::except::IUserException>("DOVRIK:class:InvalidStaticProperty",
        "In class 'C', 'X' is not a constant property and cannot be read through the class.",
        [&] { readByName(classArray.get(), 0, "X"); });
}

} // namespace
} // namespace tesk
