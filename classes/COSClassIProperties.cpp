// The property table of a class: the visible definition of every property
// name, with the rules on redefinition, and the visitors over properties.
#include "classes/COSClassI.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/Enumeration.h>
#include <vq/vq.h>

#include "foundation/COSDictionaryI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

/// Walks the property table in bucket order, then chain order.
class PropsEnum : public EnumerationUtil<COSInterface*> {
public:
    // Copies the bucket pointer and the count, not the entries, so the table must neither be
    // rebuilt nor go away during the walk.
    explicit PropsEnum(const Hashtable<COSNameID, COSInterface*>& table)
        : buckets_(table.getBuckets())
        , bucketCount_(table.getBucketCount())
    {
        advanceToBucket();
    }

    // A null element marks the end, so the walk relies on the table holding no null values;
    // addPropToTable enters only objects that have a property description.
    bool hasMoreElements() const override { return next_ != nullptr; }

    // Past the end this returns null, whereas the method walk throws.
    COSInterface* nextElement() override
    {
        COSInterface* element = next_;
        if (current_ && current_->next)
            setCurrent(current_->next);
        else
            advanceToBucket();
        return element;
    }

private:
    using Bucket = Hashtable<COSNameID, COSInterface*>::Bucket;

    // nextBucket_ is always one past the bucket last looked at. With entries in buckets 0 and 2 of
    // three, the constructor takes 0 and leaves 1; the next move skips 1, takes 2 and leaves 3;
    // the one after finds nothing and ends the walk.
    void advanceToBucket()
    {
        while (nextBucket_ < bucketCount_) {
            if (Bucket* head = buckets_[nextBucket_++]) {
                setCurrent(head);
                return;
            }
        }
        current_ = nullptr;
        next_ = nullptr;
    }

    void setCurrent(Bucket* node)
    {
        current_ = node;
        next_ = node->value;
    }

    Bucket** buckets_;
    std::uint32_t bucketCount_;
    std::uint32_t nextBucket_ = 0;
    Bucket* current_ = nullptr;
    COSInterface* next_ = nullptr;
};

// Applied to the set access of a superclass property that is already private to read: if this
// holds too, nothing outside its class can use it, and it stays out of the table.
bool isPrivateOrClosed(MemberAccess access)
{
    return access == kPrivateAccess || access == kNoAccess || access == kImmutableAccess;
}

// Compares the type objects by identity, both converted to the same base pointer first. Two
// separate type objects count as different, whatever they describe.
bool sameType(COSPropInfo* a, COSPropInfo* b)
{
    return static_cast<COSInterface*>(a->getDataType()) == static_cast<COSInterface*>(b->getDataType());
}

bool sameAccess(COSPropInfo* a, COSPropInfo* b)
{
    return a->getMemberGetAccess() == b->getMemberGetAccess()
        && a->getMemberSetAccess() == b->getMemberSetAccess();
}

// Replaces null by empty text, because the C comparison functions must not be given a null
// pointer.
const char* textOf(const COSString& name)
{
    const char* text = name.getText();
    return text ? text : "";
}

} // namespace

COSIterator COSClassI::getAllProperties()
{
    checkClass(true);
    return COSIterator(new PropsEnum(propertyTable_));
}

