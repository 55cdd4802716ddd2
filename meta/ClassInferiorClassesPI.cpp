#include "meta/ClassInferiorClassesPI.h"

#include <cstddef>
#include <utility>
#include <vector>

#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

COSValue ClassInferiorClassesPI::getValue(COSInterface* metaObject)
{
    auto* cls = static_cast<COSClassI*>(requireData(metaObject));
    const std::vector<COSInterfacePtr> inferiors = relatedClasses(cls, &COSClassI::getInferiorClasses);
    vqArray_tag* cell = vqCreateCellMatrix(inferiors.size(), 1);
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    for (std::size_t i = 0; i < inferiors.size(); ++i)
        if (inferiors[i])
            vqSetCell(cell, i, omCreateScalarArray(inferiors[i]));
    dropCell.dismiss();
    return COSValue(cell);
}

void ClassInferiorClassesPI::setValue(COSInterface* metaObject, COSValue value)
{
    // A class that is gone has nothing to change, whatever the value.
    auto* cls = static_cast<COSClassI*>(requireData(metaObject));
    const auto* cell = pointerValue<const vqArray_tag*>(value);
    if (!cell)
        return;
    if (cell->classID() != vqCellClass)
        throwError<RequireClassMsgException>("cell");
    std::vector<COSNameID> inferiors;
    const std::size_t count = vqGetNumberOfElements(cell);
    for (std::size_t i = 0; i < count; ++i) {
        const vqArray_tag* entry = vqGetCell(cell, i);
        if (!entry || !vqIsA(entry, "meta.class") || vqIsEmpty(entry))
            continue;
        if (COSClassI* inferior = cosiToClass(cosiGetArrayElement(entry, 0)))
            translateOutOfMemory([&] { inferiors.push_back(inferior->getClassID()); });
    }
    cls->setInferiorClasses(std::move(inferiors));
}

} // namespace tesk
