/*
 * Connects the built-in TimeInterval object to the class system through its properties,
 * constructor and scale method. A new instance starts as a block with zero times and no name,
 * which the properties read and write through its getters and setters. The constructor does not
 * make an object: it fills the block of the one already waiting in the first output, once its
 * three arguments have passed their checks. Scaling leaves its source alone and builds a second
 * instance, which must be allocated before its data can be filled in.
 */
#include "builtin/TimeIntervalCOSClassInfo.h"

#include <cstddef>

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "builtin/TimeInterval.h"
#include "meta/COSClassTemplates.h"

namespace tesk {

namespace {

// Name, StartTime and StopTime share this value; Duration, which is computed, takes the next one.
constexpr unsigned kStoredFlags = 0x0BCE;
constexpr unsigned kDerivedFlags = 0x2820;

/// A buffer from the utilities allocator, given back on every way out.
class TextBuffer {
public:
    explicit TextBuffer(std::size_t size)
        : text_(static_cast<char*>(utMalloc(size)))
    {
        // Raised here, so a buffer that was constructed never gives null from get.
        if (!text_)
            throw COSOutOfMemoryException();
    }
    // A copy would free the same memory a second time.
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer() { utFree(text_); }
    char* get() const { return text_; }

private:
    char* text_;
};

void requireTime(const vqArray_tag* time, const char* message)
{
    // The numeric class does not matter, so an int32 scalar passes as well as a double; a null,
    // complex or non-scalar value raises the error with the caller's message.
    if (!time || !time->isNumeric() || !vqIsRealScalar(time))
        vqErrMsgIdAndTxt("TimeInterval:InvalidConstructorArg", "%s", message);
}

/// The built-in object of the object being constructed: element 0 of the first output.
TimeInterval* objectUnderConstruction(const COSValue* outputs)
{
    // Null outputs, a value that is not an object array and an array with no elements all leave
    // data null, and so end in the one invalid handle error below.
    const vqArray_tag* array = outputs ? pointerValue<const vqArray_tag*>(outputs[0]) : nullptr;
    COSInterfacePtr object;
    if (array && teskIsTESK(array) && vqGetNumberOfElements(array) != 0)
        object = omGetArrayElement(array, 0);
    // Asked by this class's ID, not the object's own: a subclass's block is no TimeInterval.
    void* data = object ? object->getData(COSNameID("TimeInterval")) : nullptr;
    if (!data)
        throwError<InvalidHandleMsgException>();
    return static_cast<TimeInterval*>(data);
}

} // namespace

TimeIntervalCOSClassInfo::~TimeIntervalCOSClassInfo() = default;

void TimeIntervalCOSClassInfo::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    cls->addCProperty<TimeInterval*, const char*>(COSNameID("Name"), COSNameID("string"),
        { getTimeIntervalName, setTimeIntervalName, nullptr }, kPublicAccess, kPublicAccess, kStoredFlags,
        "Name");
    cls->addProperty<TimeInterval, double>(COSNameID("StartTime"), COSNameID("double scalar"),
        { &TimeInterval::getStart, &TimeInterval::setStart, nullptr }, kPublicAccess, kPublicAccess,
        kStoredFlags, "Beginning of time interval");
    cls->addProperty<TimeInterval, double>(COSNameID("StopTime"), COSNameID("double scalar"),
        { &TimeInterval::getStop, &TimeInterval::setStop, nullptr }, kPublicAccess, kPublicAccess,
        kStoredFlags, "End of time interval");
    // Derived from the two times: nothing can set it.
    cls->addProperty<TimeInterval, double>(COSNameID("Duration"), COSNameID("double scalar"),
        { &TimeInterval::getDuration, nullptr, nullptr }, kPublicAccess, kPrivateAccess, kDerivedFlags,
        "Duration of interval");

    cls->addMethod(new TimeInterval_Constructor());
    static const char* const kScaleOutputs[] = { "TimeInterval" };
    static const char* const kScaleInputs[] = { "double scalar" };
    cls->addMethod<TimeInterval*>(
        COSNameID("scale"), kPublicAccess, 1, kScaleOutputs, 1, kScaleInputs, scaleTimeInterval, true);
}