// Enters the properties of all component classes, checks the abstract ones, then lists the names
// in sorted order. The names are taken from the finished table, so each appears once. The order
// must agree with the comparison used by getInexactMatchGivenComparison, whose binary search would
// otherwise miss names.
void COSClassI::fillOutPropTable()
{
    // Enumerations based on a built-in type may not have properties; no
    // built-in class is registered yet, so no class has such a base.
    toEachMemberRecursive(&COSClassI::propertyList_, &COSClassI::addPropToTable, nullptr);

    for (PropsEnum all(propertyTable_); all.hasMoreElements();) {
        COSPropInfo* property = cosiToProp(all.nextElement());
        if (!property || !property->isAbstract())
            continue;
        hasAbstractMembers_ = true;
        MemberAccess setAccess = property->getMemberSetAccess();
        // addPropToTable keeps such a property out of the tables of subclasses, so none of them
        // could see it in order to define it.
        if (property->getMemberGetAccess() == kPrivateAccess
            && (setAccess == kPrivateAccess || setAccess == kImmutableAccess))
            vqErrMsgId(component_DOVRIK::catalog_class::key_AbstractPrivateProperty(
                classID_.getText(), property->getName()));
    }

    translateOutOfMemory([this] {
        propertyTable_.forEach(
            [this](const COSNameID& name, COSInterface*&) { propertyNames_.emplace_back(COSString(name)); });
    });

    if (propertiesCaseInsensitive_) {
        auto less
            = [](const COSString& a, const COSString& b) { return strcasecmp(textOf(a), textOf(b)) < 0; };
        // Stable, so that of two names equal but for case the later one
        // entered is the one named.
        std::stable_sort(propertyNames_.begin(), propertyNames_.end(), less);
        // Sorting has made names that differ only in case neighbours, so comparing adjacent pairs
        // finds them all. "Size", "color", "size" become "color", "Size", "size"; the pair at i =
        // 2 is equal and the error names "size". Starting at 1 also covers an empty list.
        for (std::size_t i = 1; i < propertyNames_.size(); ++i) {
            if (strcasecmp(textOf(propertyNames_[i - 1]), textOf(propertyNames_[i])) == 0)
                throwError<DuplicateCIPropMsgException>(textOf(propertyNames_[i]), classID_.getText());
        }
    } else {
        // Exact names in the table are distinct, so there are no ties to keep in order and a plain
        // sort will do.
        std::sort(propertyNames_.begin(), propertyNames_.end(),
            [](const COSString& a, const COSString& b) { return std::strcmp(textOf(a), textOf(b)) < 0; });
    }
}

PropertyAttributes* COSClassI::findPropertyAttributes(const char* nameText)
{
    if (!nameText)
        return nullptr;
    // The query does not intern the text; an unknown name comes back empty, and the other overload
    // turns that into null.
    return findPropertyAttributes(COSDictionaryI::queryNameID(nameText));
}

PropertyAttributes* COSClassI::findPropertyAttributes(const COSNameID& name)
{
    if (name.isEmpty())
        return nullptr;
    // A find, not the table's operator[], which would enter a default record.
    auto* node = memberAttributes_.find(name);
    if (!node)
        return nullptr;
    // operator[] enters a record before anything is decided about the name, so a record with
    // neither bit counts as absent. A name taken by a method does pass, because that also sets
    // kTakenByThisClass.
    constexpr std::uint8_t present
        = PropertyAttributes::kSuperclassPrivateGet | PropertyAttributes::kTakenByThisClass;
    return (node->value.bits & present) ? &node->value : nullptr;
}

void COSClassI::enterProperty(
    const COSNameID& name, COSInterface* object, PropertyAttributes& record, bool holds)
{
    // Appending can run out of memory, so it comes before the table and the record are changed; if
    // it fails, the name is not yet marked as taken.
    if (holds)
        translateOutOfMemory([&] { objectHoldingProperties_.push_back(object); });
    propertyTable_.put(name, object);
    // The property takes the name over from a method, so the method bit goes. The bit for a
    // private superclass property is kept.
    record.bits = static_cast<std::uint8_t>(
        (record.bits | PropertyAttributes::kTakenByThisClass) & ~PropertyAttributes::kTakenByMethod);
}

