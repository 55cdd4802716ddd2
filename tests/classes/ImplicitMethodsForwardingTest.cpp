// The default methods that forward to the environment's built-in functions,
// the concatenations of scalar classes, and those built-in functions.
#include <cmath>
#include <optional>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>

#include "display/DefaultBuiltinMethodMI.h"
#include "sim/BuiltinFunctions.h"
#include "sim/TestDataType.h"
#include "sim/vqsim.h"
#include "tests/classes/ImplicitMethodsTestSupport.h"

namespace {

using namespace tesk;
using namespace implicittest;
namespace keys = component_DOVRIK::catalog_class;
using Dims = std::vector<std::size_t>;

constexpr const char* kUndefinedFunction = "DOVRIK:UndefinedFunction";

class ForwardingTest : public ImplicitMethodsTest {
protected:
    void withBuiltins() { simbuiltins::registerBuiltinFunctions(scope_.emplace().dispatcher()); }

    std::optional<mdsim::DispatcherScope> scope_;
};

std::vector<double> numbers(const vqArray_tag* array)
{
    const auto* data = static_cast<const double*>(vqGetData(array));
    return std::vector<double>(data, data + vqGetNumberOfElements(array));
}

vqArray_tag* matrix(std::size_t m, std::size_t n, std::vector<double> values)
{
    vqArray_tag* array = vqCreateDoubleMatrix(m, n, vqReal);
    std::copy(values.begin(), values.end(), static_cast<double*>(vqGetData(array)));
    return array;
}

TEST_F(ForwardingTest, DefaultMethodsRearrangeTheObjectsThroughTheBuiltins)
{
    withBuiltins();
    // Handle objects, so that a rearranged array holds the same objects.
    COSClassI* cls = define("Grid", { .handle = true });
    vqArray_tag* grid = callOne(ownMethod(cls, "newarray"), { vqsim::row({ 2, 3 }) });

    // Asked for no output, the method still returns the one the built-in made.
    int nout = 0;
    std::vector<vqArray_tag*> outputs = call(ownMethod(cls, "transpose"), { grid }, nout);
    ASSERT_EQ(nout, 1);
    vqArray_tag* transposed = outputs[0];
    EXPECT_EQ(dimsOf(transposed), (Dims { 3, 2 }));
    for (unsigned long i = 0; i < 2; ++i) {
        for (unsigned long j = 0; j < 3; ++j)
            EXPECT_EQ(omGetArrayElement(transposed, j + 3 * i), omGetArrayElement(grid, i + 2 * j));
    }

    vqArray_tag* reshaped = callOne(ownMethod(cls, "reshape"), { grid, vqsim::row({ 3, 2 }) });
    EXPECT_EQ(dimsOf(reshaped), (Dims { 3, 2 }));
    for (unsigned long i = 0; i < 6; ++i)
        EXPECT_EQ(omGetArrayElement(reshaped, i), omGetArrayElement(grid, i));

    // The copies hold references of their own.
    COSInterfacePtr kept = omGetArrayElement(grid, 1);
    vqDestroyArray(grid);
    vqDestroyArray(reshaped);
    EXPECT_EQ(omGetArrayElement(transposed, 3), kept);
    EXPECT_TRUE(kept->isAllocated());
}

TEST_F(ForwardingTest, FieldnamesListsThePublicPropertiesOfObjects)
{
    withBuiltins();
    COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
    COSGenericClass::createNewGenericClass(
        COSString("Listed"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            for (auto [name, access] : { std::pair { "Shown", kPublicAccess }, { "Kept", kPrivateAccess },
                     { "Second", kPublicAccess } }) {
                COSGenericProp* property
                    = COSGenericProp::createNewGenericProp(COSString(name), COSNameID("w"), COSNameID());
                property->setMemberGetAccess(access);
                cls->addProperty(property);
            }
        });
    COSClassI* cls = COSClassI::igetClass(COSNameID("Listed"), false);
    vqArray_tag* object = callOne(ownMethod(cls, "newarray"), {});
    vqArray_tag* names = callOne(ownMethod(cls, "fieldnames"), { object });
    ASSERT_EQ(vqGetNumberOfElements(names), 2u);
    EXPECT_EQ(vqArrayToStdString(vqGetCell(names, 0)), "Shown");
    EXPECT_EQ(vqArrayToStdString(vqGetCell(names, 1)), "Second");
}

TEST_F(ForwardingTest, WithoutADispatcherNothingIsCalledAndAnUnknownBuiltinRaises)
{
    COSClassI* cls = define("Lonely", {});
    vqArray_tag* one = callOne(ownMethod(cls, "newarray"), {});
    EXPECT_EQ(callOne(ownMethod(cls, "transpose"), { one }), nullptr);

    withBuiltins();
    DefaultBuiltinMethodMI unknown(cls, "nosuchbuiltin");
    expectError<vq::ArrayException>(
        kUndefinedFunction, "Undefined function 'nosuchbuiltin'.", [&] { callOne(&unknown, { one }); });
}

TEST_F(ForwardingTest, ScalarClassesConcatenateWithAWarningOrNotAtAll)
{
    COSClassI* should = define("ShouldBeScalarCat", { .handle = true, .arrayNature = 1 });
    vqArray_tag* a = callOne(ownMethod(should, "newarray"), {});
    vqArray_tag* b = callOne(ownMethod(should, "newarray"), {});
    // No dispatcher, no built-in to concatenate with.
    expectError<vq::ArrayException>(kUndefinedFunction, "Undefined function 'horzcat'.", [&] {
        callOne(ownMethod(should, "horzcat"), { a, b });
    });

    withBuiltins();
    vqsim::clearWarnings();
    vqArray_tag* both = callOne(ownMethod(should, "horzcat"), { a, b });
    EXPECT_EQ(dimsOf(both), (Dims { 1, 2 }));
    EXPECT_EQ(omGetArrayElement(both, 0), omGetArrayElement(a, 0));
    EXPECT_EQ(omGetArrayElement(both, 1), omGetArrayElement(b, 0));
    ASSERT_EQ(vqsim::warnings().size(), 1u);
    EXPECT_EQ(vqsim::warnings()[0].id, keys::key_WarnObjectMustBeScalar().getName());

    COSClassI* must = define("MustBeScalarCat", { .arrayNature = 2 });
    vqArray_tag* c = callOne(ownMethod(must, "newarray"), {});
    expectError<vq::ArrayException>(keys::key_ObjectMustBeScalar().getName(),
        "Objects of class 'MustBeScalarCat' must be scalar; arrays of them are not allowed.", [&] {
            callOne(ownMethod(must, "vertcat"), { c, c });
        });
}

// The built-in functions on plain arrays.

vqArray_tag* builtin(void (*function)(int, vqArray_tag**, int, vqArray_tag**), std::vector<vqArray_tag*> in,
    vqArray_tag** second = nullptr)
{
    vqArray_tag* out[2] = { nullptr, nullptr };
    function(second ? 2 : 1, out, static_cast<int>(in.size()), in.data());
    if (second)
        *second = out[1];
    return out[0];
}

TEST_F(ForwardingTest, BuiltinsRearrangeNumbersInColumnMajorOrder)
{
    vqArray_tag* m = matrix(2, 3, { 1, 2, 3, 4, 5, 6 });
    vqArray_tag* t = builtin(&simbuiltins::transpose, { m });
    EXPECT_EQ(dimsOf(t), (Dims { 3, 2 }));
    EXPECT_EQ(numbers(t), (std::vector<double> { 1, 3, 5, 2, 4, 6 }));

    vqArray_tag* complex = vqCreateDoubleMatrix(1, 2, vqComplex);
    static_cast<double*>(vqGetImagData(complex))[1] = 5;
    vqArray_tag* conjugated = builtin(&simbuiltins::ctranspose, { complex });
    EXPECT_EQ(static_cast<double*>(vqGetImagData(conjugated))[1], -5);

    // 2x3x1 permuted to 1x3x2: element (i, j) moves to (1, j, i).
    vqArray_tag* p = builtin(&simbuiltins::permute, { m, vqsim::row({ 3, 2, 1 }) });
    EXPECT_EQ(dimsOf(p), (Dims { 1, 3, 2 }));
    EXPECT_EQ(numbers(p), (std::vector<double> { 1, 3, 5, 2, 4, 6 }));

    vqArray_tag* r = builtin(&simbuiltins::reshape, { m, vqsim::dbl(3), vqsim::dbl(2) });
    EXPECT_EQ(dimsOf(r), (Dims { 3, 2 }));
    EXPECT_EQ(numbers(r), numbers(m));

    expectError<vq::ArrayException>(
        vq::kErrInvalidArgument, "reshape: The new size must hold as many elements as the array.", [&] {
            builtin(&simbuiltins::reshape, { m, vqsim::row({ 4, 2 }) });
        });
    expectError<vq::ArrayException>(
        vq::kErrInvalidArgument, "permute: The order must hold each dimension once.", [&] {
            builtin(&simbuiltins::permute, { m, vqsim::row({ 1, 1 }) });
        });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument,
        "transpose: Transposing is not defined for arrays of more than two dimensions.",
        [&] { builtin(&simbuiltins::transpose, { p }); });
}

