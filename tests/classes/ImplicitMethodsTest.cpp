// The methods every class gets without declaring them: which ones a class
// gets, what suppresses them, and what newarray, empty, colon, eq and ne do.
#include <set>
#include <tuple>

#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSVisitor.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>

#include "builtin/HandleOpMI.h"
#include "classes/ImplicitMethods.h"
#include "display/ColonobjMI.h"
#include "display/DefaultBuiltinMethodMI.h"
#include "display/DisplayMI.h"
#include "display/EnumerationCharConversionMI.h"
#include "sim/vqsim.h"
#include "tests/classes/ImplicitMethodsTestSupport.h"

namespace {

using namespace tesk;
using namespace implicittest;
namespace keys = component_DOVRIK::catalog_class;

/// The names of the methods a class defines itself, implicit ones included.
std::set<std::string> ownMethodNames(COSClassI* cls)
{
    struct Collect : COSVisitor<COSInterface*> {
        COSClassI* cls;
        std::set<std::string> names;
        void visit(COSInterface* member) override
        {
            if (COSClassI::igetClassOfMember(member) != cls)
                return;
            if (COSMethodInfo* method = cosiToMethod(member))
                names.insert(method->getName() ? method->getName() : "");
        }
    } collect;
    collect.cls = cls;
    cls->applyToAllMethods(&collect);
    return collect.names;
}

template <class T>
bool is(COSMethodInfo* method)
{
    return dynamic_cast<T*>(method) != nullptr;
}

const std::set<std::string> kEveryClass = { "newarray", "empty", "transpose", "ctranspose", "permute",
    "reshape", "disp", "display", "fieldnames", "fields", "_colonobj" };

TEST_F(ImplicitMethodsTest, AClassWithoutMembersGetsTheImplicitSetOfItsKind)
{
    struct Case {
        const char* name;
        ClassShape shape;
        std::set<std::string> extra;
    };
    const Case cases[] = {
        { "PlainValue", {}, {} },
        { "PlainEnum", { .enumeration = true }, { "char", "eq", "ne", "colon" } },
        { "PlainHandle", { .handle = true }, { "sort" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COSClassI* cls = define(c.name, c.shape);
        std::set<std::string> expected = kEveryClass;
        expected.insert(c.extra.begin(), c.extra.end());
        EXPECT_EQ(ownMethodNames(cls), expected);

        EXPECT_TRUE(is<NewArrayMI>(ownMethod(cls, "newarray")));
        EXPECT_TRUE(is<ArrayEmptyMI>(ownMethod(cls, "empty")));
        EXPECT_FALSE(is<ScalarEmptyMI>(ownMethod(cls, "empty")));
        for (const char* name : { "transpose", "ctranspose", "permute", "reshape", "fieldnames", "fields" })
            EXPECT_TRUE(is<DefaultBuiltinMethodMI>(ownMethod(cls, name))) << name;
        EXPECT_TRUE(is<DispMI>(ownMethod(cls, "disp")));
        EXPECT_TRUE(is<DisplayMI>(ownMethod(cls, "display")));
        EXPECT_TRUE(is<ColonobjMI>(ownMethod(cls, "_colonobj")));
    }
    COSClassI* enumeration = COSClassI::igetClass(COSNameID("PlainEnum"), false);
    EXPECT_TRUE(is<EnumerationCharConversionMI>(ownMethod(enumeration, "char")));
    EXPECT_TRUE(is<HandleEqMI>(ownMethod(enumeration, "eq")));
    EXPECT_TRUE(is<HandleNeMI>(ownMethod(enumeration, "ne")));
    EXPECT_TRUE(is<EnumerationColonMI>(ownMethod(enumeration, "colon")));
    COSClassI* handle = COSClassI::igetClass(COSNameID("PlainHandle"), false);
    EXPECT_TRUE(is<DefaultBuiltinMethodMI>(ownMethod(handle, "sort")));
}

TEST_F(ImplicitMethodsTest, TheStaticMethodsAreHiddenPrivateAndStatic)
{
    COSClassI* cls = define("Statics", {});
    COSMethodInfo* newarray = ownMethod(cls, "newarray");
    EXPECT_EQ(newarray->getMemberAccess(), kPrivateAccess);
    EXPECT_TRUE(newarray->isStatic());
    EXPECT_TRUE(newarray->isSealed());
    EXPECT_FALSE(newarray->isVisible());
    EXPECT_TRUE(is<InvisibleMetaData>(newarray));
    COSMethodInfo* empty = ownMethod(cls, "empty");
    EXPECT_EQ(empty->getMemberAccess(), kPublicAccess);
    EXPECT_TRUE(empty->isStatic());
    EXPECT_FALSE(empty->isFirstArgDispatch());
    EXPECT_EQ(empty->getMethodSignature()->getOutputType(0), cls->getClassID());
    EXPECT_TRUE(empty->getMethodSignature()->isVariableInputs());
}

TEST_F(ImplicitMethodsTest, ARealDefinitionTakesThePlaceOfTheImplicitOne)
{
    COSClassI* own = define("OwnEmptyAndDisp", { .methods = { "empty", "disp" } });
    EXPECT_FALSE(is<ArrayEmptyMI>(ownMethod(own, "empty")));
    EXPECT_FALSE(is<DispMI>(ownMethod(own, "disp")));
    EXPECT_EQ(static_cast<COSMethodListI*>(own->getMethod(COSNameID("empty")))->size(), 1u);

    // An implicit definition of a superclass stops nothing; a real one does.
    define("Base", { .methods = { "display" } });
    COSClassI* derived = define("Derived", { .superclasses = { "Base" } });
    EXPECT_TRUE(is<ArrayEmptyMI>(ownMethod(derived, "empty")));
    EXPECT_TRUE(is<NewArrayMI>(ownMethod(derived, "newarray")));
    EXPECT_TRUE(is<DefaultBuiltinMethodMI>(ownMethod(derived, "transpose")));
    EXPECT_EQ(ownMethod(derived, "display"), nullptr);
    // A real static method of a superclass is inherited in place of the implicit one.
    define("RealStaticsBase", { .methods = { "empty", "newarray" } });
    COSClassI* heir = define("RealStaticsHeir", { .superclasses = { "RealStaticsBase" } });
    EXPECT_EQ(ownMethod(heir, "empty"), nullptr);
    EXPECT_EQ(ownMethod(heir, "newarray"), nullptr);

    // A built-in type's char does not count in an enumeration, though it does elsewhere.
    define("IntLike", { .notForEnumeration = { "char" } });
    COSClassI* enumeration = define("IntEnum", { .enumeration = true, .superclasses = { "IntLike" } });
    EXPECT_TRUE(is<EnumerationCharConversionMI>(ownMethod(enumeration, "char")));
}

TEST_F(ImplicitMethodsTest, ScalarClassesGetTheirOwnEmptyAndConcatenations)
{
    COSClassI* cls = define("MustBeScalar", { .arrayNature = 2 });
    EXPECT_TRUE(is<ScalarEmptyMI>(ownMethod(cls, "empty")));
    for (const char* name : { "cat", "horzcat", "vertcat" })
        EXPECT_TRUE(is<ScalarCatMethodMI>(ownMethod(cls, name))) << name;

    // The implicit concatenations of a scalar superclass are no definitions of the subclass's own.
    COSClassI* child = define("MustBeScalarChild", { .arrayNature = 2, .superclasses = { "MustBeScalar" } });
    EXPECT_TRUE(is<ScalarCatMethodMI>(ownMethod(child, "vertcat")));

    define("Catenating", { .methods = { "cat" } });
    const std::tuple<const char*, ClassShape, const char*> refused[] = {
        { "ScalarWithHorzcat", { .arrayNature = 1, .methods = { "horzcat" } },
            "Class 'ScalarWithHorzcat' cannot define the method 'horzcat'." },
        { "ScalarInheritingCat", { .arrayNature = 2, .superclasses = { "Catenating" } },
            "Class 'ScalarInheritingCat' cannot define the method 'cat'." },
    };
    for (const auto& [name, shape, message] : refused) {
        SCOPED_TRACE(name);
        COSClassI* refusedClass = enter(name, shape);
        expectError<vq::ArrayException>(
            keys::key_MethodNotAllowed().getName(), message, [&] { refusedClass->checkClass(true); });
    }
}

TEST_F(ImplicitMethodsTest, NewarrayMakesActivatedObjectsWithoutConstructing)
{
    int constructorCalls = 0;
    COSClassI* cls = define("Made", { .constructorCalls = &constructorCalls });
    COSMethodInfo* newarray = ownMethod(cls, "newarray");

    vqArray_tag* one = callOne(newarray, {});
    EXPECT_EQ(dimsOf(one), (std::vector<std::size_t> { 1, 1 }));
    COSInterfacePtr object = omGetArrayElement(one, 0);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->isAllocated());
    EXPECT_TRUE(object->isConstructed());
    EXPECT_EQ(object->getClass(), cls);

    vqArray_tag* six = callOne(newarray, { vqsim::row({ 2, 3 }) });
    EXPECT_EQ(dimsOf(six), (std::vector<std::size_t> { 2, 3 }));
    std::set<COSInterface*> distinct;
    for (unsigned long i = 0; i < 6; ++i)
        distinct.insert(omGetArrayElement(six, i));
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_FALSE(distinct.count(nullptr));
    EXPECT_EQ(cls->getInstanceCount(), 7u);

    vqArray_tag* none = callOne(newarray, { vqsim::row({ 0, 3 }) });
    EXPECT_EQ(dimsOf(none), (std::vector<std::size_t> { 0, 3 }));
    EXPECT_EQ(constructorCalls, 0);
    // The count is live: making an object the ordinary way runs the constructor.
    cls->createInstance();
    EXPECT_EQ(constructorCalls, 1);
}

TEST_F(ImplicitMethodsTest, SizesBeyondAnyObjectArrayAreRefusedBeforeAllocating)
{
    COSClassI* cls = define("Huge", {});
    // 2^50 elements fit the size type but no address space; 2^80 overflow it.
    expectError<COSOutOfMemoryException>(
        keys::key_OutOfMemory().getName(), "Out of memory.  Type 'help memory' for your options.", [&] {
            callOne(ownMethod(cls, "newarray"), { vqsim::row({ 1073741824.0, 1048576.0 }) });
        });
    expectError<vq::ArrayException>(vq::kErrOutOfMemory, "The array is too large.", [&] {
        callOne(ownMethod(cls, "newarray"), { vqsim::row({ 1099511627776.0, 1099511627776.0 }) });
    });
    EXPECT_EQ(cls->getInstanceCount(), 0u);
}

TEST_F(ImplicitMethodsTest, EmptyGivesEmptyArraysAndRefusesOthers)
{
    COSClassI* cls = define("Emptied", {});
    COSMethodInfo* empty = ownMethod(cls, "empty");
    int nout = 0;
    std::vector<vqArray_tag*> outputs = call(empty, {}, nout);
    ASSERT_EQ(nout, 1);
    EXPECT_TRUE(teskIsTESK(outputs[0]));
    EXPECT_EQ(dimsOf(outputs[0]), (std::vector<std::size_t> { 0, 0 }));

    EXPECT_EQ(dimsOf(callOne(empty, { vqsim::row({ 0, 3 }) })), (std::vector<std::size_t> { 0, 3 }));
    // However large, a count that is not zero is the caller's mistake, not a memory shortage.
    for (double columns : { 3.0, 1048576.0 * 1048576.0 })
        expectError<vq::ArrayException>(keys::key_emptyMustBeZero().getName(),
            "At least one dimension of an empty array must be zero.", [&] {
                callOne(empty, { vqsim::row({ 1024, columns }) });
            });

    // An abstract class refuses before it reads the sizes, which here are no sizes at all.
    COSClassI* abstract = define("AbstractEmptied", { .abstract = true });
    expectError<AbstractClassMsgException>(keys::key_abstract().getName(),
        "Abstract classes cannot be instantiated.  Class 'AbstractEmptied' defines abstract methods and/or "
        "properties.",
        [&] { callOne(ownMethod(abstract, "empty"), { vqCreateCellMatrix(1, 1) }); });
}

TEST_F(ImplicitMethodsTest, EmptyOfScalarClassesWarnsOrRefuses)
{
    COSClassI* should = define("ShouldBeScalar", { .arrayNature = 1 });
    vqArray_tag* result = callOne(ownMethod(should, "empty"), {});
    EXPECT_TRUE(teskIsTESK(result));
    ASSERT_EQ(vqsim::warnings().size(), 1u);
    EXPECT_EQ(vqsim::warnings()[0].id, keys::key_WarnEmptyScalar().getName());

    COSClassI* must = define("MustBeScalarToo", { .arrayNature = 2 });
    expectError<vq::ArrayException>(keys::key_EmptyScalar().getName(),
        "Objects of class 'MustBeScalarToo' must be scalar; an empty array of them cannot be created.",
        [&] { callOne(ownMethod(must, "empty"), {}); });
}

TEST_F(ImplicitMethodsTest, ColonOfAnEnumerationIsRefused)
{
    COSClassI* cls = define("Colours", { .enumeration = true });
    for (const char* name : { "colon", "_colonobj" }) {
        SCOPED_TRACE(name);
        expectError<vq::ArrayException>(keys::key_ColonOnEnumNotSupported().getName(),
            "The colon operator is not supported for enumerations.", [&] {
                callOne(ownMethod(cls, name), { vqsim::dbl(1), vqsim::dbl(2) });
            });
    }
}

TEST_F(ImplicitMethodsTest, EqAndNeCompareIdentityElementByElement)
{
    COSClassI* cls = define("Compared", { .enumeration = true });
    vqArray_tag* pair = callOne(ownMethod(cls, "newarray"), { vqsim::row({ 1, 2 }) });
    vqArray_tag* first = omCreateCOSInterfaceScalar(omGetArrayElement(pair, 0));

    vqArray_tag* eq = callOne(ownMethod(cls, "eq"), { pair, first });
    EXPECT_EQ(dimsOf(eq), (std::vector<std::size_t> { 1, 2 }));
    EXPECT_TRUE(vqGetLogicals(eq)[0]);
    EXPECT_FALSE(vqGetLogicals(eq)[1]);
    vqArray_tag* ne = callOne(ownMethod(cls, "ne"), { first, pair });
    EXPECT_FALSE(vqGetLogicals(ne)[0]);
    EXPECT_TRUE(vqGetLogicals(ne)[1]);

    // Values that are not objects keep the default answer.
    HandleNeMI notEqual;
    vqArray_tag* plain = callOne(&notEqual, { vqsim::row({ 1, 2, 3, 4 }), vqsim::dbl(1) });
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(vqGetLogicals(plain)[i]);

    vqArray_tag* three = callOne(ownMethod(cls, "newarray"), { vqsim::row({ 1, 3 }) });
    expectError<vq::ArrayException>(vq::numberedErrorId(10), "Matrix dimensions must agree.", [&] {
        callOne(ownMethod(cls, "eq"), { pair, three });
    });
    vqDestroyArray(first);
}

TEST_F(ImplicitMethodsTest, CharOfAnEnumerationArrayGivesItsSizeAndClass)
{
    COSClassI* cls = define("Sized", { .enumeration = true });
    vqArray_tag* three = callOne(ownMethod(cls, "newarray"), { vqsim::row({ 1, 3 }) });
    int nout = 1;
    COSValue in[] = { COSValue(three) };
    COSValue out[1];
    ownMethod(cls, "char")->invoke(nullptr, nout, out, 1, in);
    ASSERT_EQ(nout, 1);
    char* text = pointerValue<char*>(out[0]);
    EXPECT_STREQ(text, "1x3 Sized");
    utFree(text);
}

} // namespace
