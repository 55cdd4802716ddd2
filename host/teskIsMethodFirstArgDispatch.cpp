#include <fl/except.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

bool teskIsMethodFirstArgDispatch(tesk::COSNameID classID, tesk::COSNameID methodName)
{
    vq::TemporaryScope temporaries;
    try {
        tesk::COSClassI* cls = tesk::COSClassI::igetClass(classID, false);
        tesk::COSMethodList* methods = cls ? cls->getAnyMethod(methodName) : nullptr;
        tesk::COSIterator it = methods ? methods->getMethods() : tesk::COSIterator();
        tesk::COSMethodInfo* first = it.hasMoreElements() ? tesk::cosiToMethod(it.nextElement()) : nullptr;
        return first ? first->isFirstArgDispatch() : true;
    } catch (const fl::except::IUserException&) {
        // A failed question keeps the environment's usual rule: the first argument dispatches.
        return true;
    }
}
