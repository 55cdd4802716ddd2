// Uses the installed package as a program of its own would: the public headers, the platform
// headers and the library, nothing of the tree.
#include <tesk/tesk.h>

#include <vq/vq.h>

#include <cstdio>

using namespace tesk;

namespace {

class SetWatcher : public COSListenerOp {
public:
    void execute(COSEventData* data) override
    {
        std::printf("listener heard %s\n", data->getEventID().getText());
    }
};

// Counter: one property, Count, with protected set access and set events for listeners.
void defineCounter(COSGenericClass*, COSClass* cls, const COSClient*)
{
    COSGenericProp* count
        = COSGenericProp::createNewGenericProp(COSString("Count"), COSNameID("double scalar"), COSNameID());
    count->setMemberSetAccess(kProtectedAccess);
    count->setListenerSetAllowed(true);
    cls->addProperty(count);
}

} // namespace

int main()
{
    COSContext::getThreadContext();
    COSGenericClass* counter = COSGenericClass::createNewGenericClass(COSString("Counter"), &defineCounter);
    counter->setHandleClass(true);
    COSClass* cls = COSClass::getClass(COSNameID("Counter"));
    std::printf(
        "class %s, handle class: %s\n", cls->getClassID().getText(), cls->isHandleClass() ? "yes" : "no");

    const COSClient* self = COSGetSystemClient();
    const COSClient* anyone = COSGetPublicClient();
    vqArray_tag* array = omConstructObjectWithClient(COSNameID("Counter"), 0, nullptr, anyone);
    COSInterfacePtr object = omGetArrayElement(array, 0);
    COSInterfacePtr count = object->getProperty(COSNameID("Count"));
    COSListener* watcher = COSListener::createListener(new SetWatcher);
    watcher->attach(object, count, COSInterface::getPostSetEvent());

    object->set(self, count, COSValue::fromDouble(42));
    COSValue value = object->get(anyone, count);
    std::printf("Count read back: %g\n", value.asDouble());
    object->release(anyone, count, value);

    // The library's error classes reach the program as themselves.
    try {
        object->set(anyone, count, COSValue::fromDouble(7));
    } catch (const SetDeniedMsgException& e) {
        std::printf("the public client may not set Count: %s\n", e.getID());
    }

    watcher->destroy();
    object->destroy(anyone);
    object = nullptr;
    count = nullptr;
    vqDestroyArray(array);
    std::printf("done\n");
    return 0;
}
