#include "host/omIsA.h"

#include <cstring>

#include <fl/except.h>
#include <tesk/COSClient.h>
#include <tesk/COSValue.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omObjectArrayI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {
namespace {

// A class of another system whose objects this class wraps: the wrapped object answers.
bool isImportedObjectA(COSClassI* cls, const vqArray_tag* array, const char* name)
{
    if (isMetaDataArray(array) || std::strcmp(name, "handle.handle") == 0)
        return false;
    COSInterfacePtr property = cls->getProperty(COSNameID("ImportedClassObject_"));
    COSInterfacePtr object = property ? omOpaqueArrayToCOSInterface(array) : nullptr;
    if (!object)
        return false;
    const COSClient* client = COSGetPublicClient();
    COSValue value = object->get(client, property);
    const bool answer = vqIsA(pointerValue<vqArray_tag*>(value), name);
    object->release(client, property, value);
    return answer;
}

} // namespace

bool omIsA(const vqArray_tag* array, const char* name)
{
    if (!teskIsTESK(array) || !name)
        return false;
    if (std::strcmp(name, "TESK") == 0)
        return true;
    vq::TemporaryScope temporaries;
    try {
        COSClassI* cls = omGetHomogeneousClass(array, true);
        if (!cls)
            return false;
        if (COSInterfacePtr named = omGetTESKClass(name)) {
            COSClassI* namedClass = cosiToClass(named);
            return namedClass && cls->isDerivedFrom(namedClass->getClassID());
        }
        return isImportedObjectA(cls, array, name);
    } catch (const fl::except::IUserException&) {
        return false;
    }
}

} // namespace tesk
