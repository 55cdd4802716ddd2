#include <tesk/TESKJListener.h>

#include <cstring>

#include <tesk/COSInterface.h>

#include "builtin/TESKAutoDestroyListenerOp.h"
#include "foundation/ScopeExit.h"

namespace tesk {

TESKJListener::~TESKJListener()
{
    ended_ = true;
    release();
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

} // namespace tesk

using tesk::TESKJListener;

TESKJListener* omCreateTESKJListener(tesk::TESKJEventCallback eventCallback,
    tesk::TESKJReleaseCallback releaseCallback, void* userData, std::vector<tesk::COSInterface*> containers,
    std::vector<tesk::COSInterface*> sources, const char* eventName, bool autoDestroy)
{
    TESKJListener* const listener = tesk::COSMultiListener::create<TESKJListener>();
    // A listener that could not be set up was never the Java library's: it goes without a
    // call of the release callback.
    tesk::OnFailure discard([listener] {
        listener->released_ = true;
        if (listener->autoDestroyListener_)
            listener->autoDestroyListener_->destroy();
        listener->end();
    });
    listener->userData_ = userData;
    listener->eventCallback_ = eventCallback;
    listener->releaseCallback_ = releaseCallback;
    const char* const name = eventName ? eventName : "";
    listener->setEventName(name);
    listener->setSources(sources);
    listener->setContainers(containers);
    if (autoDestroy) {
        if (std::strcmp(name, "ObjectBeingDestroyed") == 0)
            listener->destroyAfterFirstEvent_ = true;
        else
            listener->attachAutoDestroy(containers);
    }
    discard.dismiss();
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
