// Where the class of an array is defined, for the environment's messages and editors.
#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>

#include <cstring>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/COSDictionaryI.h"
#include "host/omGetClassName.h"

namespace {

// Never cut short: a part of a path would name another file.
void copyWhole(const char* text, char* buffer, std::size_t size)
{
    const std::size_t length = std::strlen(text);
    if (length < size)
        std::memcpy(buffer, text, length + 1);
}

} // namespace

void omGetClassConstructorFullPath(const vqArray_tag* array, char* buffer, std::size_t size)
{
    using namespace tesk;
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (!teskIsTESK(array))
        return;
    const char* name = omGetClassName(array);
    if (Mfh_DOVRIK_fn* function = omLookupClassFunction(name)) {
        if (const char* path = function->get_file_path())
            copyWhole(path, buffer, size);
        return;
    }
    const COSNameID id = COSDictionaryI::queryNameID(name);
    COSClassI* cls = id.isEmpty() ? nullptr : COSClassI::igetClass(id, false);
    if (cls && omGetMDefinedClassInfo(cls))
        copyWhole("Not on DOVRIK path", buffer, size);
}
