// Copying handle objects of classes below the copyable mixin: copy over whole arrays, each
// element through its class's copyElement, and the default copyElement's raw shallow copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <dispatcher/LanguageFunction.h>
#include <dispatcher/Mdispatcher.h>
#include <rulo/rusim.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MPropInfo.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSPropT.h"
#include "sim/TestDataType.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExecutionFrames.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;
using testsupport::number;

// A and B have no access functions, so the tests can store and read them raw. K adds no
// copyElement, which leaves the mixin's default in force.
constexpr const char* kClassK = R"(classdef K < dovrik.mixin.Copyable
    properties
        A
        B
    end
end
)";

// S tailors its copy; T inherits S's.
constexpr const char* kClassS = R"(classdef S < K
    methods (Access = protected)
        function r = copyElement(obj)
        end
    end
end
)";

// Has no methods of its own, so a copy of a T reaches the copyElement of S. This separates the
// class that defines the method from the class of the element.
constexpr const char* kClassT = "classdef T < S\nend\n";

// The empty bodies are stand-alone declarations; what runs is registered in SetUp, where the set
// function refuses every value and both functions count their runs.
constexpr const char* kClassF = R"(classdef F < dovrik.mixin.Copyable
    properties
        Guarded
    end
    properties (Dependent)
        Derived
    end
    methods
        function set.Guarded(obj, v)
        end
        function v = get.Derived(obj)
        end
    end
end
)";

// Combines both mixins, so that one array can hold objects of the subclasses H1 and H2 and still
// be copied.
constexpr const char* kClassH = "classdef H < dovrik.mixin.Copyable & dovrik.mixin.Heterogeneous\nend\n";

// Superclasses stand before their subclasses. SetUp loads in this order and TearDown removes in
// the reverse one.
const char* const kLoaded[] = { "K", "S", "T", "F", "H", "H1", "H2", "P" };

/// A built-in kind of property that keeps its values per object and counts what is asked of it.
class CountingProp : public COSPropT {
public:
    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* object) override
    {
        // An object without a stored value reads as 0, because the map lookup inserts a zero word
        // for it.
        ++gets;
        return COSValue::fromWord(values[object]);
    }
    void setValue(COSInterface* object, COSValue value) override
    {
        ++sets;
        values[object] = value.word();
    }
    // The value is a plain word, so there is nothing to free; the counter shows whether the reader
    // gave the value back.
    void releaseValue(COSInterface*, COSValue) override { ++releases; }

    // Public, so that a test can store or inspect a value without going through getValue or
    // setValue and disturbing the counters.
    std::map<COSInterface*, std::uint64_t> values;
    int gets = 0;
    int sets = 0;
    int releases = 0;
};

