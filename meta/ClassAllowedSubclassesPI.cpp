#include "meta/ClassAllowedSubclassesPI.h"

#include <cstddef>
#include <utility>

#include <resource/BaseMsgID.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSPropGeneric.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

/// The class behind the one element of a scalar meta.class array; null for
/// any other array, an empty slot, or a meta object whose class is gone.
COSClassI* classOfScalar(const vqArray_tag* array)
{
    if (!vqIsA(array, "meta.class") || vqGetNumberOfElements(array) != 1)
        return nullptr;
    return cosiToClass(cosiGetArrayElement(array, 0));
}

} // namespace

COSValue ClassAllowedSubclassesPI::getValue(COSInterface*)
{
    vqErrMsgId(keys::key_GetProhibited(getName(), getClassID().getText()));
}

void ClassAllowedSubclassesPI::setValue(COSInterface* metaObject, COSValue value)
{
    auto* cls = static_cast<COSClassI*>(requireData(metaObject));
    const auto* given = pointerValue<const vqArray_tag*>(value);
    if (!given)
        return;
    std::set<COSNameID> allowed;
    if (given->classID() == vqCellClass) {
        if (vqIsEmpty(given)) {
            seal(cls, metaObject);
            return;
        }
        allowed = classesOfList(given);
    } else if (vqIsA(given, "meta.class") && !vqIsEmpty(given)) {
        // One class, given by an element that must lead to one.
        COSClassI* subclass = classOfScalar(given);
        if (!subclass)
            vqErrMsgId(keys::key_InvalidAllowedSubclassesValue());
        translateOutOfMemory([&] { allowed.insert(subclass->getClassID()); });
    } else if (!vqIsA(given, "meta.class")) {
        vqErrMsgId(keys::key_InvalidAllowedSubclassesValue());
    }
    // An empty meta.class array leaves the set empty: no subclass at all.
    cls->setAllowedSubclasses(std::move(allowed));
}

std::set<COSNameID> ClassAllowedSubclassesPI::classesOfList(const vqArray_tag* cell)
{
    std::set<COSNameID> allowed;
    const std::size_t count = vqGetNumberOfElements(cell);
    for (std::size_t i = 0; i < count; ++i) {
        const vqArray_tag* entry = vqGetCell(cell, i);
        if (!entry || vqIsEmpty(entry))
            continue;
        COSClassI* subclass = classOfScalar(entry);
        if (!subclass)
            vqErrMsgId(keys::key_InvalidAllowedSubclassesListElement());
        translateOutOfMemory([&] { allowed.insert(subclass->getClassID()); });
    }
    return allowed;
}

void ClassAllowedSubclassesPI::seal(COSClassI* cls, COSInterface* metaObject) const
{
    COSGenericClassI* generic = getGenericObject<COSClassI, COSGenericClassI>(cls);
    if (!isEditingAllowed(generic, metaObject))
        refuseSet();
    generic->setSealed(true);
}

} // namespace tesk
