/*
 * Constructs the listener objects of the event system from the arguments of a constructor call.
 * Each invoke first checks the input count and turns the event name into text, and the public
 * property form also checks the event and the properties against the objects. After that,
 * takeObject finds or makes the object in output 0, and the multi-listener held as that object's
 * data receives the client, the event name, the sources and the callback. Argument errors found by
 * these checks therefore surface while output 0 is still untouched. The signature is the one thing
 * a constructor method keeps from call to call.
 */
#include "meta/ListenerConstructors.h"

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "meta/PropListenerUtils.h"
#include "objects/DovrikMultiListener.h"

namespace tesk {

namespace {

/// The text of an event-name argument, given back to the allocator on every way out.
class EventNameText {
public:
    // A null text is told apart by the class of the argument: a char array means memory ran out,
    // while another class or a null array raises the string-required error. When either is thrown
    // the destructor does not run, and nothing leaks because text_ is still null.
    explicit EventNameText(COSValue value)
    {
        const auto* array = pointerValue<const vqArray_tag*>(value);
        text_ = vqCreateCStrFromArray(array, &utMalloc);
        if (text_)
            return;
        // A char array always has a text, so no text means no memory.
        if (array && array->classID() == vqCharClass)
            throw COSOutOfMemoryException();
        throwError<RequireStringMsgException>();
    }
    // A copy would own the same text and free it a second time.
    EventNameText(const EventNameText&) = delete;
    EventNameText& operator=(const EventNameText&) = delete;
    ~EventNameText() { utFree(text_); }

    // Borrowed from this object, which each invoke keeps as a local until the listener is set up.
    const char* get() const { return text_; }

private:
    char* text_ = nullptr;
};

vqArray_tag* arrayOf(COSValue value)
{
    return pointerValue<vqArray_tag*>(value);
}

// A lower bound only: extra inputs are ignored. It has to run before the inputs are read; with 3
// needed, inputs[2] is the last one that may be touched.
void requireInputs(int inputCount, int needed)
{
    if (inputCount < needed)
        matrix::detail::error_minrhs();
}

// The position in each list is the index invoke reads: the event name is inputs[1] here but
// inputs[2] in the two property forms, where the properties come before it. The constructors keep
// pointers to these arrays, so they need static lifetime.
const char* const kListenerInputs[] = { "any", "char", "function_handle" };
const char* const kProplistenerInputs[] = { "any", "any", "char", "function_handle" };
const char* const kPrivateProplistenerInputs[]
    = { "handle scalar", "any", "char", "function_handle", "logical scalar" };

} // namespace

ListenerConstructorMI::ListenerConstructorMI(
    COSClass* cls, const char* const* inputTypes, std::size_t inputCount, const char* outputType)
    : class_(cls)
    , inputTypes_(inputTypes)
    , inputCount_(inputCount)
    , outputType_(outputType)
{
}

ListenerConstructorMI::~ListenerConstructorMI() = default;

COSMethodSignature* ListenerConstructorMI::getMethodSignature() const
{
    if (!signature_) {
        // Built in a local and moved into the member when complete, so an exception from addInput
        // or addOutput leaves signature_ null and the next request starts afresh.
        std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
        for (std::size_t i = 0; i < inputCount_; ++i)
            signature->addInput(COSNameID(inputTypes_[i]));
        signature->addOutput(COSNameID(outputType_));
        signature_ = std::move(signature);
    }
    return signature_.get();
}

DovrikMultiListener* ListenerConstructorMI::takeObject(COSValue* outputs) const
{
    auto* array = arrayOf(outputs[0]);
    COSInterfacePtr object;
    // A non-empty array in output 0 means the object already exists, and its element 0 is filled
    // in. A null or empty array means a new instance has to be made.
    if (array && !vqIsEmpty(array)) {
        object = omGetArrayElement(array, 0);
    } else {
        vqDestroyArray(array);
        // Cleared before the steps that may throw; otherwise a failed allocation would leave
        // output 0 pointing at the destroyed array.
        outputs[0] = COSValue();
        object = class_->getInstanceInterface();
        class_->allocateInstance(object);
        outputs[0] = COSValue(omCreateCOSInterfaceScalar(object));
    }
    void* const data = object ? object->getData(class_->getClassID()) : nullptr;
    if (!data)
        throwError<InvalidHandleMsgException>();
    // The cast is unchecked, so class_ must be a class whose instance data is a
    // DovrikMultiListener.
    return static_cast<DovrikMultiListener*>(data);
}

void ListenerConstructorMI::setUpPropertyListener(const COSClient* client, int& outputCount,
    COSValue* outputs, const COSValue* inputs, const char* eventName) const
{
    DovrikMultiListener* const listener = takeObject(outputs);
    listener->setClient(client);
    // Separate containers stay on: the objects are the containers, the properties the sources.
    listener->setEventName(eventName);
    listener->setContainers(arrayOf(inputs[0]));
    listener->setSources(arrayOf(inputs[1]));
    // Index 3 follows index 1 because inputs[2], the event name, has already arrived here as text.
    listener->setFunctionHandle(arrayOf(inputs[3]));
    outputCount = 1;
}

ListenerListenerMI::ListenerListenerMI(COSClass* cls)
    : ListenerConstructorMI(cls, kListenerInputs, std::size(kListenerInputs), "event.listener")
{
}

void ListenerListenerMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
    const COSValue* inputs) const
{
    requireInputs(inputCount, 3);
    // Converted before takeObject, so a name that is not text raises before a new object is
    // allocated.
    const EventNameText eventName(inputs[1]);
    DovrikMultiListener* const listener = takeObject(outputs);
    listener->setClient(client);
    // The sources are the containers as well.
    listener->setSeparateContainers(false);
    listener->setEventName(eventName.get());
    listener->setSources(arrayOf(inputs[0]));
    listener->setFunctionHandle(arrayOf(inputs[2]));
    outputCount = 1;
}

