/*
 * Builder entry points for the members of a class being defined: properties, methods, events and
 * enumeration members, each with its attributes. A member call interns the name, adds an entry to
 * the class's MDefinedClassInfo and returns the name's ID, which the attribute calls then use to
 * find that entry. Members must therefore be registered before their attributes, and properties
 * before their get and set functions. Changes to the record are made inside runBuilderCall, and a
 * class without a record is skipped.
 */
#include <tesk/teskMAPI.h>

#include <cstring>
#include <string>
#include <vector>

#include <tesk/COSDictionary.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "classfiles/BuilderAttributes.h"
#include "classfiles/BuilderCall.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {
namespace {

// Index of the first member of that name; the list's size for none.
template <class Details>
std::size_t findMember(const std::vector<Details>& members, const COSNameID& name)
{
    // In a list A, B, A, looking for A gives 0 and looking for C gives 3, the size, which callers
    // must test before indexing.
    std::size_t i = 0;
    while (i < members.size() && !(members[i].name == name))
        ++i;
    return i;
}

// Null when the lookup finds no such class.
COSClassI* metaClass(const COSNameID& metaClassID)
{
    return COSClassI::igetClass(metaClassID, false);
}

// Appends the attribute to the first member of that name in the accessor's list; the member is
// looked for first, so that an undeclared one's attribute is dropped unevaluated.
template <class Details>
void addMemberAttribute(const COSNameID& classID, const COSNameID& memberID, const char* attrName,
    const char* valueText, const COSNameID& metaClassID, bool metaClassValues,
    std::vector<Details>& (MDefinedClassInfo::*members)())
{
    // The member pointer selects which list of the record is searched, so one body serves every
    // kind of member.
    MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID);
    if (!record)
        return;
    const std::size_t index = findMember((record->*members)(), memberID);
    if (index == (record->*members)().size())
        return;
    const AttributeRewrites rewrites { metaClass(metaClassID), metaClassValues };
    // The callback fetches the list again from the record it is given and checks the index once
    // more, so no reference into the vector is held across the call. If the list has become
    // shorter, null is returned in place of an entry.
    addAttributeValue(classID, attrName, valueText, rewrites, [&](MDefinedClassInfo& current) -> AVPairList* {
        std::vector<Details>& list = (current.*members)();
        return index < list.size() ? &list[index].attributes : nullptr;
    });
}

// A "get.P" or "set.P" method names P's get or set function; it makes no method record.
void addAccessorFunction(MDefinedClassInfo& record, const char* name, bool isGet, const char* functionName)
{
    // Both prefixes are four characters long, so "get.Size" leaves "Size". The caller has already
    // checked the prefix; a shorter name would put this pointer past its end.
    const char* const propertyName = name + 4;
    const char* const className = record.getName();
    std::vector<PropDetails>& properties = record.properties();
    const std::size_t index = findMember(properties, COSNameID(propertyName));
    // The property has to be in the record already, since the function is stored in its entry. Get
    // and set differ only in the error raised.
    if (index == properties.size()) {
        if (isGet)
            throwError<GetFunctionInvalidPropMsgException>(propertyName, className);
        throwError<SetFunctionInvalidPropMsgException>(propertyName, className);
    }
    // A reference, so that the assignment at the end changes the property's own entry.
    COSString& stored = isGet ? properties[index].getFunction : properties[index].setFunction;
    if (stored.getText()) {
        // The message takes at most 256 characters of the property name: a name of 300 gives a
        // text of 260 with the prefix.
        const std::string method = std::string(name, 4) + std::string(propertyName).substr(0, 256);
        throwError<DuplicateMethodMsgException>(method, className);
    }
    stored = COSString(functionName);
}

} // namespace

COSNameID teskMAPI_NewProperty(COSNameID classID, const char* name, const char* typeName,
    const char* defaultText, bool /*unused*/, const char* getFunction, const char* setFunction)
{
    // Interned outside the builder call because the ID is returned even when the class has no
    // record and nothing is added.
    const COSNameID nameID = COSDictionary::getNameID(name);
    runBuilderCall(classID, [&] {
        if (MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID))
            record->addProperty(nameID, typeName, defaultText, getFunction, setFunction);
    });
    return nameID;
}

void teskMAPI_NewPropAttribute(
    COSNameID classID, COSNameID propertyID, const char* attrName, const char* valueText)
{
    runBuilderCall(classID, [&] {
        addMemberAttribute(classID, propertyID, attrName, valueText, getSchemaPropertyClassID(), true,
            &MDefinedClassInfo::properties);
    });
}

