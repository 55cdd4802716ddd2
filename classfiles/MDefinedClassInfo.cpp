#include "classfiles/MDefinedClassInfo.h"

#include <string>

#include <tesk/COSDictionary.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "classfiles/initMClass.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

MDefinedClassInfo::MDefinedClassInfo(COSString name, bool classFolder, const char* path)
    : COSGenericClassI(std::move(name), initMClass)
    , lookupEnv_(this, path)
    , classFolder_(classFolder)
{
    initNames();
    // A value class until its superclasses say otherwise.
    setHandleClass(false);
}

MDefinedClassInfo::~MDefinedClassInfo()
{
    unregister();
    lookupEnv_.cleanup();
}

MDefinedClassInfo* MDefinedClassInfo::create(COSString name, bool classFolder, const char* path)
{
    auto* record = new MDefinedClassInfo(std::move(name), classFolder, path);
    COSGenericClassI::registerClass(record);
    return record;
}

MDefinedClassInfo* MDefinedClassInfo::getInfoForClassID(COSNameID classID)
{
    COSClassI* const cls = COSClassI::igetClass(classID, false);
    if (!cls)
        return nullptr;
    auto* const record = dynamic_cast<MDefinedClassInfo*>(cls->getInfo());
    return record && record->beingDefined_ ? record : nullptr;
}

void MDefinedClassInfo::initNames()
{
    getVararginName();
    getVarargoutName();
    getDeleteName();
}

const COSNameID& MDefinedClassInfo::getVararginName()
{
    static const COSNameID name("varargin");
    return name;
}

const COSNameID& MDefinedClassInfo::getVarargoutName()
{
    static const COSNameID name("varargout");
    return name;
}

const COSNameID& MDefinedClassInfo::getDeleteName()
{
    static const COSNameID name("delete");
    return name;
}

namespace {

template <class Details>
bool holds(const std::vector<Details>& members, const COSNameID& name)
{
    for (const Details& member : members)
        if (member.name == name)
            return true;
    return false;
}

template <class Details>
void appendRecord(std::vector<Details>& members, Details&& details)
{
    translateOutOfMemory([&] { members.push_back(std::move(details)); });
}

COSNameID nameOrAny(const char* text)
{
    static const COSNameID any("any");
    return text ? COSDictionary::getNameID(text) : any;
}

} // namespace

void MDefinedClassInfo::checkMemberName(const COSNameID& name, bool allowClassName) const
{
    const char* const className = getName();
    if (!allowClassName && name == COSNameID(className))
        throwError<MemberWithClassNameMsgException>(className);
    // Enumeration members are in no walk: a later member may share an earlier one's name.
    if (holds(methods_, name))
        throwError<DuplicateMethodMsgException>(name.getText(), className);
    if (holds(properties_, name))
        throwError<DuplicatePropMsgException>(name.getText());
    if (holds(events_, name))
        throwError<DuplicateEventMsgException>(name.getText(), className);
}

void MDefinedClassInfo::addProperty(COSNameID name, const char* typeName, const char* defaultText,
    const char* getFunction, const char* setFunction)
{
    checkMemberName(name, false);
    PropDetails details;
    details.name = std::move(name);
    details.typeName = COSDictionary::getNameID(typeName);
    details.defaultText = COSString(defaultText);
    details.hasDefault = defaultText != nullptr;
    details.getFunction = COSString(getFunction);
    details.setFunction = COSString(setFunction);
    appendRecord(properties_, std::move(details));
}

void MDefinedClassInfo::addMethod(COSNameID name, const char* functionName, bool isExternal, int outCount,
    const char** outTypes, int inCount, const char** inTypes, const char** outNames, const char** inNames,
    bool flag)
{
    checkMemberName(name, true);
    MethodDetails details;
    details.name = std::move(name);
    details.functionName = COSString(functionName);
    translateOutOfMemory([&] {
        for (int i = 0; i < outCount; ++i) {
            details.outTypes.push_back(nameOrAny(outTypes ? outTypes[i] : nullptr));
            if (outNames)
                details.outNames.push_back(COSDictionary::getNameID(outNames[i]));
        }
        for (int i = 0; i < inCount; ++i) {
            details.inTypes.push_back(nameOrAny(inTypes ? inTypes[i] : nullptr));
            if (inNames)
                details.inNames.push_back(COSDictionary::getNameID(inNames[i]));
        }
    });
    details.isExternal = isExternal;
    details.flag = flag;
    appendRecord(methods_, std::move(details));
}

void MDefinedClassInfo::addEnum(COSNameID name, COSString argumentText)
{
    checkMemberName(name, false);
    EnumDetails details;
    details.name = std::move(name);
    const char* const text = argumentText.getText();
    if (text && *text) {
        details.argumentText = translateOutOfMemory([text] {
            std::string braced = "{";
            braced += text;
            braced += '}';
            return COSString(braced.c_str());
        });
    } else {
        details.argumentText = std::move(argumentText);
    }
    appendRecord(enums_, std::move(details));
}

void MDefinedClassInfo::addEvent(COSNameID name, COSNameID secondName)
{
    checkMemberName(name, false);
    EventDetails details;
    details.name = std::move(name);
    details.secondName = std::move(secondName);
    appendRecord(events_, std::move(details));
}

void MDefinedClassInfo::unlockLocal()
{
    // An unpaired unlock must not make the next lock count as none.
    if (localLockCount_ > 0)
        --localLockCount_;
}

bool MDefinedClassInfo::isLocked() const
{
    return COSGenericClassI::isLocked() || localLockCount_ > 0 || lookupEnv_.isLMLocked();
}

} // namespace tesk
