#include "sim/OpaqueMethodHandle.h"

#include <string>

#include <tesk/COSNameID.h>
#include <tesk/omCallMethod.h>
#include <vq/vq.h>

namespace tesk::sim {

std::unique_ptr<Mfh_opaque_static> makeOpaqueMethodHandle(
    const char* className, const char* methodName, bool isStatic)
{
    vqArray_tag* method = omGetMethodArray(COSNameID(className), COSNameID(methodName), isStatic);
    if (!method)
        return nullptr;
    // The function owns the array from now on: off every array list.
    vqSetArrayScope(method, 0);
    MfunctionFacts facts;
    facts.name = std::string(className) + "." + methodName;
    facts.type = kClassMethodFunctionType;
    return std::make_unique<Mfh_opaque_static>(method, std::move(facts));
}

} // namespace tesk::sim
