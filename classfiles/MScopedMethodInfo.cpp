/*
 * Shared base of the class-file and package methods: it holds the resolved function, listens to
 * the module it came from, and carries out calls. A call first runs the virtual init(), where a
 * derived class finds or confirms the function, then turns the inputs into arrays, dispatches and
 * hands the results back as values. When the module is unloaded, lmUnloaded() clears both function
 * and module, which sends the next init() back to searching. Signatures are built here too, either
 * from declared names and types or as one that accepts anything.
 */
#include "classfiles/MScopedMethodInfo.h"

#include <algorithm>
#include <memory>

#include <tesk/COSClass.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>

#include <dispatcher/LanguageModule.h>
#include <dispatcher/Mdispatcher.h>
#include <vq/vq.h>

#include "classes/ImplicitMethods.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/OutOfMemory.h"
#include "foundation/TimedBin.h"

namespace tesk {

namespace {

constexpr const char* kNotOnPath = "Not on DOVRIK path";

// The profiling bin calls of class-file methods are charged to.
constexpr int kMethodCallBin = 18;

using AddUnnamed = void (COSMethodSignature::*)(COSNameID);
using AddNamed = void (COSMethodSignature::*)(COSNameID, COSString);

/// Adds one side of the signature; answers whether it repeats its last argument.
bool addArguments(COSMethodSignature& signature, AddUnnamed addUnnamed, AddNamed addNamed,
    const std::vector<COSNameID>& names, const std::vector<COSNameID>& types, const COSNameID& variableName)
{
    // Types without names: the file gave types only, and nothing marks a repeated argument.
    if (types.size() > names.size()) {
        // For example, two types and no names add two unnamed arguments.
        for (const COSNameID& type : types)
            (signature.*addUnnamed)(type);
        return false;
    }
    // Types count only when there is one for each name. With three names and one type, all three
    // arguments are entered as "any", since nothing tells which name the type belongs to.
    const bool typed = types.size() == names.size();
    const COSNameID any("any");
    for (std::size_t i = 0; i < names.size(); ++i)
        (signature.*addNamed)(typed ? types[i] : any, COSString(names[i]));
    // Only the last position can repeat; the variable name anywhere earlier is an ordinary
    // argument.
    return !names.empty() && names.back() == variableName;
}

} // namespace

MScopedMethodInfo::MScopedMethodInfo(COSString name, const char* functionName, Mlm_DOVRIK_fn* loadModule)
    : MScopedMethodInfo(std::move(name), functionName, loadModule, 0)
{
}

MScopedMethodInfo::MScopedMethodInfo(
    COSString name, const char* functionName, Mlm_DOVRIK_fn* loadModule, std::uint8_t kind)
    : COSGenericMethodI(std::move(name), static_cast<std::uint8_t>(kLanguageDefinedKind | kind))
    , functionName_(functionName)
    , pathGeneration_(getDispatcherPathGeneration())
{
    if (loadModule) {
        register_with(loadModule);
        loadModule_ = loadModule;
    }
}

MScopedMethodInfo::~MScopedMethodInfo()
{
    // The module must not keep a listener that is gone, or its unloading would call lmUnloaded()
    // on a destroyed object.
    unregister();
    loadModule_ = nullptr;
}

// Answers true once for each move it notices, and records the new generation as it does. With 7
// stored and 8 current, the first call gives true and the next false, so a caller that gets true
// must do its new lookup then.
bool MScopedMethodInfo::takePathGeneration()
{
    const std::uint32_t generation = getDispatcherPathGeneration();
    if (generation == pathGeneration_)
        return false;
    pathGeneration_ = generation;
    return true;
}

// Registration and loadModule_ change together, so a non-null loadModule_ means its unloading will
// be reported here. Null ends the listening.
void MScopedMethodInfo::listenTo(Mlm_DOVRIK_fn* module)
{
    register_with(module);
    loadModule_ = module;
}

void MScopedMethodInfo::lmUnloaded()
{
    // The function belongs to the module that is going away, so the pointer must not outlive this
    // call.
    function_ = nullptr;
    listenTo(nullptr);
}

const char* MScopedMethodInfo::fullPathOf(const Mfh_DOVRIK_fn* function)
{
    if (!function)
        return kNotOnPath;
    const Mlm_DOVRIK_fn* module = function->get_lm();
    return module ? module->get_file_path() : nullptr;
}

const char* MScopedMethodInfo::classNameOf(const MDefinedClassInfo& record)
{
    const COSClass* const cls = record.getClassObject();
    return cls ? cls->getClassID().getText() : nullptr;
}

// Resolves first, so the path is that of the function a call would run now. Without a function the
// fixed text is returned; null means a function that has no module.
const char* MScopedMethodInfo::getFullPath()
{
    init();
    return fullPathOf(function_);
}

void MScopedMethodInfo::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    // Resolving only fills the description's cache of the function.
    const_cast<MScopedMethodInfo*>(this)->init();
    // There is a slot even when no output is asked for, so that a function that returns something
    // anyway has a place to put it.
    const int slots = std::max(1, outputCount);
    std::vector<vqArray_tag*> results;
    translateOutOfMemory([&] { results.assign(static_cast<std::size_t>(slots), nullptr); });
    std::vector<vqArray_tag*> arrays = inputArrays(inputCount, inputs);
    if (function_) {
        {
            const TimedBin timed(kMethodCallBin);
            function_->dispatch_fh(slots, results.data(), static_cast<int>(arrays.size()), arrays.data());
        }
        // An array of the unknown class is an output the function left unassigned. It is dropped
        // here so that the test below does not take it for a result.
        if (results[0] && results[0]->classID() == vqUnknownClass) {
            vqDestroyArray(results[0]);
            results[0] = nullptr;
        }
    } else if (const char* owner = getUndefinedOwnerName()) {
        throwError<MethodUndefinedException>(getName(), owner);
    }
    // Asked for 0 outputs, a function that still gave one raises the count to 1. The caller's
    // outputs must therefore have room for one value even when it passes 0.
    if (outputCount == 0 && results[0])
        outputCount = slots;
    for (int i = 0; i < outputCount; ++i)
        outputs[i] = COSValue(results[static_cast<std::size_t>(i)]);
}

// One "any" argument on each side, marked as repeating, stands for any number of inputs and
// outputs.
void MScopedMethodInfo::setVariableAnySignature()
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    const COSNameID any("any");
    signature->addInput(any);
    signature->addOutput(any);
    signature->setVariableInputs();
    signature->setVariableOutputs();
    setMethodSignature(signature.release());
}

void MScopedMethodInfo::createSignature(const std::vector<COSNameID>& outputNames,
    const std::vector<COSNameID>& outputTypes, const std::vector<COSNameID>& inputNames,
    const std::vector<COSNameID>& inputTypes)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    // The parameter types of addArguments() pick the two overloads of addInput, one without and
    // one with a name. The unique_ptr keeps the signature until it is complete, so a throw midway
    // leaves the method's present signature in place.
    if (addArguments(*signature, &COSMethodSignature::addInput, &COSMethodSignature::addInput, inputNames,
            inputTypes, MDefinedClassInfo::getVararginName()))
        signature->setVariableInputs();
    if (addArguments(*signature, &COSMethodSignature::addOutput, &COSMethodSignature::addOutput, outputNames,
            outputTypes, MDefinedClassInfo::getVarargoutName()))
        signature->setVariableOutputs();
    setMethodSignature(signature.release());
}

} // namespace tesk
