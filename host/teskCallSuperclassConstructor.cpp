#include <resource/BaseMsgID.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConstructionHandlers.h>
#include <vq/vq.h>

#include <algorithm>
#include <string>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "host/getExecutingClassName.h"

namespace {

using namespace tesk;

// A superclass without a constructor method takes no arguments.
bool hasConstructorMethods(COSClassI* cls)
{
    COSMethodList* constructor = cls->getConstructor();
    return constructor && constructor->getMethods().hasMoreElements();
}

// Whether the constructor still has to run: an implicit call after one of any kind does nothing.
bool noteConstructed(const COSNameID& superclassID, bool isExplicit)
{
    ConstructorInstanceData* record = ConstructorInstanceData::current();
    if (!record)
        return true;
    std::vector<COSNameID>& done = record->getConstructedSuperclasses();
    if (std::find(done.begin(), done.end(), superclassID) == done.end()) {
        done.push_back(superclassID);
        return true;
    }
    return isExplicit;
}

} // namespace

void teskCallSuperclassConstructor(
    int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs, bool isExplicit)
{
    // Generated code always names the superclass, but nothing is read that was not passed.
    int first = 0;
    vqArray_tag* callersArray = nullptr;
    if (nrhs > 0 && (!prhs[0] || prhs[0]->classID() != vqCharClass)) {
        callersArray = const_cast<vqArray_tag*>(prhs[0]);
        first = 1;
    }
    if (nrhs <= first)
        matrix::detail::error_minrhs();
    const std::string superclassName = vqArrayToStdString(prhs[first]);
    const COSNameID superclassID(superclassName.c_str());
    const int argumentCount = nrhs - first - 1;
    const vqArray_tag** arguments = prhs + first + 1;

    const COSNameID callingID = getExecutingClassName();
    COSClassI* calling = callingID.isEmpty() ? nullptr : COSClassI::igetClass(callingID, false);
    if (!calling)
        vqErrMsgId(component_DOVRIK::catalog_class::key_internalNoclass(
            callingID.isEmpty() ? "" : callingID.getText()));
    if (!calling->isDerivedFrom(superclassID))
        throwError<RequireSuperclassMsgException>(callingID.getText(), superclassName.c_str());
    COSClassI* superclass = COSClassI::igetClass(superclassID, false);
    if (!superclass) {
        COSClassI::removeClass(superclassID);
        throwError<InvalidSuperclassMsgException>(superclassName.c_str());
    }
    omInitClass(superclass, true);

    if (!noteConstructed(superclassID, isExplicit))
        return;
    if (!hasConstructorMethods(superclass)) {
        if (argumentCount > 0)
            throwError<NoMatchingSuperConstructorMsgException>(superclassName.c_str());
    } else if (!omCallConstructor(superclass, omGetClient(), argumentCount, arguments)) {
        throwError<NoMatchingSuperConstructorMsgException>(superclassName.c_str());
    }

    ConstructorInstanceData* record = ConstructorInstanceData::current();
    vqArray_tag* constructed = record ? record->getObjectArray() : nullptr;
    if (nlhs > 0)
        plhs[0] = constructed ? vqCreateSharedDataCopy(constructed) : nullptr;
    else if (callersArray && constructed)
        vqMoveCopyOntoHeader(callersArray, constructed);
}

void teskSuperclassConstruct(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    teskCallSuperclassConstructor(nlhs, plhs, nrhs, prhs, true);
}

void teskSuperclassImplicitConstruct(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    teskCallSuperclassConstructor(nlhs, plhs, nrhs, prhs, false);
}
