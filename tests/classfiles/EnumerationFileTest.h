// Enumeration class files for the tests: E.m in a scratch folder on the path, read by the
// environment's parser, with a constructor body that logs what it makes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <tesk/COSEnumInfo.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "classfiles/MEnumInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "rulo/rusim.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "vq/vq.h"

namespace enumtest {

using namespace tesk;

/// E.m with a constructor and the members' lines, and the lines of a block before the
/// enumeration block.
inline std::string enumerationFile(const std::string& members, const std::string& before = "")
{
    return "classdef E\n" + before
        + "    methods\n"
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
class EnumerationFileTest : public testsupport::ClassFileTest {
protected:
    EnumerationFileTest()
        : ClassFileTest("enumeration")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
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
        ClassFileTest::TearDown();
    }
    // Writes E.m and finds the class; its build makes the members.
    void load(const std::string& members) { loadFile(enumerationFile(members)); }
    void loadFile(const std::string& text)
    {
        write("E.m", text);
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

    COSClassI* cls = nullptr;
    std::vector<std::string> made;
    std::vector<std::vector<double>> inputs;
    std::function<void()> step;
    std::size_t width = 1;
};

} // namespace enumtest
