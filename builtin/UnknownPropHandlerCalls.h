// The calls through which a class deriving from the unknown-property handler class takes names it
// does not define: its own methods, called by name as the caller.
#pragma once

#include <tesk/COSInterfacePtr.h>

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSClient;

/// What the class's getUnknownPropValue returns for the name; the caller's. Nothing returned
/// raises MustReturnValue with the name.
vqArray_tag* invokeGetUnknownValue(
    COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name);

/// Hands the name and a shared copy of the value to the class's setUnknownPropValue.
void invokeSetWithValue(COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name,
    const vqArray_tag* value);

/// A shared copy of the cell (or struct, or class-folder object) the class's setUnknownPropValue
/// returns as the possible values of the name; the caller's. Nothing returned raises
/// MustReturnCell with the name, anything else InvalidReturnValue.
vqArray_tag* invokeSetReturnAllPossibleValues(
    COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name);

} // namespace tesk