// Writes the class files, loads the classes and supplies the method bodies for each test. A test
// usually makes objects with make, gathers them with arrayOf and passes the array to copyFrom,
// which chooses the calling class and leaves the call itself to callCopy. The counters and the
// tailored function let the test see and steer what the copy calls on the way.
class CopyTest : public testsupport::ClassFileTest {
protected:
    CopyTest()
        : ClassFileTest("copy")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        write("K.m", kClassK);
        write("S.m", kClassS);
        write("T.m", kClassT);
        write("F.m", kClassF);
        write("H.m", kClassH);
        write("H1.m", "classdef H1 < H\nend\n");
        write("H2.m", "classdef H2 < H\nend\n");
        write("P.m", "classdef P < handle\nend\n");
        simclassfile::registerBody(
            "S/copyElement", [this](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
                ++tailoredCalls;
                // Kept for comparing identity: a test checks that the method received the element
                // itself.
                tailoredInput = nin > 0 ? omOpaqueArrayToCOSInterface(ins[0]) : nullptr;
                // With no tailored function the output stays unset, which is how a test plays a
                // copyElement that returns nothing.
                if (tailored)
                    outs[0] = tailored();
            });
        simclassfile::registerBody("F/set.Guarded", [this](int, vqArray_tag**, int, vqArray_tag**) {
            // Counted before the error is raised, so a refused set would still show up in setRuns.
            ++setRuns;
            vqErrMsgIdAndTxt("F:refused", "%s", "Guarded refuses every value.");
        });
        simclassfile::registerBody("F/get.Derived", [this](int, vqArray_tag** outs, int, vqArray_tag**) {
            ++getRuns;
            outs[0] = number(0);
        });
        // The files are written by now; the path must be known before the loop asks for the
        // classes by name.
        rusim::addpath(root);
        for (const char* name : kLoaded) {
            ASSERT_TRUE(omIsTESKClass(name, true)) << name;
            omInitClass(named(name), true);
        }
    }
    void TearDown() override
    {
        // The test's objects are let go before the classes they belong to are removed.
        held.clear();
        for (auto name = std::rbegin(kLoaded); name != std::rend(kLoaded); ++name)
            COSClassI::removeClass(COSNameID(*name));
        ClassFileTest::TearDown();
    }

    static COSClassI* named(const char* name) { return COSClassI::igetClass(COSNameID(name), false); }
    static MPropInfo* property(const char* className, const char* name)
    {
        // Gives null when the property is not an MPropInfo, so it suits the properties declared in
        // the class files above and not the built-in kinds.
        return dynamic_cast<MPropInfo*>(cosiToProp(named(className)->getProperty(COSNameID(name))));
    }
    static double raw(COSInterface* object, const char* className, const char* name)
    {
        // Reads the stored value without running a get function. An object with no stored array
        // gives -1, which no test here stores, so the two cannot be confused.
        const auto* value = pointerValue<const vqArray_tag*>(property(className, name)->getRawValue(object));
        return value ? vqGetScalar(value) : -1;
    }

    /// A new object of the class, held by the test.
    COSInterfacePtr make(const char* className)
    {
        COSInterfacePtr object = named(className)->createInstance();
        // Holding the object keeps it alive past the arrays that contain it, and the order of
        // creation lets tests find it again by position.
        held.push_back(object);
        return object;
    }
    /// The same for a class below K, with A and B stored.
    COSInterfacePtr make(const char* className, double a, double b = 0)
    {
        COSInterfacePtr object = make(className);
        vq::TemporaryScope temporaries;
        // A and B are looked up on K, which declares them, whatever class below K the object has.
        property("K", "A")->setRawValue(object, COSValue(number(a)));
        property("K", "B")->setRawValue(object, COSValue(number(b)));
        return object;
    }
    /// An m-by-n array recorded as the class, holding the objects in linear order.
    static vqArray_tag* arrayOf(
        const char* className, std::size_t m, std::size_t n, const std::vector<COSInterfacePtr>& objects)
    {
        // The class name is the one recorded for the array and may differ from the class of the
        // elements put in.
        vqArray_tag* array = omCreateTESKMatrix(m, n, COSNameID(className));
        for (std::size_t i = 0; i < objects.size(); ++i)
            omSetArrayElement(array, i, objects[i]);
        return array;
    }
    /// copy(array), called by name on the array's class, from a method of the caller's class;
    /// from outside every method for a null caller.
    static vqArray_tag* copyFrom(const char* caller, const vqArray_tag* array)
    {
        vqArray_tag* output = nullptr;
        // The caller matters because copyElement is protected: the same call succeeds from a
        // method of a suitable class and fails from outside.
        const auto call = [&] { output = callCopy(array); };
        if (caller)
            testsupport::inMethodOfType(named(caller)->getDispatcherClassID(), call);
        else
            call();
        return output;
    }
    /// copy(array) as the current caller.
    static vqArray_tag* callCopy(const vqArray_tag* array)
    {
        vqArray_tag* output = nullptr;
        const vqArray_tag* inputs[1] = { array };
        // Dispatches on the class common to the elements, so a mixed array of H1 and H2 finds copy
        // through H.
        omCallMethod(omGetHomogeneousClass(array, false)->getClassID(), COSNameID("copy"), omGetClient(), 1,
            &output, 1, inputs, false);
        return output;
    }
    // Fetches the mixin's own method for a direct invoke. That lets a test pass inputs for which a
    // call by name would have no fitting class to start from. Null when the mixin has no such
    // method.
    static COSMethodInfo* mixinMethod(const char* name)
    {
        COSClassI* mixin = named("dovrik.mixin.Copyable");
        COSIterator methods = mixin->getMethod(COSNameID(name))->getMethods();
        return methods.hasMoreElements() ? cosiToMethod(methods.nextElement()) : nullptr;
    }

    std::vector<COSInterfacePtr> held;
    std::function<vqArray_tag*()> tailored;
    int tailoredCalls = 0;
    // Borrowed, and used for comparing addresses alone.
    COSInterface* tailoredInput = nullptr;
    int setRuns = 0;
    int getRuns = 0;
};

