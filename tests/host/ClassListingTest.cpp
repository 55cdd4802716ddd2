// How the class listings print and return what they find, and how they count their arguments.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <services/Newline.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskClassListings.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/host/ListingCalls.h"
#include "tests/support/EnumerationClass.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;
using testsupport::listedNames;
using testsupport::printedListing;
using Names = std::vector<std::string>;

// Two readable properties among a hidden, a private and a constant one; one event others may
// listen to among a hidden one and one only the class may.
constexpr const char* kListedClass = R"(classdef C < handle
    properties
        P
    end
    properties (Hidden)
        H
    end
    properties (Access = private)
        S
    end
    properties
        Q
    end
    events
        Changed
    end
    events (Hidden)
        Internal
    end
    events (ListenAccess = private)
        Secret
    end
end
)";

class ClassListingTest : public testsupport::ClassFileTest {
protected:
    ClassListingTest()
        : ClassFileTest("listing")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        write("C.m", kListedClass);
        rusim::addpath(root);
        temporaries.emplace();
        // Told apart from the line ends the layout prints itself.
        svsim::setNewline("<NL>");
    }
    void TearDown() override
    {
        svsim::setNewline(nullptr);
        temporaries.reset();
        COSClassI::removeClass(COSNameID("C"));
        ClassFileTest::TearDown();
    }
    // Ends before the classes go: a class whose objects live stays.
    std::optional<vq::TemporaryScope> temporaries;
};

TEST_F(ClassListingTest, ListingsPrintTheLabelAndOneIndentedNameALine)
{
    EXPECT_EQ(printedListing(teskProperties, vqCreateString("C")),
        "<NL>Properties for class C:\n<NL>    P\n    Q\n<NL>");
    EXPECT_EQ(
        printedListing(teskEvents, vqCreateString("C")), "<NL>Events for class C:\n<NL>    Changed\n<NL>");
}

TEST_F(ClassListingTest, NothingFoundPrintsTheNoMembersLabelWithTheNameTwice)
{
    EXPECT_EQ(printedListing(teskProperties, vqCreateString("Nope")),
        "<NL>No properties for class Nope or no class Nope.\n<NL>");
    // A number is listed by its array class name, which is no class here.
    EXPECT_EQ(printedListing(teskEvents, testsupport::number(5)),
        "<NL>No events for class double or no class double.\n<NL>");
    EXPECT_EQ(printedListing(teskSuperclasses, vqCreateString("C")),
        "<NL>Superclasses for class C:\n<NL>    handle\n<NL>");
}

TEST_F(ClassListingTest, WithAnOutputTheNamesComeAsAColumnOfTexts)
{
    EXPECT_EQ(listedNames(teskProperties, vqCreateString("C")), (Names { "P", "Q" }));
    EXPECT_EQ(listedNames(teskEvents, vqCreateString("C")), (Names { "Changed" }));
    EXPECT_EQ(listedNames(teskProperties, vqCreateString("Nope")), Names {});
    EXPECT_EQ(listedNames(teskSuperclasses, vqCreateString("")), Names {});
}

TEST_F(ClassListingTest, ArgumentCountsAreCheckedOutputsFirst)
{
    struct Case {
        teskBuiltinHandler listing;
        int nlhs;
        int nrhs;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { teskProperties, 0, 2, vq::kErrMaxrhs, "Too many input arguments." },
        { teskEvents, 2, 2, vq::kErrMaxlhs, "Too many output arguments." },
        { teskSuperclasses, 1, 0, vq::kErrMinrhs, "Not enough input arguments." },
        { teskEnumeration, 3, 0, vq::kErrMaxlhs, "Too many output arguments." },
        { teskEnumeration, 2, 2, vq::kErrMaxrhs, "Too many input arguments." },
    };
    const vqArray_tag* inputs[2] = { vqCreateString("C"), vqCreateString("C") };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nlhs << " outputs, " << c.nrhs << " inputs");
        vqArray_tag* outputs[3] = {};
        testsupport::expectError<vq::ArrayException>(
            c.id, c.message, [&] { c.listing(c.nlhs, outputs, c.nrhs, inputs); });
    }
}

// The name was once read into a buffer of 1024 characters, so a longer text was looked up by
// its first 1023; a text with a zero code would be looked up up to the zero.
TEST_F(ClassListingTest, TheWholeTextNamesTheClassNeverAPrefix)
{
    const std::string longName(1023, 'L');
    const COSDataTypePtr value("double scalar");
    testsupport::defineEnumeration(longName.c_str(), { { "One", omCreateCOSInterfaceScalar(value) } });
    EXPECT_EQ(listedNames(teskProperties, vqCreateString(longName.c_str())), Names {});
    EXPECT_EQ(printedListing(teskEnumeration, vqCreateString(longName.c_str())),
        "<NL>Enumeration members for class " + longName + ":\n<NL>    One\n<NL>");

    const std::string longer = longName + std::string(477, 'x');
    EXPECT_EQ(printedListing(teskEnumeration, vqCreateString(longer.c_str())),
        "<NL>No enumeration members for class " + longer + " or no class " + longer + ".\n<NL>");

    vqArray_tag* zero = vqCreateNumericMatrix_730(1, 3, vqCharClass, vqReal);
    vqChar* codes = static_cast<vqChar*>(vqGetData(zero));
    codes[0] = 'C';
    codes[2] = 'x';
    EXPECT_EQ(listedNames(teskProperties, zero), Names {});
    EXPECT_EQ(listedNames(teskProperties, vqCreateString("C")), (Names { "P", "Q" }));
    COSClassI::removeClass(COSNameID(longName.c_str()));
}

} // namespace
