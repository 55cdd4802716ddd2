/*
 * Answers package queries from the language, either by looking up one name or by filtering the
 * registry's walk. Both methods put a new array in output 0 and set the output count to 1.
 */
#include "meta/PackageLookupMI.h"

#include <tesk/COSMethodSignature.h>
#include <tesk/COSPackage.h>
#include <tesk/omObjectArray.h>

#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/cellOfMetaObjects.h"

namespace tesk {

namespace {

/// A package of the registry's walk that getAllPackages lists: one at the top of the tree.
bool isTopLevelPackage(COSInterface* metaObject)
{
    // A null meta object, or one without package data, counts as not top-level and is left out of
    // the list.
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
    // A failed lookup gives a 0-by-0 array of the package class instead of null, so callers can
    // test for emptiness and need not handle an error.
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
    // The walk supplies the candidates and isTopLevelPackage picks the ones to keep, so nested
    // packages never reach the cell.
    outputs[0] = COSValue(cellOfMetaObjects(&COSPackageI::igetAllPackages, &isTopLevelPackage));
    outputCount = 1;
}

} // namespace tesk
