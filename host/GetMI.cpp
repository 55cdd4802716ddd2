#include "host/GetMI.h"

#include <cstddef>
#include <string>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <vq/vq.h>

#include "display/PropertyQueries.h"
#include "foundation/OutOfMemory.h"
#include "foundation/OwnedArray.h"
#include "host/ArgumentCounts.h"
#include "host/callListingMethod.h"
#include "host/classOfObjects.h"
#include "host/getPropertyValue.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

/// The whole text of a name, however long; no memory for it is the library's out-of-memory error.
std::string nameText(const vqArray_tag* name)
{
    return translateOutOfMemory([name] { return vqArrayToStdString(name); });
}

/// get(obj, name): the bare value for one element, else an n-by-1 cell of them.
vqArray_tag* getByName(const COSClient* client, const vqArray_tag* objects, const vqArray_tag* nameArray)
{
    const std::size_t n = vqGetNumberOfElements(objects);
    if (n == 0)
        return vqCreateDoubleMatrix(0, 0, vqReal);
    // At full length: a cut name could read another property.
    const std::string name = nameText(nameArray);
    const OwnedArray values = ownedOffList(vqCreateCellMatrix(n, 1));
    getPropertyValue(client, classOfObjects(objects), objects, name.c_str(), 0, values.get());
    return vqCreateSharedDataCopy(n == 1 ? vqGetCell(values.get(), 0) : values.get());
}

/// get(obj, {names}): row i for element i, column j for name j, names read in order.
vqArray_tag* getByNames(const COSClient* client, const vqArray_tag* objects, const vqArray_tag* names)
{
    const std::size_t n = vqGetNumberOfElements(objects);
    const std::size_t m = vqGetNumberOfElements(names);
    // No element reads no property: the class is not needed.
    COSClass* const cls = n > 0 ? classOfObjects(objects) : nullptr;
    const OwnedArray values = ownedOffList(vqCreateCellMatrix(n, m));
    for (std::size_t j = 0; j < m; ++j) {
        const vqArray_tag* name = vqGetCell(names, j);
        if (!name || name->classID() != vqCharClass)
            vqErrMsgId(keys::key_RequireCellStrings());
        if (cls)
            getPropertyValue(
                client, cls, objects, vqArrayToStdString(name).c_str(), static_cast<int>(j), values.get());
    }
    return vqCreateSharedDataCopy(values.get());
}

/// get(obj) with an output: the gettable properties of every element.
vqArray_tag* getListing(const COSClient* client, const vqArray_tag* objects)
{
    if (vqGetNumberOfElements(objects) == 0)
        return vqCreateDoubleMatrix(0, 0, vqReal);
    if (vqIsHeterogeneousArray(objects))
        vqErrMsgId(keys::key_ArrayMustBeHomogeneous());
    return getAllGetVisibleProperties(objects, client, classOfObjects(objects));
}

} // namespace

void GetMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
    const COSValue* inputs) const
{
    checkArgumentCounts(outputCount, 1, inputCount, 2, 1);
    const vqArray_tag* objects = pointerValue<vqArray_tag*>(inputs[0]);

    // As a statement: through ordinary dispatch, so that a subclass's own getdisp runs.
    if (outputCount == 0 && inputCount == 1) {
        if (vqGetNumberOfElements(objects) > 1)
            vqErrMsgId(component_DOVRIK::component_class::catalog_get::key_ScalarRequired());
        callListingMethod(objects, "getdisp", client);
        return;
    }

    const vqArray_tag* second = inputCount == 2 ? pointerValue<vqArray_tag*>(inputs[1]) : nullptr;
    const vqClassID form = second ? second->classID() : vqUnknownClass;
    if (inputCount == 2 && form != vqCharClass && form != vqCellClass)
        vqErrMsgId(keys::key_InvalidArgument("get", "get"));

    vqArray_tag* result = nullptr;
    if (inputCount == 1)
        result = getListing(client, objects);
    else if (form == vqCharClass)
        result = getByName(client, objects, second);
    else
        result = getByNames(client, objects, second);
    outputs[0] = COSValue(result);
    outputCount = 1;
}

} // namespace tesk
