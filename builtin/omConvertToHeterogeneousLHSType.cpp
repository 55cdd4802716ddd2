/*
 * Brings a value to the class of a given type index when that class belongs to a heterogeneous
 * hierarchy. A value already under the root is copied and restamped; another one goes through the
 * root's convertObject.
 */
#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/callClassConvertMethod.h"
#include "builtin/omSetClassOfHeterogeneousArray.h"
#include "classes/COSClassI.h"

namespace {

using tesk::COSClassI;

namespace keys = component_DOVRIK::catalog_class;

COSClassI* classNamed(const char* name)
{
    return name && *name ? COSClassI::igetClass(tesk::COSNameID(name), false) : nullptr;
}

/// The class of the value: an opaque array's by its recorded class, else by its class name.
COSClassI* classOfValue(const vqArray_tag* value)
{
    // The recorded class is tried first; the class name serves when the index leads to no class.
    if (value->classID() == vqOpaqueClass)
        if (COSClassI* cls = omGetClassFromTypeIndex(vqGetCachedTypeIndex(value)))
            return cls;
    return classNamed(vqGetClassName(value));
}

} // namespace

vqArray_tag* omConvertToHeterogeneousLHSType(std::int32_t lhsClass, const vqArray_tag* value)
{
    const Mobject_system* os = mdGetObjectSystem();
    COSClassI* lhs = classNamed(os ? os->getTypeName(lhsClass) : nullptr);
    // Null tells the caller that no such conversion applies, unlike the errors raised further
    // down.
    if (!value || !lhs || !lhs->isDerivedFrom(tesk::COSNameID("dovrik.mixin.Heterogeneous")))
        return nullptr;
    // The mixin itself has no root to convert to.
    COSClassI* root = tesk::heterogeneousRootOf(lhs);
    if (!root)
        vqErrMsgId(keys::key_InvalidHeterogeneousArray());

    const int lhsType = lhs->getDispatcherClassID();
    // Membership is judged by the root: with B and C under A, a C meant for B is not converted but
    // stamped as B, on a copy, so the caller's value keeps its own record.
    if (COSClassI* cls = classOfValue(value); cls && cls->isDerivedFrom(root->classIDRef())) {
        vqArray_tag* copy = vqCreateSharedDataCopy(value);
        vqSetCachedTypeIndex(copy, lhsType);
        return copy;
    }
    vqArray_tag* converted = tesk::callClassConvertMethod(lhs, value, root->getClassID());
    // convertObject may have given another class of the hierarchy.
    if (omGetClassFromTypeIndex(vqGetCachedTypeIndex(converted)) != lhs)
        vqSetCachedTypeIndex(converted, lhsType);
    return converted;
}