void* TimeIntervalCOSClassInfo::allocateInstance(COSInterface* /*object*/)
{
    return new TimeInterval();
}

void TimeIntervalCOSClassInfo::deallocateInstance(COSInterface* /*object*/, void* data)
{
    // The cast is needed for the destructor to run and free the name, which deleting a void
    // pointer would not do.
    delete static_cast<TimeInterval*>(data);
}

TimeInterval_Constructor::TimeInterval_Constructor() = default;
TimeInterval_Constructor::~TimeInterval_Constructor() = default;

COSMethodSignature* TimeInterval_Constructor::getMethodSignature() const
{
    // Made on the first request and kept. The member is assigned only when the signature is
    // complete, so an exception midway leaves it empty and the next request starts afresh.
    if (!signature_) {
        std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
        signature->addInput(COSNameID("any"));
        signature->setVariableInputs();
        signature->addOutput(COSNameID("TimeInterval"));
        signature_ = std::move(signature);
    }
    return signature_.get();
}

void TimeInterval_Constructor::invoke(
    const COSClient*, int&, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    // Without arguments the object stays as it was allocated: both times 0 and the name empty.
    if (inputCount == 0)
        return;
    if (inputCount != 3)
        vqErrMsgIdAndTxt("TimeInterval:InvalidConstructor", "Invalid constructor signature.");
    const auto* name = pointerValue<const vqArray_tag*>(inputs[0]);
    const auto* start = pointerValue<const vqArray_tag*>(inputs[1]);
    const auto* stop = pointerValue<const vqArray_tag*>(inputs[2]);
    if (!name || name->classID() != vqCharClass || !vqIsVector(name))
        vqErrMsgIdAndTxt("TimeInterval:InvalidConstructorArg", "Name must be a string.");
    requireTime(start, "StartTime must be a real scalar.");
    requireTime(stop, "StopTime must be a real scalar.");

    TimeInterval* object = objectUnderConstruction(outputs);
    // Everything that can fail comes before the first write, so a failure leaves the object
    // as it was.
    const std::size_t length = vqGetNumberOfElements(name);
    // One more than the element count leaves room for the terminating null: a name of 3 characters
    // gets 4 bytes.
    TextBuffer text(length + 1);
    vqGetString_730(name, text.get(), length + 1);
    // setName takes its own copy, so the buffer may go when this method returns. It can still run
    // out of memory, which is why it comes before the two times are written.
    object->setName(text.get());
    // Times of every numeric class are converted by their class, not read as double storage.
    object->setStart(vqGetScalar(start));
    object->setStop(vqGetScalar(stop));
}

void scaleTimeInterval(TimeInterval* source, int, COSValue* outputs, int inputCount, const COSValue* inputs)
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    const double factor = inputs[0].asDouble();
    // Looked up by name, not taken from the source, so the result is a plain TimeInterval even for
    // a source of a subclass.
    COSClass* cls = COSClass::getClass(COSNameID("TimeInterval"));
    if (!cls)
        throwError<InvalidClassMsgException>("TimeInterval");
    COSInterfacePtr made = cls->getInstanceInterface();
    cls->allocateInstance(made);
    // Counted and constructed like every copy made without a constructor.
    cls->activateInstance(made);
    auto* result = static_cast<TimeInterval*>(made->getData(cls->getClassID()));
    if (!result)
        throwError<InvalidHandleMsgException>();

    const double start = source->getStart();
    const double stop = source->getStop();
    // The midpoint stays fixed while the half width is scaled: 2 to 6 with factor 0.5 gives mid 4
    // and half 1, so 3 to 5. Factor 0 puts both times on the midpoint, and a negative factor swaps
    // their order.
    const double mid = (start + stop) * 0.5;
    const double half = (stop - start) * 0.5 * factor;
    result->setName(source->getName());
    result->setStart(mid - half);
    result->setStop(mid + half);

    vqArray_tag* array = omCreateTESKMatrix(1, 1, cls->getClassID());
    omSetArrayElement(array, 0, made);
    outputs[0] = COSValue(array);
}

} // namespace tesk
