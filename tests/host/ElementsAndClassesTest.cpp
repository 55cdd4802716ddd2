// Element references of object arrays and the class questions asked about them.
#include "tests/classes/MethodCallSupport.h"

#include <dispatcher/Mdispatcher.h>

#include <memory>

#include "classes/OpaqueMetaData.h"
#include "classes/OpaquePropertyMetaData.h"
#include "foundation/COSDictionaryI.h"
#include "objects/COSInterfaceI.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

// The three reference counts of an object taken as one value, so a test can state the whole
// expected state in one comparison. The defaulted operator compares all three fields.
struct Counts {
    std::int32_t external;
    std::int32_t internal;
    std::uint16_t temporary;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(COSInterface* object)
{
    COSInterfaceI* instance = COSInterfaceI::from(object);
    return { instance->getExternalCount(), instance->getInternalCount(), instance->getTemporaryCount() };
}

// Found by googletest through the namespace of Counts, so a failed comparison prints the three
// numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Counts& counts)
{
    return out << "{" << counts.external << ", " << counts.internal << ", " << counts.temporary << "}";
}

class ElementsAndClassesTest : public calltest::MethodCallTestBase {
protected:
    // The objects go before their classes.
    void TearDown() override
    {
        held.clear();
        MethodCallTestBase::TearDown();
    }

    /// A 1-by-n array of new objects of the class; the test holds one more reference to each.
    vqArray_tag* filled(COSClassI* cls, unsigned long n)
    {
        // held grows with every call and is emptied only in TearDown, so its indices run on across
        // arrays: after an array of two, the first object of the next one is held[2]. The caller
        // destroys the array.
        vqArray_tag* array = omCreateTESKMatrix(1, n, cls->getClassID());
        for (unsigned long i = 0; i < n; ++i) {
            held.push_back(cls->getInstanceInterface());
            omSetArrayElement(array, i, held.back());
        }
        return array;
    }

