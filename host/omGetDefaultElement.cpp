// The default element of a class: what fills the places an object array grows by.
#include <resource/BaseMsgID.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/COSIterator.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OwnedArray.h"
#include "foundation/SchemaClassIDs.h"
#include "host/isSingleObject.h"

namespace {

using tesk::COSClassI;
using tesk::COSNameID;

namespace keys = component_DOVRIK::catalog_class;

const char* const kHeterogeneousMixin = "dovrik.mixin.Heterogeneous";

// The class's own getDefaultScalarElement, whose answer must be an object of the hierarchy's root.
vqArray_tag* heterogeneousDefault(COSClassI* cls, const COSNameID& className)
{
    const std::vector<COSNameID>& chain = cls->getHeterogeneousSuperclasses();
    // The mixin itself heads no hierarchy: there is no root its default could belong to.
    if (chain.empty())
        vqErrMsgId(keys::key_InvalidHeterogeneousArray());
    const char* rootName = chain.front().getText();
    vqArray_tag* answer = nullptr;
    static const COSNameID method("getDefaultScalarElement");
    const bool called = omCallMethod(className, method, cls->getClient(), 1, &answer, 0, nullptr, true);
    tesk::OwnedArray result(answer);
    // A call that gave nothing failed as surely as one that found no method.
    if (!called || !answer)
        vqErrMsgId(keys::key_DefaultMethodInvalid(className.getText(), rootName));
    if (!vqIsA(answer, rootName))
        vqErrMsgId(keys::key_InvalidDefaultElement(rootName, rootName));
    return result.release();
}

// The first member in the class's order, shared; null for an enumeration without members.
vqArray_tag* firstMember(COSClassI* cls)
{
    tesk::COSIterator members = cls->getEnumerations();
    if (!members.hasMoreElements())
        return nullptr;
    tesk::COSEnumInfo* member = tesk::cosiToEnum(members.nextElement());
    vqArray_tag* value = member ? member->getValue() : nullptr;
    return value ? vqCreateSharedDataCopy(value) : nullptr;
}

} // namespace

bool tesk::isSingleObject(const vqArray_tag* array)
{
    return teskIsTESK(array) && !omIsSchemaID(array) && omIsScalar(array)
        && omOpaqueArrayToCOSInterface(array);
}

vqArray_tag* omGetDefaultElement(const vqArray_tag* classArray)
{
    const COSNameID className = omGetClassNameIDFromArray(classArray);
    COSClassI* cls = COSClassI::igetClass(className, false);
    const tesk::COSClient* client = omGetClient();
    vqArray_tag* made = nullptr;
    if (cls && cls->isDerivedFrom(COSNameID(kHeterogeneousMixin)))
        made = heterogeneousDefault(cls, className);
    else if (cls && cls->isEnumeration())
        made = firstMember(cls);
    else
        made = omConstructObjectWithClient(className, 0, nullptr, client);
    tesk::OwnedArray result(made);
    if (!tesk::isSingleObject(made))
        vqErrMsgId(keys::key_defaultObjectMustBeScalar(className.getText()));
    return result.release();
}
