#include <fl/except.h>
#include <tesk/COSDictionary.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/isOutOfMemory.h"

vqArray_tag* omCreateMethodArray(const vqArray_tag* array, const char* methodName)
{
    // A name never interned is no method of any class; asking must not intern it.
    tesk::COSNameID method = tesk::COSDictionary::queryNameID(methodName);
    if (method.isEmpty())
        return nullptr;
    vqArray_tag* result = nullptr;
    vq::TemporaryScope temporaries;
    try {
        // Loading the class may read its file; a file that does not build means no method.
        if (tesk::COSClassI* cls = omGetHomogeneousClass(array, true))
            result = omGetMethodArray(cls->getClassID(), std::move(method), false);
    } catch (const fl::except::IUserException& error) {
        if (tesk::isOutOfMemory(error))
            throw;
        result = nullptr;
    }
    temporaries.leave(result);
    return result;
}
