// The static lookups of meta.class: "fromName" finds one class by name, "getAllClasses" lists
// every loaded class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/ClassLookupMI.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

// The lookups are invoked directly on their method objects, without a class or dispatcher in
// between, so a test sees just what the method itself puts into its output.
class ClassLookupTest : public testsupport::RegistryTest {
protected:
    /// The method's one output for the inputs.
    static vqArray_tag* call(const COSMethodInfo& method, std::vector<COSValue> inputs)
    {
        COSValue outputs[1];
        int outputCount = 1;
        // The client is null, so these lookups must work without one. For an empty vector the data
        // pointer may be null too; the count of 0 is what keeps it from being read.
        method.invoke(nullptr, outputCount, outputs, static_cast<int>(inputs.size()), inputs.data());
        EXPECT_EQ(outputCount, 1);
        return pointerValue<vqArray_tag*>(outputs[0]);
    }

    // Takes the arrays the calls return, which the tests never destroy themselves. As the first
    // member it is destroyed after the method objects.
    vq::TemporaryScope temporaries;
    const ClassFromNameMI fromName;
    const ClassGetAllClassesMI getAllClasses;
};

TEST_F(ClassLookupTest, FromNameGivesTheClassMetaObjectOrAnEmptyMetaClassArray)
{
    COSGenericClass::createNewGenericClass(COSString("Found"), nullptr);
    COSClassI* found = COSClassI::igetClass(COSNameID("Found"), false);
    ASSERT_NE(found, nullptr);
    const vqArray_tag* one = call(fromName, { COSValue("Found") });
    ASSERT_TRUE(vqIsScalar(one));
    // The very same meta object, not a copy that describes the same class.
    EXPECT_EQ(omGetArrayElement(one, 0), found->getMetaObject());
    EXPECT_TRUE(vqIsA(one, "meta.class"));

    // An empty object array tells its class through the dispatcher only.
    mdsim::DispatcherScope dispatcher;
    // A local that the dispatcher support points to from the next line on, so it has to be unset
    // again before this scope ends.
    sim::RecordingObjectSystem objectSystem;
    mdsim::setObjectSystem(&objectSystem);
    // A missing name is no error: it gives the same 0-by-0 array as an unknown one.
    for (const std::vector<COSValue>& inputs :
        { std::vector<COSValue> { COSValue("NoSuchClass") }, std::vector<COSValue> {} }) {
        SCOPED_TRACE(inputs.empty() ? "no input" : "unknown name");
        const vqArray_tag* none = call(fromName, inputs);
        EXPECT_EQ(vqGetM(none), 0u);
        EXPECT_EQ(vqGetN(none), 0u);
        EXPECT_TRUE(vqIsA(none, "meta.class"));
    }
    mdsim::setObjectSystem(nullptr);
}

TEST_F(ClassLookupTest, GetAllClassesGivesEachLoadedClassInACellOfItsOwn)
{
    COSGenericClass::createNewGenericClass(COSString("Listed"), nullptr);
    // Collected with the class iterator before the call, so the order is checked along with the
    // content.
    std::vector<COSInterface*> expected;
    for (COSIterator classes = COSClassI::igetAllClasses(); classes.hasMoreElements();)
        expected.push_back(classes.nextElement());
    // Makes sure the list holds the new class; otherwise two lists lacking it would agree and
    // pass.
    ASSERT_NE(std::find(expected.begin(), expected.end(),
                  COSClassI::igetClass(COSNameID("Listed"), false)->getMetaObject()),
        expected.end());

    const vqArray_tag* cell = call(getAllClasses, {});
    ASSERT_TRUE(vqIsA(cell, "cell"));
    // One row per class in a single column.
    ASSERT_EQ(vqGetM(cell), expected.size());
    ASSERT_EQ(vqGetN(cell), 1u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const vqArray_tag* element = vqGetCell(cell, i);
        // Each cell must hold a 1-by-1 object array before its element can be read.
        ASSERT_TRUE(element && vqIsScalar(element)) << i;
        EXPECT_EQ(omGetArrayElement(element, 0), expected[i]) << i;
    }
}

TEST_F(ClassLookupTest, GetAllClassesLeaksNothingWhenAnAllocationFails)
{
    // A run that gets through must still list every class.
    std::size_t classes = 0;
    // Counted anew in every run: the first step sets both counters back, or a failed run's partial
    // count would spoil the next one.
    std::size_t listed = 0;
    testsupport::sweepAllocationFailures({ "getAllClasses",
        [&] {
            // The array library's one-time table of live arrays is made here, not on the road.
            vqDestroyArray(vqCreateCellMatrix(0, 0));
            classes = 0;
            for (COSIterator all = COSClassI::igetAllClasses(); all.hasMoreElements(); all.nextElement())
                ++classes;
            listed = 0;
        },
        [&] {
            // Gives the arrays of this run back when it ends, also when an exception leaves the
            // block. The fixture's own scope would hold them until the end of the test.
            vq::TemporaryScope scope;
            const vqArray_tag* cell = call(getAllClasses, {});
            // Counts the cells that really hold an object, so an empty cell shows up as a missing
            // class.
            for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i)
                listed += omGetArrayElement(vqGetCell(cell, i), 0) ? 1u : 0u;
        },
        [&](bool raised) {
            // A run that raised has no list to compare; one that got through must match in number.
            return raised || listed == classes ? std::string() : "a class is missing from the list";
        } });
}

TEST_F(ClassLookupTest, TheLookupsAreStaticWithTheirSignaturesBuiltOnce)
{
    struct Case {
        // References to the fixture's members; nothing is copied, so the pointer comparison below
        // asks the same object twice.
        const COSMethodInfo& method;
        const char* name;
        std::vector<COSNameID> inputs;
        COSNameID output;
    };
    const Case cases[] = {
        { fromName, "fromName", { COSNameID("string") }, COSNameID("meta.class") },
        { getAllClasses, "getAllClasses", {}, COSNameID("cell") },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_STREQ(k.method.getName(), k.name);
        EXPECT_TRUE(k.method.isStatic());
        // Unlike the relational operators of meta.class, which answer true here.
        EXPECT_FALSE(k.method.doesMethodOverrideAllSignatures());
        COSMethodSignature* signature = k.method.getMethodSignature();
        ASSERT_NE(signature, nullptr);
        // The second call gives the same pointer, so the signature stays with the method and
        // callers must not delete it.
        EXPECT_EQ(signature, k.method.getMethodSignature());
        ASSERT_EQ(signature->getNumberOfInputs(), static_cast<int>(k.inputs.size()));
        for (std::size_t i = 0; i < k.inputs.size(); ++i)
            EXPECT_EQ(signature->getInputType(static_cast<int>(i)), k.inputs[i]);
        ASSERT_EQ(signature->getNumberOfOutputs(), 1);
        EXPECT_EQ(signature->getOutputType(0), k.output);
    }
}

} // namespace
} // namespace tesk
