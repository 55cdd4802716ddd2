// The calling road: calling a method through a method array, by name (names interned in the
// loop) and through a resolved-method handle, and constructing an object by its class name.
#include <benchmark/benchmark.h>

#include <tesk/COSClient.h>
#include <tesk/COSContext.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "platform/sim/LanguageDefinedMethod.h"
#include "platform/sim/vqsim.h"

namespace {

using namespace tesk;

/// The runs of every EchoMethod so far.
long echoRuns = 0;

/// One "double scalar" input and output; returns its input and counts its run. A constructor
/// takes any inputs and leaves the object it finds in its first output.
template <class Base>
class EchoMethod : public Base {
public:
    explicit EchoMethod(const char* name, bool constructor = false)
        : name_(name)
        , constructor_(constructor)
    {
        // A number in and out, as the peers' methods take and give an int.
        const char* type = constructor ? "any" : "double scalar";
        signature_->addInput(COSNameID(type));
        signature_->addOutput(COSNameID(type));
        if (constructor)
            signature_->setVariableInputs();
    }
    ~EchoMethod() override { delete signature_; }
    const char* getName() const override { return name_; }
    COSMethodSignature* getMethodSignature() const override { return signature_; }
    void invoke(
        const COSClient*, int&, COSValue* outputs, int inputCount, const COSValue* inputs) const override
    {
        ++echoRuns;
        if (inputCount > 0 && !constructor_)
            outputs[0] = inputs[0];
    }

private:
    const char* name_;
    bool constructor_;
    COSMethodSignature* signature_ = COSMethodSignature::createMethodSignature();
};

void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addMethod(new EchoMethod<COSMethodInfo>("echo"));
    cls->addMethod(new EchoMethod<sim::LanguageDefinedMethod>("scripted"));
    cls->addMethod(new EchoMethod<COSMethodInfo>("BenchTarget", true));
}

void boot()
{
    static bool done = false;
    if (done)
        return;
    COSContext::getThreadContext();
    COSGenericClass::createNewGenericClass(COSString("BenchTarget"), &addMembers);
    COSClassI::igetClass(COSNameID("BenchTarget"), false)->checkClass(true);
    done = true;
}

/// The one input of every call: a double kept for the whole run.
struct Argument {
    Argument() { vqSetArrayScope(array, 0); }
    ~Argument() { vqDestroyArray(array); }
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;

    vqArray_tag* array = vqsim::dbl(1);
    const vqArray_tag* inputs[1] = { array };
};

/// Checks that every iteration ran the method once and handed back its input where an output
/// came back; a new output array is freed.
class CallCheck {
public:
    void take(vqArray_tag* output, const vqArray_tag* input)
    {
        if (!output || output == input)
            return;
        wrong_ += *static_cast<const double*>(vqGetData(output)) != 1;
        vqDestroyArray(output);
    }
    void fail() { ++wrong_; }
    void report(benchmark::State& state) const
    {
        if (wrong_)
            state.SkipWithError("a call did not hand back its input");
        else if (echoRuns - runsBefore_ != static_cast<long>(state.iterations()))
            state.SkipWithError("the method did not run once per call");
    }

private:
    long wrong_ = 0;
    long runsBefore_ = echoRuns;
};

/// No peer row: the call through a method array the caller keeps.
void BM_MethodCall_ThroughMethodArray(benchmark::State& state)
{
    boot();
    vqArray_tag* methodArray = omGetMethodArray(COSNameID("BenchTarget"), COSNameID("echo"), false);
    vqSetArrayScope(methodArray, 0);
    Argument argument;
    CallCheck check;
    for (auto _ : state) {
        vqArray_tag* output = nullptr;
        if (!omCallMethodWithClient(methodArray, true, nullptr, 1, &output, 1, argument.inputs,
                COSGetPublicClient(), nullptr, nullptr))
            check.fail();
        check.take(output, argument.array);
    }
    check.report(state);
    vqDestroyArray(methodArray);
}
BENCHMARK(BM_MethodCall_ThroughMethodArray);

/// Mirrors: QMetaObject::invokeMethod by name. The class and method names are interned in the
/// loop, as a caller holding only their texts does.
void BM_MethodCall_ByName(benchmark::State& state)
{
    boot();
    Argument argument;
    CallCheck check;
    for (auto _ : state) {
        const COSNameID cls("BenchTarget"), method("echo");
        vqArray_tag* output = nullptr;
        if (!omCallMethod(cls, method, COSGetPublicClient(), 1, &output, 1, argument.inputs, false))
            check.fail();
        check.take(output, argument.array);
    }
    check.report(state);
}
BENCHMARK(BM_MethodCall_ByName);

/// Mirrors: rttr::method::invoke and QMetaMethod::invoke on a method looked up before the loop;
/// for a method in C++ and one in the language.
void BM_MethodCall_Resolved(benchmark::State& state)
{
    boot();
    ResolvedMethod resolved = omResolveMethod(COSGetPublicClient(), COSNameID("BenchTarget"),
        COSNameID(state.range(0) ? "scripted" : "echo"), false);
    Argument argument;
    CallCheck check;
    for (auto _ : state) {
        vqArray_tag* output = nullptr;
        resolved.call(1, &output, 1, argument.inputs);
        check.take(output, argument.array);
    }
    check.report(state);
}
BENCHMARK(BM_MethodCall_Resolved)->Arg(0)->Arg(1)->ArgName("language");

/// No peer row: construction through the calling road, by class name, with a constructor that
/// runs, then the object array freed.
void BM_CreateDestroy_ThroughConstructor(benchmark::State& state)
{
    boot();
    const COSNameID cls("BenchTarget");
    long wrong = 0;
    for (auto _ : state) {
        vqArray_tag* object = omConstructObjectWithClient(cls, 0, nullptr, COSGetPublicClient());
        wrong += object == nullptr;
        vqDestroyArray(object);
    }
    if (wrong)
        state.SkipWithError("a construction made no object");
}
BENCHMARK(BM_CreateDestroy_ThroughConstructor);

/// No peer row: createInstance of a class whose default constructor runs, then destroy.
void BM_CreateDestroy_DefaultConstructor(benchmark::State& state)
{
    boot();
    COSClassI* cls = COSClassI::igetClass(COSNameID("BenchTarget"), false);
    const long runsBefore = echoRuns;
    for (auto _ : state) {
        COSInterfacePtr object = cls->createInstance();
        object->destroy(COSGetPublicClient());
    }
    if (echoRuns - runsBefore != static_cast<long>(state.iterations()))
        state.SkipWithError("the constructor did not run once per creation");
}
BENCHMARK(BM_CreateDestroy_DefaultConstructor);

} // namespace
