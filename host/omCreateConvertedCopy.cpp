#include "host/omCreateConvertedCopy.h"

#include <dispatcher/Mdispatcher.h>
#include <fl/except.h>
#include <services/Feature.h>
#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSVisitor.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/omConvertToBuiltinClassObj.h"
#include "classes/COSClassI.h"
#include "classes/omObjectArrayI.h"
#include "display/PropertyValueConversion.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/COSInterfaceI.h"

namespace tesk {
namespace {

namespace keys = component_DOVRIK::catalog_class;

/// Adds a field per property that reads and converts; a property that fails
/// is left out and the conversion goes on.
class PropVisitor : public COSVisitor<COSInterface*> {
public:
    PropVisitor(COSInterfaceI* object, vqArray_tag* target)
        : object_(object)
        , target_(target)
    {
    }

    void visit(COSInterface* property) override
    {
        COSPropInfo* description = cosiToProp(property);
        if (!description || description->isAbstract())
            return;
        vq::TemporaryScope outer;
        COSValue value;
        try {
            value = object_->igetDirect(COSGetSystemClient(), property);
        } catch (const fl::except::IUserException&) {
            return;
        }
        try {
            vqArray_tag* converted = convert(description, value);
            description->releaseValue(object_, value);
            if (description->isListenerGetAllowed())
                object_->notifyPostGet(property);
            if (converted) {
                const char* name = description->getName();
                vqAddField(target_, name);
                vqSetField(target_, 0, name, converted);
            }
        } catch (const fl::except::IUserException&) {
        }
    }

private:
    // The value as an array holding external references; null when it does not convert,
    // among others for a type without a conversion to "any".
    static vqArray_tag* convert(COSPropInfo* description, COSValue value)
    {
        vq::TemporaryScope inner;
        vqArray_tag* converted = nullptr;
        try {
            converted = propertyValueToArray(description, value);
        } catch (const fl::except::IUserException&) {
            converted = nullptr;
        }
        inner.leave(converted);
        return converted;
    }

    COSInterfaceI* object_;
    vqArray_tag* target_;
};

vqArray_tag* convertToStruct(const vqArray_tag* array)
{
    if (!svIsFeatureEnabled("ObjectToStructConversion"))
        return nullptr;
    vqWarningMsgId(keys::key_structOnObject());
    COSClassI* cls = omGetHomogeneousClass(array, false);
    COSInterfacePtr object = omOpaqueArrayToCOSInterface(array);
    if (!cls || !object || isMetaDataArray(array))
        return nullptr;
    if (object->isHandle() && object->isDestroyed())
        vqErrMsgId(keys::key_InvalidHandle());
    COSInterfaceI* instance = COSInterfaceI::from(object);
    if (!instance)
        return nullptr;

    vqArray_tag* fields = vqCreateStructMatrix(1, 1, 0, nullptr);
    vqSetArrayScope(fields, 0);
    ScopeExit destroyFields([&] { vqDestroyArray(fields); });
    PropVisitor visitor(instance, fields);
    cls->applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor));
    for (COSIterator dynamic = object->getDynamicProperties(); dynamic.hasMoreElements();)
        visitor.visit(dynamic.nextElement());
    return vqCreateSharedDataCopy(fields);
}

// The class a target ID names: a class of an object system above the array library's own.
const char* targetClassName(int targetClassID)
{
    if (targetClassID > vqOpaqueClass) {
        Mobject_system* objectSystem = mdGetObjectSystem();
        return objectSystem ? objectSystem->getTypeName(targetClassID) : nullptr;
    }
    return vqGetClassNameOfID(targetClassID);
}

// Calls the class's method named after the target class; what fails or gives another class is
// no conversion, and the array library reports that in its own words.
vqArray_tag* convertByMethod(const vqArray_tag* array, const char* name)
{
    vqArray_tag* method = omCreateMethodArray(array, name);
    if (!method)
        return vqIsA(array, name) ? omConvertToBuiltinClassObj(array, name) : nullptr;
    ScopeExit destroyMethod([method] { vqDestroyArray(method); });
    const int previousMode = vqSetErrorMode(0);
    ScopeExit restoreMode([previousMode] { vqSetErrorMode(previousMode); });

    vqArray_tag* result = nullptr;
    {
        vq::TemporaryScope temporaries;
        vqArray_tag* output = nullptr;
        try {
            // The method reads the objects only.
            omCallOpaqueMethod(method, const_cast<vqArray_tag*>(array), 1, &output, 0, nullptr);
            result = output;
        } catch (const fl::except::IUserException&) {
            if (output)
                vqDestroyArray(output);
        }
        temporaries.leave(result);
    }
    if (result && !vqIsA(result, name)) {
        vqDestroyArray(result);
        return nullptr;
    }
    return result;
}

} // namespace

vqArray_tag* omCreateConvertedCopy(const vqArray_tag* array, int targetClassID)
{
    if (!teskIsTESK(array))
        return nullptr;
    if (targetClassID == vqStructClass)
        return convertToStruct(array);
    if (targetClassID == vqCellClass)
        return nullptr;
    const char* name = targetClassName(targetClassID);
    return name ? convertByMethod(array, name) : nullptr;
}

} // namespace tesk
