// Members of a class: lookups, lists, visitors, and the operations that add members.
#include "classes/COSClassI.h"

#include <algorithm>

#include <tesk/COSClassInfo.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/EnumLookup.h"
#include "classes/omClassFileServices.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "foundation/TreeIterators.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

// Answers questions about a class's members, walks them for visitors and adds new ones. Lookups by
// name read the tables, iterators read the member lists, and both first call checkClass(true),
// except that property lookup calls checkBuilt(). The applyToAll functions pair a member list with
// a callback and let toEachMemberRecursive bring the members to it. The add functions describe
// their kind of member in a constant and leave the work to addMember, which wraps the description
// in a meta object and makes it a child of the list that the walks read.
COSInterfacePtr COSClassI::getProperty(const COSNameID& name)
{
    checkBuilt();
    return propertyTable_.get(name);
}

COSInterfacePtr COSClassI::getEvent(const COSNameID& name)
{
    checkClass(true);
    return eventTable_.get(name);
}

COSInterfacePtr COSClassI::getEnumeration(const COSNameID& name)
{
    checkClass(true);
    return enumerationTable_.get(name);
}

COSIterator COSClassI::getProperties()
{
    checkClass(true);
    // Only the children of this class's own list are iterated; superclass members are reached
    // through the recursive walks or the tables.
    return COSIterator::childrenOf(propertyList_);
}

COSIterator COSClassI::getMethods()
{
    checkClass(true);
    return COSIterator::childrenOf(methodList_);
}

COSIterator COSClassI::getEvents()
{
    checkClass(true);
    return COSIterator::childrenOf(eventList_);
}

COSIterator COSClassI::getEnumerations()
{
    checkClass(true);
    return COSIterator::childrenOf(enumerationList_);
}

std::vector<COSNameID> COSClassI::getAllPropertiesMatchingPrefix(const char* text)
{
    std::vector<COSNameID> matches;
    // Null or empty text gives no matches, although an empty prefix would fit every name.
    if (!text || !*text)
        return matches;
    bool caseInsensitive = arePropertiesCaseInsensitive();
    std::size_t textLength = utStrlen(text);
    // The names that begin with the text; a name shorter than the text
    // cannot, and stops the comparison at its end.
    for (const COSString& name : propertyNames_) {
        // Comparing only as many characters as the text has makes this a prefix test. With the
        // text "Co" and the names "Color", "Count" and "code", the exact comparison takes the
        // first two, the case-insensitive one all three.
        int order = caseInsensitive ? utStrncmpi(name.getText(), text, textLength)
                                    : utStrncmp(name.getText(), text, textLength);
        if (order == 0)
            matches.emplace_back(name);
    }
    return matches;
}

Enumeration<COSInterface*> COSClassI::getChildrenOfInstance(COSInterface* object)
{
    // The supplier is asked before the null test, so it can receive a null object; only the
    // default path below turns null into an empty enumeration.
    if (childrenListSupplier_ && childrenListSupplier_->usesCustomChildrenList())
        return childrenListSupplier_->getChildrenOfInstance(object);
    if (!object)
        return Enumeration<COSInterface*>();
    COSInterfacePtr first = object->getFirstDown();
    return Enumeration<COSInterface*>(new BreadthOnlyIterator(first, kForwardDirection, false));
}

// Visitors over the members of every component class.

void COSClassI::applyToMembers(COSInterface* COSClassI::*list, MemberVisit visit, void* visitor)
{
    // The visitor travels as void*, so the callback must cast it back to exactly the type the
    // public function took: applyToProps for COSVisitor<COSPropInfo*>, applyToInterfaces for
    // COSVisitor<COSInterface*>. A wrong pairing compiles, but calls through the wrong type.
    checkClass(true);
    toEachMemberRecursive(list, visit, visitor);
}

void COSClassI::applyToAllProperties(COSVisitor<COSPropInfo*>* visitor)
{
    applyToMembers(&COSClassI::propertyList_, &COSClassI::applyToProps, visitor);
}

void COSClassI::applyToAllProperties(COSVisitor<COSInterface*>* visitor)
{
    applyToMembers(&COSClassI::propertyList_, &COSClassI::applyToInterfaces, visitor);
}

// A property counts as visible when looking up its name in this class gives back this very meta
// object. A definition that another one of the same name has replaced is passed over here, though
// applyToAllProperties still visits it.
void COSClassI::applyToAllVisibleProperties(COSVisitor<COSPropInfo*>* visitor)
{
    applyToMembers(&COSClassI::propertyList_, &COSClassI::applyToVisibleProps, visitor);
}

void COSClassI::applyToAllVisibleProperties(COSVisitor<COSInterface*>* visitor)
{
    applyToMembers(&COSClassI::propertyList_, &COSClassI::applyToVisiblePropInterfaces, visitor);
}