TEST_F(ForwardingTest, BuiltinsSortConcatenateAndListFields)
{
    vqArray_tag* indices = nullptr;
    vqArray_tag* sorted = builtin(&simbuiltins::sort, { vqsim::row({ 3, NAN, 1, 3 }) }, &indices);
    std::vector<double> values = numbers(sorted);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(values[2], 3);
    EXPECT_TRUE(std::isnan(values[3]));
    EXPECT_EQ(numbers(indices), (std::vector<double> { 3, 1, 4, 2 }));

    vqArray_tag* columns = builtin(&simbuiltins::sort, { matrix(2, 2, { 4, 3, 1, 2 }) });
    EXPECT_EQ(numbers(columns), (std::vector<double> { 3, 4, 1, 2 }));

    vqArray_tag* empty = vqCreateDoubleMatrix(0, 0, vqReal);
    vqArray_tag* h
        = builtin(&simbuiltins::horzcat, { matrix(2, 1, { 1, 2 }), empty, matrix(2, 2, { 3, 4, 5, 6 }) });
    EXPECT_EQ(dimsOf(h), (Dims { 2, 3 }));
    EXPECT_EQ(numbers(h), (std::vector<double> { 1, 2, 3, 4, 5, 6 }));
    vqArray_tag* v = builtin(&simbuiltins::vertcat, { vqsim::row({ 1, 2 }), vqsim::row({ 3, 4 }) });
    EXPECT_EQ(numbers(v), (std::vector<double> { 1, 3, 2, 4 }));
    vqArray_tag* pages
        = builtin(&simbuiltins::cat, { vqsim::dbl(3), vqsim::row({ 1, 2 }), vqsim::row({ 3, 4 }) });
    EXPECT_EQ(dimsOf(pages), (Dims { 1, 2, 2 }));
    EXPECT_EQ(numbers(pages), (std::vector<double> { 1, 2, 3, 4 }));
    expectError<vq::ArrayException>(vq::kErrInvalidArgument,
        "vertcat: The dimensions of the arrays being concatenated are not consistent.", [&] {
            builtin(&simbuiltins::vertcat, { vqsim::row({ 1, 2 }), vqsim::row({ 3, 4, 5 }) });
        });
    expectError<vq::ArrayException>(
        vq::kErrInvalidArgument, "horzcat: The arrays must be of one class.", [&] {
            builtin(&simbuiltins::horzcat, { vqsim::dbl(1), vqCreateString("a") });
        });

    const char* names[] = { "alpha", "beta" };
    vqArray_tag* s = vqCreateStructMatrix(1, 1, 2, names);
    vqArray_tag* fields = builtin(&simbuiltins::fieldnames, { s });
    EXPECT_EQ(dimsOf(fields), (Dims { 2, 1 }));
    EXPECT_EQ(vqArrayToStdString(vqGetCell(fields, 1)), "beta");
}

} // namespace
