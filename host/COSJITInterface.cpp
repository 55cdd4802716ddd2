/*
 * Answers the accelerator's questions about classes, properties, methods and object arrays. Most
 * queries go through loadedClass, so asking about a class that is not loaded gives a neutral
 * answer (false, 0, null or an empty ID) instead of loading it. Names are looked up in the
 * dictionary without being added. Array queries check the kind of array and the index before
 * touching an element, and access queries clear both results first, so an early return means no
 * access.
 */
#include <tesk/COSJITInterface.h>

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/Mfh_opaque.h>
#include <tesk/COSClient.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConvertArrayToExternalInPlace.h>
#include <tesk/teskConvertArrayToInternal.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueMethodMetaData.h"
#include "classes/omClassFileServices.h"
#include "classes/omObjectArrayI.h"
#include "classfiles/MPropInfo.h"
#include "classfiles/MScopedMethodInfo.h"
#include "classfiles/getClassNameFromPath.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

/// The class, loaded already; null for one only on disk.
COSClassI* loadedClass(const COSNameID& classID)
{
    return classID.isEmpty() ? nullptr : COSClassI::igetClass(classID, false);
}

/// The loaded class the object system's type name of the index names; null for none.
COSClassI* classOfTypeIndex(int typeIndex)
{
    Mobject_system* os = mdGetObjectSystem();
    // A name the dictionary does not know gives an empty ID, which loadedClass turns into null.
    const char* name = os && typeIndex > 0 ? os->getTypeName(typeIndex) : nullptr;
    return name ? loadedClass(COSDictionary::queryNameID(name)) : nullptr;
}

COSPropInfo* propertyOf(COSClass* cls, const COSNameID& propertyID)
{
    // A null class and an empty ID are both accepted, so callers can pass lookup results on
    // unchecked.
    return cls && !propertyID.isEmpty() ? cosiToProp(cls->getProperty(propertyID)) : nullptr;
}

/// The element at the index of an object array; null past its end, for null and for any
/// other array, which the accelerator may hand over unchecked.
COSInterfacePtr elementAt(const vqArray_tag* array, std::uint64_t index)
{
    if (!isObjectArray(array) || index >= vqGetNumberOfElements(array))
        return COSInterfacePtr();
    // The index is below the element count here, so narrowing it cannot select another element.
    return cosiGetArrayElement(array, static_cast<unsigned long>(index));
}

/// The one method the list holds, as class-file code; null for none, several, or other code.
MScopedMethodInfo* onlyScopedMethod(COSMethodList* methods)
{
    COSIterator it = methods ? methods->getMethods() : COSIterator();
    if (!it.hasMoreElements())
        return nullptr;
    COSMethodInfo* method = cosiToMethod(it.nextElement());
    // A second method makes the name ambiguous, since no inputs are at hand to choose between
    // them.
    if (it.hasMoreElements())
        return nullptr;
    return dynamic_cast<MScopedMethodInfo*>(method);
}

COSMethodInfo* firstMethod(COSMethodList* methods)
{
    COSIterator it = methods ? methods->getMethods() : COSIterator();
    return it.hasMoreElements() ? cosiToMethod(it.nextElement()) : nullptr;
}

/// The methods of the name the caller's code reaches in the class; null when it reaches none.
COSMethodList* methodsSeenBy(COSClassI* cls, const COSNameID& methodID, Mfh_DOVRIK_fn* caller)
{
    // The caller's class is consulted first; without a caller, or when its type index names no
    // loaded class, the lookup goes straight to cls.
    if (COSClassI* callerClass = caller ? classOfTypeIndex(caller->get_typeidx()) : nullptr) {
        COSMethodList* own = callerClass->getAnyMethod(methodID);
        const COSMethodInfo* first = firstMethod(own);
        // A private method of the caller's class hides the class's own, but only class-file
        // code can be handed to the accelerator.
        if (first && first->getMemberAccess() == kPrivateAccess)
            return omGetMDefinedClassInfo(callerClass) ? own : nullptr;
    }
    return cls->getAnyMethod(methodID);
}

void accessWithoutCaller(const COSPropInfo* property, bool& get, bool& set)
{
    // With no calling class to grant more, only public access counts, judged for get and set
    // separately.
    get = property->getMemberGetAccess() == kPublicAccess;
    set = property->getMemberSetAccess() == kPublicAccess;
}

} // namespace