COSNameID teskMAPI_NewMethod(COSNameID classID, const char* name, const char* functionName, bool isExternal,
    int outCount, const char** outTypes, int inCount, const char** inTypes, const char** outNames,
    const char** inNames, bool flag)
{
    const COSNameID nameID = COSDictionary::getNameID(name);
    // strncmp must not be given a null pointer, so a missing name is compared as empty text and
    // matches neither prefix.
    const char* const prefixed = name ? name : "";
    const bool isGet = std::strncmp(prefixed, "get.", 4) == 0;
    const bool isSet = std::strncmp(prefixed, "set.", 4) == 0;
    runBuilderCall(classID, [&] {
        MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID);
        if (!record)
            return;
        // For an accessor only the function name is kept; the external mark, argument lists and
        // flag are not used. The dot decides: "getSize" becomes an ordinary method, "get.Size" an
        // accessor.
        if (isGet || isSet)
            addAccessorFunction(*record, prefixed, isGet, functionName);
        else
            record->addMethod(nameID, functionName, isExternal, outCount, outTypes, inCount, inTypes,
                outNames, inNames, flag);
    });
    return nameID;
}

// Unlike the attribute calls for other members, this one raises for an ID it cannot find instead
// of dropping the attribute. The ID that teskMAPI_NewMethod returned for "get.Size" ends up here,
// because no method was recorded under it.
void teskMAPI_NewMethodAttribute(
    COSNameID classID, COSNameID methodID, const char* attrName, const char* valueText)
{
    runBuilderCall(classID, [&] {
        MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID);
        if (!record)
            return;
        // Get and set methods have no method record to hold attributes.
        if (findMember(record->getMethods(), methodID) == record->getMethods().size())
            throwError<SetGetWithAttributesPropertyMsgException>(record->getName());
        // The check above has only established that the method exists; the helper looks up record
        // and method again for itself.
        addMemberAttribute(classID, methodID, attrName, valueText, getSchemaMethodClassID(), true,
            &MDefinedClassInfo::methods);
    });
}

COSNameID teskMAPI_NewEvent(COSNameID classID, const char* name, const char* secondName)
{
    const COSNameID nameID = COSDictionary::getNameID(name);
    runBuilderCall(classID, [&] {
        // The second name is interned only when there is a record to hold the event.
        if (MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID))
            record->addEvent(nameID, COSDictionary::getNameID(secondName));
    });
    return nameID;
}

void teskMAPI_NewEventAttribute(
    COSNameID classID, COSNameID eventID, const char* attrName, const char* valueText)
{
    runBuilderCall(classID, [&] {
        addMemberAttribute(
            classID, eventID, attrName, valueText, getSchemaEventClassID(), true, &MDefinedClassInfo::events);
    });
}

// However many enumeration blocks a class has, the class attribute Enumerable is added for the
// first one only.
void teskMAPI_NewEnumerationBlock(COSNameID classID)
{
    runBuilderCall(classID, [&] {
        MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID);
        if (!record || record->isEnumerationBlockSeen())
            return;
        // Marked before the attribute is added, so a further call finds the mark even if adding
        // the value fails.
        record->setEnumerationBlockSeen();
        // "true" is passed as text and takes the same route as an attribute written in the class,
        // with default rewrites.
        addAttributeValue(classID, "Enumerable", "true", AttributeRewrites {},
            [](MDefinedClassInfo& current) { return &current.classAttributes(); });
    });
}

COSNameID teskMAPI_NewEnumeration(COSNameID classID, const char* name, const char* argumentText)
{
    const COSNameID nameID = COSDictionary::getNameID(name);
    runBuilderCall(classID, [&] {
        // The argument text is handed to the record as it stands; nothing is evaluated here.
        if (MDefinedClassInfo* const record = MDefinedClassInfo::getInfoForClassID(classID))
            record->addEnum(nameID, COSString(argumentText));
    });
    return nameID;
}

void teskMAPI_NewEnumAttribute(
    COSNameID classID, COSNameID memberID, const char* attrName, const char* valueText)
{
    // Attributes of enumeration members keep "?" as written.
    runBuilderCall(classID, [&] {
        // The false turns off the rewriting of values that the other member kinds ask for.
        addMemberAttribute(classID, memberID, attrName, valueText, getSchemaEnumerationClassID(), false,
            &MDefinedClassInfo::enums);
    });
}

} // namespace tesk
