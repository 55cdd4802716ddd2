// What setdisp and getdisp share: their argument checks and how a listing is shown.
#pragma once

#include <resource/BaseMsgID.h>
#include <tesk/COSValue.h>

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSClient;

using PropertyListingBuilder
    = vqArray_tag* (*)(const vqArray_tag* objects, const COSClient* client, COSClass* cls);
using NoPropertiesLabel = resource_core::BaseMsgID (*)(const char* className);

/// Shows the listing of the one object of the first input: a struct with fields through "disp",
/// else a newline, the class's no-properties label and a newline. An empty array shows nothing;
/// outputs, more than one input or more than one object are errors.
void showPropertyListing(const COSClient* client, int outputCount, int inputCount, const COSValue* inputs,
    PropertyListingBuilder buildListing, NoPropertiesLabel noPropertiesLabel);

} // namespace tesk
