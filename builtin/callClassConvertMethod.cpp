/*
 * Turns a value from outside a heterogeneous hierarchy into an object of it by running the static
 * convertObject of the root. The method is looked up on the target class, yet it gets the dominant
 * class's name and runs as that class's client. An owner takes the output at once and hands it to
 * the caller only after its class has been checked.
 */
#include "builtin/callClassConvertMethod.h"

#include <string>

#include <resource/BaseMsgID.h>
#include <tesk/omCallMethod.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/OwnedArray.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

std::string textOf(const char* text)
{
    // A std::string must not be built from a null pointer.
    return text ? text : "";
}

} // namespace

vqArray_tag* callClassConvertMethod(
    COSClassI* dominantClass, const vqArray_tag* value, const COSNameID& targetID)
{
    return translateOutOfMemory([&] {
        const std::string dominantName = textOf(dominantClass->getClassID().getText());
        const std::string valueClass = value ? textOf(vqGetClassName(value)) : std::string();
        const std::string targetName = textOf(targetID.getText());

        const OwnedArray nameArray(vqCreateString(dominantName.c_str()));
        const OwnedArray method(omGetMethodArray(targetID, COSNameID("convertObject"), true));
        if (!method)
            vqErrMsgId(keys::key_NoConversionDefined(valueClass, dominantName));

        vqArray_tag* output = nullptr;
        const vqArray_tag* inputs[] = { nameArray.get(), value };
        // A static call: no sealed check applies.
        const bool called = omCallMethodWithClient(
            method.get(), true, nullptr, 1, &output, 2, inputs, dominantClass->getClient(), nullptr, nullptr);
        OwnedArray result(output);
        if (!called || !result)
            vqErrMsgId(keys::key_NoConversionDefined(valueClass, dominantName));
        // The test is against the target, not the dominant class: with root A and dominant class
        // B, an output of class A passes, so callers must read the class of what they get.
        if (!vqIsA(result.get(), targetName.c_str())) {
            // Copied out first, as the message still needs the name once the array is freed.
            const std::string resultClass = textOf(vqGetClassName(result.get()));
            result.reset();
            vqErrMsgId(keys::key_InvalidConversionResult(valueClass, resultClass, dominantName));
        }
        return result.release();
    });
}

} // namespace tesk
