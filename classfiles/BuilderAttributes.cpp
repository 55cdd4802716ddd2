#include "classfiles/BuilderAttributes.h"

#include <string>

#include <tesk/teskHostHooks.h>
#include <vq/vq.h>

#include "classfiles/MDefinedClassInfo.h"
#include "foundation/ScopeExit.h"

namespace tesk {

void addAttributeValue(const COSNameID& classID, const char* attrName, const char* valueText,
    const AttributeRewrites& rewrites, const std::function<AVPairList*(MDefinedClassInfo&)>& findList)
{
    MDefinedClassInfo* record = MDefinedClassInfo::getInfoForClassID(classID);
    if (!record)
        return;
    const char* text = valueText;
    if (rewrites.metaClass)
        text = record->preprocessAttribute(rewrites.metaClass, attrName, text);
    std::string rewritten;
    if (rewrites.metaClassValues && record->preprocessMetaClassValues(text, rewritten))
        text = rewritten.c_str();

    vqArray_tag* const value = omExprToArray(text, nullptr);
    ScopeExit destroyValue([value] { vqDestroyArray(value); });
    record = MDefinedClassInfo::getInfoForClassID(classID);
    if (!record)
        return;
    if (AVPairList* const list = findList(*record))
        list->addPair(attrName, value);
}

} // namespace tesk
