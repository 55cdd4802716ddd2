#include "classfiles/MDestructorMI.h"

#include <optional>
#include <string>

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/Mobject_system.h>
#include <fl/except.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <ut/Brennick/System.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/DovrikInterfaceDataI.h"

namespace tesk {

namespace {

/// Counts one running delete method for the life of the scope.
class DestructorDepth {
public:
    DestructorDepth()
        : data_(COSContextI::igetThreadContext()->getContextData())
    {
        if (data_)
            data_->setDestructorDepth(data_->getDestructorDepth() + 1);
    }
    ~DestructorDepth()
    {
        if (data_)
            data_->setDestructorDepth(data_->getDestructorDepth() - 1);
    }
    DestructorDepth(const DestructorDepth&) = delete;
    DestructorDepth& operator=(const DestructorDepth&) = delete;

private:
    DovrikInterfaceDataI* data_;
};

/// The array library's error mode, set for the life of the scope.
class ErrorMode {
public:
    explicit ErrorMode(int mode)
        : previous_(vqSetErrorMode(mode))
    {
    }
    ~ErrorMode() { vqSetErrorMode(previous_); }
    ErrorMode(const ErrorMode&) = delete;
    ErrorMode& operator=(const ErrorMode&) = delete;

private:
    int previous_;
};

/// Destroys the array it holds when the scope ends.
struct ArrayOwner {
    vqArray_tag* array;
    ~ArrayOwner() { vqDestroyArray(array); }
};

// All bits set: the mode the environment runs code whose errors it catches in.
constexpr int kAllOnesErrorMode = -1;

} // namespace

COSNameID MDestructorMI::classOf(const vqArray_tag* array) const
{
    const int typeIndex = array ? vqGetCachedTypeIndex(array) : 0;
    const Mobject_system* const objectSystem = mdGetObjectSystem();
    const char* const name = typeIndex > 0 && objectSystem ? objectSystem->getTypeName(typeIndex) : nullptr;
    // An array whose type was never cached still holds objects of this class.
    return name && *name ? COSNameID(name) : classID_;
}

void MDestructorMI::invoke(
    const COSClient* client, int& outputCount, COSValue*, int inputCount, const COSValue* inputs) const
{
    const_cast<MDestructorMI*>(this)->init();
    const vqArray_tag* const array
        = inputCount > 0 && inputs ? pointerValue<const vqArray_tag*>(inputs[0]) : nullptr;
    const std::size_t count = teskIsTESK(array) ? vqGetNumberOfElements(array) : 0;
    ArrayOwner single { omCreateTESKMatrix(1, 1, classOf(array)) };
    for (std::size_t i = 0; i < count; ++i) {
        COSInterfacePtr element = cosiGetArrayElement(array, i);
        if (!element)
            continue;
        if (element->isBeingDestroyed()) {
            runOn(client, element, single.array);
            continue;
        }
        // Destroying a live object comes back here with the object being destroyed.
        COSClassI* const cls = COSClassI::from(element->getClass());
        element->destroy(cls ? cls->getClient() : client);
    }
    outputCount = 0;
}

void MDestructorMI::runOn(const COSClient* client, const COSInterfacePtr& element, vqArray_tag*& single) const
{
    const DestructorDepth depth;
    std::optional<std::string> failure;
    {
        const ErrorMode mode(kAllOnesErrorMode);
        omSetArrayElement(single, 0, element);
        // Arrays the method leaves behind go with these contexts.
        vq::TemporaryScope temporaries;
        try {
            // A delete method gives nothing back: what it assigns stays in its contexts.
            int outputs = 0;
            COSValue output;
            const COSValue input(single);
            MScopedMethodInfo::invoke(client, outputs, &output, 1, &input);
        } catch (const fl::except::IUserException& error) {
            failure = error.GetMessageTxt();
        } catch (const Brennick::System::InterruptException&) {
        } catch (const Brennick::System::DebugQuitException&) {
        } catch (const std::exception&) {
            // Other standard exceptions, out of memory among them, end the method as quietly.
        }
    }
    single = vqUnshareEx(single);
    omSetArrayElement(single, 0, nullptr);
    if (failure) {
        const char* const className = getClassName();
        const DestructorErrorMsgException warning
            = makeError<DestructorErrorMsgException>(className ? className : "", *failure);
        vqWarningMsgIdAndTxt(warning.GetID().c_str(), "%s", warning.GetMessageTxt().c_str());
    }
}

void MDestructorMI::setStatic(bool)
{
    throwError<DeleteStaticMsgException>();
}

void MDestructorMI::setAbstract(bool)
{
    throwError<DeleteAbstractMsgException>();
}

void MDestructorMI::setSealed(bool)
{
    throwError<DeleteSealedMsgException>();
}

} // namespace tesk
