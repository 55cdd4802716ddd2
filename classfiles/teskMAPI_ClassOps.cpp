/*
 * Builder entry points that act on a class as a whole: its attributes, its superclasses, the text
 * of its superclass expressions and the end of its definition. The entries that store something
 * find the class's MDefinedClassInfo by classID and do nothing when there is none. Those that add
 * to a definition run inside runBuilderCall; the closing call works on the class registry
 * directly.
 */
#include <tesk/teskMAPI.h>

#include <cstring>
#include <string>

#include <tesk/COSDictionary.h>

#include "classes/COSClassI.h"
#include "classfiles/BuilderAttributes.h"
#include "classfiles/BuilderCall.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/OutOfMemory.h"

namespace tesk {
namespace {

// A name without text gives an empty string, since std::string must not be built from a null
// pointer.
std::string textOf(const COSNameID& name)
{
    const COSString text = COSDictionary::getString(name);
    return text.getText() ? std::string(text.getText()) : std::string();
}

} // namespace

void teskMAPI_NewClassAttribute(COSNameID classID, const char* attrName, const char* valueText)
{
    runBuilderCall(classID, [&] {
        // InferiorClasses is evaluated as written, "?" included.
        AttributeRewrites rewrites;
        // A null attrName must be tested before strcmp and counts as any other attribute, so its
        // value is rewritten.
        rewrites.metaClassValues = !(attrName && std::strcmp(attrName, "InferiorClasses") == 0);
        addAttributeValue(classID, attrName, valueText, rewrites,
            [](MDefinedClassInfo& record) { return &record.classAttributes(); });
    });
}

// Superclasses are appended in call order, and a repeated name is stored again.
void teskMAPI_NewIsaBaseClass(COSNameID classID, const char* superclassName)
{
    runBuilderCall(classID, [&] {
        MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID);
        if (!record)
            return;
        COSNameID name = COSDictionary::getNameID(superclassName);
        translateOutOfMemory([&] { record->superclassNames().push_back(std::move(name)); });
    });
}

void teskMAPI_NewUsesBaseClass(COSNameID /*classID*/, const char* /*name*/) { }

// Nothing is stored in the record: the joined text itself becomes the returned name, which can be
// passed back as an operand. Joining A and B by "or" gives "(A|B)"; joining that and C by the
// other operator gives "(A|B)&C". The parentheses keep the alternatives together inside a larger
// expression.
COSNameID teskMAPI_NewClassExpression(COSNameID classID, COSNameID left, COSClassOperator op, COSNameID right)
{
    return runBuilderCall(classID, [&] {
        if (!MDefinedClassInfo::getInfoForClassID(classID))
            return COSNameID();
        const std::string text = translateOutOfMemory([&] {
            // Appended piece by piece: prepending to a temporary trips a false overlap warning
            // of the optimiser.
            const bool isOr = op == COSClassOperatorOr;
            std::string joined;
            if (isOr)
                joined += '(';
            joined += textOf(left);
            joined += isOr ? '|' : '&';
            joined += textOf(right);
            if (isOr)
                joined += ')';
            return joined;
        });
        return COSDictionary::getNameID(text.c_str());
    });
}

void teskMAPI_NewClassEquals(COSNameID /*classID*/, COSNameID /*expression*/) { }

// Success ends the being-defined state. After a failure the class is removed only if it is still
// in that state, so a class already completed survives. A class whose info is of another type is
// left alone.
void teskMAPI_DoneWithClassDef(COSNameID classID, bool succeeded)
{
    COSClassI* const cls = COSClassI::igetClass(classID, false);
    auto* const record = cls ? dynamic_cast<MDefinedClassInfo*>(cls->getInfo()) : nullptr;
    if (!record)
        return;
    if (succeeded)
        record->setBeingDefined(false);
    else if (record->isBeingDefined())
        COSClassI::removeClass(classID);
}

COSNameID teskMAPI_StringToClassID(const char* name)
{
    return COSNameID(name);
}

} // namespace tesk
