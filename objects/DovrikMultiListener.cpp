#include "objects/DovrikMultiListener.h"

#include <vq/vq.h>

namespace tesk {

DovrikMultiListener::~DovrikMultiListener()
{
    vqDestroyArray(functionHandle_);
}

void DovrikMultiListener::setFunctionHandle(vqArray_tag* handle)
{
    (void)handle;
}

void DovrikMultiListener::execute(COSEventData* data)
{
    (void)data;
}

} // namespace tesk
