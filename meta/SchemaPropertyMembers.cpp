// The members of meta.property: the attribute properties of a property's
// meta object, its private constructor, the property events and its base.
#include <cstdint>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>
#include <tesk/MemberAccess.h>

#include "foundation/COSGenericPropI.h"
#include "meta/AttributeRowKinds.h"
#include "meta/COSPrivateConstructor.h"
#include "meta/COSPropGeneric.h"
#include "meta/COSPropT.h"
#include "meta/ClassMemberContainerPI.h"
#include "meta/PropertyAccessPI.h"
#include "meta/PropertyDefaultValuePI.h"
#include "meta/PropertyRows.h"
#include "meta/SchemaMemberClasses.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

// The described property and the description a set edits.
using Described = COSPropInfo;
using Editable = COSGenericPropI;

using Flag = COSPropGeneric<Described, Editable, bool>;
using Access = COSAccessProp<Described, Editable>;
using Function = COSPropGenericGetSet<Described, Editable, vqArray_tag*>;
template <class Key>
using Deprecated = COSPropGenericDeprecated<Described, Editable, bool, Key>;

// The words of this class's own rows.
constexpr std::uint32_t kAttributeWord = rowWords::kAttribute;
// A function handle is not saved with its property.
constexpr std::uint32_t kFunctionWord = rowWords::kTransient;
// Written into both accesses; nothing of its own to save.
constexpr std::uint32_t kAccessWord = COSPropT::kTransient | COSPropT::kVisible | COSPropT::kDependent;
static_assert(kAccessWord == 10272);
// Made afresh from the type on each read, never saved.
constexpr std::uint32_t kDefaultValueWord = kFunctionWord | COSPropT::kInitAllowed | COSPropT::kResetAllowed;
static_assert(kDefaultValueWord == 3054);
// The old names stay settable but out of sight.
constexpr std::uint32_t kDeprecatedWord = rowWords::kDeprecated;

void addAttributeProperties(COSClass* cls)
{
    PropertyRows rows(cls);
    addNameAndDescriptions<Described, Editable>(rows);
    rows.add<Access>("GetAccess", "ExtendedMemberAccess", kPublicAccess, kPublicAccess, kAttributeWord,
        nullptr, &Described::getExtendedGetAccess, &Editable::setExtendedGetAccess);
    rows.add<Access>("SetAccess", "ExtendedMemberAccess", kPublicAccess, kPublicAccess, kAttributeWord,
        nullptr, &Described::getExtendedSetAccess, &Editable::setExtendedSetAccess);
    // Only the class and the system read it: the one level of both accesses has no answer.
    rows.add<PropertyAccessPI>(
        "Access", "ExtendedMemberAccess", kPrivateAccess, kPublicAccess, kAccessWord, nullptr);
    rows.add<Flag>("Dependent", "logical scalar", &Described::isDependent, &Editable::setDependent,
        kAttributeWord, nullptr);
    // "Constant" is the current name of the static attribute.
    rows.add<Flag>(
        "Constant", "logical scalar", &Described::isStatic, &Editable::setStatic, kAttributeWord, nullptr);
    rows.add<Flag>("Abstract", "logical scalar", &Described::isAbstract, &Editable::setAbstract,
        kAttributeWord, nullptr);
    rows.add<Flag>("Transient", "logical scalar", &Described::isTransient, &Editable::setTransient,
        kAttributeWord, nullptr);
    rows.add<COSPropGenericReverse<Described, Editable>>("Hidden", "logical scalar", kPublicAccess,
        kPublicAccess, kAttributeWord, nullptr, &Described::isVisible, &Editable::setVisible);
    rows.add<Flag>("GetObservable", "logical scalar", &Described::isListenerGetAllowed,
        &Editable::setListenerGetAllowed, kAttributeWord, nullptr);
    rows.add<Flag>("SetObservable", "logical scalar", &Described::isListenerSetAllowed,
        &Editable::setListenerSetAllowed, kAttributeWord, nullptr);
    rows.add<Flag>("AbortSet", "logical scalar", &Described::isAbortSet, &Editable::setAbortSet,
        kAttributeWord, nullptr);
    rows.add<Function>("GetMethod", "function_handle", kPublicAccess, kPublicAccess, kFunctionWord, nullptr,
        &Editable::getGetFunction, &Editable::setGetFunction);
    rows.add<Function>("SetMethod", "function_handle", kPublicAccess, kPublicAccess, kFunctionWord, nullptr,
        &Editable::getSetFunction, &Editable::setSetFunction);
    rows.add<Flag>("HasDefault", "logical scalar", &Described::isInitAllowed, &Editable::setInitAllowed,
        kAttributeWord, nullptr);
    rows.add<PropertyDefaultValuePI>(
        "DefaultValue", "any", kPublicAccess, kPrivateAccess, kDefaultValueWord, "Property default value");
    rows.add<ClassMemberContainerPI>("DefiningClass", "meta.class", kPublicAccess, kPrivateAccess,
        ClassMemberContainerPI::kAttributes, nullptr);
    rows.add<Deprecated<keys::key_PropVisible>>(
        "Visible", "logical scalar", &Described::isVisible, &Editable::setVisible, kDeprecatedWord, nullptr);
    rows.add<Deprecated<keys::key_PropStatic>>(
        "Static", "logical scalar", &Described::isStatic, &Editable::setStatic, kDeprecatedWord, nullptr);
    rows.add<Deprecated<keys::key_PropSealed>>(
        "Sealed", "logical scalar", &Described::isSealed, &Editable::setSealed, kDeprecatedWord, nullptr);
}

} // namespace

void SchemaProperty::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    addAttributeProperties(cls);
    addPrivateConstructor(cls);
    // Listeners may watch any property; only the system sends.
    static const COSNameID propertyEvent("event.PropertyEvent");
    for (const char* event : { "PreGet", "PreSet", "PostGet", "PostSet" })
        cls->addEvent(COSNameID(event), kPrivateAccess, kPublicAccess, propertyEvent, nullptr, nullptr);
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
