// The callback listener: the arguments its function handle gets, the callback errors that
// become warnings, the contexts and arrays of a call, and the copy of the callback it holds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/COSGenericEventI.h"
#include "objects/COSEventDataI.h"
#include "objects/DovrikMultiListener.h"
#include "sim/vqsim.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/AllocationSweep.h"

namespace tesk {
namespace {

using classtest::ClassRecord;
using classtest::TestClassInfo;

const char* const kCallbackError = "DOVRIK:callback:error";

std::string callbackWarning(const std::string& message)
{
    return "Error occurred while executing the listener callback:\n" + message;
}

// A handle class declaring "Ping".
class EmitterInfo : public TestClassInfo {
public:
    EmitterInfo(const char* name, ClassRecord* record)
        : TestClassInfo(name, record)
    {
        handle = true;
    }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        TestClassInfo::initializeClass(cls, client);
        cls->addEvent(new COSGenericEventI(COSString("Ping"), COSNameID()));
    }
};

// What one call of a callback saw.
struct Call {
    int nout = -1;
    int nin = -1;
    std::string firstClass;
    std::size_t firstM = 0;
    std::size_t firstN = 0;
    COSInterface* firstObject = nullptr;
    int firstScope = -1;
    std::string secondClass;
    double secondValue = 0;
    std::size_t secondCount = 0;
    int secondScope = -1;
    int arrayListDepth = -1;
    int allocListDepth = -1;
};

// A callback that records each call, then runs the action (which may raise).
vqArray_tag* recorder(std::vector<Call>* calls, std::function<void(vqArray_tag** outs)> action = {})
{
    return vqsim::makeCallbackHandle(
        [calls, action](int nout, vqArray_tag** outs, int nin, vqArray_tag** ins) {
            Call call;
            call.nout = nout;
            call.nin = nin;
            const vqArray_tag* first = ins[0];
            call.firstClass = vqGetClassName(first);
            call.firstM = vqGetM(first);
            call.firstN = vqGetN(first);
            if (teskIsTESK(first) && vqGetNumberOfElements(first) == 1)
                call.firstObject = omGetArrayElement(first, 0);
            call.firstScope = first->scope();
            call.secondClass = vqGetClassName(ins[1]);
            call.secondValue = vqGetScalar(ins[1]);
            call.secondCount = vqGetNumberOfElements(ins[1]);
            call.secondScope = ins[1]->scope();
            call.arrayListDepth = vqsim::arrayListDepth();
            call.allocListDepth = vqsim::allocListDepth();
            calls->push_back(call);
            if (action)
                action(outs);
        });
}

class DovrikMultiListenerTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        liveArrays_ = vqsim::liveArrays();
        emitter_ = addGlobal(new EmitterInfo("Emitter", &record_));
        emitter_->checkClass(true);
        object = emitter_->getInstanceInterface();
        emitter_->allocateInstance(object);
        object->activate();
        vqsim::clearWarnings();
        vqsim::clearLastError();
    }
    void TearDown() override
    {
        dropListeners();
        object = COSInterfacePtr();
        temporaries_.leave();
        EXPECT_EQ(liveArrays_, vqsim::liveArrays()) << "the held callbacks and the arguments are gone";
        vqsim::clearWarnings();
        ClassTestBase::TearDown();
    }

    void dropListeners()
    {
        for (DovrikMultiListener* listener : listeners_)
            listener->destroy();
        listeners_.clear();
    }
    // A listener to the object's "Ping" whose callback is the handle (none for null).
    DovrikMultiListener* listen(vqArray_tag* callback)
    {
        auto* listener = COSMultiListener::create<DovrikMultiListener>();
        listeners_.push_back(listener);
        listener->setEventName("Ping");
        vqArray_tag* const objects = omCreateTESKMatrix(1, 1, COSNameID());
        omSetArrayElement(objects, 0, object);
        listener->setSourcesAndContainers(objects);
        vqDestroyArray(objects);
        if (callback) {
            listener->setFunctionHandle(callback);
            vqDestroyArray(callback);
        }
        return listener;
    }
    // Event data from the object whose event-data object is a kept double of the value.
    static void presetUserData(COSEventDataI& data, double value)
    {
        vqArray_tag* const userData = vqsim::dbl(value);
        vqSetArrayScope(userData, 0);
        data.setStoredUserData(userData);
    }
    void firePing()
    {
        const COSNameID name("Ping");
        COSEventDataI data(name, object);
        presetUserData(data, 7);
        object->send(nullptr, name, &data);
    }

    COSInterfacePtr object;