void COSClassI::applyToAllMethods(COSVisitor<COSMethodInfo*>* visitor)
{
    applyToMembers(&COSClassI::methodList_, &COSClassI::applyToMethods, visitor);
}

void COSClassI::applyToAllMethods(COSVisitor<COSInterface*>* visitor)
{
    applyToMembers(&COSClassI::methodList_, &COSClassI::applyToInterfaces, visitor);
}

void COSClassI::applyToAllVisibleMethods(COSVisitor<COSMethodInfo*>* visitor)
{
    applyToMembers(&COSClassI::methodList_, &COSClassI::applyToVisibleMethods, visitor);
}

void COSClassI::applyToAllVisibleMethods(COSVisitor<COSInterface*>* visitor)
{
    applyToMembers(&COSClassI::methodList_, &COSClassI::applyToVisibleMethodInterfaces, visitor);
}

void COSClassI::applyToAllEvents(COSVisitor<COSEventInfo*>* visitor)
{
    applyToMembers(&COSClassI::eventList_, &COSClassI::applyToEvents, visitor);
}

void COSClassI::applyToAllEvents(COSVisitor<COSInterface*>* visitor)
{
    applyToMembers(&COSClassI::eventList_, &COSClassI::applyToInterfaces, visitor);
}

void COSClassI::applyToAllVisibleEvents(COSVisitor<COSEventInfo*>* visitor)
{
    applyToMembers(&COSClassI::eventList_, &COSClassI::applyToVisibleEvents, visitor);
}

void COSClassI::applyToAllVisibleEvents(COSVisitor<COSInterface*>* visitor)
{
    applyToMembers(&COSClassI::eventList_, &COSClassI::applyToVisibleEventInterfaces, visitor);
}

// Serves properties, methods and events alike, as it needs no description. A member whose
// description cannot be obtained is still visited here, while the typed callbacks skip it.
void COSClassI::applyToInterfaces(COSInterface* member, void* visitor, bool)
{
    if (member)
        static_cast<COSVisitor<COSInterface*>*>(visitor)->visit(member);
}

void COSClassI::applyToEvents(COSInterface* member, void* visitor, bool)
{
    if (COSEventInfo* event = cosiToEvent(member))
        static_cast<COSVisitor<COSEventInfo*>*>(visitor)->visit(event);
}

void COSClassI::applyToVisibleEvents(COSInterface* member, void* visitor, bool)
{
    COSEventInfo* event = cosiToEvent(member);
    // The comparison is by identity: another event of the same name in the table does not make
    // this one visible.
    if (event && getEvent(COSNameID(event->getName())) == member)
        static_cast<COSVisitor<COSEventInfo*>*>(visitor)->visit(event);
}

void COSClassI::applyToVisibleEventInterfaces(COSInterface* member, void* visitor, bool)
{
    // The description is needed only for its name; the visitor gets the meta object itself.
    COSEventInfo* event = cosiToEvent(member);
    if (event && getEvent(COSNameID(event->getName())) == member)
        static_cast<COSVisitor<COSInterface*>*>(visitor)->visit(member);
}

// Method members come with their table; the member lists hold none before
// then, so the walks above never reach these.

// Enumeration values.

const char* COSClassI::getEnumNameFromValue(const vqArray_tag* value, unsigned long index)
{
    // A missing lookup, an unknown value and an empty name all give the text "[]", so the result
    // is never null.
    if (!enumLookup_)
        return "[]";
    COSNameID name = enumLookup_->lookupByValue(value, index);
    const char* text = name.getText();
    // The lookup holds the member's name, so the text outlives this handle.
    return text && *text ? text : "[]";
}

COSNameID COSClassI::getEnumIDFromValue(const vqArray_tag* value, unsigned long index)
{
    // This test comes first on purpose of order: a class that is not initialized answers "ok" even
    // when it has no lookup, and only an initialized one without a lookup gives an empty name.
    if (!initialized_) {
        static const COSNameID ok("ok");
        return ok;
    }
    if (!enumLookup_)
        return COSNameID();
    return enumLookup_->lookupByValue(value, index);
}

// Adding members.

namespace {

// Deletion needs the concrete type, which a void* has lost, so each member kind stores its own
// instantiation of this function. A null description, or one that says it is not destructible, is
// left alone.
template <class Info>
void disposeIfDestructible(void* description)
{
    auto* info = static_cast<Info*>(description);
    if (info && info->isDestructible())
        delete info;
}

} // namespace

