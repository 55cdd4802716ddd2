// Members of an enumeration class file: each made once, on first demand, by the class's
// constructor with the member's arguments, and what a member that cannot be made reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <tesk/COSEnumInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "classfiles/MEnumInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/SchemaClassIDs.h"
#include "platform/sim/ClassFileEnvironment.h"
#include "platform/sim/RecordingObjectSystem.h"
#include "rulo/rusim.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"
#include "vq/vq.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

using testsupport::expectError;

std::string enumerationFile(const std::string& members)
{
    return "classdef E\n"
           "    methods\n"
           "        function obj = E(varargin)\n"
           "        end\n"
           "    end\n"
           "    enumeration\n"
        + members
        + "    end\n"
          "end\n";
}

// E.m in a scratch folder on the path, read by the environment's parser. The constructor's
// body logs the inputs and the member being made, runs the test's step, then gives the object
// under construction (1-by-width).
class EnumerationMembersTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        rusim::reset();
        std::string pattern = (fs::temp_directory_path() / "enumeration-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        mdsim::setObjectSystem(&objectSystem);
        environment.emplace(scope.dispatcher());
        simclassfile::registerBody("E/E", [this](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
            COSEnumInfo* member = cls ? cls->getCurrentEnumMember() : nullptr;
            made.push_back(member ? member->getName() : "<none>");
            std::vector<double> values;
            for (int i = 0; i < nin; ++i)
                values.push_back(vqGetScalar(ins[i]));
            inputs.push_back(values);
            if (step)
                step();
            ConstructorInstanceData* record = ConstructorInstanceData::current();
            ASSERT_NE(record, nullptr);
            const std::size_t dims[2] = { 1, width };
            record->setCurrentSize(2, dims);
            outs[0] = vqCreateSharedDataCopy(record->getObjectArray());
        });
    }
    void TearDown() override
    {
        COSClassI::removeClass(COSNameID("E"));
        EXPECT_FALSE(registered()) << "the members go with their class";
        environment.reset();
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
        RegistryTest::TearDown();
    }
    // Writes E.m and finds the class; its build makes the members.
    void load(const std::string& members)
    {
        std::ofstream(root / "E.m") << enumerationFile(members);
        rusim::addpath(root);
        ASSERT_TRUE(omIsTESKClass("E", true));
        cls = COSClassI::igetClass(COSNameID("E"), false);
        ASSERT_NE(cls, nullptr);
    }
    void build() { omInitClass(cls, true); }

public:
    MEnumInfo* member(const char* name) const
    {
        COSInterfacePtr meta = cls->getEnumeration(COSNameID(name));
        return dynamic_cast<MEnumInfo*>(cosiToEnum(meta));
    }

protected:
    bool registered() const { return COSClassI::igetClass(COSNameID("E"), false) != nullptr; }

    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
    std::optional<simclassfile::ClassFileEnvironment> environment;
    fs::path root;
    COSClassI* cls = nullptr;
    std::vector<std::string> made;
    std::vector<std::vector<double>> inputs;
    std::function<void()> step;
    std::size_t width = 1;
};

TEST_F(EnumerationMembersTest, EachMemberIsMadeOnceWithItsArgumentsWhileTheClassPointsAtIt)
{
    load("        Red\n        Green (1, 2)\n");
    build();

    EXPECT_EQ(made, (std::vector<std::string> { "Red", "Green" }));
    EXPECT_EQ(inputs, (std::vector<std::vector<double>> { {}, { 1, 2 } }));
    EXPECT_EQ(cls->getCurrentEnumMember(), nullptr);
    for (const char* name : { "Red", "Green" }) {
        SCOPED_TRACE(name);
        MEnumInfo* description = member(name);
        ASSERT_NE(description, nullptr);
        const vqArray_tag* value = description->getValue();
        ASSERT_TRUE(omIsScalar(value));
        EXPECT_EQ(omGetHomogeneousClass(value, false), cls);
        EXPECT_EQ(value->scope(), 0) << "the member keeps its own copy";
        EXPECT_EQ(cls->getEnumIDFromValue(value, 0), COSNameID(name));
        EXPECT_FALSE(description->isInitialising());
    }
    EXPECT_EQ(made.size(), 2u) << "reading the values made nothing again";
}

TEST_F(EnumerationMembersTest, AnUninitialisedMemberIsMadeAgainAndNestedMakingRestoresTheMemberBeingMade)
{
    load("        Red\n        Green\n");
    std::string around;
    step = [&] {
        if (made.size() != 2)
            return;
        // While Green is made, Red is made again inside it.
        MEnumInfo* red = member("Red");
        red->setUninitialized();
        red->getValue();
        around = cls->getCurrentEnumMember() ? cls->getCurrentEnumMember()->getName() : "<none>";
    };
    build();

    EXPECT_EQ(made, (std::vector<std::string> { "Red", "Green", "Red" }));
    EXPECT_EQ(around, "Green");
    EXPECT_EQ(cls->getCurrentEnumMember(), nullptr);
    EXPECT_TRUE(omIsScalar(member("Red")->getValue()));
}

TEST_F(EnumerationMembersTest, AMemberThatCannotBeMadeFailsTheBuild)
{
    struct Case {
        const char* label;
        std::function<void(EnumerationMembersTest&)> step;
        std::size_t width;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { "too few inputs", [](EnumerationMembersTest&) { matrix::detail::error_minrhs(); }, 1,
            "DOVRIK:class:EnumValueMissing",
            "The constructor of enumeration class 'E' needs arguments that member 'Red' does not give." },
        { "another error", [](EnumerationMembersTest&) { vqErrMsgIdAndTxt("t:boom", "%s", "boom"); }, 1,
            "t:boom", "Cannot create the enumeration member 'Red' of class 'E':\nboom" },
        { "not scalar", nullptr, 2, "DOVRIK:class:EnumMustBeScalar",
            "The constructor of enumeration class 'E' must create a scalar object for member 'Red'." },
        // The member's own error, raised inside its constructor, comes back through it.
        { "its own value", [](EnumerationMembersTest& t) { t.member("Red")->getValue(); }, 1,
            "DOVRIK:class:RecursiveDefinition",
            "Cannot create the enumeration member 'Red' of class 'E':\n"
            "The definition of class 'Red' refers to itself." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load("        Red\n");
        step = c.step ? std::function<void()>([this, &c] { c.step(*this); }) : nullptr;
        width = c.width;
        expectError<fl::except::IUserException>(c.id, c.message, [&] { build(); });
        EXPECT_FALSE(registered()) << "the failed build removes the class";
        EXPECT_EQ(made, std::vector<std::string> { "Red" });
        made.clear();
        inputs.clear();
    }
}

} // namespace
} // namespace tesk
