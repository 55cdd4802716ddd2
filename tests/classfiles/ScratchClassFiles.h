// A fixture for the members of class-file classes at run time: a scratch folder on the search
// path whose class files the environment's parser reads, with the bodies their functions run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <rulo/rusim.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "platform/sim/ClassFileEnvironment.h"
#include "platform/sim/RecordingObjectSystem.h"
#include "tests/support/GlobalRegistrations.h"

namespace testsupport {

class ScratchClassFileTest : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        rusim::reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "scratch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        mdsim::setObjectSystem(&objectSystem);
        environment.emplace(scope.dispatcher());
        rusim::addpath(root);
        vqsim::clearWarnings();
    }
    void TearDown() override
    {
        for (auto name = classes.rbegin(); name != classes.rend(); ++name)
            tesk::COSClassI::removeClass(tesk::COSNameID(name->c_str()));
        environment.reset();
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        vqsim::clearWarnings();
        RegistryTest::TearDown();
    }

    /// Writes the class file of the class into the folder; the class goes at the test's end.
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(root / (name + ".m")) << text;
        classes.push_back(name);
    }
    /// The class, found on the path and built; null (with a failure) when it is not.
    tesk::COSClassI* load(const std::string& name)
    {
        if (!omIsTESKClass(name.c_str(), true)) {
            ADD_FAILURE() << "no class " << name;
            return nullptr;
        }
        tesk::COSClassI* cls = tesk::COSClassI::igetClass(tesk::COSNameID(name.c_str()), false);
        if (cls)
            omInitClass(cls, true);
        return cls;
    }
    /// A 1-by-1 double, a temporary of the current context.
    static vqArray_tag* number(double value)
    {
        vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
        static_cast<double*>(vqGetData(array))[0] = value;
        return array;
    }
    /// The class's own description of the method, as the type the test expects.
    template <class Method>
    static Method* method(tesk::COSClassI* cls, const std::string& name)
    {
        for (tesk::COSIterator methods = cls->getMethods(); methods.hasMoreElements();) {
            tesk::COSMethodInfo* info = tesk::cosiToMethod(methods.nextElement());
            if (info && name == info->getName())
                if (auto* wanted = dynamic_cast<Method*>(info))
                    return wanted;
        }
        ADD_FAILURE() << "no method " << name;
        return nullptr;
    }

    mdsim::DispatcherScope scope;
    tesk::sim::RecordingObjectSystem objectSystem;
    std::optional<simclassfile::ClassFileEnvironment> environment;
    std::filesystem::path root;
    std::vector<std::string> classes;
};

} // namespace testsupport
