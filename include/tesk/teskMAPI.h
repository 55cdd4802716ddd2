// The class builder: what the environment's class-file parser calls, one class file at a
// time, to record a class definition. The class object is built from the record later, on
// first use.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/Export.h>

struct vqArray_tag;

namespace tesk {

/// The operator of a class expression: 1 is "or", every other value "and".
enum COSClassOperator : int { COSClassOperatorAnd = 0, COSClassOperatorOr = 1 };

/// Opens the definition of the class the path names and returns its ID. A class already
/// defined by a class file keeps its record; a class defined otherwise may not be shadowed.
TESK_API COSNameID teskMAPI_NewClass(const char* path, bool unused);

// The calls below record only while their class is being defined, and otherwise do nothing.
// A class-system error inside one removes the class and passes on.

TESK_API void teskMAPI_NewClassAttribute(COSNameID classID, const char* attrName, const char* valueText);
TESK_API void teskMAPI_NewIsaBaseClass(COSNameID classID, const char* superclassName);
/// Records nothing.
TESK_API void teskMAPI_NewUsesBaseClass(COSNameID classID, const char* name);
/// The ID of "(left|right)" for "or", of "left&right" otherwise; the empty ID when the class
/// is not being defined.
TESK_API COSNameID teskMAPI_NewClassExpression(
    COSNameID classID, COSNameID left, COSClassOperator op, COSNameID right);
/// Records nothing.
TESK_API void teskMAPI_NewClassEquals(COSNameID classID, COSNameID expression);

TESK_API COSNameID teskMAPI_NewProperty(COSNameID classID, const char* name, const char* typeName,
    const char* defaultText, bool unused, const char* getFunction, const char* setFunction);
TESK_API void teskMAPI_NewPropAttribute(
    COSNameID classID, COSNameID propertyID, const char* attrName, const char* valueText);
/// A name "get.P" or "set.P" names property P's get or set function instead of a method.
TESK_API COSNameID teskMAPI_NewMethod(COSNameID classID, const char* name, const char* functionName,
    bool isExternal, int outCount, const char** outTypes, int inCount, const char** inTypes,
    const char** outNames, const char** inNames, bool flag);
TESK_API void teskMAPI_NewMethodAttribute(
    COSNameID classID, COSNameID methodID, const char* attrName, const char* valueText);
TESK_API COSNameID teskMAPI_NewEvent(COSNameID classID, const char* name, const char* secondName);
TESK_API void teskMAPI_NewEventAttribute(
    COSNameID classID, COSNameID eventID, const char* attrName, const char* valueText);
/// The first block of a class makes it "Enumerable".
TESK_API void teskMAPI_NewEnumerationBlock(COSNameID classID);
TESK_API COSNameID teskMAPI_NewEnumeration(COSNameID classID, const char* name, const char* argumentText);
TESK_API void teskMAPI_NewEnumAttribute(
    COSNameID classID, COSNameID memberID, const char* attrName, const char* valueText);

/// Ends the definition: on success the class stays, to be built on first use; on failure a
/// class still being defined is removed.
TESK_API void teskMAPI_DoneWithClassDef(COSNameID classID, bool succeeded);

TESK_API COSNameID teskMAPI_StringToClassID(const char* name);

/// A new 1-by-1 object array holding the meta.class object of the array's class, or of the
/// named class; neither loads a class. Raises "NoMetaData" when there is none.
TESK_API vqArray_tag* teskMAPI_GetMetaObjectFromArray(vqArray_tag* array);
TESK_API vqArray_tag* teskMAPI_GetMetaObjectFromString(const char* className);

} // namespace tesk
