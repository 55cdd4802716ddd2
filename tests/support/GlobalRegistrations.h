// What a test entered in the process-wide registries, taken out again when the test ends, so
// that the tests of one program also pass when they all run in one process.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

/// Notes the loaded classes, the global types and the packages there are when it is made;
/// restore() removes the ones added since: classes first (they may use the types and live in
/// the packages; a class with live instances stays, as they point to it), then types, then
/// packages. The types and packages are only taken out, not ended, until the process ends. A fixture calls
/// restore() from TearDown, while what its class descriptions point to is still alive.
class GlobalRegistrations {
public:
    GlobalRegistrations();
    void restore();

private:
    std::vector<std::string> classes_;
    std::vector<std::string> types_;
    std::vector<std::string> packages_;
};

/// A fixture that starts the process's context and takes out at its end what the test entered
/// in the registries. Fixtures deriving from it call its SetUp and TearDown first and last.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::optional<GlobalRegistrations> registrations_;
};

} // namespace testsupport