    std::vector<COSInterfacePtr> held;
};

TEST_F(ElementsAndClassesTest, ElementReferencesMoveBetweenTheTwoCounts)
{
    COSClassI* cls = calltest::defineClass("Elements", {});
    vqArray_tag* array = filled(cls, 2);
    // The test's reference and the array's.
    const Counts external { 2, 0, 0 }, internal { 1, 1, 0 };
    // The array's reference moves from the external to the internal count while the one in held
    // stays external, which takes each object from {2, 0, 0} to {1, 1, 0}.
    omMakeRefsInternal(array);
    for (const COSInterfacePtr& object : held)
        EXPECT_EQ(countsOf(object), internal);
    {
        // The copy lives in a block of its own so that its extra internal reference is released
        // before the counts are checked again.
        COSInterfacePtr copy = cosiGetArrayElement(array, 1);
        EXPECT_EQ(copy.getReferenceType(), kInternalReference);
        EXPECT_EQ(countsOf(copy), (Counts { 1, 2, 0 })) << "the copy is internal too";
    }
    // Indices start at zero, so 2 is the first one past the end of two elements.
    testsupport::expectError<vq::ArrayException>(vq::kErrIndexOutOfRange,
        "Index 2 is out of range for an array of 2 elements.", [&] { (void)cosiGetArrayElement(array, 2); });
    omMakeRefsExternal(array);
    for (const COSInterfacePtr& object : held)
        EXPECT_EQ(countsOf(object), external);
    EXPECT_EQ(cosiGetArrayElement(array, 0).getReferenceType(), kExternalReference);

    // Only the internal element changes, and gains a temporary reference.
    omSetArrayElement(array, 0, COSInterfacePtr(held[0], kInternalReference));
    omMakeNewRefsExternal(array);
    EXPECT_EQ(countsOf(held[0]), (Counts { 2, 0, 1 }));
    EXPECT_EQ(countsOf(held[1]), external);
    EXPECT_EQ(cosiGetArrayElement(array, 0).getReferenceType(), kExternalReference);
    // A second call finds no internal element, so no further temporary reference is added.
    omMakeNewRefsExternal(array);
    EXPECT_EQ(countsOf(held[0]), (Counts { 2, 0, 1 })) << "already external";

    vqDestroyArray(array);
}

// A Shape made from a name alone serves as an instance method; staticMethod differs only in
// setting isStatic.
calltest::Shape instanceMethod(const char* name)
{
    return calltest::Shape { name };
}

calltest::Shape staticMethod(const char* name)
{
    calltest::Shape shape { name };
    shape.isStatic = true;
    return shape;
}

// An eq counts only if it is an accessible instance method. It then applies to a single object,
// and to a larger array when the class also has an instance method size or the flag is set.
TEST_F(ElementsAndClassesTest, EqAppliesByItsFlagTheArraySizeAndASizeMethod)
{
    calltest::Shape privateEq = instanceMethod("eq");
    privateEq.access = kPrivateAccess;
    struct Case {
        const char* name;
        std::vector<calltest::Shape> methods;
        // Answers for 1-by-1 and 1-by-2 arrays without the flag, and with it; the size flag.
        bool scalar, pair, flagged, size;
    };
    // For example, EqOnly accepts the single object, refuses the pair, and accepts the pair once
    // the flag is given. A static size changes none of this, and a static or private eq is refused
    // even with the flag.
    const std::vector<Case> cases = {
        { "EqOnly", { instanceMethod("eq") }, true, false, true, false },
        { "EqAndSize", { instanceMethod("eq"), instanceMethod("size") }, true, true, true, true },
        { "EqStaticSize", { instanceMethod("eq"), staticMethod("size") }, true, false, true, false },
        { "StaticEq", { staticMethod("eq"), instanceMethod("size") }, false, false, false, false },
        { "PrivateEq", { privateEq }, false, false, false, false },
        { "NoEq", { instanceMethod("size") }, false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COSClassI* cls = calltest::defineClass(c.name, { {}, c.methods });
        vqArray_tag* scalar = filled(cls, 1);
        vqArray_tag* pair = filled(cls, 2);
        // Starts as true so that the false expected for most classes must have been written by the
        // call.
        bool size = true;
        EXPECT_EQ(omDoesClassImplementEq(scalar, false, &size), c.scalar);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(omDoesClassImplementEq(pair, false, &size), c.pair);
        EXPECT_EQ(omDoesClassImplementEq(pair, true, &size), c.flagged);
        EXPECT_FALSE(size) << "the flag asks no size";
        vqDestroyArray(scalar);
        vqDestroyArray(pair);
    }
    // Set to true again for the same reason: a double array is no object array, and the call must
    // still write its answer.
    bool size = true;
    vqArray_tag* numbers = vqCreateDoubleMatrix(1, 1, vqReal);
    EXPECT_FALSE(omDoesClassImplementEq(numbers, true, &size));
    EXPECT_FALSE(size);
    // EqOnly was defined in the loop above, so it is the missing element and not a missing method
    // that makes the answer false. The size pointer may be null.
    vqArray_tag* empty = omCreateTESKEmpty(COSNameID("EqOnly"));
    EXPECT_FALSE(omDoesClassImplementEq(empty, true, nullptr)) << "no class to ask";
    vqDestroyArray(numbers);
    vqDestroyArray(empty);
}

TEST_F(ElementsAndClassesTest, AClassOfThisSystemIsOneWithAClassObject)
{
    calltest::defineClass("Existing", {});
    EXPECT_TRUE(omIsTESKClass("Existing", false));
    EXPECT_TRUE(omIsTESKClass("Existing", true));
    // A null name and a name without characters are ordinary questions answered with false, not
    // errors.
    EXPECT_FALSE(omIsTESKClass(nullptr, true));
    EXPECT_FALSE(omIsTESKClass("", true));
    EXPECT_FALSE(omIsTESKClass("NeverNamedBefore", true));
    // This has to follow the question about the name above. queryNameID only looks the name up, so
    // an empty result shows that asking did not add it to the dictionary.
    EXPECT_TRUE(COSDictionaryI::queryNameID("NeverNamedBefore").isEmpty()) << "asking interns nothing";
    EXPECT_FALSE(omIsTESKClass("clspkg.Missing", true));
    EXPECT_FALSE(omIsClassFunction(0, "f"));
    EXPECT_FALSE(omIsClassFunction(19, "f"));
}

TEST_F(ElementsAndClassesTest, ArrayQuestionsAnswerForObjectArraysOnly)
{
    COSClassI* plain = calltest::defineClass("Plain", {});
    COSClassI* indexed
        = calltest::defineClass("Indexed", { {}, { instanceMethod("subsref"), instanceMethod("subsasgn") } });
    // pair is filled first, so held[0] is its first object; the check below depends on this order.
    vqArray_tag* pair = filled(plain, 2);
    vqArray_tag* scalar = filled(indexed, 1);
    vqArray_tag* empty = omCreateTESKOpaqueMatrix(0, 0);
    vqArray_tag* numbers = vqCreateDoubleMatrix(1, 1, vqReal);
    // The array takes the new meta data object; the test deletes nothing but the array.
    vqArray_tag* metaData = omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("Plain")));

