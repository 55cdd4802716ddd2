// The members of meta.method: the attribute and signature properties of a method's meta
// object, its private constructor and its base.
#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>
#include <tesk/MemberAccess.h>

#include "foundation/COSGenericMethodI.h"
#include "meta/AttributeRowKinds.h"
#include "meta/COSPrivateConstructor.h"
#include "meta/ClassMemberContainerPI.h"
#include "meta/ClassMethodArgsBase.h"
#include "meta/SchemaMemberClasses.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

using rowWords::kAttribute;

/// Adds one of the signature lists; the class owns it from the call on.
template <class List>
void addSignatureList(COSClass* cls, const char* name, bool visible)
{
    cls->addProperty(static_cast<COSPropInfo*>(new List(cls->getClassID(), name, visible)));
}

} // namespace

void SchemaMethod::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    using Described = COSMethodInfo;
    using Editable = COSGenericMethodI;
    using Kinds = AttributeRowKinds<Described, Editable>;

    PropertyRows rows(cls);
    addNameAndDescriptions<Described, Editable>(rows);
    rows.add<Kinds::Access>("Access", "ExtendedMemberAccess", kPublicAccess, kPublicAccess, kAttribute,
        nullptr, &Described::getExtendedAccess, &Editable::setExtendedAccess);
    rows.add<Kinds::Flag>(
        "Static", "logical scalar", &Described::isStatic, &Editable::setStatic, kAttribute, nullptr);
    rows.add<Kinds::Flag>(
        "Abstract", "logical scalar", &Described::isAbstract, &Editable::setAbstract, kAttribute, nullptr);
    rows.add<Kinds::Flag>(
        "Sealed", "logical scalar", &Described::isSealed, &Editable::setSealed, kAttribute, nullptr);
    rows.add<Kinds::Reverse>("Hidden", "logical scalar", kPublicAccess, kPublicAccess, kAttribute, nullptr,
        &Described::isVisible, &Editable::setVisible);
    // The types are kept out of sight; the names are what a listing shows.
    addSignatureList<ClassInputNamesProperty>(cls, "InputNames", true);
    addSignatureList<ClassInputTypesProperty>(cls, "InputTypes", false);
    addSignatureList<ClassOutputNamesProperty>(cls, "OutputNames", true);
    addSignatureList<ClassOutputTypesProperty>(cls, "OutputTypes", false);
    rows.add<ClassMemberContainerPI>("DefiningClass", "meta.class", kPublicAccess, kPrivateAccess,
        ClassMemberContainerPI::kAttributes, nullptr);
    rows.add<Kinds::Deprecated<keys::key_MethodVisible>>("Visible", "logical scalar", &Described::isVisible,
        &Editable::setVisible, rowWords::kDeprecated, nullptr);
    addPrivateConstructor(cls);
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
