#include "host/omIsArrayOfClass.h"

#include <fl/except.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

bool omIsArrayOfClass(const vqArray_tag* array, const char* name)
{
    vq::TemporaryScope temporaries;
    try {
        COSInterfacePtr named = omGetTESKClass(name);
        COSClassI* common = omGetHomogeneousClass(array, false);
        return named && common && cosiToClass(named) == common;
    } catch (const fl::except::IUserException&) {
        return false;
    }
}

} // namespace tesk