    EXPECT_EQ(omOpaqueArrayToCOSInterface(pair), held[0]);
    // The cast gives the null pointer the same type as the other entries, without which the
    // element type of the braced list could not be deduced.
    for (const vqArray_tag* other : { static_cast<vqArray_tag*>(nullptr), empty, numbers, metaData })
        EXPECT_EQ(omOpaqueArrayToCOSInterface(other), nullptr);
    EXPECT_TRUE(omIsScalar(scalar));
    // Being scalar is a question of size, so a 1-by-1 double counts too, whereas the questions
    // about classes and methods answer false for it.
    EXPECT_TRUE(omIsScalar(numbers));
    EXPECT_FALSE(omIsScalar(pair));
    EXPECT_FALSE(omIsScalar(nullptr));
    EXPECT_FALSE(omIsOpaqueValidForSwitch(scalar, true)) << "not an enumeration";
    EXPECT_FALSE(omIsOpaqueValidForSwitch(numbers, true));

    // builtin starts as true so that the false checked below must come from the call. The later
    // calls pass null instead, as these outputs are optional.
    bool builtin = true, firstArg = false;
    EXPECT_TRUE(omDoesClassImplementSubsref(scalar, &builtin));
    EXPECT_FALSE(builtin);
    EXPECT_TRUE(omDoesClassImplementSubsasgn(scalar, &firstArg, &builtin));
    EXPECT_FALSE(omDoesClassImplementSubsref(pair, nullptr));
    EXPECT_FALSE(omDoesClassImplementSubsasgn(metaData, nullptr, nullptr));

    EXPECT_EQ(omGetClassNameIDFromArray(metaData), COSNameID("Plain"));
    // The name is read from meta data only. pair holds objects of Plain and still gives an empty
    // ID.
    EXPECT_TRUE(omGetClassNameIDFromArray(pair).isEmpty());
    EXPECT_TRUE(omGetClassNameIDFromArray(nullptr).isEmpty());
    EXPECT_TRUE(omGetPropertyNameIDFromArray(metaData).isEmpty()) << "class meta data holds no property";
    EXPECT_TRUE(omGetPropertyNameIDFromArray(pair).isEmpty());
    EXPECT_TRUE(omGetPropertyNameIDFromArray(nullptr).isEmpty());
    EXPECT_EQ(vqGetCachedTypeIndex(empty), 0) << "no class, nothing cached";
    const std::size_t sizes[] = { 2, 3 };
    // The array starts as 0-by-0 without a class and can still be resized; 2 by 3 makes six
    // places.
    omResizeTESKArray(empty, 2, sizes);
    EXPECT_EQ(vqGetNumberOfElements(empty), 6u);
    for (vqArray_tag* array : { pair, scalar, empty, numbers, metaData })
        vqDestroyArray(array);
}

