// The calling road: resolving and calling a method through a method array, by name and through
// a resolved-method handle, and constructing an object.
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
#include "foundation/MMethodInfo.h"
#include "platform/sim/vqsim.h"

namespace {

using namespace tesk;

/// One "any" input and one "any" output; returns its input. A constructor
/// leaves the object it finds in its first output.
template <class Base>
class EchoMethod : public Base {
public:
    explicit EchoMethod(const char* name, bool constructor = false)
        : name_(name)
        , constructor_(constructor)
    {
        signature_->addInput(COSNameID("any"));
        signature_->addOutput(COSNameID("any"));
        if (constructor)
            signature_->setVariableInputs();
    }
    ~EchoMethod() override { delete signature_; }
    const char* getName() const override { return name_; }
    COSMethodSignature* getMethodSignature() const override { return signature_; }
    void invoke(
        const COSClient*, int&, COSValue* outputs, int inputCount, const COSValue* inputs) const override
    {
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
    cls->addMethod(new EchoMethod<MMethodInfo>("scripted"));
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

void BM_CallThroughMethodArray(benchmark::State& state)
{
    boot();
    vqArray_tag* methodArray = omGetMethodArray(COSNameID("BenchTarget"), COSNameID("echo"), false);
    vqSetArrayScope(methodArray, 0);
    Argument argument;
    for (auto _ : state) {
        vqArray_tag* output = nullptr;
        benchmark::DoNotOptimize(omCallMethodWithClient(methodArray, true, nullptr, 1, &output, 1,
            argument.inputs, COSGetPublicClient(), nullptr, nullptr));
    }
    vqDestroyArray(methodArray);
}
BENCHMARK(BM_CallThroughMethodArray);

void BM_CallByName(benchmark::State& state)
{
    boot();
    const COSNameID cls("BenchTarget"), method("echo");
    Argument argument;
    for (auto _ : state) {
        vqArray_tag* output = nullptr;
        benchmark::DoNotOptimize(
            omCallMethod(cls, method, COSGetPublicClient(), 1, &output, 1, argument.inputs, false));
    }
}
BENCHMARK(BM_CallByName);

void BM_CallResolvedMethod(benchmark::State& state)
{
    boot();
    ResolvedMethod resolved = omResolveMethod(COSGetPublicClient(), COSNameID("BenchTarget"),
        COSNameID(state.range(0) ? "scripted" : "echo"), false);
    Argument argument;
    for (auto _ : state) {
        vqArray_tag* output = nullptr;
        resolved.call(1, &output, 1, argument.inputs);
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(BM_CallResolvedMethod)->Arg(0)->Arg(1)->ArgName("language");

void BM_ConstructObject(benchmark::State& state)
{
    boot();
    const COSNameID cls("BenchTarget");
    for (auto _ : state) {
        vqArray_tag* object = omConstructObjectWithClient(cls, 0, nullptr, COSGetPublicClient());
        benchmark::DoNotOptimize(object);
        vqDestroyArray(object);
    }
}
BENCHMARK(BM_ConstructObject);

} // namespace
