#include <resource/BaseMsgID.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConstructionHandlers.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"

void omCheckArrayNature(const vqArray_tag* array)
{
    namespace keys = component_DOVRIK::catalog_class;
    if (!teskIsTESK(array) || omIsSchemaID(array))
        return;
    tesk::COSClassI* cls = omGetHomogeneousClass(array, false);
    if (!cls)
        return;
    const char* name = cls->getName();
    switch (cls->getArrayNature()) {
    case 1:
        vqWarningMsgId(keys::key_WarnObjectMustBeScalar(name, name));
        break;
    case 2:
        vqErrMsgId(keys::key_ObjectMustBeScalar(name, name));
    default:
        break;
    }
}