TEST_F(CopyTest, AnArrayBecomesAnArrayOfItsShapeHoldingNewHandlesWithTheSameValues)
{
    std::vector<COSInterfacePtr> originals;
    for (int i = 0; i < 6; ++i)
        originals.push_back(make("K", i, 10 * i));
    vq::TemporaryScope temporaries;
    // Two by three and not square, so a transposed result would fail the checks of the dimensions.
    const vqArray_tag* copies = copyFrom("K", arrayOf("K", 2, 3, originals));
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(vqGetNumberOfDimensions(copies), 2u);
    EXPECT_EQ(vqGetDims(copies)[0], 2u);
    EXPECT_EQ(vqGetDims(copies)[1], 3u);
    EXPECT_EQ(omGetHomogeneousClass(copies, false), named("K"));
    EXPECT_FALSE(vqIsHeterogeneousArray(copies));
    // Starts with the originals and grows by each copy, so a copy fails if it is one of the
    // originals or repeats an earlier copy.
    std::vector<COSInterface*> seen(originals.begin(), originals.end());
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const COSInterfacePtr copy = omGetArrayElement(copies, i);
        ASSERT_TRUE(copy);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), static_cast<COSInterface*>(copy)), seen.end())
            << "a new handle";
        seen.push_back(static_cast<COSInterface*>(copy));
        EXPECT_EQ(copy->getClass(), named("K"));
        EXPECT_EQ(raw(copy, "K", "A"), double(i));
        EXPECT_EQ(raw(copy, "K", "B"), 10.0 * i);
    }
}

TEST_F(CopyTest, DeletedHandlesAndEmptyPlacesStayWhereTheyAre)
{
    COSInterfacePtr deleted = make("K", 2);
    // The object is destroyed while its handle lives on, which gives the array a deleted handle,
    // unlike the empty place next to it.
    deleted->destroy(COSGetSystemClient());
    vq::TemporaryScope temporaries;
    const vqArray_tag* copies
        = copyFrom("K", arrayOf("K", 1, 4, { make("K", 1), deleted, COSInterfacePtr(), make("K", 4) }));
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(vqGetNumberOfElements(copies), 4u);
    EXPECT_EQ(omGetArrayElement(copies, 1), deleted) << "the same handle, not a copy";
    EXPECT_FALSE(omGetArrayElement(copies, 2));
    EXPECT_EQ(raw(omGetArrayElement(copies, 0), "K", "A"), 1);
    EXPECT_EQ(raw(omGetArrayElement(copies, 3), "K", "A"), 4);
    // The initialiser list is evaluated from left to right, so the last object held is the one
    // made with A equal to 4, the original of place 3.
    EXPECT_NE(omGetArrayElement(copies, 3), held.back());
}

