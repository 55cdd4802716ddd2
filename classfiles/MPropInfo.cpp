/*
 * Keeps a class-file property's function handles and its default value, both worked out late from
 * the texts the file gives. init() is the gate: the handle getters pass through it, so a caller
 * sees handles made for the current path generation. The default follows its own path, from text
 * to array to converted and validated value, and is then stored in the generic base, which answers
 * later requests. Separate flags mark initialisation, a running evaluation and a finished one, and
 * setUninitialized() starts the cycle again. The closure code hands the same default text to the
 * class-definition function.
 */
#include "classfiles/MPropInfo.h"

#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/MPropInfoClosure.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskHostHooks.h>
#include <vq/vq.h>

#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mfunction_handle.h"
#include "foundation/HostServices.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

/// The handle names a function, and that function is the one running now.
bool isRunning(vqArray_tag* function)
{
    return function && !vqIsEmpty(function) && omIsExecutingFunction(function, 0, nullptr);
}

} // namespace

MPropInfo::MPropInfo(COSString name, COSNameID typeName, COSString getFunctionName, COSString setFunctionName,
    MDefinedClassInfo* owner, COSString defaultText)
    : COSGenericPropI(std::move(name), std::move(typeName), COSNameID())
    , getFunctionName_(std::move(getFunctionName))
    , setFunctionName_(std::move(setFunctionName))
    , anyTypeName_("any")
    , owner_(owner)
    , defaultText_(std::move(defaultText))
    , pathGeneration_(getDispatcherPathGeneration())
{
}

MPropInfo::~MPropInfo() = default;

const char* MPropInfo::className() const
{
    const COSClass* const cls = owner_ ? owner_->getClassObject() : nullptr;
    return cls ? cls->getClassID().getText() : nullptr;
}

// The conversion is looked up from "any" to the property's type, and the same object serves both
// directions: from() for what a get function returned, to() for what a set function is given.
COSTypeConversion* MPropInfo::conversionOrRaise() const
{
    const COSDataTypePtr type = getDataType();
    COSTypeConversion* const conversion = COSTypeRepository::getConversion(anyTypeName_, type.getID());
    if (!conversion)
        vqErrMsgId(keys::key_MissingType(getName()));
    return conversion;
}

void MPropInfo::init()
{
    if (!initialised_) {
        // Set before the work below, because evaluating the default may read this property and
        // come back into init(); the inner call then skips this block instead of starting it
        // again.
        initialised_ = true;
        setFunctions();
        // A Constant property gets its value here, once, with no object. A dependent one has no
        // stored value to fill.
        if (isStatic() && !isDependent() && isInitAllowed())
            setRawValue(nullptr, getFactoryDefault());
    }
    const std::uint32_t generation = getDispatcherPathGeneration();
    if (generation != pathGeneration_) {
        setFunctions();
        pathGeneration_ = generation;
    }
}

vqArray_tag* MPropInfo::getGetFunction() const
{
    // The lookup is a cache of what the class file names: asking for it may fill it.
    const_cast<MPropInfo*>(this)->init();
    return COSGenericPropI::getGetFunction();
}

vqArray_tag* MPropInfo::getSetFunction() const
{
    const_cast<MPropInfo*>(this)->init();
    return COSGenericPropI::getSetFunction();
}

bool MPropInfo::isListenerGetAllowed() const
{
    // getGetFunction() runs init() first, so the comparison is made with the handle for the
    // current path, not one from before a path change.
    return !isRunning(getGetFunction()) && COSGenericPropI::isListenerGetAllowed();
}

bool MPropInfo::isListenerSetAllowed() const
{
    return !isRunning(getSetFunction()) && COSGenericPropI::isListenerSetAllowed();
}

COSValue MPropInfo::getFactoryDefault() const
{
    // Evaluated at the first need, as a cache of what the file writes.
    return const_cast<MPropInfo*>(this)->evaluateDefault();
}

