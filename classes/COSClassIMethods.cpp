// The method table of a class and the method queries that read it.
#include <cstring>

#include <tesk/COSDictionary.h>
#include <tesk/COSMethodInfo.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

// Builds the method table of a class and answers queries from it. fillOutMethodTable walks the
// method lists, addMethodToTable files each method under its name, and then every record settles
// its conflicts and reports whether it is abstract. The lookups call checkClass(true) and return
// pointers to lists inside the table's records, so those lists stay the table's property. The
// visibility callbacks and the test for protected methods read the same records.
bool isAmong(const COSMethodListI* list, COSInterface* method)
{
    // The list is tested in the loop condition, so a null list counts as an empty one.
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        if (list->at(i) == method)
            return true;
    }
    return false;
}

} // namespace

bool COSClassI::isBuiltinClass() const
{
    // No definition models a built-in type as a class yet.
    return false;
}

void COSClassI::addMethodToTable(COSInterface* member, void*, bool ownMember)
{
    COSMethodInfo* description = cosiToMethod(member);
    if (!description)
        return;
    // May be null. The constructor test below then rests on the comparison with classID_ alone,
    // and the builtin flags are set to false.
    COSClassI* definingClass = cosiClassOfMember(member);
    const char* name = description->getName();
    if (!name)
        name = "";
    // A method without a name is filed under the empty name; visibleDescription makes the same
    // substitution when it looks the method up.
    COSNameID nameID = COSDictionary::getNameID(name);

    // A superclass's constructor is no method of its subclasses.
    if (!ownMember
        && ((definingClass && nameID == COSDictionary::getNameID(definingClass->getName()))
            || nameID == classID_))
        return;

    // Only public definitions count for indexing. The public flags stay set once raised, while the
    // builtin and first-argument flags are overwritten by each further public definition, so the
    // last one walked decides them.
    if (description->getMemberAccess() == kPublicAccess) {
        bool builtin = definingClass && definingClass->isBuiltinClass();
        if (std::strcmp(name, "subsref") == 0) {
            publicSubsref_ = true;
            builtinSubsref_ = builtin;
        } else if (std::strcmp(name, "subsasgn") == 0) {
            publicSubsasgn_ = true;
            subsasgnFirstArgDispatch_ = description->isFirstArgDispatch();
            builtinSubsasgn_ = builtin;
        }
    }

    // Here operator[] is wanted, since it enters a record when the name has none; the queries use
    // get(), which does not.
    MethodData& record = methodTable_[nameID];
    // A stale record shares the default's storage, which must stay empty.
    if (record.stale)
        record = MethodData();
    record.addMethod(member, ownMember);

    // The name is marked as taken by a method only where property names must match exactly, and
    // only if no property has claimed it yet. If a property of that name is entered afterwards,
    // enterProperty clears the method bit again.
    if (!propertiesCaseInsensitive_ && !propertyTruncationAllowed_) {
        PropertyAttributes& attributes = memberAttributes_[nameID];
        if (!(attributes.bits
                & (PropertyAttributes::kSuperclassPrivateGet | PropertyAttributes::kTakenByThisClass)))
            attributes.bits |= PropertyAttributes::kTakenByThisClass | PropertyAttributes::kTakenByMethod;
    }
}

// Conflicts are resolved in a second pass because a record can be judged only when all its
// definitions are in. The member flag is only ever raised here, never cleared, because the
// property table raises it too.
void COSClassI::fillOutMethodTable()
{
    toEachMemberRecursive(&COSClassI::methodList_, &COSClassI::addMethodToTable, nullptr);
    bool abstract = false;
    methodTable_.forEach([this, &abstract](const COSNameID&, MethodData& record) {
        // Called for every record even after an abstract one has turned up, since the call also
        // does the resolving.
        if (record.resolveConflictsAndAbstract(this))
            abstract = true;
    });
    if (abstract)
        hasAbstractMembers_ = true;
}

// Lookups answer from the default record for a name without one, inserting
// nothing.

const MethodData& COSClassI::getMethodData(const COSNameID& name)
{
    checkClass(true);
    return methodTable_.get(name);
}

COSMethodList* COSClassI::getMethod(const COSNameID& name)
{
    checkClass(true);
    // The cast drops const only to fit the return type. For an unknown name this is the list of
    // the shared default record, so a write through it would show up under every unknown name.
    return const_cast<COSMethodListI*>(&methodTable_.get(name).ownDefinitions);
}

COSMethodList* COSClassI::getAnyMethod(const COSNameID& name)
{
    checkClass(true);
    return const_cast<COSMethodListI*>(&methodTable_.get(name).accessibleDefinitions);
}

COSMethodList* COSClassI::getAnyProtectedMethod(const COSNameID& name)
{
    checkClass(true);
    return const_cast<COSMethodListI*>(&methodTable_.get(name).publicAndProtectedDefinitions);
}

COSMethodList* COSClassI::getAnyPublicMethod(const COSNameID& name)
{
    checkClass(true);
    return const_cast<COSMethodListI*>(&methodTable_.get(name).publicDefinitions);
}

COSMethodList* COSClassI::getConstructor()
{
    // Constructors are filed under the short name, not the class ID: a class with the ID
    // "pkg.Shape" and the name "Shape" is looked up as "Shape".
    return getMethod(COSDictionary::getNameID(getName()));
}