TEST_F(CopyTest, AnEmptyArrayKeepsItsShapeAndClassAndCallsNoCopyElement)
{
    vq::TemporaryScope temporaries;
    // S is used because its registered copyElement counts calls; a class with the default one
    // could not show that none was made.
    const vqArray_tag* copies = copyFrom("S", arrayOf("S", 0, 3, {}));
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(vqGetNumberOfDimensions(copies), 2u);
    EXPECT_EQ(vqGetDims(copies)[0], 0u);
    EXPECT_EQ(vqGetDims(copies)[1], 3u);
    EXPECT_EQ(omGetHomogeneousClass(copies, false), named("S"));
    EXPECT_EQ(tailoredCalls, 0);
}

TEST_F(CopyTest, AHeterogeneousArrayGivesAHeterogeneousCopy)
{
    vq::TemporaryScope temporaries;
    // Braced initialisers run from left to right, so held[0] is the H1 object and held[1] the H2
    // object. The loop below relies on that.
    vqArray_tag* mixed = arrayOf("", 1, 2, { make("H1"), make("H2") });
    omSetClassOfHeterogeneousArray(mixed);
    ASSERT_TRUE(vqIsHeterogeneousArray(mixed));
    const vqArray_tag* copies = copyFrom("H", mixed);
    ASSERT_NE(copies, nullptr);
    EXPECT_TRUE(vqIsHeterogeneousArray(copies));
    EXPECT_EQ(omGetHomogeneousClass(copies, false), named("H"));
    for (std::size_t i = 0; i < 2; ++i) {
        const COSInterfacePtr copy = omGetArrayElement(copies, i);
        EXPECT_NE(copy, held[i]);
        EXPECT_EQ(copy->getClass(), held[i]->getClass());
    }
}

TEST_F(CopyTest, OutsideEveryMethodTheProtectedCopyElementIsOutOfReach)
{
    // Taken before the inner scope opens and compared after it closes, so the test's own
    // temporaries do not count as left behind.
    const long live = vqsim::liveArrays();
    {
        vq::TemporaryScope temporaries;
        // K does not define copyElement, so the message names the mixin as the owner of the
        // method.
        const vqArray_tag* objects = arrayOf("K", 1, 1, { make("K") });
        expectError<MethodAccessMsgException>("DOVRIK:class:MethodRestricted",
            "Cannot access the method 'copyElement' of class 'dovrik.mixin.Copyable'.",
            [&] { copyFrom(nullptr, objects); });
    }
    EXPECT_EQ(vqsim::liveArrays(), live) << "the failed copy leaves no array behind";
}

TEST_F(CopyTest, ASubclassesCopyElementReplacesTheDefault)
{
    const COSInterfacePtr original = make("S");
    const COSInterfacePtr made = make("S");
    // Returns a second object and not a fresh copy, so finding exactly that handle in the result
    // proves that the output of copyElement was used.
    tailored = [&] { return omCreateTESKScalar(made); };
    vq::TemporaryScope temporaries;
    // The calling method belongs to K while the element is an S, so the override is chosen by the
    // element and not by the caller.
    const vqArray_tag* copies = copyFrom("K", arrayOf("S", 1, 1, { original }));
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(tailoredCalls, 1);
    EXPECT_EQ(tailoredInput, static_cast<COSInterface*>(original)) << "called with the element alone";
    EXPECT_EQ(omGetArrayElement(copies, 0), made);
}