bool COSJITInterface::isClassTESK(const COSNameID& classID)
{
    return loadedClass(classID) != nullptr;
}

bool COSJITInterface::isClassHandle(const COSNameID& classID)
{
    COSClassI* cls = loadedClass(classID);
    return cls && cls->isHandleClass();
}

bool COSJITInterface::isClassScalarClass(const COSNameID& classID)
{
    COSClassI* cls = loadedClass(classID);
    return cls && cls->getArrayNature() != 0;
}

bool COSJITInterface::isClassHeterogeneous(const COSNameID& classID)
{
    COSClassI* cls = loadedClass(classID);
    return cls && cls->isDerivedFrom(COSClassI::heterogeneousMixinID());
}

bool COSJITInterface::isSubclass(const COSNameID& a, const COSNameID& b)
{
    COSClassI* cls = loadedClass(a);
    return cls && cls->isDerivedFrom(b);
}

const char* COSJITInterface::getNameFromClassID(const COSNameID& classID)
{
    return classID.getText();
}

COSNameID COSJITInterface::getClassID(const char* text)
{
    // Interning every text the accelerator asks about would fill the dictionary.
    COSNameID id = text ? COSDictionary::queryNameID(text) : COSNameID();
    // A name that is in the dictionary but belongs to no loaded class also gives the empty ID.
    return loadedClass(id) ? id : COSNameID();
}

COSNameID COSJITInterface::getTeskID(int typeIndex)
{
    Mobject_system* os = mdGetObjectSystem();
    const COSNameID named = getClassID(os ? os->getTypeName(typeIndex) : nullptr);
    // omGetClassFromTypeIndex would load a class only on disk: asked only for a loaded one.
    if (named.isEmpty())
        return named;
    COSClassI* cls = omGetClassFromTypeIndex(typeIndex);
    // The class's own ID is preferred over the one found from the type name, which serves as the
    // fallback.
    return cls ? cls->getClassID() : named;
}

int COSJITInterface::getDispatcherID(const COSNameID& classID)
{
    COSClassI* cls = loadedClass(classID);
    return cls ? cls->getDispatcherClassID() : 0;
}

COSNameID COSJITInterface::getPropertyID(const COSNameID& classID, const char* text)
{
    COSNameID id = text ? COSDictionary::queryNameID(text) : COSNameID();
    return propertyOf(loadedClass(classID), id) ? id : COSNameID();
}

std::int64_t COSJITInterface::getClassOffset(const COSNameID& classID, const COSNameID& superclassID)
{
    COSClassI* cls = loadedClass(classID);
    if (!cls)
        return 0;
    // The offset is measured on the class's instance interface, so no object has to be passed in.
    const COSInterfacePtr instance = cls->getInstanceInterface();
    COSInterfaceI* object = instance ? COSInterfaceI::from(instance) : nullptr;
    void** block = object ? object->getDataAddress(superclassID) : nullptr;
    if (!block)
        return 0;
    // The distance in bytes runs from the COSInterface part of the object, so it must be added to
    // a pointer of that type. With that part at address 1000 and the superclass's block at 1048
    // the answer is 48. A 0 also stands for an unloaded class, a missing instance or a missing
    // block.
    return reinterpret_cast<const char*>(block)
        - reinterpret_cast<const char*>(static_cast<COSInterface*>(instance));
}

void* COSJITInterface::getObjectBasePointer(
    const vqArray_tag* array, std::uint64_t index, const COSNameID& classID, bool check)
{
    const COSInterfacePtr element = elementAt(array, index);
    COSClass* cls = element ? element->getClass() : nullptr;
    if (!cls)
        return nullptr;
    const COSNameID own = cls->getClassID();
    // An exact match passes without the derivation test. With check false the caller vouches for
    // the class, and getData is asked directly.
    if (check && !classID.isEmpty() && classID != own && !cls->isDerivedFrom(classID))
        return nullptr;
    // An empty classID selects the data of the element's own class.
    return element->getData(classID.isEmpty() ? own : classID);
}

void COSJITInterface::visitMethods(const COSNameID& classID, COSVisitor<COSMethodInfo*>* visitor)
{
    if (COSClassI* cls = loadedClass(classID))
        cls->applyToAllMethods(visitor);
}

void COSJITInterface::visitProperties(const COSNameID& classID, COSVisitor<COSPropInfo*>* visitor)
{
    if (COSClassI* cls = loadedClass(classID))
        cls->applyToAllProperties(visitor);
}