private:
    ClassRecord record_;
    COSClassI* emitter_ = nullptr;
    std::vector<DovrikMultiListener*> listeners_;
    long liveArrays_ = 0;
    vq::TemporaryScope temporaries_;
};

TEST_F(DovrikMultiListenerTest, CallbackGetsTheSourceAndTheEventDataAsKeptArrays)
{
    std::vector<Call> calls;
    DovrikMultiListener* const listener = listen(recorder(&calls));
    const int arrayDepth = vqsim::arrayListDepth();
    const long live = vqsim::liveArrays();

    firePing();

    ASSERT_EQ(1u, calls.size());
    const Call& call = calls[0];
    EXPECT_EQ(0, call.nout);
    EXPECT_EQ(2, call.nin);
    EXPECT_EQ(1u, call.firstM);
    EXPECT_EQ(1u, call.firstN);
    EXPECT_EQ(static_cast<COSInterface*>(object), call.firstObject);
    EXPECT_EQ("double", call.secondClass);
    EXPECT_EQ(7.0, call.secondValue);
    // Out of automatic clean-up, so that what the callback's contexts free leaves them alone.
    EXPECT_EQ(0, call.firstScope);
    EXPECT_EQ(0, call.secondScope);
    EXPECT_GT(call.arrayListDepth, arrayDepth);
    EXPECT_EQ(arrayDepth, vqsim::arrayListDepth());
    EXPECT_EQ(live, vqsim::liveArrays()) << "both arguments are destroyed after the call";
    EXPECT_NE(nullptr, listener->getFunctionHandle());
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(DovrikMultiListenerTest, WithoutASourceTheFirstArgumentIsAnEmptyDouble)
{
    std::vector<Call> calls;
    DovrikMultiListener* const listener = listen(recorder(&calls));
    COSEventDataI sourceless(COSNameID("Ping"), nullptr);
    presetUserData(sourceless, 5);
    struct Case {
        const char* what;
        COSEventData* data;
        double secondValue;
        std::size_t secondCount;
    } const cases[] = {
        { "event data without a source", &sourceless, 5, 1 },
        { "no event data at all", nullptr, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        listener->execute(c.data);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ("double", calls[0].firstClass);
        EXPECT_EQ(0u, calls[0].firstM);
        EXPECT_EQ(0u, calls[0].firstN);
        EXPECT_EQ("double", calls[0].secondClass);
        EXPECT_EQ(c.secondCount, calls[0].secondCount);
        EXPECT_EQ(c.secondValue, calls[0].secondValue);
    }
}

TEST_F(DovrikMultiListenerTest, AUserErrorBecomesOneWarningAndTheListenersAfterItStillRun)
{
    struct Case {
        const char* what;
        // Null: the middle listener has no callback.
        std::function<void()> raise;
        bool hasCallback;
        std::vector<vqsim::Warning> warnings;
    };
    const Case cases[] = {
        { "an error raised through the array library", [] { vqErrMsgIdAndTxt("my:id", "%s", "M"); }, true,
            { { kCallbackError, callbackWarning("M") } } },
        { "an error with an empty message", [] { vqErrMsgIdAndTxt("my:id", "%s", ""); }, true,
            { { kCallbackError, callbackWarning("") } } },
        { "an error of the class system", [] { throwError<InvalidHandleMsgException>(); }, true,
            { { kCallbackError, callbackWarning("Invalid or deleted object.") } } },
        { "no callback to call", {}, false,
            { { kCallbackError, callbackWarning("Undefined function: there is no function to call.") } } },
        // Not a user error: the notification drops it and warns of nothing.
        { "a standard exception", [] { throw std::runtime_error("broken"); }, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Call> before;
        std::vector<Call> failing;
        std::vector<Call> after;
        listen(recorder(&before));
        const std::function<void()> raise = c.raise;
        listen(c.hasCallback ? recorder(&failing, [raise](vqArray_tag**) { raise(); }) : nullptr);
        listen(recorder(&after));
        // An error raised and handled earlier must not lend the warning its text.
        try {
            vqErrMsgIdAndTxt("old:id", "%s", "stale");
        } catch (const vq::ArrayException&) {
        }
        vqsim::clearWarnings();

        firePing();

        EXPECT_EQ(c.warnings, vqsim::warnings());
        EXPECT_EQ(1u, before.size());
        EXPECT_EQ(c.hasCallback ? 1u : 0u, failing.size());
        EXPECT_EQ(1u, after.size());
        dropListeners();
    }
}

TEST_F(DovrikMultiListenerTest, EveryRoadOutOfACallRestoresTheContextsAndDestroysTheArguments)
{
    struct Case {
        const char* what;
        std::function<void(vqArray_tag** outs)> action;
        bool propagates;
    };
    const Case cases[] = {
        { "a normal return", {}, false },
        { "a returned value, which is dropped",
            [](vqArray_tag** outs) {
                outs[0] = vqsim::row({ 1, 2 });
            },
            false },
        { "a user error", [](vqArray_tag**) { vqErrMsgIdAndTxt("my:id", "%s", "M"); }, false },
        { "a standard exception", [](vqArray_tag**) { throw std::runtime_error("broken"); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Call> calls;
        DovrikMultiListener* const listener = listen(recorder(&calls, c.action));
        COSEventDataI data(COSNameID("Ping"), object);
        presetUserData(data, 1);
        const int arrayDepth = vqsim::arrayListDepth();
        const int allocDepth = vqsim::allocListDepth();
        const long live = vqsim::liveArrays();

        if (c.propagates)
            EXPECT_THROW(listener->execute(&data), std::runtime_error);
        else
            listener->execute(&data);

        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(arrayDepth + 1, calls[0].arrayListDepth);
        EXPECT_EQ(allocDepth + 1, calls[0].allocListDepth);
        EXPECT_EQ(arrayDepth, vqsim::arrayListDepth());
        EXPECT_EQ(allocDepth, vqsim::allocListDepth());
        EXPECT_EQ(live, vqsim::liveArrays());
        vqsim::clearWarnings();
    }
}

TEST_F(DovrikMultiListenerTest, TheHeldCallbackIsAnIndependentKeptCopy)
{
    struct Payload {
        int calls = 0;
        int copies = 0;
        int destroys = 0;
    };
    static Payload payload;
    payload = Payload();
    const auto call
        = [](void* p, int, vqArray_tag**, int, vqArray_tag**) { ++static_cast<Payload*>(p)->calls; };
    const auto copy = [](void* p) { ++static_cast<Payload*>(p)->copies; };
    const auto destroy = [](void* p) { ++static_cast<Payload*>(p)->destroys; };
    DovrikMultiListener* const listener = listen(nullptr);
    EXPECT_EQ(nullptr, listener->getFunctionHandle());
    COSEventDataI data(COSNameID("Ping"), object);
    presetUserData(data, 1);

    {
        vq::TemporaryScope callerContext;
        vqArray_tag* const handle = vqCreateFunctionHandle(call, &payload, copy, destroy);
        listener->setFunctionHandle(handle);
        vqArray_tag* const held = listener->getFunctionHandle();
        ASSERT_NE(nullptr, held);
        EXPECT_NE(handle, held);
        EXPECT_FALSE(vqIsShared(held)) << "a copy of its own, not a share of the caller's";
        EXPECT_EQ(1, payload.copies);
        EXPECT_EQ(0, held->scope());
        // The caller's array goes with the caller's context; the held copy stays.
    }
    EXPECT_EQ(1, payload.destroys);
    listener->execute(&data);
    EXPECT_EQ(1, payload.calls);

    // Given back its own array, it keeps a working copy.
    listener->setFunctionHandle(listener->getFunctionHandle());
    EXPECT_EQ(2, payload.copies);
    EXPECT_EQ(2, payload.destroys);
    listener->execute(&data);
    EXPECT_EQ(2, payload.calls);

    // A new callback replaces the copy, and the old one is destroyed.
    std::vector<Call> calls;
    vqArray_tag* const other = recorder(&calls);
    listener->setFunctionHandle(other);
    vqDestroyArray(other);
    EXPECT_EQ(payload.copies + 1, payload.destroys) << "every value of the first callback is gone";
    listener->execute(&data);
    EXPECT_EQ(2, payload.calls);
    EXPECT_EQ(1u, calls.size());

    listener->setFunctionHandle(nullptr);
    EXPECT_EQ(nullptr, listener->getFunctionHandle());
}

TEST_F(DovrikMultiListenerTest, ACallbackMayReplaceItselfWhileItRuns)
{
    std::vector<Call> later;
    DovrikMultiListener* listener = nullptr;
    int ran = 0;
    listener = listen(vqsim::makeCallbackHandle([&](int, vqArray_tag**, int, vqArray_tag**) {
        // Destroys the held array that is being called.
        listener->setFunctionHandle(recorder(&later));
        ++ran;
    }));

    firePing();
    firePing();

    EXPECT_EQ(1, ran);
    EXPECT_EQ(1u, later.size());
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(DovrikMultiListenerTest, ChangingTheCallersArrayLeavesTheHeldCopyAlone)
{
    // The class is not checked here, so a cell shows the copy reaching inside.
    DovrikMultiListener* const listener = listen(nullptr);
    vqArray_tag* const cell = vqCreateCellMatrix(1, 1);
    vqSetCell(cell, 0, vqsim::row({ 1, 2 }));
    listener->setFunctionHandle(cell);

    static_cast<double*>(vqGetData(vqGetCell(cell, 0)))[0] = 9;
    vqDestroyArray(cell);

    const vqArray_tag* const held = listener->getFunctionHandle();
    ASSERT_EQ("cell", std::string(vqGetClassName(held)));
    EXPECT_FALSE(vqIsShared(vqGetCell(held, 0)));
    EXPECT_EQ(1.0, vqGetScalar(vqGetCell(held, 0)));
}

TEST_F(DovrikMultiListenerTest, ShortOfMemoryACallLeavesNothingBehind)
{
    struct Case {
        const char* what;
        bool raises;
    } const cases[]
        = { { "a callback that returns", false }, { "a callback that raises a user error", true } };
    for (const Case& c : cases) {
        DovrikMultiListener* listener = nullptr;
        std::optional<COSEventDataI> data;
        int arrayDepth = 0;
        int allocDepth = 0;
        long live = 0;
        const bool raises = c.raises;
        testsupport::sweepAllocationFailures({ std::string("callback listener call: ") + c.what,
            [&] {
                listener = listen(vqsim::makeCallbackHandle([raises](int, vqArray_tag**, int, vqArray_tag**) {
                    if (raises)
                        vqErrMsgIdAndTxt("my:id", "%s", "M");
                }));
                data.emplace(COSNameID("Ping"), object);
                presetUserData(*data, 1);
                arrayDepth = vqsim::arrayListDepth();
                allocDepth = vqsim::allocListDepth();
                live = vqsim::liveArrays();
            },
            [&] { listener->execute(&*data); },
            [&](bool) {
                if (vqsim::arrayListDepth() != arrayDepth || vqsim::allocListDepth() != allocDepth)
                    return std::string("a context was left open");
                if (vqsim::liveArrays() != live)
                    return "arrays left: " + std::to_string(vqsim::liveArrays() - live);
                return std::string();
            } });
        dropListeners();
    }

    // A failed replacement keeps the callback held before.
    DovrikMultiListener* listener = nullptr;
    vqArray_tag* replacement = nullptr;
    const void* first = nullptr;
    long live = 0;
    testsupport::sweepAllocationFailures({ "setting the callback",
        [&] {
            listener = listen(vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {}));
            first = vqGetFunctionHandleTarget(listener->getFunctionHandle());
            replacement = vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {});
            live = vqsim::liveArrays();
        },
        [&] { listener->setFunctionHandle(replacement); },
        [&](bool raised) {
            const void* held = vqGetFunctionHandleTarget(listener->getFunctionHandle());
            if (held != (raised ? first : vqGetFunctionHandleTarget(replacement)))
                return std::string("the held callback is neither the old one nor the new one");
            if (vqsim::liveArrays() != live)
                return "arrays made or lost: " + std::to_string(vqsim::liveArrays() - live);
            return std::string();
        } });
}

} // namespace
} // namespace tesk