TEST_F(CopyTest, WhatACopyElementReturnsMustBeOneObjectOfTheElementsOwnClass)
{
    const char* const notScalar = "DOVRIK:class:ScalarOutputRequired";
    const char* const wrongClass = "DOVRIK:class:WrongReturnClass";
    // The expected errors also fix the order of the checks: an empty double matrix has the wrong
    // count and the wrong class and must fail on the count, while the number 5 is a scalar and so
    // gets as far as the class.
    const struct {
        const char* what;
        const char* element;
        std::function<vqArray_tag*()> returns;
        const char* id;
        const char* message;
    } cases[] = {
        { "[]", "S", [] { return vqCreateDoubleMatrix(0, 0, vqReal); }, notScalar,
            "The method 'copyElement' of class 'S' must return a scalar." },
        { "nothing", "S", nullptr, notScalar, "The method 'copyElement' of class 'S' must return a scalar." },
        // The class that defines the method reached, not the element's.
        { "[] for an inheriting class", "T", [] { return vqCreateDoubleMatrix(0, 0, vqReal); }, notScalar,
            "The method 'copyElement' of class 'S' must return a scalar." },
        { "two objects", "S",
            [this] {
                // Both objects have the right class, which leaves the count as the one thing
                // wrong.
                return arrayOf("S", 1, 2, { make("S"), make("S") });
            },
            notScalar, "The method 'copyElement' of class 'S' must return a scalar." },
        { "a subclass object", "S", [this] { return omCreateTESKScalar(make("T")); }, wrongClass,
            "The method 'copyElement' returned an object of class 'T' instead of class 'S'." },
        { "a superclass object", "T", [this] { return omCreateTESKScalar(make("S")); }, wrongClass,
            "The method 'copyElement' returned an object of class 'S' instead of class 'T'." },
        { "a number", "S", [] { return number(5); }, wrongClass,
            "The method 'copyElement' returned an object of class 'double' instead of class 'S'." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tailored = c.returns;
        // The loop shares one fixture, so the counter has to start from zero for each case.
        tailoredCalls = 0;
        const long live = vqsim::liveArrays();
        {
            vq::TemporaryScope temporaries;
            // Two elements, so that a copy going on after the first error would call copyElement
            // twice and be noticed.
            const vqArray_tag* objects = arrayOf(c.element, 1, 2, { make(c.element), make(c.element) });
            expectError<fl::except::IUserException>(c.id, c.message, [&] { copyFrom("K", objects); });
        }
        EXPECT_EQ(tailoredCalls, 1) << "the first error ends the copy";
        EXPECT_EQ(vqsim::liveArrays(), live) << "the failed copy leaves no array behind";
    }
}

TEST_F(CopyTest, TheDefaultCopyStoresRawValuesAndRunsNoPropertyFunction)
{
    COSInterfacePtr original = make("F");
    {
        vq::TemporaryScope temporaries;
        // Stored raw because an ordinary assignment would run the set function, which raises
        // F:refused.
        property("F", "Guarded")->setRawValue(original, COSValue(number(7)));
    }
    vq::TemporaryScope temporaries;
    // The call comes from a method of F, as the default copyElement is protected.
    const vqArray_tag* copies = copyFrom("F", arrayOf("F", 1, 1, { original }));
    ASSERT_NE(copies, nullptr);
    const COSInterfacePtr copy = omGetArrayElement(copies, 0);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(raw(copy, "F", "Guarded"), 7) << "stored past the set function that refuses every value";
    EXPECT_EQ(setRuns, 0);
    EXPECT_EQ(getRuns, 0) << "a dependent property is not read";
}

TEST_F(CopyTest, TheDefaultCopySkipsWhatMayNotBeCopiedAndCopiesOtherKindsThroughTheirOwnAccess)
{
    // Flag words of built-in properties: 64 copy allowed, 4096 static, 8192 dependent.
    COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
    // Filled in by the function below while the class is being defined, and needed afterwards to
    // read and write raw values.
    COSGenericProp* kept = nullptr;
    COSGenericProp* refused = nullptr;
    std::map<std::string, CountingProp*> counted;
    COSClassI* g = metatest::defineClass("G", [&](COSClass* cls) {
        // The test copies handles, so the class is marked as a handle class here, and the
        // assertion after the definition confirms it.
        dynamic_cast<COSGenericClass*>(cls->getInfo())->setHandleClass(true);
        cls->addSuperclass(COSNameID("dovrik.mixin.Copyable"), false, 0, true);
        kept = COSGenericProp::createNewGenericProp(COSString("Kept"), COSNameID("w"), COSNameID());
        refused = COSGenericProp::createNewGenericProp(COSString("Refused"), COSNameID("w"), COSNameID());
        refused->setCopyAllowed(false);
        cls->addProperty(kept);
        cls->addProperty(refused);
        // Shared and Computed carry the copy flag as well, giving 4160 and 8256, so it is the
        // static or dependent flag that must keep them out. NotCopied lacks the copy flag itself.
        // That leaves Counted as the one to be copied.
        for (const auto& [name, flags] : std::map<std::string, unsigned> { { "Counted", 64 },
                 { "NotCopied", 0 }, { "Shared", 64 | 4096 }, { "Computed", 64 | 8192 } }) {
            auto* prop = new CountingProp(COSNameID("G"), COSNameID(name.c_str()), COSDataTypePtr("w"),
                kPublicAccess, kPublicAccess, flags, nullptr);
            // Remembered by name, so that the counters can be reset and read once the class
            // exists.
            counted[name] = prop;
            cls->addProperty(prop);
        }
    });
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->isHandleClass());
    COSInterfacePtr original = g->createInstance();
    held.push_back(original);
    // The raw accessors belong to COSGenericPropI, so the pointers are cast once and checked
    // before use.
    auto* keptRaw = dynamic_cast<COSGenericPropI*>(kept);
    auto* refusedRaw = dynamic_cast<COSGenericPropI*>(refused);
    ASSERT_TRUE(keptRaw && refusedRaw);
    keptRaw->setRawValue(original, COSValue::fromWord(11));
    refusedRaw->setRawValue(original, COSValue::fromWord(12));
    // Written straight into the map, past setValue, so that preparing the original is not counted
    // as a set.
    counted["Counted"]->values[original] = 13;
    // Defining the class and creating the instance may have touched the properties; from here on
    // the counters belong to the copy.
    for (auto& [name, prop] : counted)
        prop->gets = prop->sets = prop->releases = 0;

    vq::TemporaryScope temporaries;
    const vqArray_tag* copies = copyFrom("G", arrayOf("G", 1, 1, { original }));
    ASSERT_NE(copies, nullptr);
    const COSInterfacePtr copy = omGetArrayElement(copies, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(keptRaw->getRawValue(copy).word(), 11u);
    // The original holds 12 here, so a 0 in the copy shows that the value was not carried over.
    EXPECT_EQ(refusedRaw->getRawValue(copy).word(), 0u) << "not written";
    EXPECT_EQ(counted["Counted"]->values[copy], 13u);
    EXPECT_EQ(counted["Counted"]->gets, 1);
    EXPECT_EQ(counted["Counted"]->sets, 1);
    EXPECT_EQ(counted["Counted"]->releases, 1) << "the value read is given back";
    for (const char* name : { "NotCopied", "Shared", "Computed" }) {
        SCOPED_TRACE(name);
        // Neither read nor written: a value fetched and then dropped would fail as well.
        EXPECT_EQ(counted[name]->gets + counted[name]->sets, 0);
    }
}

TEST_F(CopyTest, CopyAndCopyElementWithoutAnObjectToCopyAreErrors)
{
    // Both methods are invoked directly, since without an object there is no class from which a
    // call by name could start.
    COSMethodInfo* copy = mixinMethod("copy");
    COSMethodInfo* copyElement = mixinMethod("copyElement");
    ASSERT_TRUE(copy && copyElement);
    COSInterfacePtr deleted = make("K");
    deleted->destroy(COSGetSystemClient());
    vq::TemporaryScope temporaries;
    COSValue outputs[1];
    int outputCount = 1;
    for (COSMethodInfo* method : { copy, copyElement }) {
        SCOPED_TRACE(method->getName());
        expectError<fl::except::IUserException>("DOVRIK:minrhs", "Not enough input arguments.",
            [&] { method->invoke(nullptr, outputCount, outputs, 0, nullptr); });
    }
    // Nothing is made for an element that is not there.
    const std::uint64_t instances = named("K")->getInstanceCount();
    // An empty array, a deleted handle and a value that is no object must all end in the same
    // error.
    for (vqArray_tag* input : { arrayOf("K", 0, 1, {}), arrayOf("K", 1, 1, { deleted }), number(1) }) {
        const COSValue in(input);
        // Taken once the input exists, so that the count covers the call alone.
        const long live = vqsim::liveArrays();
        expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
            [&] { copyElement->invoke(nullptr, outputCount, outputs, 1, &in); });
        EXPECT_EQ(vqsim::liveArrays(), live);
        // An unchanged instance count shows that the failure comes before a new object is made,
        // not after one was made and dropped.
        EXPECT_EQ(named("K")->getInstanceCount(), instances);
    }
}

