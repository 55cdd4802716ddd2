#include "host/SetMI.h"

#include <cstddef>
#include <limits>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

#include "builtin/UnknownPropHandlerCalls.h"
#include "display/PropertyQueries.h"
#include "display/PropertyValueConversion.h"
#include "foundation/OwnedArray.h"
#include "foundation/SchemaClassIDs.h"
#include "host/ArgumentCounts.h"
#include "host/callDispOrDisplayFunction.h"
#include "host/callListingMethod.h"
#include "host/classOfObjects.h"
#include "objects/COSInterfaceI.h"
#include "objects/PropValuePair.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

/// set(obj), set(obj, name): the listing and the possible values are of one object.
void requireAtMostOneObject(std::size_t count)
{
    if (count > 1)
        vqErrMsgId(keys::key_ScalarObjectRequired("set"));
}

/// set(obj) with an output, or set(obj, name): the settable listing or the possible values of
/// the name, on a one-element array; 0-by-0 double for an empty one.
vqArray_tag* querySettable(
    const COSClient* client, const vqArray_tag* objects, const vqArray_tag* name, std::size_t count)
{
    requireAtMostOneObject(count);
    // Before the class is looked up: an empty array answers without it.
    if (count == 0)
        return vqCreateDoubleMatrix(0, 0, vqReal);
    COSClass* cls = classOfObjects(objects);
    return name ? getAllPossibleValuesForProperty(objects, client, cls, name)
                : getAllSetVisibleProperties(objects, client, cls);
}

/// One pair on one object. A class that takes unknown names gets the names it lacks, and the
/// words that ask for a default, through its own method.
void assignPair(const COSClient* client, COSInterfacePtr& object, COSClass* cls, bool takesUnknownNames,
    PropValuePair& pair, int index)
{
    if (takesUnknownNames && (!pair.getProp(object, client, false) || pair.isValueDefaultOrFactory(index))) {
        invokeSetWithValue(cls, client, object, pair.getName().getText(), pair.getRawValue(index));
        return;
    }
    const COSInterfacePtr property = pair.getProp(object, client, true);
    // The pair gives no value for a type it cannot convert to: that would store an empty one.
    if (const COSPropInfo* description = cosiToProp(property))
        propertyConversion(description);
    const COSValue value = pair.getValue(index, object, client, true);
    COSInterfaceI::from(object)->isetDirect(client, property, value);
}

/// set(obj, name, value, ...): every pair on element 0, then every pair on element 1, ... The
/// first error stops; what was assigned before it stays.
void assign(const COSClient* client, const vqArray_tag* objects, std::size_t count, int argumentCount,
    const COSValue* arguments)
{
    if (count == 0)
        return;
    std::vector<const vqArray_tag*> runs(static_cast<std::size_t>(argumentCount));
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i] = pointerValue<const vqArray_tag*>(arguments[i]);
    PropValuePairList pairs;
    ParsePropValuePairs(pairs, static_cast<int>(count), argumentCount, runs.data(), true);
    if (pairs.empty())
        vqErrMsgId(keys::key_InvalidArgumentPVP());

    for (std::size_t i = 0; i < count; ++i) {
        COSInterfacePtr object = getLiveArrayElement(objects, i);
        COSClass* cls = object->getClass();
        const bool takesUnknownNames = cls && cls->isDerivedFrom(unknownPropHandlerID());
        for (const PropValuePairPtr& pair : pairs)
            assignPair(client, object, cls, takesUnknownNames, *pair, static_cast<int>(i));
    }
}

} // namespace

void SetMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
    const COSValue* inputs) const
{
    checkArgumentCounts(outputCount, 1, inputCount, std::numeric_limits<int>::max(), 1);
    const auto* objects = pointerValue<const vqArray_tag*>(inputs[0]);
    const std::size_t count = vqGetNumberOfElements(objects);

    const vqArray_tag* name = nullptr;
    if (inputCount == 1) {
        if (outputCount == 0) {
            requireAtMostOneObject(count);
            // Through dispatch, so that a subclass's own setdisp runs.
            callListingMethod(objects, "setdisp", client);
            return;
        }
    } else if (inputCount == 2) {
        const auto* second = pointerValue<const vqArray_tag*>(inputs[1]);
        const vqClassID id = second ? second->classID() : vqUnknownClass;
        if (id == vqCharClass)
            name = second;
        else if (id != vqStructClass && id != vqObjectClass)
            vqErrMsgId(keys::key_InvalidArgument("set", "set"));
    }

    if (inputCount > 1 && !name) {
        assign(client, objects, count, inputCount - 1, inputs + 1);
        // No output, asked for or not: a count left at one would hand out an empty value.
        outputCount = 0;
        return;
    }
    vqArray_tag* result = querySettable(client, objects, name, count);
    if (outputCount == 1) {
        outputs[0] = COSValue(result);
        outputCount = 1;
        return;
    }
    const OwnedArray shown = ownedOffList(result);
    callDispOrDisplayFunction(shown.get(), "display");
}

} // namespace tesk
