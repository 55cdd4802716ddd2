#include "foundation/StartupRoutines.h"

#include <cstdint>
#include <initializer_list>

#include "builtin/HandleCI.h"
#include "builtin/registerRRTable.h"
#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/EventsPackage.h"
#include "types/ExtendedMemberAccessType.h"

#include <tesk/COSDataTypePtr.h>
#include <tesk/FundamentalDataType.h>
#include <tesk/MemberAccess.h>
#include <tesk/TypedEnumStringType.h>
#include <tesk/teskAddClassType.h>
#include <tesk/teskInitStandardTypesAndConversions.h>
#include <tesk/teskJavaBridge.h>

namespace tesk {
namespace {

struct EnumElement {
    std::uint32_t value;
    const char* name;
};

void addEnumStringType(
    const COSDataTypePtr& elementType, const char* name, std::initializer_list<EnumElement> elements)
{
    TypedEnumStringType* type = TypedEnumStringType::createInstance(elementType, name, nullptr);
    for (const EnumElement& element : elements)
        type->addElement(COSValue::fromWord(element.value), element.name);
}

// The access attributes of every member and class, and the connectivity of tree classes, are
// set and read by these names.
void addAccessAndConnectivityTypes()
{
    const COSDataTypePtr uint32(UnsignedLongDataType::kTypeName);
    // The listed-classes level has no name: it is written as a list of classes.
    addEnumStringType(uint32, "MemberAccess",
        { { kPublicAccess, "public" }, { kProtectedAccess, "protected" }, { kPrivateAccess, "private" },
            { kImmutableAccess, "immutable" }, { kNoAccess, "none" } });
    addEnumStringType(
        uint32, "ClassAccess", { { kPublicClassAccess, "public" }, { kProtectedClassAccess, "protected" } });
    addEnumStringType(uint32, "connectivity",
        { { kNoConnectivity, "none" }, { kListConnectivity, "list" }, { kLeafConnectivity, "leaf" },
            { kTreeConnectivity, "tree" } });
    // Its conversion reads the access names of "MemberAccess".
    ExtendedMemberAccessType::createType();
}

} // namespace

void teskInitSchemaClasses()
{
    teskRegisterHandleClasses();
    teskRegisterJavaVisibleClass();
    // Registered, not built: their members need the standard types below.
    registerRRTable();
    teskInitStandardTypesAndConversions();
    addAccessAndConnectivityTypes();

    COSClassI* propertyClass = COSClassI::igetClass(getSchemaPropertyClassID(), false);
    COSClassI* methodClass = COSClassI::igetClass(getSchemaMethodClassID(), false);
    COSClassI* eventClass = COSClassI::igetClass(getSchemaEventClassID(), false);
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    COSClassI* dynamicPropertyClass = COSClassI::igetClass(getSchemaDynamicPropertyClassID(), false);

    // The meta-classes were made before types could be, so none registered its types; meta.type's
    // own are made here too, though its class object never adds them.
    for (const COSNameID& metaClass : { getSchemaTypeClassID(), COSNameID("meta.MetaData"),
             getSchemaEventClassID(), getSchemaMethodClassID(), getSchemaPropertyClassID(),
             getSchemaClassClassID(), getSchemaPackageClassID(), getSchemaDynamicPropertyClassID() })
        teskAddClassType(metaClass.getText());

    // The meta package's bootstrap prepared these four to take members;
    // their descriptions add them now.
    for (COSClassI* cls : { propertyClass, methodClass, eventClass, classClass }) {
        if (cls)
            cls->initBootstrapPart2();
    }
    if (dynamicPropertyClass)
        dynamicPropertyClass->init();
    // Last: the event classes need handle and the standard types.
    getEventsEventDataClassID();
}

} // namespace tesk
