// Java listeners: the recording callbacks stand for the Java library's. Their events, their
// enabling, and each road by which they end, each calling the release callback once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSEventData.h>
#include <tesk/COSMsgException.h>
#include <tesk/TESKJListener.h>
#include <vq/vq.h>

#include "foundation/COSGenericEventI.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

// What the Java library saw of one listener: "<event> <source>" per event, "release" per release.
struct Recording {
    std::vector<std::string> calls;
    std::vector<COSInterface*> sources;
    TESKJListener* listener = nullptr;
    std::function<void(Recording&)> onEvent;
};

void recordEvent(void* userData, COSEventData* eventData)
{
    auto& recording = *static_cast<Recording*>(userData);
    recording.calls.push_back(eventData->getEventID().getText());
    recording.sources.push_back(eventData->getSource());
    if (recording.onEvent)
        recording.onEvent(recording);
}

void recordRelease(void* userData)
{
    static_cast<Recording*>(userData)->calls.push_back("release");
}

// A handle class declaring the event "E".
class EmitterInfo final : public classtest::TestClassInfo {
public:
    EmitterInfo(const char* name, classtest::ClassRecord* record)
        : TestClassInfo(name, record)
    {
        handle = true;
    }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        TestClassInfo::initializeClass(cls, client);
        cls->addEvent(new COSGenericEventI(COSString("E"), COSNameID()));
    }
};

class TESKJListenerTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        emitter_ = addGlobal(new EmitterInfo("Emitter", &record_));
        emitter_->checkClass(true);
        for (int i = 0; i < 3; ++i) {
            COSInterfacePtr object = emitter_->getInstanceInterface();
            emitter_->allocateInstance(object);
            object->activate();
            objects.push_back(object);
        }
    }
    void TearDown() override
    {
        objects.clear();
        ClassTestBase::TearDown();
    }

    TESKJListener* create(Recording& recording, std::vector<COSInterface*> containers,
        std::vector<COSInterface*> sources, const char* event, bool autoDestroy)
    {
        recording.listener = omCreateTESKJListener(recordEvent, recordRelease, &recording,
            std::move(containers), std::move(sources), event, autoDestroy);
        return recording.listener;
    }
    void fire(COSInterface* object, const char* event = "E")
    {
        const COSNameID name(event);
        COSEventDataI data(name, object);
        object->send(nullptr, name, &data);
    }
    COSInterface* at(int i) const { return objects[static_cast<std::size_t>(i)]; }

    std::vector<COSInterfacePtr> objects;

private:
    classtest::ClassRecord record_;
    COSClassI* emitter_ = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(TESKJListenerTest, EventsReachTheCallbackWhileEnabled)
{
    Recording r;
    TESKJListener* listener = create(r, { at(0), at(1) }, { at(0), at(1) }, "E", false);
    EXPECT_TRUE(omIsEnabledJavaListener(listener));
    fire(at(1));
    fire(at(2));
    EXPECT_EQ(r.calls, Calls { "E" });
    EXPECT_EQ(r.sources, std::vector<COSInterface*> { at(1) });

    // Disabling twice, then enabling twice, is one change each.
    for (bool enable : { false, false, true, true }) {
        omEnableJavaListener(listener, enable);
        EXPECT_EQ(omIsEnabledJavaListener(listener), enable);
        fire(at(0));
    }
    EXPECT_EQ(r.calls, (Calls { "E", "E", "E" })) << "only the enabled fires reach it";
    EXPECT_EQ(COSInterfaceI::from(at(2))->getListenerTable(), nullptr);

    omDeleteJavaListener(listener);
    EXPECT_EQ(r.calls, (Calls { "E", "E", "E", "release" }));
    EXPECT_EQ(COSInterfaceI::from(at(0))->getListenerTable(), nullptr) << "deleting detaches";
}

