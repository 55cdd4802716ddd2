// The static lookups of meta.package: "fromName" finds one package by its full name,
// "getAllPackages" lists the packages at the top of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSPackage.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/PackageLookupMI.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

class PackageLookupTest : public testsupport::RegistryTest {
protected:
    // The order matters: the base class prepares the registry first, and "top" has to be
    // registered before it can be looked up to receive "inner". The tests then see the full names
    // "top" and "top.inner".
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSPackage::addPackage(new NamedPackageInfo("top"));
        COSPackageI::igetPackage(COSNameID("top"))->addRelativePackage(new NamedPackageInfo("inner"));
    }

    /// The method's one output for the inputs.
    static vqArray_tag* call(const COSMethodInfo& method, std::vector<COSValue> inputs)
    {
        // There is room for a single output, and the count starts at zero, so the check after the
        // call shows that the method itself reported one.
        COSValue outputs[1];
        int outputCount = 0;
        method.invoke(nullptr, outputCount, outputs, static_cast<int>(inputs.size()), inputs.data());
        EXPECT_EQ(outputCount, 1);
        return pointerValue<vqArray_tag*>(outputs[0]);
    }

    /// The full names of the packages of a cell of 1-by-1 meta.package arrays, in order.
    static std::vector<std::string> packageNames(const vqArray_tag* cell)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i) {
            const vqArray_tag* element = vqGetCell(cell, i);
            EXPECT_TRUE(element && vqIsScalar(element) && vqIsA(element, "meta.package")) << i;
            const COSPackageI* package = element ? cosiToPackage(omGetArrayElement(element, 0)) : nullptr;
            names.emplace_back(package ? package->getPackageID().getText() : "<none>");
        }
        return names;
    }

    vq::TemporaryScope temporaries;
    const PackageFromNameMI fromName;
    const PackageGetAllPackagesMI getAllPackages;
};

TEST_F(PackageLookupTest, FromNameGivesThePackageMetaObjectOrAnEmptyMetaPackageArray)
{
    for (const char* name : { "top", "top.inner" }) {
        SCOPED_TRACE(name);
        const vqArray_tag* one = call(fromName, { COSValue(name) });
        ASSERT_TRUE(one && vqIsScalar(one));
        // Compares addresses: the array must hold the registered package's own meta object, not an
        // equal one made for the call.
        EXPECT_EQ(omGetArrayElement(one, 0), COSPackageI::igetPackageInterface(COSNameID(name), false));
        EXPECT_TRUE(vqIsA(one, "meta.package"));
    }

    // An empty object array tells its class through the dispatcher only.
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem objectSystem;
    mdsim::setObjectSystem(&objectSystem);
    // Three ways to find nothing: an unknown name under a known package, a nested package named
    // without its parent, since "inner" is registered as "top.inner", and no input at all.
    for (const std::vector<COSValue>& inputs : { std::vector<COSValue> { COSValue("top.none") },
             std::vector<COSValue> { COSValue("inner") }, std::vector<COSValue> {} }) {
        SCOPED_TRACE(inputs.empty() ? "no input" : pointerValue<const char*>(inputs[0]));
        const vqArray_tag* none = call(fromName, inputs);
        EXPECT_EQ(vqGetM(none), 0u);
        EXPECT_EQ(vqGetN(none), 0u);
        EXPECT_TRUE(vqIsA(none, "meta.package"));
    }
    // Taken out before the local object system is destroyed, so that the dispatcher is not left
    // pointing at it.
    mdsim::setObjectSystem(nullptr);
}

TEST_F(PackageLookupTest, GetAllPackagesListsThePackagesAtTheTopOfTheTreeOnly)
{
    const vqArray_tag* cell = call(getAllPackages, {});
    ASSERT_TRUE(vqIsA(cell, "cell"));
    EXPECT_EQ(vqGetN(cell), 1u);
    const std::vector<std::string> names = packageNames(cell);
    EXPECT_EQ(names.size(), vqGetM(cell));
    // Exactly one of each, so duplicates fail too, while further packages at the top of the tree
    // are allowed.
    for (const char* top : { "top", "meta", "event" })
        EXPECT_EQ(std::count(names.begin(), names.end(), top), 1) << top;
    // A dot separates a package from its parent, so "top.inner" in the list would fail here.
    for (const std::string& name : names)
        EXPECT_EQ(name.find('.'), std::string::npos) << name;
}

TEST_F(PackageLookupTest, GetAllPackagesLeaksNothingWhenAnAllocationFails)
{
    // Shared by the three steps of the sweep: reset by the first, counted up by the second and
    // judged by the third.
    std::size_t listed = 0;
    testsupport::sweepAllocationFailures({ "getAllPackages",
        [&] {
            // The array library's one-time table of live arrays is made here, not on the road.
            vqDestroyArray(vqCreateCellMatrix(0, 0));
            listed = 0;
        },
        [&] {
            // A scope inside the attempt, so its temporary arrays end with it rather than with the
            // fixture's scope.
            vq::TemporaryScope scope;
            const vqArray_tag* cell = call(getAllPackages, {});
            for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i)
                listed += omGetArrayElement(vqGetCell(cell, i), 0) ? 1u : 0u;
        },
        [&](bool raised) {
            // An attempt that raised is accepted as it is; one that finished must have listed at
            // least three packages, matching "top", "meta" and "event".
            return raised || listed >= 3 ? std::string() : "a package is missing from the list";
        } });
}

} // namespace
} // namespace tesk
