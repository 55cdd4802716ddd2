#include "classfiles/applyMemberAttributes.h"

#include <cstddef>

#include <tesk/COSClass.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

#include "classfiles/MFunctionInfo.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

/// Walks the meta objects and the records side by side; skip(meta object) leaves a meta object
/// out without using up a record, after(meta object) runs once its attributes are set.
template <class Details, class Skip, class After>
void applyByPosition(COSIterator metaObjects, const std::vector<Details>& records, const char* className,
    Skip skip, After after)
{
    std::size_t k = 0;
    while (k < records.size() && metaObjects.hasMoreElements()) {
        const COSInterfacePtr metaObject = metaObjects.nextElement();
        if (skip(metaObject))
            continue;
        records[k++].attributes.applyAttributes(metaObject, className);
        after(metaObject);
    }
}

bool never(const COSInterfacePtr&)
{
    return false;
}

void nothing(const COSInterfacePtr&) { }

/// Methods the class gets from files in its class folders take no attributes from the class
/// file.
bool isClassFolderFunction(const COSInterfacePtr& metaObject)
{
    return dynamic_cast<const MFunctionInfo*>(cosiToMethod(metaObject)) != nullptr;
}

} // namespace

void applyPropertyAttributes(COSClass* cls, const std::vector<PropDetails>& records, const char* className)
{
    applyByPosition(cls->getProperties(), records, className, never, [&](const COSInterfacePtr& metaObject) {
        const COSPropInfo* description = cosiToProp(metaObject);
        if (description && description->isStatic() && description->isDependent())
            vqWarningMsgId(keys::key_ConstantDependentProp(description->getName(), className));
    });
}

void applyMethodAttributes(COSClass* cls, const std::vector<MethodDetails>& records, const char* className)
{
    applyByPosition(cls->getMethods(), records, className, isClassFolderFunction, nothing);
}

void applyEventAttributes(COSClass* cls, const std::vector<EventDetails>& records, const char* className)
{
    applyByPosition(cls->getEvents(), records, className, never, nothing);
}

void applyEnumAttributes(COSClass* cls, const std::vector<EnumDetails>& records, const char* className)
{
    applyByPosition(cls->getEnumerations(), records, className, never, nothing);
}

} // namespace tesk