TEST_F(TESKJListenerTest, ObjectBeingDestroyedWithAutomaticDestructionEndsAfterItsEvent)
{
    Recording r;
    create(r, { at(0) }, { at(0) }, "ObjectBeingDestroyed", true);
    fire(at(0), "ObjectBeingDestroyed");
    EXPECT_EQ(r.calls, (Calls { "ObjectBeingDestroyed", "release" }));

    // The same through the source's real destruction, and disabled: no event call, still ended.
    Recording quiet;
    omEnableJavaListener(create(quiet, { at(1) }, { at(1) }, "ObjectBeingDestroyed", true), false);
    Recording loud;
    create(loud, { at(1) }, { at(1) }, "ObjectBeingDestroyed", true);
    at(1)->destroy(nullptr);
    EXPECT_EQ(loud.calls, (Calls { "ObjectBeingDestroyed", "release" }));
    EXPECT_EQ(loud.sources, std::vector<COSInterface*> { at(1) });
    // A disabled listener hears nothing, so it ends only when deleted.
    EXPECT_TRUE(quiet.calls.empty());
    omDeleteJavaListener(quiet.listener);
    EXPECT_EQ(quiet.calls, Calls { "release" });
}

TEST_F(TESKJListenerTest, AutomaticDestructionOnAnotherEventEndsWithTheLastContainer)
{
    Recording r;
    create(r, { at(0), at(1) }, { at(0), at(1) }, "E", true);
    at(0)->destroy(nullptr);
    fire(at(1));
    EXPECT_EQ(r.calls, Calls { "E" }) << "alive while a container is";
    at(1)->destroy(nullptr);
    EXPECT_EQ(r.calls, (Calls { "E", "release" }));

    // Without containers nothing ends it but the Java library.
    Recording alone;
    create(alone, {}, {}, "E", true);
    at(2)->destroy(nullptr);
    EXPECT_TRUE(alone.calls.empty());
    omDeleteJavaListener(alone.listener);
    EXPECT_EQ(alone.calls, Calls { "release" });
}

TEST_F(TESKJListenerTest, DeletingReleasesOnceAndTheAutomaticDestructionGoesWithIt)
{
    Recording r;
    create(r, { at(0) }, { at(0) }, "E", true);
    omDeleteJavaListener(r.listener);
    EXPECT_EQ(r.calls, Calls { "release" });
    // The container's end no longer reaches the deleted listener.
    at(0)->destroy(nullptr);
    EXPECT_EQ(r.calls, Calls { "release" });
    EXPECT_EQ(COSInterfaceI::from(at(0))->getListenerTable(), nullptr);
}

// Guards against a listener the Java library deletes in its own event being destroyed again by
// the destroy-after-first-event step.
TEST_F(TESKJListenerTest, DeletedInsideItsOwnEventItEndsOnce)
{
    for (const char* event : { "ObjectBeingDestroyed", "E" }) {
        SCOPED_TRACE(event);
        Recording r;
        r.onEvent = [](Recording& self) {
            omDeleteJavaListener(self.listener);
            self.calls.push_back(omIsEnabledJavaListener(self.listener) ? "still here" : "gone");
        };
        create(r, { at(0) }, { at(0) }, event, true);
        fire(at(0), event);
        EXPECT_EQ(r.calls, (Calls { event, "release", "still here" }))
            << "deleted when the event lets it go, released once";
        fire(at(0), event);
        EXPECT_EQ(r.calls.size(), 3u);
    }
}

// Guards against the listener detaching from an object freed before it ends: a watched object's
// memory stays from its destruction until the listener is gone.
TEST_F(TESKJListenerTest, AnObjectDestroyedAndLetGoBeforeTheListenerEnds)
{
    Recording r;
    create(r, { at(0) }, { at(0) }, "E", false);
    at(0)->destroy(nullptr);
    objects[0] = COSInterfacePtr();
    omDeleteJavaListener(r.listener);
    EXPECT_EQ(r.calls, Calls { "release" });
}

// Guards against the listener keeping the objects it watches from going when the language lets
// go of them, and against it reaching their memory once they are gone.
TEST_F(TESKJListenerTest, ObjectsLetGoGoAtOnceAndTheirMemoryWithTheListener)
{
    const long arrays = vqsim::liveArrays();
    Recording r;
    create(r, { at(0), at(1) }, { at(0), at(1) }, "E", true);
    Recording end;
    create(end, { at(0) }, { at(0) }, "ObjectBeingDestroyed", true);
    EXPECT_EQ(arrays, vqsim::liveArrays()) << "no kept lists";
    const std::int32_t live = COSInterfaceI::getLiveObjectCount();

    objects[0] = COSInterfacePtr();
    EXPECT_EQ(end.calls, (Calls { "ObjectBeingDestroyed", "release" })) << "destroyed when let go";
    EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount()) << "kept while a listener names it";
    fire(at(1));
    objects[1] = COSInterfacePtr();
    EXPECT_EQ(r.calls, (Calls { "E", "release" }));
    EXPECT_EQ(live - 2, COSInterfaceI::getLiveObjectCount()) << "both go with the listener";
}