// Takes charge of the description from the start: a failure before the meta object holds it
// disposes of it here, and later the meta object frees it. In between, the steps choose the meta
// class, create and fill an instance of it, and add that to the list of the member's kind.
void COSClassI::addMember(const MemberKind& kind, void* description)
{
    // Declared before the disposal guard, so it is destroyed after it, when a failed description
    // is already gone.
    const ClassChange change(*this);
    // Until the meta object holds the description, nobody else would free it.
    bool held = false;
    OnFailure dispose([&] {
        if (!held)
            kind.dispose(description);
    });
    const COSNameID baseID = kind.baseClassID();
    // The standard meta class is the default. A custom one replaces it only if the class uses
    // custom meta data and also has the information that names it.
    COSNameID metaClassID = baseID;
    if (usesCustomMetaData_ && customMetaClassInfo_)
        metaClassID = (customMetaClassInfo_->*kind.customClassID)();
    COSClassI* metaClass = igetClass(metaClassID, true);
    // The code below uses metaClass without another test, so it relies on the error call not
    // returning.
    if (!metaClass)
        vqErrMsgId(component_DOVRIK::catalog_class::key_UndefinedCustomMetaClass(metaClassID.getText()));
    // The description is stored under baseID further down, so a custom meta class must have that
    // base.
    if (!metaClass->isDerivedFrom(baseID))
        vqErrMsgId(component_DOVRIK::catalog_class::key_InvalidCustomMetaClass(
            metaClassID.getText(), baseID.getText()));
    COSInterface* list = this->*kind.list;
    // The lists come with the first steps of the build; a member given before
    // them has nowhere to go.
    if (!list)
        throwError<InvalidClassMsgException>(classID_.getText());
    COSInterfacePtr member = metaClass->getInstanceInterface();
    if (!member)
        throwError<InvalidClassMsgException>(metaClassID.getText());
    // The order matters: the instance is allocated before data is stored in it, and marked
    // allocated only once the description is in place.
    metaClass->allocateInstance(member);
    // Stored under the standard class ID even for a custom meta class, so the description sits
    // under the same ID in both cases.
    member->setData(baseID, description);
    COSInterfaceI::markAllocated(member);
    // The meta object frees the description when it goes, also when adding it to the list fails.
    held = true;
    // The child is added in the name of the list's class; if that class is not found, this class
    // takes its place.
    COSClassI* listClass = igetClass(kind.listClassID(), false);
    list->addChild(listClass ? listClass->getClient() : getClient(), member);
}

void COSClassI::addProperty(COSPropInfo* description)
{
    // The entries are the standard meta class, its custom replacement, the list, the list's class
    // and the disposer. All five must belong to the same kind of member, since addMember gets the
    // description as void* and cannot check it.
    static constexpr MemberKind kProperty { &getSchemaPropertyClassID,
        &COSCustomMetaClass::getMetaPropertyClassID, &COSClassI::propertyList_, &getSchemaPropertyListClassID,
        &disposeIfDestructible<COSPropInfo> };
    addMember(kProperty, description);
}

void COSClassI::addMethod(COSMethodInfo* description)
{
    static constexpr MemberKind kMethod { &getSchemaMethodClassID, &COSCustomMetaClass::getMetaMethodClassID,
        &COSClassI::methodList_, &getSchemaMethodListClassID, &disposeIfDestructible<COSMethodInfo> };
    addMember(kMethod, description);
}

namespace {

COSMethodInfo* codeMethod(
    COSClass* cls, const COSNameID& name, MemberAccess access, bool hidden, bool isStatic)
{
    COSGenericMethod* const method = omCreateExtendedCPPMethod(name, cls);
    // The setters run before addMethod gets the description, so it is complete when it joins the
    // class. The flag is inverted: hidden true becomes visible false.
    method->setVisible(!hidden);
    method->setStatic(isStatic);
    method->setMemberAccess(access);
    return method;
}

} // namespace

void COSClassI::addDOVRIKCodeMethod(const COSNameID& name, MemberAccess access, bool hidden)
{
    addMethod(codeMethod(this, name, access, hidden, false));
}

void COSClassI::addDOVRIKCodeStaticMethod(const COSNameID& name, MemberAccess access, bool hidden)
{
    addMethod(codeMethod(this, name, access, hidden, true));
}

void COSClassI::addEvent(COSEventInfo* description)
{
    static constexpr MemberKind kEvent { &getSchemaEventClassID, &COSCustomMetaClass::getMetaEventClassID,
        &COSClassI::eventList_, &getSchemaEventListClassID, &disposeIfDestructible<COSEventInfo> };
    addMember(kEvent, description);
}

void COSClassI::addEnumeration(COSEnumInfo* description)
{
    static constexpr MemberKind kEnumeration { &getSchemaEnumerationClassID,
        &COSCustomMetaClass::getMetaEnumeratedValueClassID, &COSClassI::enumerationList_,
        &getSchemaEnumerationListClassID, &disposeIfDestructible<COSEnumInfo> };
    addMember(kEnumeration, description);
}

} // namespace tesk
