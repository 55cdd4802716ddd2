// The implicit methods of every class: the descriptions of newarray, empty, colon and the
// scalar-class concatenations.
#include "classes/ImplicitMethods.h"

#include <climits>
#include <cstdint>
#include <memory>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

const char* textOf(const char* name)
{
    return name ? name : "";
}

COSNameID anyType()
{
    static const COSNameID any("any");
    return any;
}

/// "varargin" of type "any" with variable inputs and one output.
[[nodiscard]] COSMethodSignature* createVarargSignature(COSNameID outputType, const char* outputName)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    signature->addInput(anyType(), COSString("varargin"));
    signature->setVariableInputs();
    signature->addOutput(outputType, COSString(outputName));
    return signature.release();
}

/// The dispatcher's type index of the type "opaque".
constexpr int kOpaqueTypeIndex = 17;

/// Beyond this many elements the element words alone would exceed what a
/// 64-bit process can address, so no such object array can ever be made.
constexpr std::size_t kMaxObjectArrayElements = std::size_t { 1 } << 44;

struct ObjectArraySize {
    std::vector<std::size_t> dims;
    std::size_t count = 0;
};

/// The dimensions and element count the size arguments ask for. The count is
/// taken again from the dimensions, so that a product that overflows or
/// exceeds maxCount is refused before anything is allocated.
ObjectArraySize parseSizeArguments(int inputCount, const COSValue* inputs, std::size_t maxCount)
{
    std::vector<vqArray_tag*> arrays = inputArrays(inputCount, inputs);
    std::size_t capacity
        = inputCount == 1 ? vqGetNumberOfElements(arrays[0]) : static_cast<std::size_t>(inputCount);
    if (capacity < 2)
        capacity = 2;
    if (capacity > static_cast<std::size_t>(INT_MAX))
        throw COSOutOfMemoryException();
    ObjectArraySize size;
    translateOutOfMemory([&] { size.dims.assign(capacity, 1); });
    int dimensionCount = static_cast<int>(capacity);
    std::size_t parsed = vqGetDims(inputCount, arrays.data(), size.dims.data(), &dimensionCount);
    if (dimensionCount < 0 || static_cast<std::size_t>(dimensionCount) > capacity)
        throw COSOutOfMemoryException();
    size.dims.resize(static_cast<std::size_t>(dimensionCount));
    std::size_t count = 1;
    for (std::size_t d : size.dims) {
        if (d != 0 && count > maxCount / d)
            throw COSOutOfMemoryException();
        count *= d;
    }
    if (count != parsed)
        throw COSOutOfMemoryException();
    size.count = count;
    return size;
}

} // namespace

std::vector<vqArray_tag*> inputArrays(int inputCount, const COSValue* inputs)
{
    std::vector<vqArray_tag*> arrays;
    if (inputCount <= 0 || !inputs)
        return arrays;
    translateOutOfMemory([&] { arrays.reserve(static_cast<std::size_t>(inputCount)); });
    for (int i = 0; i < inputCount; ++i)
        arrays.push_back(pointerValue<vqArray_tag*>(inputs[i]));
    return arrays;
}

COSMethodSignature* createForwardingSignature()
{
    std::unique_ptr<COSMethodSignature> signature(createVarargSignature(anyType(), "varargout"));
    signature->setVariableOutputs();
    return signature.release();
}

void raiseUndefinedBuiltin(const char* name)
{
    vqErrMsgIdAndTxt("DOVRIK:UndefinedFunction", "Undefined function '%s'.", textOf(name));
}

Mfh_DOVRIK_fn* findBuiltin(Mdispatcher& dispatcher, const char* name, bool askObjectSystem)
{
    if (!name || !*name)
        dispatcher.sname_error(kFunctionNameHash, name);
    const int index = dispatcher.set_hfuncname_to_funcidx(name);
    Mfh_DOVRIK_fn* function = nullptr;
    Mobject_system* objectSystem = askObjectSystem ? mdGetObjectSystem() : nullptr;
    if (objectSystem)
        function = dynamic_cast<Mfh_DOVRIK_fn*>(objectSystem->lookupBuiltin(kOpaqueTypeIndex, index, -1));
    if (!function)
        function = dynamic_cast<Mfh_DOVRIK_fn*>(dispatcher.lookup_builtin(index, 0, nullptr));
    if (!function)
        raiseUndefinedBuiltin(name);
    return function;
}

