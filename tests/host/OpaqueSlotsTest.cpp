// The object-array interface's slots for class names, construction, dispatch calls, static
// method names and method locations, and its constant and not-yet-built slots.
#include "tests/classes/MethodCallSupport.h"

#include <stdexcept>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSPackage.h>

#include "classes/ClientTracker.h"
#include "classes/OpaqueMetaData.h"
#include "classes/OpaqueMethodMetaData.h"
#include "classes/omObjectArrayI.h"
#include "tests/host/OpaqueTable.h"
#include "tests/support/ExecutionFrames.h"

namespace calltest {
namespace {

using testsupport::classArray;
using testsupport::Held;
using testsupport::table;

namespace keys = component_DOVRIK::catalog_class;

/// A method that does not dispatch on its first argument.
class NotDispatching : public ShapedMethod<COSMethodInfo> {
public:
    using ShapedMethod::ShapedMethod;
    bool isFirstArgDispatch() const override { return false; }
};

/// A class "C" of the package "pkg" with a static method "m" and instance methods "n" and
/// "late" (which does not dispatch on its first argument).
class PkgClassInfo : public COSClassInfo {
public:
    // Only the short name; the class is reached as pkg.C once the package has added it.
    const char* getName() const override { return "C"; }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        Shape method { "m" };
        method.isStatic = true;
        cls->addMethod(makeMethod(method));
        cls->addMethod(makeMethod({ "n" }));
        cls->addMethod(new NotDispatching({ "late" }));
    }
    // The tests need no native data behind the object, so there is nothing to allocate and nothing
    // for deallocateInstance to release.
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
};

class PkgPackage : public COSPackageInfo {
public:
    const char* getName() override { return "pkg"; }
    // helper is added to the package itself and not to C, so it is looked up with pkg in place of
    // a class name.
    void initializePackage(COSPackage* package) override
    {
        package->addClass(new PkgClassInfo);
        package->addFunction(makeMethod({ "helper" }));
    }
};

class OpaqueSlotsTest : public MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        // The private method takes one input, which is the object it is called on. The constructor
        // carries the class's name and takes none.
        Shape secret { "secret", kPrivateAccess };
        secret.inputs = { "any" };
        Shape constructor { "Slotted" };
        constructor.inputs = {};
        cls = defineClass("Slotted", { {}, { constructor, { "open" }, secret } });
    }
    COSClassI* cls = nullptr;
};

TEST_F(OpaqueSlotsTest, ClassNameQuestionIsQuietAndRestoresTheErrorMode)
{
    // Mode 3 is set first so that a slot which changes the mode and does not put it back shows up.
    // The old mode is restored at the end for later tests.
    const int before = vqSetErrorMode(3);
    EXPECT_TRUE(table().isClassName("Slotted"));
    EXPECT_FALSE(table().isClassName("NoSuchSlottedClass"));
    EXPECT_FALSE(table().isClassName(nullptr));
    EXPECT_EQ(vqsim::errorMode(), 3);
    vqSetErrorMode(before);
}

