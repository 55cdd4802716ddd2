#include "meta/SchemaDovrikMultiListener.h"

#include <tesk/COSClass.h>
#include <tesk/COSMultiListener.h>

#include "meta/COSClassTemplates.h"
#include "meta/ListenerConstructors.h"
#include "objects/DovrikMultiListener.h"

namespace tesk {

namespace {

// Attribute words: default and copy allowed, get- and set-observable, inspect allowed, visible;
// then without visible, and with dependent.
constexpr unsigned kShown = 3012;
constexpr unsigned kHidden = kShown & ~(1u << 11);
constexpr unsigned kHiddenDependent = kHidden | (1u << 13);
constexpr unsigned kShownDependent = kShown | (1u << 13);

using Listener = DovrikMultiListener;
using ArrayMethods = PropMethods<Listener, vqArray_tag*>;

// The list setters are overloaded; the properties take arrays.
constexpr void (COSMultiListener::*kSetSources)(vqArray_tag*) = &COSMultiListener::setSources;
constexpr void (COSMultiListener::*kSetContainers)(vqArray_tag*) = &COSMultiListener::setContainers;

const ArrayMethods kSources { &COSMultiListener::getSources, kSetSources, nullptr };
const ArrayMethods kContainers { &COSMultiListener::getContainers, kSetContainers, nullptr };
const ArrayMethods kCallback { &Listener::getFunctionHandle, &Listener::setFunctionHandle, nullptr };

void addArrayProperty(COSClass* cls, const char* name, const char* type, const ArrayMethods& methods,
    unsigned flags, const char* description)
{
    cls->addProperty<Listener, vqArray_tag*>(
        COSNameID(name), COSNameID(type), methods, kPublicAccess, kPublicAccess, flags, description);
}

void addListenerProperties(COSClass* cls)
{
    addArrayProperty(cls, "Source", "cell", kSources, kShown, "Event sources");
    cls->addProperty<Listener, const char*>(COSNameID("EventName"), COSNameID("string"),
        { &COSMultiListener::getEventName, &COSMultiListener::setEventName, nullptr }, kPublicAccess,
        kPublicAccess, kShown, "Name of event type being listened for");
    addArrayProperty(cls, "Callback", "function_handle", kCallback, kShown, "Event callback");
    cls->addProperty<Listener, bool>(COSNameID("Enabled"), COSNameID("logical scalar"),
        { &COSMultiListener::isEnabled, &COSMultiListener::setEnabled, nullptr }, kPublicAccess,
        kPublicAccess, kShown, "Specifies whether or not listener is active");
    cls->addProperty<Listener, bool>(COSNameID("Recursive"), COSNameID("logical scalar"),
        { &COSMultiListener::isRecursive, &COSMultiListener::setRecursive, nullptr }, kPublicAccess,
        kPublicAccess, kShown,
        "Determines whether or not this listener is allowed to cause the event it is listening to");
    addArrayProperty(cls, "Containers", "cell", kContainers, kHidden, "Event containers");
    addArrayProperty(cls, "Sources", "cell", kSources, kHiddenDependent, "Event sources");
    addArrayProperty(cls, "FunctionHandle", "function_handle", kCallback, kHiddenDependent, "Event callback");
    cls->addProperty<Listener, int>(COSNameID("RecursionLimit"), COSNameID("int32 scalar"),
        { &COSMultiListener::getRecursionLimit, &COSMultiListener::setRecursionLimit, nullptr },
        kPublicAccess, kPublicAccess, kHiddenDependent, "Number of times listener can execute recursively");
}

} // namespace

SchemaDovrikMultiListener::SchemaDovrikMultiListener(bool propertyListener)
    : propertyListener_(propertyListener)
{
}

SchemaDovrikMultiListener::~SchemaDovrikMultiListener() = default;

void SchemaDovrikMultiListener::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    class_ = cls;
    // Each description is the class's from the call on, also when adding it fails.
    if (!propertyListener_) {
        addListenerProperties(cls);
        cls->addMethod(new ListenerListenerMI(cls));
        return;
    }
    // Shares event.listener's data block: one multi-listener answers both classes.
    cls->addSuperclass(COSNameID("event.listener"), true, 0, true);
    addArrayProperty(
        cls, "Object", "cell", kContainers, kShownDependent, "Object whose property event is being observed");
    cls->addMethod(new ListenerProplistenerMI(cls));
    cls->addMethod(new PrivateListenerProplistenerMI(cls));
}

void* SchemaDovrikMultiListener::allocateInstance(COSInterface* /*object*/)
{
    // Stored and read back as this type: the multi-listener has more than one base.
    DovrikMultiListener* const listener = COSMultiListener::create<DovrikMultiListener>();
    return listener;
}

void SchemaDovrikMultiListener::deallocateInstance(COSInterface* /*object*/, void* data)
{
    if (data)
        static_cast<DovrikMultiListener*>(data)->destroy();
}

} // namespace tesk
