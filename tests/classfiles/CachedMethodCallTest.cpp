// The calls the dispatcher's adaptors make of class-file methods they kept from earlier calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dispatcher/LanguageFunction.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MMethodInfo.h"
#include "foundation/COSContextI.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

/// A class-file method whose code is the given body, resolved at once.
class HeldMethod : public MMethodInfo {
public:
    HeldMethod(MDefinedClassInfo* owner, Mfh_DOVRIK_fn* function)
        : MMethodInfo(COSString("m"), "m", owner, false)
        , held_(function)
    {
    }
    void init() override { function_ = held_; }

private:
    Mfh_DOVRIK_fn* held_;
};

class CachedCallTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        record = MDefinedClassInfo::create(COSString("K"), false, nullptr);
        record->setBeingDefined(false);
        cls = COSClassI::igetClass(COSNameID("K"), false);
        ASSERT_NE(cls, nullptr);
        cls->checkClass(true);
    }

    /// m's signature: (r) = m(a, b), or every count with varargin and varargout.
    std::unique_ptr<HeldMethod> method(bool variable, Mfh_DOVRIK_fn* code)
    {
        auto m = std::make_unique<HeldMethod>(record, code);
        const auto names = [](std::vector<const char*> texts) {
            std::vector<COSNameID> result;
            for (const char* text : texts)
                result.emplace_back(text);
            return result;
        };
        if (variable)
            m->createSignature(names({ "varargout" }), {}, names({ "varargin" }), {});
        else
            m->createSignature(names({ "r" }), {}, names({ "a", "b" }), {});
        return m;
    }

    MDefinedClassInfo* record = nullptr;
    COSClassI* cls = nullptr;
    std::vector<std::pair<int, int>> calls;
    std::vector<const COSClient*> callers;
    mdsim::LanguageFunction function { MfunctionFacts { "m", kFileFunctionType, {}, true, "" },
        [this](int nlhs, vqArray_tag**, int nrhs, vqArray_tag**) {
            calls.emplace_back(nlhs, nrhs);
            callers.push_back(COSContextI::igetThreadContext()->getTopClient().client);
        } };
};

TEST_F(CachedCallTest, CountsBeyondTheSignatureFailBeforeTheCodeRuns)
{
    const std::unique_ptr<HeldMethod> fixed = method(false, &function);
    vqArray_tag* outputs[3] = {};
    vqArray_tag* inputs[5] = {};
    struct Row {
        int outputCount;
        int inputCount;
        const char* id;
        const char* message;
    };
    for (const Row& row : { Row { 1, 3, "DOVRIK:maxrhs", "Too many input arguments." },
             Row { 2, 2, "DOVRIK:maxlhs", "Too many output arguments." },
             Row { 2, 3, "DOVRIK:maxlhs", "Too many output arguments." },
             Row { 0, -1, "DOVRIK:minrhs", "Not enough input arguments." } }) {
        SCOPED_TRACE(
            std::to_string(row.outputCount) + " outputs, " + std::to_string(row.inputCount) + " inputs");
        expectError<fl::except::IUserException>(row.id, row.message,
            [&] { omCallCachedMethod(fixed.get(), row.outputCount, outputs, row.inputCount, inputs); });
    }
    EXPECT_TRUE(calls.empty());

    const COSClient* const before = COSContextI::igetThreadContext()->getTopClient().client;
    omCallCachedMethod(fixed.get(), 1, outputs, 2, inputs);
    omCallCachedMethod(fixed.get(), 0, outputs, 0, inputs);
    omCallCachedMethod(method(true, &function).get(), 3, outputs, 5, inputs);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>> { { 1, 2 }, { 0, 0 }, { 3, 5 } }));
    // The class is the caller while its code runs, and only then.
    EXPECT_EQ(callers, std::vector<const COSClient*>(3, cls->getClient()));
    EXPECT_EQ(COSContextI::igetThreadContext()->getTopClient().client, before);
}

/// A method of no class whose code is never found, as a package function whose file went.
class ClasslessMethod : public MScopedMethodInfo {
public:
    ClasslessMethod()
        : MScopedMethodInfo(COSString("f"), "f", nullptr)
    {
    }
    void init() override { }
    const char* getClassName() const override { return nullptr; }
};

TEST_F(CachedCallTest, WithoutCodeAClassMethodIsUndefinedAndAMethodOfNoClassCallsNothing)
{
    vqArray_tag* outputs[1] = {};
    expectError<MethodUndefinedException>("DOVRIK:class:undefinedMethod",
        "Undefined method 'm' for class 'K'.",
        [&] { omCallCachedMethod(method(false, nullptr).get(), 1, outputs, 0, nullptr); });
    ClasslessMethod classless;
    omCallCachedMethod(&classless, 1, outputs, 0, nullptr);
    omCallCachedMethod(nullptr, 1, outputs, 0, nullptr);
    EXPECT_EQ(outputs[0], nullptr);
}

} // namespace
} // namespace tesk
