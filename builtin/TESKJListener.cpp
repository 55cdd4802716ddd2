#include <tesk/TESKJListener.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include <tesk/COSEventData.h>
#include <tesk/COSInterface.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/ZeroFilledNew.h>

#include "builtin/TESKAutoDestroyListenerOp.h"
#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// Runs on each watched object's "ObjectBeingDestroyed" and keeps the object's memory, not
/// its life, until the Java listener is gone.
class DestroyedObjectsKeeper final : public COSListenerOp, public ZeroFilledNew {
public:
    // Room for every object up front: an end of life must not fail for memory.
    explicit DestroyedObjectsKeeper(std::size_t watched) { kept_.reserve(watched); }

    void execute(COSEventData* eventData) override
    {
        // The event sent by hand leaves a living object free to go.
        const COSInterfacePtr source = eventData ? eventData->getSource() : nullptr;
        if (source && source->isBeingDestroyed())
            keep(source);
    }

    void keep(COSInterface* object)
    {
        const bool kept = std::any_of(
            kept_.begin(), kept_.end(), [object](const COSInterfacePtr& held) { return held == object; });
        if (!kept && kept_.size() < kept_.capacity())
            kept_.emplace_back(object, kInternalReference);
    }

private:
    std::vector<COSInterfacePtr> kept_;
};

} // namespace

TESKJListener::~TESKJListener()
{
    ended_ = true;
    release();
    // Last: the lists may name objects that only the keeper holds.
    if (COSListener* const keeper = std::exchange(keeper_, nullptr))
        keeper->destroy();
}

void TESKJListener::execute(COSEventData* eventData)
{
    if (isEnabled() && eventCallback_)
        eventCallback_(userData_, eventData);
    // The callback may have deleted the listener already; then the deletion waits for this
    // event to let go, and ending it again here would destroy it twice.
    if (destroyAfterFirstEvent_) {
        destroyAfterFirstEvent_ = false;
        end();
    }
}

void TESKJListener::release()
{
    if (released_)
        return;
    // Marked first: the Java library may delete the listener from its release callback.
    released_ = true;
    if (releaseCallback_)
        releaseCallback_(userData_);
    if (COSListener* const autoDestroy = autoDestroyListener_) {
        autoDestroyListener_ = nullptr;
        autoDestroy->destroy();
    }
}

void TESKJListener::end()
{
    if (ended_)
        return;
    ended_ = true;
    // May delete this at once.
    destroy();
}

void TESKJListener::attachAutoDestroy(const std::vector<COSInterface*>& containers)
{
    autoDestroyListener_
        = COSListener::createListener(new TESKAutoDestroyListenerOp(containers.size(), this));
    const COSNameID destroyed = COSInterface::getObjectBeingDestroyedEvent();
    for (COSInterface* container : containers)
        autoDestroyListener_->attach(container, container, destroyed);
}

void TESKJListener::keepDestroyedObjects(
    const std::vector<COSInterface*>& containers, const std::vector<COSInterface*>& sources)
{
    std::vector<COSInterface*> watched;
    for (const std::vector<COSInterface*>* list : { &containers, &sources }) {
        for (COSInterface* object : *list) {
            if (std::find(watched.begin(), watched.end(), object) == watched.end())
                watched.push_back(object);
        }
    }
    if (watched.empty())
        return;
    auto* const keeper = new DestroyedObjectsKeeper(watched.size());
    keeper_ = COSListener::createListener(keeper);
    const COSNameID destroyed = COSInterface::getObjectBeingDestroyedEvent();
    for (COSInterface* object : watched) {
        // One whose end has begun announces it no more.
        if (object->isBeingDestroyed())
            keeper->keep(object);
        else
            keeper_->attach(object, object, destroyed);
    }
}

} // namespace tesk

using tesk::TESKJListener;

TESKJListener* omCreateTESKJListener(tesk::TESKJEventCallback eventCallback,
    tesk::TESKJReleaseCallback releaseCallback, void* userData, std::vector<tesk::COSInterface*> containers,
    std::vector<tesk::COSInterface*> sources, const char* eventName, bool autoDestroy)
{
    TESKJListener* const listener = tesk::COSMultiListener::create<TESKJListener>();
    // A listener that could not be set up was never the Java library's: it goes before its
    // release callback is set.
    tesk::OnFailure discard([listener] {
        listener->release();
        listener->end();
    });
    listener->userData_ = userData;
    listener->eventCallback_ = eventCallback;
    const char* const name = eventName ? eventName : "";
    // The lists and the keeper's room come from the standard library's memory.
    tesk::translateOutOfMemory([&] {
        listener->setEventName(name);
        listener->setSources(sources);
        listener->setContainers(containers);
        // Shown by no one, and their references would keep the watched objects from going.
        listener->dropKeptArrays();
        listener->keepDestroyedObjects(containers, sources);
        if (autoDestroy) {
            if (std::strcmp(name, "ObjectBeingDestroyed") == 0)
                listener->destroyAfterFirstEvent_ = true;
            else
                listener->attachAutoDestroy(containers);
        }
    });
    discard.dismiss();
    listener->releaseCallback_ = releaseCallback;
    return listener;
}

void omEnableJavaListener(TESKJListener* listener, bool enable)
{
    if (listener)
        listener->setEnabled(enable);
}

bool omIsEnabledJavaListener(const TESKJListener* listener)
{
    return listener && listener->isEnabled();
}

void omDeleteJavaListener(TESKJListener* listener)
{
    if (!listener)
        return;
    listener->release();
    listener->end();
}
