#include "meta/EventConstructorMI.h"

#include <tesk/COSClass.h>
#include <tesk/COSEventData.h>
#include <tesk/COSInterface.h>
#include <tesk/COSString.h>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"
#include "meta/ObjectUnderConstruction.h"

namespace tesk {

EventDataConstructorBase::EventDataConstructorBase(COSClass* cls)
    : class_(cls)
{
}

EventDataConstructorBase::~EventDataConstructorBase() = default;

COSMethodSignature* EventDataConstructorBase::getMethodSignature() const
{
    if (!signature_) {
        std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
        signature->addOutput(class_->getClassID(), COSString("obj"));
        signature_ = std::move(signature);
    }
    return signature_.get();
}

void attachNewEventData(COSClass* cls, int& outputCount, const COSValue* outputs, COSEventData* (*make)())
{
    outputCount = 1;
    const COSInterfacePtr object = objectUnderConstruction(outputs);
    COSEventData* const data = translateOutOfMemory(make);
    OnFailure discard([data] { data->destroy(); });
    // Stored as the COSEventData* the properties read back.
    object->setData(cls->getClassID(), data);
}

PrivateConstructorMI::PrivateConstructorMI(COSClass* cls, const char* name)
    : EventDataConstructorBase(cls)
    , name_(name)
{
}

} // namespace tesk
