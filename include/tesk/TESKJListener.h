// TESKJListener: the listener the Java library attaches to objects' events. Its callbacks are
// plain functions with the library's user data; it can end by itself with the objects it
// watches.
#pragma once

#include <vector>

#include <tesk/COSMultiListener.h>
#include <tesk/Export.h>

namespace tesk {

class COSEventData;
class COSInterface;
class TESKJListener;

/// Called for each event the listener receives while enabled.
using TESKJEventCallback = void (*)(void* userData, COSEventData* eventData);
/// Called once, when the listener ends however it ends.
using TESKJReleaseCallback = void (*)(void* userData);

} // namespace tesk

/// A new Java listener for the event of the sources, attached through the containers. With
/// automatic destruction it ends after its first event when the event is "ObjectBeingDestroyed",
/// otherwise with the last of its containers (never by itself without containers). A null
/// event name counts as empty. On an error nothing is left and no callback is called.
TESK_API tesk::TESKJListener* omCreateTESKJListener(tesk::TESKJEventCallback eventCallback,
    tesk::TESKJReleaseCallback releaseCallback, void* userData, std::vector<tesk::COSInterface*> containers,
    std::vector<tesk::COSInterface*> sources, const char* eventName, bool autoDestroy);

namespace tesk {

/// Made by `omCreateTESKJListener`, ended by `omDeleteJavaListener` or by itself: after its
/// first event when it waits for "ObjectBeingDestroyed" with automatic destruction, or with
/// its last container when automatic destruction is on for another event.
class TESK_API TESKJListener : public COSMultiListener {
public:
    /// Runs the release step unless it ran already.
    ~TESKJListener() override;

    void execute(COSEventData* eventData) override;

    /// Calls the release callback and drops the automatic destruction; later calls do nothing.
    void release();
    /// Destroys the listener the first time only: one that ended inside its own event is
    /// deleted when that event lets it go, and must not be destroyed again meanwhile.
    void end();

private:
    friend class COSMultiListener;
    friend TESKJListener* ::omCreateTESKJListener(tesk::TESKJEventCallback, tesk::TESKJReleaseCallback, void*,
        std::vector<tesk::COSInterface*>, std::vector<tesk::COSInterface*>, const char*, bool);

    TESKJListener() = default;
    /// Attaches the automatic destruction to each container; nothing without containers.
    void attachAutoDestroy(const std::vector<COSInterface*>& containers);
    /// The lists hold their objects by address only: each object's memory is kept from its
    /// destruction until this listener is gone, so that ending never reaches a freed one.
    void keepDestroyedObjects(
        const std::vector<COSInterface*>& containers, const std::vector<COSInterface*>& sources);

    void* userData_ = nullptr;
    TESKJEventCallback eventCallback_ = nullptr;
    TESKJReleaseCallback releaseCallback_ = nullptr;
    COSListener* autoDestroyListener_ = nullptr;
    bool released_ = false;
    bool destroyAfterFirstEvent_ = false;
    bool ended_ = false;
    /// Owned; null without objects to watch.
    COSListener* keeper_ = nullptr;
};

} // namespace tesk

/// Disables (detaching everything) or enables again (attaching again); asking for the state
/// the listener is in does nothing. A null listener is ignored.
TESK_API void omEnableJavaListener(tesk::TESKJListener* listener, bool enable);
/// False for a null listener.
TESK_API bool omIsEnabledJavaListener(const tesk::TESKJListener* listener);
/// Releases the listener (once) and destroys it; a null listener is ignored.
TESK_API void omDeleteJavaListener(tesk::TESKJListener* listener);
