#include "meta/PackageLookupMI.h"

#include <cstddef>

#include <tesk/COSIterator.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPackage.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/COSPackageI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// A package of the registry's walk that getAllPackages lists: one at the top of the tree.
bool isTopLevelPackage(COSInterface* metaObject)
{
    const auto* package = metaObject
        ? static_cast<const COSPackageI*>(metaObject->getData(getSchemaPackageClassID()))
        : nullptr;
    return package && !package->getParentPackage();
}

} // namespace

void PackageFromNameMI::addArguments(COSMethodSignature& signature) const
{
    signature.addInput(COSNameID("string"));
    signature.addOutput(COSNameID("meta.package"));
}

void PackageFromNameMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    const char* name = inputCount > 0 ? pointerValue<const char*>(inputs[0]) : nullptr;
    const COSInterfacePtr found = COSPackage::getPackageInterface(COSNameID(name));
    outputs[0]
        = COSValue(found ? omCreateScalarArray(found) : omCreateTESKMatrix(0, 0, getSchemaPackageClassID()));
    outputCount = 1;
}

void PackageGetAllPackagesMI::addArguments(COSMethodSignature& signature) const
{
    signature.addOutput(COSNameID("cell"));
}

void PackageGetAllPackagesMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int, const COSValue*) const
{
    std::size_t count = 0;
    for (COSIterator all = COSPackageI::igetAllPackages(); all.hasMoreElements();)
        count += isTopLevelPackage(all.nextElement()) ? 1u : 0u;
    vqArray_tag* cell = translateOutOfMemory([count] { return vqCreateCellMatrix(count, 1); });
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    // The second walk never writes past the cells the first one counted.
    std::size_t next = 0;
    for (COSIterator all = COSPackageI::igetAllPackages(); next < count && all.hasMoreElements();) {
        const COSInterfacePtr metaObject = all.nextElement();
        if (isTopLevelPackage(metaObject))
            vqSetCell(cell, next++, omCreateScalarArray(metaObject));
    }
    dropCell.dismiss();
    outputs[0] = COSValue(cell);
    outputCount = 1;
}

} // namespace tesk