TEST_F(CopyTest, RunningOutOfMemoryWhileCopyingLeavesNothingBehind)
{
    vqArray_tag* objects = nullptr;
    long live = 0;
    std::uint64_t instances = 0;
    // The method of K that calls copy is made before the failing stretch: it is the test's.
    std::optional<mdsim::LanguageFunction> method;
    // Passes no inputs or outputs, because the method's body takes the objects by capture.
    const auto callInMethod = [&] {
        vqArray_tag* outputs[1] = {};
        method->dispatch_fh(0, outputs, 0, nullptr);
    };
    // The first function prepares the objects and the counts, the second holds the call to be
    // tried with failing allocations, and the third names what was left behind or gives an empty
    // text.
    testsupport::sweepAllocationFailures({ "copy",
        [&] {
            objects = arrayOf("K", 1, 2, { make("K", 1, 2), make("K", 3, 4) });
            // The array is used by the later calls and destroyed by hand at the end of the test,
            // so it must not go away with a temporary scope.
            vqSetArrayScope(objects, 0);
            // Declared as a class method of K, so that copy runs inside K and may reach the
            // protected copyElement.
            method.emplace(MfunctionFacts { "method", kClassMethodFunctionType,
                               { named("K")->getDispatcherClassID() }, true, {} },
                [&](int, vqArray_tag**, int, vqArray_tag**) { callCopy(objects); });
            // Once, so that what the first call builds and keeps is there before the count.
            {
                vq::TemporaryScope warmUp;
                callInMethod();
            }
            // Read after the warm-up scope has closed, so its temporaries are not part of the
            // count that later runs must match.
            live = vqsim::liveArrays();
            instances = named("K")->getInstanceCount();
        },
        [&] {
            // Closes with the function, also when an error leaves it, so the check that follows
            // sees no ordinary temporaries.
            vq::TemporaryScope temporaries;
            callInMethod();
        },
        [&](bool) -> std::string {
            // Arrays are checked before objects, so if both are left behind the message names the
            // array.
            if (vqsim::liveArrays() != live)
                return "an array is left behind";
            return named("K")->getInstanceCount() == instances ? "" : "an object is left behind";
        } });
    vqDestroyArray(objects);
}

TEST_F(CopyTest, AnElementWithoutCopyElementIsAnArrayError)
{
    // P is a plain handle class without the copyable mixin, so copy is taken from the mixin and
    // given a P directly. The lookup of copyElement on the element then has nothing to find.
    COSMethodInfo* copy = mixinMethod("copy");
    ASSERT_NE(copy, nullptr);
    vq::TemporaryScope temporaries;
    const COSValue in(arrayOf("P", 1, 1, { make("P") }));
    COSValue outputs[1];
    int outputCount = 1;
    expectError<fl::except::IUserException>("DOVRIK:class:UndefinedMethod",
        "Undefined method 'copyElement' for class 'P'.",
        [&] { copy->invoke(nullptr, outputCount, outputs, 1, &in); });
}

} // namespace
} // namespace tesk
