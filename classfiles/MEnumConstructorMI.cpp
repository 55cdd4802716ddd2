#include "classfiles/MEnumConstructorMI.h"

#include <tesk/COSMsgException.h>
#include <tesk/COSValue.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include <vector>

#include "builtin/omMakeBuiltinObject.h"
#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "classfiles/ConstructorOutput.h"
#include "classfiles/MEnumInfo.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

namespace {

using namespace component_DOVRIK::catalog_class;

// Destroys the array on every way out.
class LocalArray {
public:
    explicit LocalArray(vqArray_tag* array)
        : array_(array)
    {
    }
    ~LocalArray() { vqDestroyArray(array_); }
    LocalArray(const LocalArray&) = delete;
    LocalArray& operator=(const LocalArray&) = delete;
    vqArray_tag* get() const { return array_; }

private:
    vqArray_tag* array_;
};

std::vector<const vqArray_tag*> inputArrays(int inputCount, const COSValue* inputs)
{
    std::vector<const vqArray_tag*> arrays;
    translateOutOfMemory([&] { arrays.reserve(static_cast<std::size_t>(inputCount > 0 ? inputCount : 0)); });
    for (int i = 0; i < inputCount; ++i)
        arrays.push_back(pointerValue<vqArray_tag*>(inputs[i]));
    return arrays;
}

bool hasAnyProperty(COSClassI& cls)
{
    return cls.getAllProperties().hasMoreElements();
}

// A call once the members exist: one value becomes the members whose values it holds.
vqArray_tag* convertToMembers(COSClassI& cls, int inputCount, const COSValue* inputs)
{
    const char* const className = cls.getName();
    const int builtinClass = cls.getBaseBuiltinClassVqID();
    if (inputCount != 1 || hasAnyProperty(cls) || builtinClass == 0)
        vqErrMsgId(key_OutsideEnumBlock(className));
    const vqArray_tag* x = pointerValue<vqArray_tag*>(inputs[0]);
    const bool objectsOfClass = teskIsTESK(x) && !omIsSchemaID(x) && omGetHomogeneousClass(x, false) == &cls;
    if (!x || (!objectsOfClass && !x->isNumeric() && x->classID() != vqLogicalClass))
        vqErrMsgId(key_CannotConvert(x ? vqGetClassName(x) : "", className));
    vqArray_tag* converted = vqMustBe(x, builtinClass);
    const LocalArray y(converted == x ? vqCreateDeepCopy(x) : converted);
    if (vqIsEmpty(y.get())) {
        vqArray_tag* empty = omCreateTESKMatrix(0, 0, cls.getClassID());
        vqSetDimensions(empty, vqGetDims(y.get()), vqGetNumberOfDimensions(y.get()));
        return empty;
    }
    for (std::size_t i = 0, n = vqGetNumberOfElements(y.get()); i < n; ++i) {
        if (cls.getEnumIDFromValue(y.get(), i).isEmpty())
            vqErrMsgId(key_InvalidEnum(className));
    }
    return omMakeBuiltinObject(className, COSNameID(vqGetClassName(y.get())), y.get());
}

// With the flag the member's object is made here, as the object under construction is.
void sizeRecord()
{
    if (ConstructorInstanceData* record = ConstructorInstanceData::current();
        record && !record->isSizeSet()) {
        const std::size_t one[2] = { 1, 1 };
        record->setCurrentSize(2, one);
    }
}

// The first superclass takes every input, the others none.
void constructThroughSuperclasses(COSClassI& cls, int inputCount, const COSValue* inputs)
{
    std::vector<const vqArray_tag*> arrays = inputArrays(inputCount, inputs);
    Enumeration<COSNameID> superclasses = cls.getSuperclasses();
    bool first = true;
    while (superclasses.hasMoreElements()) {
        COSClassI* superclass = COSClassI::igetClass(superclasses.nextElement(), false);
        if (first)
            omCallConstructor(superclass, cls.getClient(), inputCount, arrays.data());
        else
            omCallConstructor(superclass, cls.getClient(), 0, nullptr);
        first = false;
    }
}

} // namespace

void MEnumConstructorMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
    const COSValue* inputs) const
{
    // Resolving only fills the description's cache of the function.
    const_cast<MEnumConstructorMI*>(this)->init();
    ConstructorOutput output(outputCount, outputs);
    const char* const className = getClassName();
    COSClassI* const cls = className ? COSClassI::igetClass(COSNameID(className), false) : nullptr;
    if (cls && cls->isInitialized()) {
        output.outputs()[0] = COSValue(convertToMembers(*cls, inputCount, inputs));
        return;
    }
    if (auto* member = dynamic_cast<MEnumInfo*>(cls ? cls->getCurrentEnumMember() : nullptr);
        member && member->isEvaluatingArguments())
        vqErrMsgId(key_EnumConstructorRecursive(member->getName(), className));
    if (flag_)
        sizeRecord();
    if (flag_ && cls && cls->getSuperclasses().hasMoreElements())
        constructThroughSuperclasses(*cls, inputCount, inputs);
    else
        MScopedMethodInfo::invoke(client, outputCount, output.outputs(), inputCount, inputs);
    output.fillFromRecord();
}

} // namespace tesk