// Decides which definition of a name the class shows. The first one is entered; a later one must
// either be related by inheritance to an abstract ancestor definition, or come from an unrelated
// class and be compatible with the first. Anything else ends in an error that names the property.
void COSClassI::addPropToTable(COSInterface* object, void*, bool ownMember)
{
    COSPropInfo* added = cosiToProp(object);
    if (!added)
        return;
    const char* propertyName = added->getName();
    // In an enumeration that is not a handle class, every non-static property must have immutable
    // set access. The test precedes the own-member check, so inherited properties are held to it
    // as well.
    if (info_->isEnumeration() && !info_->isHandleClass() && added->getMemberSetAccess() != kImmutableAccess
        && !added->isStatic())
        vqErrMsgId(component_DOVRIK::catalog_class::key_EnumPropertyNotSetImmutable(
            propertyName, classID_.getText()));

    COSNameID name(propertyName);
    PropertyAttributes& record = memberAttributes_[name];

    // The bit is set for every superclass property with private get access, but only those also
    // closed for setting leave here. One with private get and public set access goes on and
    // competes for the name like others.
    if (!ownMember && added->getMemberGetAccess() == kPrivateAccess) {
        record.bits |= PropertyAttributes::kSuperclassPrivateGet;
        if (isPrivateOrClosed(added->getMemberSetAccess())) {
            // Invisible here, but its values still hold objects.
            if (added->canContainInterfaces())
                translateOutOfMemory([&] { objectHoldingProperties_.push_back(object); });
            return;
        }
    }

    COSInterface* earlier = propertyTable_.get(name);
    if (!earlier) {
        enterProperty(name, object, record, added->canContainInterfaces());
        return;
    }

    // The same parent list means that one class has declared the name twice.
    if (static_cast<COSInterface*>(earlier->getUp()) == static_cast<COSInterface*>(object->getUp()))
        throwError<DuplicatePropMsgException>(propertyName);

    COSPropInfo* earlierInfo = cosiToProp(earlier);
    COSClassI* earlierClass = igetClassOfMember(earlier);
    COSClassI* addedClass = igetClassOfMember(object);
    if (!earlierInfo || !earlierClass || !addedClass)
        return;

    // The walk may bring either definition first, so both directions are tested, and the roles of
    // ancestor and descendant are assigned apart from the order of arrival.
    bool earlierDescends = earlierClass->isDerivedFrom(addedClass->getClassID());
    if (earlierDescends || addedClass->isDerivedFrom(earlierClass->getClassID())) {
        COSPropInfo* ancestor = earlierDescends ? added : earlierInfo;
        COSPropInfo* descendant = earlierDescends ? earlierInfo : added;
        COSClassI* ancestorClass = earlierDescends ? addedClass : earlierClass;
        COSClassI* descendantClass = earlierDescends ? earlierClass : addedClass;
        // Only the redefinition error names the classes by their short names.
        if (!ancestor->isAbstract())
            throwError<PropertyRedefinedMsgException>(
                propertyName, descendantClass->getName(), ancestorClass->getName());
        // Access has to agree only once the descendant is concrete, while the type must agree even
        // if it is still abstract.
        if (!descendant->isAbstract() && !sameAccess(ancestor, descendant))
            throwError<InconsistentAccessAbstractPropMsgException>(
                propertyName, descendantClass->getClassID().getText(), ancestorClass->getClassID().getText());
        if (!sameType(ancestor, descendant))
            throwError<PropertyTypeMismatchMsgException>(
                propertyName, descendantClass->getClassID().getText(), ancestorClass->getClassID().getText());
        // If the descendant came first, the table already shows the right definition and stays as
        // it is.
        if (!earlierDescends)
            enterProperty(name, object, record, false);
        return;
    }

    // The classes are unrelated, so neither may override the other. With an abstract Size from one
    // and a concrete Size from the other, of equal access and type, the concrete one ends up
    // visible in either order; two concrete ones are an error, and of two abstract ones the
    // earlier stays.
    bool compatible = (earlierInfo->isAbstract() || added->isAbstract()) && sameAccess(earlierInfo, added)
        && sameType(earlierInfo, added);
    if (!compatible)
        throwError<ConflictingSuperClassPropMsgException>(
            propertyName, addedClass->getClassID().getText(), earlierClass->getClassID().getText());
    if (!added->isAbstract())
        enterProperty(name, object, record, false);
}

void COSClassI::applyToProps(COSInterface* member, void* visitor, bool)
{
    if (COSPropInfo* property = cosiToProp(member))
        static_cast<COSVisitor<COSPropInfo*>*>(visitor)->visit(property);
}

void COSClassI::applyToVisibleProps(COSInterface* member, void* visitor, bool)
{
    COSPropInfo* property = cosiToProp(member);
    // Looks the name up again and compares objects, so redefined properties and private superclass
    // ones kept out of the table are skipped.
    if (property && getProperty(COSNameID(property->getName())) == member)
        static_cast<COSVisitor<COSPropInfo*>*>(visitor)->visit(property);
}

void COSClassI::applyToVisiblePropInterfaces(COSInterface* member, void* visitor, bool)
{
    COSPropInfo* property = cosiToProp(member);
    if (property && getProperty(COSNameID(property->getName())) == member)
        static_cast<COSVisitor<COSInterface*>*>(visitor)->visit(member);
}

} // namespace tesk