// No fixture is needed, since the meta data is built from two names and null pointers and no class
// is defined.
TEST(PropertyMetaData, NamesItsClassAndPropertyAndEqualsOnlyTheSamePair)
{
    auto make = [](const char* cls, const char* prop) {
        return new OpaquePropertyMetaData(COSNameID(cls), COSNameID(prop), nullptr, nullptr, nullptr, 0);
    };
    vqArray_tag* array = omCreateOpaqueMetaDataArray(make("pk.C", "Width"));
    EXPECT_EQ(omGetClassNameIDFromArray(array), COSNameID("pk.C"));
    EXPECT_EQ(omGetPropertyNameIDFromArray(array), COSNameID("Width"));

    // held points into the array and is valid only until the array is destroyed at the end, while
    // the objects compared with it belong to the test.
    OpaquePropertyMetaData* held = OpaquePropertyMetaData::from(array);
    ASSERT_NE(held, nullptr);
    std::unique_ptr<OpaquePropertyMetaData> same(make("pk.C", "Width"));
    std::unique_ptr<OpaquePropertyMetaData> otherProperty(make("pk.C", "Height"));
    std::unique_ptr<OpaquePropertyMetaData> otherClass(make("pk.D", "Width"));
    // It has the same class name as held but no property, so equality has to look at the kind of
    // meta data as well as the names.
    OpaqueMetaData classOnly(COSNameID("pk.C"));
    EXPECT_TRUE(held->isEqual(same.get()));
    EXPECT_FALSE(held->isEqual(otherProperty.get()));
    EXPECT_FALSE(held->isEqual(otherClass.get()));
    EXPECT_FALSE(held->isEqual(&classOnly)) << "the other side must be property meta data";
    EXPECT_FALSE(held->isEqual(nullptr));
    vqDestroyArray(array);
}

// Changes one answer of the test class information, which is enough to have its class treated as
// an enumeration without defining members.
class EnumerationInfo final : public classtest::TestClassInfo {
public:
    using TestClassInfo::TestClassInfo;
    bool isEnumeration() const override { return true; }
};

TEST_F(ElementsAndClassesTest, AnEnumerationArrayIsValidForSwitchWhenScalarOrFlagged)
{
    classtest::ClassRecord record;
    COSClass::addGlobalClass(new EnumerationInfo("Switched", &record));
    COSClassI* cls = classtest::classOf("Switched");
    vqArray_tag* scalar = filled(cls, 1);
    vqArray_tag* pair = filled(cls, 2);
    // A single enumeration object is valid without the flag. The pair is refused without it and
    // accepted with it, so the flag lifts the condition on size.
    EXPECT_TRUE(omIsOpaqueValidForSwitch(scalar, false));
    EXPECT_FALSE(omIsOpaqueValidForSwitch(pair, false));
    EXPECT_TRUE(omIsOpaqueValidForSwitch(pair, true));
    vqDestroyArray(scalar);
    vqDestroyArray(pair);
}

TEST_F(ElementsAndClassesTest, ClassQueriesByNameLoadNothing)
{
    COSClassI* cls = calltest::defineClass("Queried", { {}, { instanceMethod("m") } });
    EXPECT_EQ(omGetTESKClass(COSNameID("Queried")), cls->getMetaObject());
    // A name without a class gives null here; it is neither loaded nor reported as an error.
    EXPECT_EQ(omGetTESKClass(COSNameID("NotQueried")), nullptr);
    EXPECT_TRUE(omIsPackage(COSNameID("meta")));
    EXPECT_FALSE(omIsPackage(COSNameID("nopackage")));
    EXPECT_FALSE(omIsPackage(COSNameID()));
    // True is also the answer for an unknown method and for an unknown class, so it must not be
    // read as proof that the method exists.
    EXPECT_TRUE(teskIsMethodFirstArgDispatch(COSNameID("Queried"), COSNameID("m")));
    EXPECT_TRUE(teskIsMethodFirstArgDispatch(COSNameID("Queried"), COSNameID("none")));
    EXPECT_TRUE(teskIsMethodFirstArgDispatch(COSNameID("NotQueried"), COSNameID("m")));
    // Must be asked before the scope below creates a dispatcher. Without one the answer is the
    // largest 32-bit value; with one it is the generation the dispatcher itself reports.
    EXPECT_EQ(getDispatcherPathGeneration(), UINT32_MAX);
    mdsim::DispatcherScope dispatcher;
    EXPECT_EQ(getDispatcherPathGeneration(), dispatcher.dispatcher().get_path_generation());
}

} // namespace
} // namespace tesk