vqArray_tag* callBuiltinFunction(const char* name, int count, vqArray_tag** arrays)
{
    Mdispatcher* dispatcher = Mdispatcher::pDMain;
    // Without a dispatcher there is no built-in to call.
    if (!dispatcher)
        raiseUndefinedBuiltin(name);
    Mfh_DOVRIK_fn* function = findBuiltin(*dispatcher, name, false);
    vqArray_tag* result = nullptr;
    function->dispatch_fh(1, &result, count, arrays);
    if (!result)
        raiseUndefinedBuiltin(name);
    return result;
}

// newarray

NewArrayMI::NewArrayMI(COSClassI* cls)
    : ImplicitMethodBase(cls, createVarargSignature(cls->getClassID(), "Obj"))
{
}

void NewArrayMI::invoke(
    const COSClient*, int&, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    COSClassI* cls = getClassI();
    const COSNameID classID = cls->getClassID();
    vqArray_tag* array = nullptr;
    std::size_t count = 1;
    if (inputCount <= 0) {
        array = omCreateTESKMatrix(1, 1, classID);
    } else {
        ObjectArraySize size = parseSizeArguments(inputCount, inputs, kMaxObjectArrayElements);
        count = size.count;
        array = omCreateTESKMatrix(count, 1, classID);
        vqSetDimensions(array, size.dims.data(), size.dims.size());
    }
    for (std::size_t i = 0; i < count; ++i) {
        COSInterfacePtr object = cls->getInstanceInterface();
        // A class without a layout makes no instances.
        if (!object)
            throwError<InvalidClassMsgException>(cls->getName());
        cls->allocateInstance(object);
        object->init();
        object->activate();
        omSetArrayElement(array, i, std::move(object));
    }
    outputs[0] = COSValue(array);
}

// empty

ArrayEmptyMI::ArrayEmptyMI(COSClassI* cls)
    : ImplicitMethodBase(cls, createVarargSignature(cls->getClassID(), "E"))
{
}

ArrayEmptyMI* ArrayEmptyMI::createEmptyMethod(COSClassI* cls)
{
    if (cls->getArrayNature() != 0)
        return new ScalarEmptyMI(cls);
    return new ArrayEmptyMI(cls);
}

void ArrayEmptyMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    COSClassI* cls = getClassI();
    if (cls->isAbstract())
        throwError<AbstractClassMsgException>(cls->getName());
    const COSNameID classID = cls->getClassID();
    if (inputCount <= 0) {
        outputs[0] = COSValue(omCreateTESKEmpty(classID));
        outputCount = 1;
        return;
    }
    ObjectArraySize size = parseSizeArguments(inputCount, inputs, SIZE_MAX);
    if (size.count != 0)
        vqErrMsgId(keys::key_emptyMustBeZero());
    vqArray_tag* array = omCreateTESKEmpty(classID);
    vqSetDimensions(array, size.dims.data(), size.dims.size());
    outputs[0] = COSValue(array);
    outputCount = 1;
}

void ScalarEmptyMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
    const COSValue* inputs) const
{
    const char* fullName = textOf(getClassI()->getClassID().getText());
    switch (getClassI()->getArrayNature()) {
    case 1:
        vqWarningMsgId(keys::key_WarnEmptyScalar(fullName, fullName));
        break;
    case 2:
        vqErrMsgId(keys::key_EmptyScalar(fullName, fullName));
    default:
        break;
    }
    ArrayEmptyMI::invoke(client, outputCount, outputs, inputCount, inputs);
}

// colon of enumerations

EnumerationColonMI::EnumerationColonMI(COSClass* cls)
    : cls_(cls)
    , signature_(createForwardingSignature())
{
}

EnumerationColonMI::~EnumerationColonMI() = default;

void EnumerationColonMI::invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const
{
    vqErrMsgId(keys::key_ColonOnEnumNotSupported());
}

// Concatenation of scalar classes

ScalarCatMethodMI::ScalarCatMethodMI(COSClassI* cls, const char* name)
    : cls_(cls)
    , name_(name)
    , signature_(createVarargSignature(anyType(), "C"))
{
}

ScalarCatMethodMI::~ScalarCatMethodMI() = default;

void ScalarCatMethodMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    const char* fullName = textOf(cls_->getClassID().getText());
    if (cls_->getArrayNature() == 2)
        vqErrMsgId(keys::key_ObjectMustBeScalar(fullName, fullName));
    if (cls_->getArrayNature() == 1)
        vqWarningMsgId(keys::key_WarnObjectMustBeScalar(fullName, fullName));

    std::vector<vqArray_tag*> arrays = inputArrays(inputCount, inputs);
    vqArray_tag* result
        = callBuiltinFunction(name_.getText(), static_cast<int>(arrays.size()), arrays.data());
    outputCount = 1;
    outputs[0] = COSValue(vqCreateSharedDataCopy(result));
}

} // namespace tesk