TEST_F(OpaqueSlotsTest, StaticMethodArraysComeFromTheTextAroundTheLastDot)
{
    COSPackage::addPackage(new PkgPackage);
    // The split is at the last dot: pkg.C.m gives the class pkg.C and the method m, so dots inside
    // the class name survive.
    Held made { table().createStaticMethodArray("pkg.C.m") };
    const OpaqueMethodMetaData* metaData = methodMetaDataOf(made.array);
    ASSERT_NE(metaData, nullptr);
    EXPECT_EQ(metaData->getClassID(), COSNameID("pkg.C"));
    EXPECT_EQ(metaData->getMethodName(), COSNameID("m"));
    EXPECT_TRUE(metaData->isStatic());
    // An instance method is no static method.
    for (const char* name :
        { ".m", "abc", "C.", "pkg.C.", "pkg.C.n", "", static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(name ? name : "null");
        // Each name fails in its own way: .m has no class text, C. and pkg.C. have no method text,
        // abc has no dot, and pkg.C.n names an instance method. The answer is null and not an
        // error.
        EXPECT_EQ(table().createStaticMethodArray(name), nullptr);
    }
}

TEST_F(OpaqueSlotsTest, DispatchCallsRefuseAClassAndCallAnObjectAsTheCurrentClient)
{
    // Looking up a private method succeeds from outside the class; access is checked when it is
    // called.
    Held method { omGetMethodArray(COSNameID("Slotted"), COSNameID("secret"), false) };
    Held byClass { classArray("Slotted") };
    Held object { omCreateCOSInterfaceScalar(cls->getInstanceInterface()) };
    vqArray_tag* output = nullptr;
    const vqArray_tag* classFirst[] = { byClass.array };
    expectError<fl::except::IUserException>(keys::key_InvalidStaticMethod().getName(),
        "The method 'secret' of class 'Slotted' is not static and cannot be called through the class.",
        [&] { table().callDispatchMethod(method.array, 1, &output, 1, classFirst); });
    // The refusal comes before the call, so the method must not have run.
    EXPECT_TRUE(calls().empty());

    // The method is private: only the class's own code reaches it.
    const vqArray_tag* objectFirst[] = { object.array };
    EXPECT_THROW(
        table().callDispatchMethod(method.array, 0, &output, 1, objectFirst), fl::except::IUserException);
    // Has to exist before inFrames, which runs the code inside a simulated execution frame.
    mdsim::DispatcherScope dispatcher;
    testsupport::inFrames(1, [&] {
        // Makes the class the current client until the end of the block. The same call that was
        // refused above is now allowed.
        ClientTracker asClass(cls->getClient(), 0);
        ASSERT_EQ(omGetClient(), cls->getClient());
        EXPECT_TRUE(table().callDispatchMethod(method.array, 0, &output, 1, objectFirst));
    });
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].method, "secret");
    // The method must see the class as its client while it runs, not merely pass the access check.
    EXPECT_EQ(calls()[0].current, cls->getClient());
}

TEST_F(OpaqueSlotsTest, ConstructionThroughAClassArrayMakesAnObjectOfItsClass)
{
    Held byClass { classArray("Slotted") };
    Held made { table().constructObject(byClass.array, 0, nullptr) };
    ASSERT_EQ(vqGetNumberOfElements(made.array), 1u);
    EXPECT_EQ(omGetHomogeneousClass(made.array, false), cls);
    // With no arguments given, the constructor runs once; open and secret are not called.
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].method, "Slotted");
    // An object array names no class to construct.
    for (const vqArray_tag* notAClass : std::initializer_list<const vqArray_tag*> { made.array, nullptr })
        expectError<fl::except::IUserException>(keys::key_InvalidClass().getName(),
            "'' is not a valid class.", [&] { table().constructObject(notAClass, 0, nullptr); });
}

TEST_F(OpaqueSlotsTest, FirstArgumentDispatchIsTheFirstMethodsAnswerAndTrueWithoutOne)
{
    COSPackage::addPackage(new PkgPackage);
    Held late { omGetMethodArray(COSNameID("pkg.C"), COSNameID("late"), false) };
    Held n { omGetMethodArray(COSNameID("pkg.C"), COSNameID("n"), false) };
    EXPECT_FALSE(table().isMethodFirstArgDispatch(late.array));
    EXPECT_TRUE(table().isMethodFirstArgDispatch(n.array));
    EXPECT_TRUE(table().isMethodFirstArgDispatch(nullptr));
    // True is the answer whenever no method is found: for a null array, for a missing method, and
    // for an unknown class even though late exists in another one.
    EXPECT_TRUE(teskIsMethodFirstArgDispatch(COSNameID("pkg.C"), COSNameID("absent")));
    EXPECT_TRUE(teskIsMethodFirstArgDispatch(COSNameID("NoSuchSlottedClass"), COSNameID("late")));
}