namespace {

/// Walks the records of a method table in table order and yields the meta
/// objects of each record's public or accessible definitions.
class AllMethodsEnum : public EnumerationUtil<COSInterface*> {
public:
    using Table = Hashtable<COSNameID, MethodData>;

    AllMethodsEnum(const Table& table, bool publicOnly)
        : table_(table)
        , publicOnly_(publicOnly)
    {
        // Moves to the first entry at once, so hasMoreElements() is right before the first call of
        // nextElement().
        advance();
    }

    bool hasMoreElements() const override { return node_ != nullptr; }

    COSInterface* nextElement() override
    {
        if (!node_)
            throw ENoElements();
        // The element is fetched before the position moves on; after the last one is returned,
        // hasMoreElements() is already false.
        COSInterface* method = currentList()->at(index_);
        ++index_;
        advance();
        return method;
    }

private:
    const COSMethodListI* currentList() const
    {
        return publicOnly_ ? &node_->value.publicDefinitions : &node_->value.accessibleDefinitions;
    }

    /// Moves to the next entry from the current position, stepping over
    /// records with empty lists; node_ is null at the end.
    void advance()
    {
        if (!started_) {
            started_ = true;
            bucket_ = 0;
            node_ = table_.getBucketCount() ? table_.getBuckets()[0] : nullptr;
            index_ = 0;
        }
        // With three buckets holding A (two methods) chained to B (none), nothing, and C (one),
        // the walk stops at A 0 and A 1, then passes B and the empty bucket to stop at C 0, and
        // ends when bucket_ reaches 3. A table without buckets ends on the first pass, as 1 >= 0.
        while (true) {
            if (node_) {
                if (index_ < currentList()->size())
                    return;
                node_ = node_->next;
                index_ = 0;
                continue;
            }
            if (++bucket_ >= table_.getBucketCount()) {
                node_ = nullptr;
                return;
            }
            node_ = table_.getBuckets()[bucket_];
            index_ = 0;
        }
    }

    // A reference, not a copy: the table must outlive the walk and must not change during it,
    // since node_ points into its chains.
    const Table& table_;
    bool publicOnly_;
    bool started_ = false;
    std::uint32_t bucket_ = 0;
    Table::Bucket* node_ = nullptr;
    std::size_t index_ = 0;
};

} // namespace

COSIterator COSClassI::getAllMethods(bool publicOnly)
{
    checkClass(true);
    return COSIterator(new AllMethodsEnum(methodTable_, publicOnly));
}

void COSClassI::applyToMethods(COSInterface* member, void* visitor, bool)
{
    if (COSMethodInfo* method = cosiToMethod(member))
        static_cast<COSVisitor<COSMethodInfo*>*>(visitor)->visit(method);
}

namespace {

/// The member's description when the member is among the accessible
/// definitions of its name, else null.
COSMethodInfo* visibleDescription(COSClassI& cls, COSInterface* member)
{
    COSMethodInfo* method = cosiToMethod(member);
    if (!method)
        return nullptr;
    auto* visible = static_cast<COSMethodListI*>(
        cls.getAnyMethod(COSNameID(method->getName() ? method->getName() : "")));
    return isAmong(visible, member) ? method : nullptr;
}

} // namespace

void COSClassI::applyToVisibleMethods(COSInterface* member, void* visitor, bool)
{
    if (COSMethodInfo* method = visibleDescription(*this, member))
        static_cast<COSVisitor<COSMethodInfo*>*>(visitor)->visit(method);
}

void COSClassI::applyToVisibleMethodInterfaces(COSInterface* member, void* visitor, bool)
{
    if (visibleDescription(*this, member))
        static_cast<COSVisitor<COSInterface*>*>(visitor)->visit(member);
}

// Tells whether the target derives from a class that defines a protected method of this name with
// a signature matching the candidate's. A null target or candidate gives false.
bool COSClassI::hasMatchingProtectedMethod(const COSNameID& name, COSClassI* target, COSMethodInfo* candidate)
{
    checkClass(true);
    if (!target || !candidate)
        return false;
    const MethodData& record = methodTable_.get(name);
    // The flag covers the whole record, so a name without protected definitions is dismissed
    // before any signature is compared.
    if (!(record.attributes.flags & MethodsAttributes::kHasProtected))
        return false;
    for (std::size_t i = 0; i < record.accessibleDefinitions.size(); ++i) {
        COSInterface* entry = record.accessibleDefinitions.at(i);
        COSMethodInfo* description = cosiToMethod(entry);
        if (!description || description->getMemberAccess() != kProtectedAccess)
            continue;
        if (!signaturesMatch(candidate, description))
            continue;
        COSClassI* definingClass = igetClassOfMember(entry);
        if (!definingClass)
            continue;
        if (target->isDerivedFrom(definingClass->getClassID()))
            return true;
        // The shared definition may lie higher up. If A and B both override a protected method of
        // Base, asking A about target B finds A's method first, from which B does not derive; the
        // call on Base then finds the method there, and B does derive from Base.
        for (Enumeration<COSNameID> supers = definingClass->getSuperclasses(); supers.hasMoreElements();) {
            COSClassI* superclass = igetClass(supers.nextElement(), false);
            if (superclass && superclass->hasMatchingProtectedMethod(name, target, candidate))
                return true;
        }
    }
    return false;
}

} // namespace tesk
