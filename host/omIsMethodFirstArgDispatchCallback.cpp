#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>

#include "host/OpaqueInterfaceCallbacks.h"

bool tesk::omIsMethodFirstArgDispatchCallback(const vqArray_tag* methodArray)
{
    COSNameID classID;
    COSNameID method = omGetMethodAndClassIDFromArray(methodArray, classID);
    return teskIsMethodFirstArgDispatch(std::move(classID), std::move(method));
}