COSValue MPropInfo::evaluateDefault()
{
    // Once evaluated, or when the property may be neither initialised nor reset, the base's stored
    // default is the answer and the text is not run.
    if (defaultEvaluated_ || (!isInitAllowed() && !isResetAllowed()))
        return COSGenericPropI::getFactoryDefault();
    // A default whose text needs this same default arrives here a second time while the first
    // evaluation is still running. The flag turns that endless recursion into an error, and the
    // scope exit clears it on a throw too.
    if (evaluatingDefault_)
        throwError<RecursiveDefinitionMsgException>(className());
    evaluatingDefault_ = true;
    const ScopeExit clearEvaluating([this] { evaluatingDefault_ = false; });

    Mfh_DOVRIK_fn* const definition = owner_ ? owner_->getLookupEnv().getClassDefFcn() : nullptr;
    vqArray_tag* const array = omExprToArray(defaultText_.getText(), definition);
    // Scope 0 takes the array off the temporary list, so destroyArray below is the one that frees
    // it.
    if (array)
        vqSetArrayScope(array, 0);
    const ScopeExit destroyArray([array] { vqDestroyArray(array); });

    const COSDataTypePtr typePtr = getDataType();
    const COSDataType* const type = COSDataTypePtrHelper().getObject(typePtr);
    const COSTypeConversion* const conversion
        = type ? COSTypeRepository::getConversion(anyTypeName_, typePtr.getID()) : nullptr;
    // Without a type or a conversion the default stays as it is and still counts as evaluated.
    if (conversion) {
        const COSValue value = conversion->from(COSValue(array));
        // Runs at the end of this block, after setFactoryDefault() or after a refused value is
        // thrown, and before the array it was converted from is destroyed.
        const ScopeExit destroyValue([type, value] { type->destroy(value); });
        COSMsgException reason;
        if (!type->isValueValid(value, reason))
            throw reason;
        setFactoryDefault(value);
    }
    // Reached only when nothing above threw: after a failed evaluation the flag is still false,
    // and the next request tries again.
    defaultEvaluated_ = true;
    return COSGenericPropI::getFactoryDefault();
}

void MPropInfo::setAbstract(bool value)
{
    // The first conflict found is the one reported: a property with both a get function and a
    // default raises the get function's error. The base flag is changed only after all three
    // checks pass.
    if (value) {
        if (hasGetFunctionName())
            throwError<GetFunctionAbstractPropMsgException>(getName(), className());
        if (hasSetFunctionName())
            throwError<SetFunctionAbstractPropMsgException>(getName(), className());
        if (hasDefaultText())
            throwError<InitialValueAbstractPropMsgException>(getName(), className());
    }
    COSGenericPropI::setAbstract(value);
}

void MPropInfo::destroyData()
{
    releaseHeldValues();
    setGetFunction(nullptr);
    setSetFunction(nullptr);
}

void MPropInfo::setUninitialized()
{
    // With both flags down, the next init() makes the handles again and stores a Constant's
    // default again, evaluating its text anew.
    initialised_ = false;
    defaultEvaluated_ = false;
}

void MPropInfo::compute_closure(
    std::vector<int>& functionIndices, std::vector<const char*>* names, Mfh_DOVRIK_fn** definitionFunction)
{
    if (definitionFunction)
        *definitionFunction = nullptr;
    if (!hasDefaultText() || !owner_)
        return;
    const COSDataTypePtr typePtr = getDataType();
    // The same test as in evaluateDefault(): without a type or a conversion the text's value would
    // not be used, so its functions are not gathered.
    if (!COSDataTypePtrHelper().getObject(typePtr)
        || !COSTypeRepository::getConversion(anyTypeName_, typePtr.getID()))
        return;
    Mfh_DOVRIK_fn* const definition = owner_->getLookupEnv().getClassDefFcn();
    if (!definition)
        return;
    if (definitionFunction)
        *definitionFunction = definition;
    definition->compute_closure(defaultText_.getText(), functionIndices, names);
}

} // namespace tesk

void MPropInfo_Compute_Closure(tesk::COSPropInfo* property, std::vector<int>& functionIndices,
    std::vector<const char*>* names, Mfh_DOVRIK_fn** definitionFunction)
{
    // The cast gives null for a null property or one of another kind, and the arguments are then
    // left untouched.
    if (auto* described = dynamic_cast<tesk::MPropInfo*>(property))
        described->compute_closure(functionIndices, names, definitionFunction);
}
