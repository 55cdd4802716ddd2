// The members of meta.class: the properties of a class's meta object, the
// class's methods and private constructor, the instance events and its base.
#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "meta/COSPrivateConstructor.h"
#include "meta/COSPropGeneric.h"
#include "meta/COSPropReadOnlyTempArray.h"
#include "meta/ClassAllowedSubclassesPI.h"
#include "meta/ClassContainerPI.h"
#include "meta/ClassInferiorClassesPI.h"
#include "meta/ClassLookupMI.h"
#include "meta/ClassMemberContainerPI.h"
#include "meta/ClassOpMI.h"
#include "meta/ClassSuperClassesPI.h"
#include "meta/ClassSuperclassListPI.h"
#include "meta/PropertyRows.h"
#include "meta/SchemaClass.h"

namespace tesk {

namespace {

// The described class and the description a set edits.
using Described = COSClassI;
using Editable = COSGenericClassI;

using Text = COSPropGeneric<Described, Editable, const char*>;
using Flag = COSPropGeneric<Described, Editable, bool>;
template <class Member>
using Cell = COSPropReadOnlyTempArrayFromVisitor<Member>;
template <class Member>
using List = COSPropReadOnlyTempObjectArrayFromVisitor<Member>;

// The walks of the members a list shows.
constexpr MemberVisit kProperties = &Described::applyToAllVisibleProperties;
constexpr MemberVisit kMethods = &Described::applyToAllVisibleMethods;
constexpr MemberVisit kEvents = &Described::applyToAllVisibleEvents;

/// The lists of the class's members and relations.
void addListProperties(COSClass* cls)
{
    using namespace rowWords;
    PropertyRows rows(cls);
    rows.add<Cell<COSPropInfo>>(
        "Properties", "any", kPublicAccess, kPrivateAccess, kHiddenTransient, nullptr, kProperties);
    rows.add<Cell<COSMethodInfo>>(
        "Methods", "any", kPublicAccess, kPrivateAccess, kHiddenTransient, nullptr, kMethods);
    rows.add<Cell<COSEventInfo>>(
        "Events", "any", kPublicAccess, kPrivateAccess, kHiddenTransient, nullptr, kEvents);
    rows.add<COSPropReadOnlyTempArray<Described, COSEnumInfo>>("EnumeratedValues", "any", kPublicAccess,
        kPrivateAccess, kHiddenUninspectedTransient, nullptr, &Described::getEnumerations);
    rows.add<ClassSuperClassesPI>(
        "SuperClasses", "any", kPublicAccess, kPrivateAccess, kHiddenTransient, nullptr);
    rows.add<ClassContainerPI>("ContainingPackage", "meta.package", kPublicAccess, kPrivateAccess,
        ClassMemberContainerPI::kAttributes, nullptr);
    rows.add<List<COSPropInfo>>(
        "PropertyList", "any", kPublicAccess, kPrivateAccess, kTransient, nullptr, kProperties);
    rows.add<List<COSMethodInfo>>(
        "MethodList", "any", kPublicAccess, kPrivateAccess, kTransient, nullptr, kMethods);
    rows.add<List<COSEventInfo>>(
        "EventList", "any", kPublicAccess, kPrivateAccess, kTransient, nullptr, kEvents);
    rows.add<COSPropReadOnlyTempObjectArray<Described, COSEnumInfo>>("EnumerationMemberList", "any",
        kPublicAccess, kPrivateAccess, kTransient, nullptr, &Described::getEnumerations);
    rows.add<ClassSuperclassListPI>(
        "SuperclassList", "any", kPublicAccess, kPrivateAccess, kTransient, nullptr);
}

/// Adds a method the class owns from the call on.
template <class Method>
void addMethod(COSClass* cls)
{
    cls->addMethod(new Method());
}

} // namespace

void SchemaClass::addProperties(COSClass* cls)
{
    using namespace rowWords;
    PropertyRows rows(cls);
    rows.add<COSPropGenericGetID<Described>>(
        "Name", "string", kPublicAccess, kPrivateAccess, kAttribute, nullptr, &Described::getClassID);
    rows.add<Text>("Description", "string", kPublicAccess, kPublicAccess, kAttribute, nullptr,
        &Described::getDescription, &Editable::setDescription);
    rows.add<Text>("DetailedDescription", "string", kPublicAccess, kPublicAccess, kAttribute, nullptr,
        &Described::getDetailedDescription, &Editable::setDetailedDescription);
    rows.add<Flag>(
        "Hidden", "logical scalar", &Described::isHidden, &Editable::setHidden, kAttribute, nullptr);
    rows.add<Flag>(
        "Sealed", "logical scalar", &Described::isSealed, &Editable::setSealed, kAttribute, nullptr);
    // Two names, one attribute.
    rows.add<Flag>("Enumerable", "logical scalar", &Described::isEnumeration, &Editable::setEnumeration,
        kHidden, nullptr);
    rows.add<Flag>("Enumeration", "logical scalar", &Described::isEnumeration, &Editable::setEnumeration,
        kHidden, nullptr);
    rows.add<Flag>("ConstructOnLoad", "logical scalar", &Described::isConstructedOnLoad,
        &Editable::setConstructedOnLoad, kAttribute, nullptr);
    rows.add<Flag>("SupportClassFunctions", "logical scalar", &Described::areClassFunctionsAllowed,
        &Editable::setClassFunctionsAllowed, kHidden, nullptr);
    rows.add<Flag>("HandleCompatible", "logical scalar", &Described::isHandleCompatible,
        &Editable::setHandleCompatible, kAttribute, nullptr);
    rows.add<ClassInferiorClassesPI>(
        "InferiorClasses", "any", kPublicAccess, kPrivateAccess, kAttribute, nullptr);
    rows.add<ClassAllowedSubclassesPI>(
        "AllowedSubclasses", "any", kPrivateAccess, kPrivateAccess, kHiddenTransient, nullptr);
    rows.add<Flag>("CaseInsensitiveProperties", "logical scalar", &Described::arePropertiesCaseInsensitive,
        &Editable::setPropertiesCaseInsensitive, kHidden, nullptr);
    rows.add<Flag>("TruncatedProperties", "logical scalar", &Described::isPropertyTruncationAllowed,
        &Editable::setPropertyTruncationAllowed, kHidden, nullptr);
}

void SchemaClass::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    addProperties(cls);
    addListProperties(cls);
    addMethod<ClassFromNameMI>(cls);
    addMethod<ClassGetAllClassesMI>(cls);
    addMethod<ClassEqMI>(cls);
    addMethod<ClassNeMI>(cls);
    addMethod<ClassLtMI>(cls);
    addMethod<ClassGtMI>(cls);
    addMethod<ClassLeMI>(cls);
    addMethod<ClassGeMI>(cls);
    addPrivateConstructor(cls);
    // Listeners may watch the instances of any class; only the system sends.
    static const COSNameID instanceEvent("event.ClassInstanceEvent");
    for (const char* event : { "InstanceCreated", "InstanceDestroyed" })
        cls->addEvent(COSNameID(event), kPrivateAccess, kPublicAccess, instanceEvent, nullptr, nullptr);
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