ListenerProplistenerMI::ListenerProplistenerMI(COSClass* cls)
    : ListenerConstructorMI(cls, kProplistenerInputs, std::size(kProplistenerInputs), "event.proplistener")
{
}

void ListenerProplistenerMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs,
    int inputCount, const COSValue* inputs) const
{
    requireInputs(inputCount, 4);
    const EventNameText eventName(inputs[2]);
    const COSNameID event(eventName.get());
    const vqArray_tag* const objects = arrayOf(inputs[0]);
    // Refused before any object is touched.
    if (!COSInterface::isValidPropertyEvent(event))
        vqErrMsgId(
            component_DOVRIK::catalog_class::key_invalidEvent(eventName.get(), vqGetClassName(objects)));
    if (teskIsTESK(objects)) {
        COSClassI* const cls = PropListenerUtils::checkObjAndClass(objects);
        // The last argument makes an unknown property a mere warning for a plain object array. The
        // cell branch below raises for the same property, because validateContainerCell passes
        // false at its leaves.
        PropListenerUtils::validateSourceMeta(objects, arrayOf(inputs[1]), cls, event, true, true);
    } else if (objects && objects->classID() == vqCellClass) {
        PropListenerUtils::validateContainerCell(objects, arrayOf(inputs[1]), event, true, true);
    }
    setUpPropertyListener(client, outputCount, outputs, inputs, eventName.get());
}

PrivateListenerProplistenerMI::PrivateListenerProplistenerMI(COSClass* cls)
    : ListenerConstructorMI(
        cls, kPrivateProplistenerInputs, std::size(kPrivateProplistenerInputs), "event.proplistener")
{
}

void PrivateListenerProplistenerMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs,
    int inputCount, const COSValue* inputs) const
{
    // The caller has checked the arguments; the fifth is not used.
    requireInputs(inputCount, 4);
    // The conversion still takes place here, so an event name that is not text raises on this road
    // too.
    const EventNameText eventName(inputs[2]);
    setUpPropertyListener(client, outputCount, outputs, inputs, eventName.get());
}

} // namespace tesk
