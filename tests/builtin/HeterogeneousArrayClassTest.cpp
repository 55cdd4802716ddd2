// The class of an object array built from objects of one heterogeneous hierarchy: the most
// specific common superclass of its live elements, whether they differ, and the errors for
// elements outside one hierarchy.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/omSetClassOfHeterogeneousArray.h"
#include "classes/COSClassI.h"
#include "tests/builtin/HeterogeneousHierarchy.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;

class HeterogeneousArrayClassTest : public hettest::HeterogeneousHierarchyTest { };

TEST_F(HeterogeneousArrayClassTest, TheArrayTakesTheMostSpecificCommonClassOfItsLiveElements)
{
    const struct {
        const char* what;
        std::vector<std::string> elements;
        const char* common;
        bool heterogeneous;
    } cases[] = {
        { "one class", { "A", "A" }, "A", false },
        { "one element", { "B" }, "B", false },
        { "siblings", { "A", "C" }, "R", true },
        { "a subclass, then its superclass", { "B", "A" }, "A", true },
        { "a superclass, then a subclass", { "A", "B" }, "A", true },
        { "cousins below the root", { "B", "C" }, "R", true },
        { "siblings below a shared superclass", { "B", "D" }, "A", true },
        { "three, narrowing then widening", { "B", "D", "C" }, "R", true },
        { "empty and destroyed ones do not count", { "", "~C", "B", "", "~P", "D" }, "A", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vqArray_tag* array = arrayOf(c.elements);
        omSetClassOfHeterogeneousArray(array);
        EXPECT_EQ(vqGetCachedTypeIndex(array), named(c.common)->getDispatcherClassID());
        EXPECT_EQ(omGetHomogeneousClass(array, false), named(c.common));
        EXPECT_EQ(vqIsHeterogeneousArray(array), c.heterogeneous);
        vqDestroyArray(array);
    }
}

TEST_F(HeterogeneousArrayClassTest, AnArrayWithoutLiveElementsKeepsItsClassAndIsNotHeterogeneous)
{
    vqArray_tag* array = arrayOf({ "", "~A" });
    vqSetCachedTypeIndex(array, 42);
    vqSetHeterogeneous(array, true);
    EXPECT_EQ(findIndexOfFirstValidElement(array), 2u);
    omSetClassOfHeterogeneousArray(array);
    EXPECT_EQ(vqGetCachedTypeIndex(array), 42);
    EXPECT_FALSE(vqIsHeterogeneousArray(array));
    vqDestroyArray(array);

    vqArray_tag* none = omCreateTESKMatrix(0, 1, COSNameID());
    EXPECT_EQ(findIndexOfFirstValidElement(none), 0u);
    omSetClassOfHeterogeneousArray(none);
    EXPECT_FALSE(vqIsHeterogeneousArray(none));
    vqDestroyArray(none);
}

TEST_F(HeterogeneousArrayClassTest, ElementsOutsideOneHierarchyAreArrayErrors)
{
    const char* const invalid
        = "The array is not a valid heterogeneous array: the class of its first element "
          "belongs to no heterogeneous hierarchy.";
    const char* const ambiguous = "The elements of the array have no common superclass: they belong to "
                                  "different heterogeneous hierarchies.";
    const struct {
        const char* what;
        std::vector<std::string> elements;
        const char* id;
        const char* message;
    } cases[] = {
        { "the first live element is in no hierarchy", { "~A", "P", "A" },
            "DOVRIK:class:InvalidHeterogeneousArray", invalid },
        { "two roots", { "B", "Q" }, "DOVRIK:class:AmbiguousSuperclass", ambiguous },
        { "a later element in no hierarchy", { "A", "P" }, "DOVRIK:class:AmbiguousSuperclass", ambiguous },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vqArray_tag* array = arrayOf(c.elements);
        vqSetCachedTypeIndex(array, 42);
        testsupport::expectError<vq::ArrayException>(
            c.id, c.message, [&] { omSetClassOfHeterogeneousArray(array); });
        EXPECT_EQ(vqGetCachedTypeIndex(array), 42) << "a refused array keeps its class";
        vqDestroyArray(array);
    }
}

TEST_F(HeterogeneousArrayClassTest, TheCommonSuperclassIsTheDeepestSharedEntryOfBothChains)
{
    const struct {
        const char* left;
        const char* right;
        const char* common;
    } cases[] = {
        { "B", "D", "A" },
        { "D", "B", "A" },
        { "B", "C", "R" },
        { "B", "A", "A" },
        { "B", "B", "B" },
        { "A", "Q", nullptr },
        { "A", "P", nullptr },
        { "P", "P", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " and " + c.right);
        EXPECT_EQ(named(c.left)->determineMostSpecificCommonSuperclass(named(c.right)),
            c.common ? named(c.common) : nullptr);
    }
}

TEST_F(HeterogeneousArrayClassTest, TheConstituentClassesAreTheDistinctClassesOfLiveElementsInOrder)
{
    const struct {
        const char* what;
        std::vector<std::string> elements;
        std::vector<std::string> classes;
    } cases[] = {
        { "alternating", { "A", "B", "A", "B" }, { "A", "B" } },
        { "empty and destroyed ones do not count", { "", "~C", "B", "", "A", "~D" }, { "B", "A" } },
        { "no elements", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vqArray_tag* array = arrayOf(c.elements);
        std::vector<std::string> classes;
        for (const COSNameID& id : teskGetConstituentClassList(array))
            classes.emplace_back(id.getText());
        EXPECT_EQ(classes, c.classes);
        vqDestroyArray(array);
    }
}

} // namespace
