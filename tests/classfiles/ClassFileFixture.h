// Class files in a scratch folder, read by the environment's parser when their modules load.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <vq/vq.h>

#include "dispatcher/Mdispatcher.h"
#include "platform/sim/ClassFileEnvironment.h"
#include "platform/sim/RecordingObjectSystem.h"
#include "rulo/rusim.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/ScratchFolder.h"

namespace testsupport {

/// A 1-by-1 real double, what class-file bodies hand back in these tests.
inline vqArray_tag* number(double value)
{
    vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
    static_cast<double*>(vqGetData(array))[0] = value;
    return array;
}

/// A dispatcher with a recording object system, the class-file environment, and the scratch
/// folder root (not yet on the path); the search path is emptied before and after.
class ClassFileTest : public RegistryTest {
protected:
    explicit ClassFileTest(const char* prefix)
        : scratch(prefix)
    {
    }
    void SetUp() override
    {
        RegistryTest::SetUp();
        rusim::reset();
        root = scratch.path();
        ASSERT_FALSE(root.empty());
        mdsim::setObjectSystem(&objectSystem);
        // After the reset, which forgets the search path's class-file test.
        environment.emplace(scope.dispatcher());
    }
    void TearDown() override
    {
        environment.reset();
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        RegistryTest::TearDown();
    }
    std::filesystem::path write(const char* relative, const std::string& content)
    {
        return scratch.write(relative, content);
    }

    mdsim::DispatcherScope scope;
    tesk::sim::RecordingObjectSystem objectSystem;
    std::optional<simclassfile::ClassFileEnvironment> environment;
    ScratchFolder scratch;
    std::filesystem::path root;
};

} // namespace testsupport
