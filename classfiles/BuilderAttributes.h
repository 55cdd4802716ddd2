// Turning an attribute's text into the value a record keeps.
#pragma once

#include <functional>

#include <tesk/COSNameID.h>

namespace tesk {

class AVPairList;
class COSClassI;
class MDefinedClassInfo;

/// What the builder does to an attribute's text before evaluating it.
struct AttributeRewrites {
    /// The meta class whose property the attribute is, for a member's access words; null for
    /// a class attribute.
    COSClassI* metaClass = nullptr;
    /// Whether "?Name" references become meta-class lookups.
    bool metaClassValues = true;
};

/// Rewrites and evaluates the text and appends the pair to the list that findList gives. The
/// list is found after the evaluation, which runs code of the environment; when the class is
/// no longer being defined by then, nothing is appended.
void addAttributeValue(const COSNameID& classID, const char* attrName, const char* valueText,
    const AttributeRewrites& rewrites, const std::function<AVPairList*(MDefinedClassInfo&)>& findList);

} // namespace tesk