TEST_F(TESKJListenerTest, OutOfMemoryWhileCreatingLeavesNothingAndTheSourcesStillNotify)
{
    const struct {
        const char* event;
        bool autoDestroy;
        Calls afterFire;
    } cases[] = {
        { "E", false, { "E" } },
        { "E", true, { "E" } },
        { "ObjectBeingDestroyed", true, { "ObjectBeingDestroyed", "release" } },
    };
    for (const auto& c : cases) {
        Recording r;
        std::vector<COSInterface*> containers;
        std::vector<COSInterface*> sources;
        long arrays = 0;
        const auto make = [&] {
            r.listener = omCreateTESKJListener(recordEvent, recordRelease, &r, std::move(containers),
                std::move(sources), c.event, c.autoDestroy);
        };
        testsupport::sweepAllocationFailures(
            { std::string("creating a Java listener on ") + c.event + (c.autoDestroy ? ", automatic" : ""),
                [&] {
                    r = Recording();
                    containers = { at(0), at(1) };
                    sources = { at(1), at(2) };
                    arrays = vqsim::liveArrays();
                },
                make,
                [&](bool raised) {
                    if (!r.calls.empty())
                        return std::string("a callback was called");
                    for (int i = 0; i < 3; ++i) {
                        if (raised && COSInterfaceI::from(at(i))->getListenerTable())
                            return "left attached to object " + std::to_string(i);
                    }
                    if (vqsim::liveArrays() != arrays)
                        return std::string("arrays left");
                    if (raised) {
                        containers = { at(0), at(1) };
                        sources = { at(1), at(2) };
                        make();
                    }
                    fire(at(1), c.event);
                    if (r.calls != c.afterFire)
                        return std::string("the event was not heard as it should be");
                    if (r.calls.size() == 1)
                        omDeleteJavaListener(r.listener);
                    if (r.calls.back() != "release")
                        return std::string("not released");
                    return std::string();
                } });
    }
}

TEST_F(TESKJListenerTest, NullCallbacksAndNullListenersAreSkipped)
{
    TESKJListener* listener
        = omCreateTESKJListener(nullptr, nullptr, nullptr, { at(0) }, { at(0) }, "E", false);
    fire(at(0));
    omDeleteJavaListener(listener);
    listener = omCreateTESKJListener(
        nullptr, nullptr, nullptr, { at(0) }, { at(0) }, "ObjectBeingDestroyed", true);
    at(0)->destroy(nullptr);
    EXPECT_EQ(COSInterfaceI::from(at(0))->getListenerTable(), nullptr);

    omEnableJavaListener(nullptr, true);
    EXPECT_FALSE(omIsEnabledJavaListener(nullptr));
    omDeleteJavaListener(nullptr);
}

TEST_F(TESKJListenerTest, ASetUpThatFailsLeavesNothingAndCallsNoCallback)
{
    at(2)->destroy(nullptr);
    const struct {
        const char* what;
        std::vector<COSInterface*> containers;
        std::vector<COSInterface*> sources;
        const char* event;
        const char* key;
    } cases[] = {
        { "unknown event", { at(0) }, { at(0) }, "Nope", InvalidEventMsgException::Key().getName() },
        { "null event", { at(0) }, { at(0) }, nullptr, InvalidEventMsgException::Key().getName() },
        { "null source", { at(0) }, { nullptr }, "E", InvalidHandleMsgException::Key().getName() },
        { "destroyed container", { at(0), at(2) }, { at(1) }, "E",
            InvalidHandleMsgException::Key().getName() },
        { "destroyed container, automatic", { at(0), at(2) }, {}, "E",
            InvalidHandleMsgException::Key().getName() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recording r;
        try {
            create(r, c.containers, c.sources, c.event, true);
            ADD_FAILURE() << "no error";
        } catch (const fl::except::IUserException& error) {
            EXPECT_EQ(std::string(error.GetID()), c.key);
        }
        EXPECT_TRUE(r.calls.empty());
        EXPECT_EQ(COSInterfaceI::from(at(0))->getListenerTable(), nullptr) << "nothing stays attached";
    }
}

} // namespace
} // namespace tesk