COSNameID COSJITInterface::findMostSpecificCommonAncestor(const COSNameID& a, const COSNameID& b)
{
    COSClassI* second = loadedClass(b);
    // b stays the same through the whole recursion, so an unloaded b ends the search at once.
    if (!second)
        return COSNameID();
    // a itself is tried before its superclasses, so the search moves upwards from the most
    // specific candidate.
    if (second->isDerivedFrom(a))
        return a;
    COSClassI* first = loadedClass(a);
    if (!first)
        return COSNameID();
    // The superclasses are searched depth-first in their listed order, and the first branch with
    // an answer wins. If a has superclasses P and Q and b derives from Q alone, a fails, P's
    // branch gives an empty ID, and Q is returned.
    for (Enumeration<COSNameID> supers = first->getSuperclasses(); supers.hasMoreElements();) {
        COSNameID found = findMostSpecificCommonAncestor(supers.nextElement(), b);
        if (!found.isEmpty())
            return found;
    }
    return COSNameID();
}

bool COSJITInterface::isArrayTESK(const vqArray_tag* array)
{
    return isObjectArray(array);
}

bool COSJITInterface::isArrayHandle(const vqArray_tag* array)
{
    // The null test must come before teskIsTESK. An array for which no homogeneous class is found
    // counts as not a handle.
    COSClassI* cls = array && teskIsTESK(array) ? omGetHomogeneousClass(array, false) : nullptr;
    return cls && cls->isHandleClass();
}

bool COSJITInterface::isArrayHomogeneous(const vqArray_tag* array, const COSNameID& classID)
{
    COSClassI* cls = array && teskIsTESK(array) ? omGetHomogeneousClass(array, false) : nullptr;
    // The class must match exactly; an array of a subclass answers false.
    return cls && cls->getClassID() == classID;
}

vqArray_tag* COSJITInterface::copyArrayForPropertyValue(const vqArray_tag* array)
{
    // The copy is in internal form, which destroyPropertyValueArray undoes before it frees an
    // array.
    return array ? teskConvertArrayToInternal(array, true) : nullptr;
}

void COSJITInterface::destroyPropertyValueArray(vqArray_tag* array)
{
    if (!array)
        return;
    // An object array gives its references back by their kind when destroyed; the references
    // deeper inside an unshared cell or struct would be given back as the language's.
    if (!isObjectArray(array) && !vqIsShared(array))
        teskConvertArrayToExternalInPlace(array, false);
    // Any conversion has to be done by now, as it works on the array's contents in place. A shared
    // array skips it because its other holders still use the same contents.
    vqDestroyArray(array);
}

bool COSJITInterface::isConstructor(Mfh_DOVRIK_fn* function)
{
    return md_is_opaque_constructor(function);
}

Mfh_DOVRIK_fn* COSJITInterface::getMFunctionFromOpaque(Mfh_DOVRIK_fn* function, Mfh_DOVRIK_fn* caller)
{
    // The opaque function carries just the names of its class and method; the code behind them is
    // looked up afresh below.
    const OpaqueMethodMetaData* handle = methodMetaDataOf(omGetMFunctionFromOpaque(function));
    if (!handle)
        return nullptr;
    const COSNameID& methodID = handle->getMethodName();
    COSMethodList* methods = nullptr;
    if (COSClassI* cls = loadedClass(handle->getClassID())) {
        methods = methodsSeenBy(cls, methodID, caller);
    } else {
        // An ID that names no loaded class is tried as a package, whose functions are reached
        // through the same kind of handle.
        COSPackageI* package = cosiToPackage(COSPackageI::igetPackageInterface(handle->getClassID(), false));
        methods = package ? package->getFunction(methodID) : nullptr;
    }
    // Overloaded names and code that is not from a class file end here with null.
    MScopedMethodInfo* method = onlyScopedMethod(methods);
    if (!method)
        return nullptr;
    // The method is initialised before its function is asked for.
    method->init();
    return method->getFunction();
}

COSString COSJITInterface::getClassNameFromPath(const char* path)
{
    return tesk::getClassNameFromPath(path, nullptr);
}