TEST_F(OpaqueSlotsTest, MethodLocationIsWrittenWithinTheBuffer)
{
    COSPackage::addPackage(new PkgPackage);
    Held method { omGetMethodArray(COSNameID("Slotted"), COSNameID("open"), false) };
    Held function { omGetMethodArray(COSNameID("pkg"), COSNameID("helper"), true) };
    Held byClass { classArray("Slotted") };
    // Checked here because a null array also gives an empty text, which would hide a failed lookup
    // behind a confusing mismatch.
    ASSERT_NE(methodMetaDataOf(function.array), nullptr);
    struct Case {
        const char* name;
        const vqArray_tag* array;
        std::size_t size;
        std::string text;
    };
    // The size includes the terminating zero: with 8 bytes, "open is" fills seven and the zero
    // takes the last, and with 1 byte only the zero fits. Arrays that are no method still get an
    // empty string written.
    const Case cases[] = {
        { "method in code", method.array, 64, "open is a built-in method" },
        { "package function", function.array, 64, "helper is a built-in method" },
        { "cut to the buffer", method.array, 8, "open is" },
        { "one byte", method.array, 1, "" },
        { "class array", byClass.array, 64, "" },
        { "no array", nullptr, 64, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is larger than any size passed and filled with a marker, so writes past the
        // limit show up. For size 8, the 72 characters from index 8 on must still be marks.
        std::string buffer(80, '#');
        table().getMethodLocation(c.array, buffer.data(), c.size);
        EXPECT_EQ(std::string(buffer.c_str()), c.text);
        EXPECT_EQ(buffer.substr(c.size), std::string(80 - c.size, '#'));
    }
    // A null buffer of size zero has to be accepted without a write.
    table().getMethodLocation(method.array, nullptr, 0);
}

TEST_F(OpaqueSlotsTest, ConstantSlotsAnswerAndLaterSlotsWaitForTheirParts)
{
    const vqOpaqueInterface& slots = table();
    for (vqOpaqueSlot none :
        { slots.slot4, slots.slot5, slots.slot7, slots.slot9, slots.slot16, slots.slot41 }) {
        // Checked before the call, because some slots of the table are null, as slot30 and slot31
        // are below.
        ASSERT_NE(none, nullptr);
        none();
    }
    for (vqOpaqueAnswer zero : { slots.slot18, slots.slot19, slots.slot36 })
        EXPECT_EQ(zero(), 0);
    for (vqOpaqueAnswer one : { slots.slot42, slots.slot43, slots.slot44 })
        EXPECT_EQ(one(), 1);
    EXPECT_EQ(slots.slot30, nullptr);
    EXPECT_EQ(slots.slot31, nullptr);

    Held object { omCreateCOSInterfaceScalar(cls->getInstanceInterface()) };
    vqArray_tag* wrapper = nullptr;
    const vqArray_tag* loadWrapper = nullptr;
    struct Case {
        const char* slot;
        // Wraps the call so that slots with different parameters fit in one table; the captured
        // locals outlive it.
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        { "20", [&] { slots.convertToSavedForm(object.array, &wrapper); },
            "teskConvertToQAFFileArray is not available yet" },
        { "21", [&] { slots.convertFromSavedForm(nullptr, object.array, &loadWrapper); },
            "teskConvertFromQAFFileArray is not available yet" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Caught by hand because the text is compared as well as the type. A call that returns
        // normally reaches ADD_FAILURE, and any other exception type leaves the test.
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(OpaqueSlotsTest, ConvertToExternalGivesATemporaryCopyWithExternalReferences)
{
    Held object { omCreateCOSInterfaceScalar(cls->getInstanceInterface()) };
    // Sets the source to internal references first; otherwise an external reference in the copy
    // would not prove that the slot converted anything.
    omMakeRefsInternal(object.array);
    // The copy is a temporary, so this scope takes care of it and it is not put in a Held.
    vq::ArrayListScope arrays;
    vqArray_tag* copy = table().convertToExternal(object.array);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, object.array);
    EXPECT_NE(copy->scope(), 0);
    EXPECT_EQ(cosiGetArrayElement(copy, 0).getReferenceType(), kExternalReference);
    // The conversion applies to the copy alone; the source keeps its internal reference.
    EXPECT_EQ(cosiGetArrayElement(object.array, 0).getReferenceType(), kInternalReference);
    EXPECT_EQ(table().convertToExternal(nullptr), nullptr);
}

} // namespace
} // namespace calltest
