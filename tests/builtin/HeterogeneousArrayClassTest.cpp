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
#include "sim/RecordingObjectSystem.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;

/// Root - A - A1, A2; Root - B; a second root Other; Plain outside every hierarchy. Every
/// class is a handle class, so that its objects can be destroyed.
class HeterogeneousArrayClassTest : public metatest::MetaObjectTest {
protected:
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        define("HetRoot", { "handle", "dovrik.mixin.Heterogeneous" });
        define("HetA", { "HetRoot" });
        define("HetA1", { "HetA" });
        define("HetA2", { "HetA" });
        define("HetB", { "HetRoot" });
        define("HetOther", { "handle", "dovrik.mixin.Heterogeneous" });
        define("HetPlain", { "handle" });
    }

    static void define(const char* name, std::vector<const char*> superclasses)
    {
        metatest::defineClass(name, [superclasses](COSClass* cls) {
            for (const char* superclass : superclasses)
                cls->addSuperclass(COSNameID(superclass), true, 0, true);
        });
    }
    static COSClassI* named(const char* name) { return COSClassI::igetClass(COSNameID(name), false); }

    /// An n-by-1 array of new objects of the named classes; "" leaves a slot empty and a name
    /// after "~" gives a destroyed object.
    static vqArray_tag* arrayOf(const std::vector<std::string>& elements)
    {
        vqArray_tag* array = omCreateTESKMatrix(elements.size(), 1, COSNameID());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const std::string& element = elements[i];
            if (element.empty())
                continue;
            const bool destroyed = element[0] == '~';
            COSInterfacePtr object = named(element.c_str() + (destroyed ? 1 : 0))->createInstance();
            if (destroyed)
                object->destroy(nullptr);
            omSetArrayElement(array, i, object);
        }
        return array;
    }
};

TEST_F(HeterogeneousArrayClassTest, TheArrayTakesTheMostSpecificCommonClassOfItsLiveElements)
{
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem objectSystem;
    mdsim::setObjectSystem(&objectSystem);
    const struct {
        const char* what;
        std::vector<std::string> elements;
        const char* common;
        bool heterogeneous;
    } cases[] = {
        { "one class", { "HetA", "HetA" }, "HetA", false },
        { "one element", { "HetA1" }, "HetA1", false },
        { "siblings", { "HetA", "HetB" }, "HetRoot", true },
        { "a subclass, then its superclass", { "HetA1", "HetA" }, "HetA", true },
        { "a superclass, then a subclass", { "HetA", "HetA1" }, "HetA", true },
        { "cousins below the root", { "HetA1", "HetB" }, "HetRoot", true },
        { "siblings below a shared superclass", { "HetA1", "HetA2" }, "HetA", true },
        { "three, narrowing then widening", { "HetA1", "HetA2", "HetB" }, "HetRoot", true },
        { "empty and destroyed ones do not count", { "", "~HetB", "HetA1", "", "~HetPlain", "HetA2" }, "HetA",
            true },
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
    mdsim::setObjectSystem(nullptr);
}

TEST_F(HeterogeneousArrayClassTest, AnArrayWithoutLiveElementsKeepsItsClassAndIsNotHeterogeneous)
{
    vqArray_tag* array = arrayOf({ "", "~HetA" });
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
        { "the first live element is in no hierarchy", { "~HetA", "HetPlain", "HetA" },
            "DOVRIK:class:InvalidHeterogeneousArray", invalid },
        { "two roots", { "HetA1", "HetOther" }, "DOVRIK:class:AmbiguousSuperclass", ambiguous },
        { "a later element in no hierarchy", { "HetA", "HetPlain" }, "DOVRIK:class:AmbiguousSuperclass",
            ambiguous },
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
        { "HetA1", "HetA2", "HetA" },
        { "HetA2", "HetA1", "HetA" },
        { "HetA1", "HetB", "HetRoot" },
        { "HetA1", "HetA", "HetA" },
        { "HetA1", "HetA1", "HetA1" },
        { "HetA", "HetOther", nullptr },
        { "HetA", "HetPlain", nullptr },
        { "HetPlain", "HetPlain", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " and " + c.right);
        EXPECT_EQ(named(c.left)->determineMostSpecificCommonSuperclass(named(c.right)),
            c.common ? named(c.common) : nullptr);
    }
}

} // namespace