void COSJITInterface::getPropertyAccess(
    const COSNameID& classID, const COSNameID& propertyID, Mfh_DOVRIK_fn* function, bool& get, bool& set)
{
    vq::TemporaryScope temporaries;
    get = false;
    set = false;
    COSClassI* cls = loadedClass(classID);
    const COSPropInfo* property = propertyOf(cls, propertyID);
    if (!property)
        return;
    // A nested function has the rights of the outermost function around it, so the climb goes to
    // the last parent before the type index is read.
    Mfh_DOVRIK_fn* outer = function;
    while (outer && outer->get_parent())
        outer = outer->get_parent();
    const int typeIndex = outer ? outer->get_typeidx() : 0;
    // Code that belongs to no type is given public access alone.
    if (typeIndex <= 0) {
        accessWithoutCaller(property, get, set);
        return;
    }
    COSClassI* caller = classOfTypeIndex(typeIndex);
    // When the caller is the class itself there is nothing to hide, so the property is used as
    // found.
    if (caller && caller != cls) {
        // The caller's own property of that name hides this one from its code.
        const COSPropInfo* own = propertyOf(caller, propertyID);
        // An inherited property is the same object in both classes and does not count as hiding.
        // If both define their own "x", pointers differ and both results stay false.
        if (own && own != property)
            return;
    }
    // The type index alone does not give the class's rights: the outermost function must also be
    // one of that class's functions. Otherwise the check is made as the public client, even with a
    // caller class known.
    const COSClient* client = caller && ::omIsClassFunction(typeIndex, outer->get_complete_name())
        ? caller->getClient()
        : COSGetPublicClient();
    // classID, the class the access goes through, is passed on, not the property's defining class.
    get = client->doesClientHaveAccess(property->getExtendedGetAccess(), classID);
    set = client->doesClientHaveAccess(property->getExtendedSetAccess(), classID);
}

void COSJITInterface::isDirectAccessAllowed(
    const vqArray_tag* array, std::uint64_t index, const COSNameID& propertyID, bool& get, bool& set)
{
    get = false;
    set = false;
    const COSInterfacePtr element = elementAt(array, index);
    // A null element gives a null class, and propertyOf and the cast pass that null on to the
    // single test below.
    auto* property
        = dynamic_cast<MPropInfo*>(propertyOf(element ? element->getClass() : nullptr, propertyID));
    if (!property)
        return;
    // Only access functions are considered here; listeners, dependence and abort-set are weighed
    // in getPropertyInfo.
    get = !property->hasGetFunctionName();
    set = !property->hasSetFunctionName();
}

JITPropertyInfo COSJITInterface::getPropertyInfo(const COSNameID& classID, const COSNameID& propertyID)
{
    JITPropertyInfo info;
    COSClassI* cls = loadedClass(classID);
    auto* property = dynamic_cast<MPropInfo*>(propertyOf(cls, propertyID));
    // Passing this test also proves cls non-null, which the metadata query below relies on.
    // Otherwise the default-constructed info is returned.
    if (!property)
        return info;
    info.definingClass = property->getDefiningClass();
    const bool custom = cls->usesCustomMetaData();
    const bool dependent = property->isDependent();
    // One obstacle is enough to rule out the direct path. A plain property with just a set
    // function gets directGet true and directSet false.
    info.directGet
        = !dependent && !property->isListenerGetAllowed() && !property->hasGetFunctionName() && !custom;
    // Abort-set blocks direct setting only; reading such a property can stay direct.
    info.directSet = !dependent && !property->isListenerSetAllowed() && !property->hasSetFunctionName()
        && !custom && !property->isAbortSet();
    info.isStatic = property->isStatic();
    const COSDataTypePtr type = property->getDataType();
    const COSNameID typeName = type.getID();
    if (const ArrayType* array = ArrayType::get(type)) {
        // Fixed dimensions withdraw the direct set granted above but leave the direct get alone.
        if (array->isDimensionalityFixed())
            info.directSet = false;
        // An element type the repository knows gives kind 3 and an array class ID; for any other
        // the kind is 2 and classID keeps its default.
        if (COSTypeRepository::getType(array->getElementTypeID())) {
            info.typeKind = 3;
            info.classID = getDataTypeArrayClassID(typeName.getText());
        } else {
            info.typeKind = 2;
        }
    } else {
        info.classID = getDataTypeClassID(typeName.getText());
        // For a type that is not an array, the kind follows from the class ID: 1 when there is
        // one, 0 when the lookup gave 0.
        info.typeKind = info.classID != 0 ? 1 : 0;
    }
    info.valueSlot = property->getOffset();
    return info;
}

} // namespace tesk
