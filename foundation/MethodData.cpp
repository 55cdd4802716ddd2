// Method lists and the method record of one name: placement, overriding rules
// and conflicts between definitions of unrelated classes.
#include "foundation/MethodData.h"

#include <cstring>
#include <new>
#include <vector>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/InheritedMethodInfo.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/Assert.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

struct MethodListData {
    std::vector<COSInterface*> entries;
    std::uint32_t holders;
};

namespace {

MethodListData* newListData(int count)
{
    void* block = utCalloc(1, sizeof(MethodListData));
    if (!block)
        throw COSOutOfMemoryException();
    auto* data = new (block) MethodListData();
    data->holders = 1;
    OnFailure discard([data, block] {
        data->~MethodListData();
        utFree(block);
    });
    if (count > 0)
        translateOutOfMemory([&] { data->entries.assign(static_cast<std::size_t>(count), nullptr); });
    discard.dismiss();
    return data;
}

COSMethodInfo* descriptionOf(COSInterface* method)
{
    return method ? static_cast<COSMethodInfo*>(method->getData(getSchemaMethodClassID())) : nullptr;
}

bool isInherited(const COSMethodInfo* description)
{
    return description && description->isInheritedKind();
}

const char* fullName(COSClass* cls)
{
    const char* text = cls ? cls->getClassID().getText() : nullptr;
    return text ? text : "";
}

const char* textOf(const char* text)
{
    return text ? text : "";
}

} // namespace

bool signaturesMatch(const COSMethodInfo* candidate, const COSMethodInfo* entry)
{
    if (candidate->doesMethodOverrideAllSignatures())
        return true;
    const COSMethodSignature* signature = candidate->getMethodSignature();
    return signature && signature->isEqual(entry->getMethodSignature());
}

COSMethodList::~COSMethodList() = default;

COSMethodListI::COSMethodListI()
    : data_(newListData(0))
{
}

COSMethodListI::COSMethodListI(int count)
    : data_(newListData(count))
{
}

COSMethodListI::COSMethodListI(const COSMethodListI& other) noexcept
    : COSMethodList()
    , data_(other.data_)
{
    ++data_->holders;
}

COSMethodListI& COSMethodListI::operator=(const COSMethodListI& other) noexcept
{
    if (data_ != other.data_) {
        ++other.data_->holders;
        release();
        data_ = other.data_;
    }
    return *this;
}

COSMethodListI::~COSMethodListI()
{
    release();
}

void COSMethodListI::release() noexcept
{
    TESK_ASSERT(!data_ || data_->holders > 0, "a method list shared by no holder");
    if (data_ && --data_->holders == 0) {
        data_->~MethodListData();
        utFree(data_);
    }
    data_ = nullptr;
}

COSIterator COSMethodListI::getMethods() const
{
    return COSIterator(new VectorEnum<COSInterface*>(data_->entries));
}

std::size_t COSMethodListI::size() const
{
    return data_->entries.size();
}

COSInterface* COSMethodListI::at(std::size_t index) const
{
    return index < data_->entries.size() ? data_->entries[index] : nullptr;
}

void COSMethodListI::append(COSInterface* method)
{
    translateOutOfMemory([&] { data_->entries.push_back(method); });
}

void COSMethodListI::replace(std::size_t index, COSInterface* method)
{
    if (index < data_->entries.size())
        data_->entries[index] = method;
}

void COSMethodListI::removeAt(std::size_t index)
{
    std::vector<COSInterface*>& entries = data_->entries;
    if (index >= entries.size())
        return;
    entries[index] = entries.back();
    entries.pop_back();
}

bool MethodData::place(COSMethodListI& list, COSInterface* method)
{
    COSMethodInfo* description = cosiToMethod(method);
    if (!description || !description->getMethodSignature())
        return false;
    if (cosiClassOfMember(method)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            COSMethodInfo* entry = cosiToMethod(list.at(i));
            if (entry && signaturesMatch(description, entry)) {
                list.replace(i, method);
                return true;
            }
        }
    }
    list.append(method);
    return false;
}

void MethodData::placeCounting(COSInterface* method)
{
    if (!place(accessibleDefinitions, method))
        ++attributes.definitionCount;
}

void MethodData::addMethod(COSInterface* method, bool ownMember)
{
    COSMethodInfo* description = descriptionOf(method);
    if (!description)
        return;
    COSClassI* cls = cosiClassOfMember(method);
    if (cls) {
        COSMethodInfo* unrelated = nullptr;
        int verdict = validateNewMethod(description, cls, &unrelated);
        if (verdict == kConflict)
            conflicts.append(method);
        if (verdict != kStore) {
            noteAttributesOnly(description, ownMember);
            return;
        }
    }
    if (ownMember)
        place(ownDefinitions, method);
    if (cls ? !omIsMMethodInfo(description) : !omIsPackageFunctionInfo(description))
        attributes.clear(MethodsAttributes::kAllLanguageDefined);
    switch (description->getMemberAccess()) {
    case kPublicAccess:
        place(publicDefinitions, method);
        place(publicAndProtectedDefinitions, method);
        attributes.publicMethod = description;
        attributes.publicMethodClass = cls;
        placeCounting(method);
        break;
    case kProtectedAccess:
        place(publicAndProtectedDefinitions, method);
        attributes.clear(MethodsAttributes::kAllPublic);
        attributes.flags |= MethodsAttributes::kHasProtected;
        placeCounting(method);
        break;
    case kPrivateAccess:
        attributes.clear(MethodsAttributes::kAllPublic);
        if (ownMember) {
            attributes.flags |= MethodsAttributes::kOwnPrivate;
            placeCounting(method);
        } else {
            attributes.flags |= MethodsAttributes::kInheritedPrivate;
        }
        break;
    case kListedClassesAccess:
        placeCounting(method);
        attributes.clear(MethodsAttributes::kAllPublic);
        break;
    default:
        break;
    }
}

void MethodData::noteAttributesOnly(COSMethodInfo* description, bool ownMember)
{
    if (!description->isAbstract() && !omIsMMethodInfo(description))
        attributes.clear(MethodsAttributes::kAllLanguageDefined);
    switch (description->getMemberAccess()) {
    case kPrivateAccess:
        attributes.flags |= ownMember ? MethodsAttributes::kOwnPrivate : MethodsAttributes::kInheritedPrivate;
        attributes.clear(MethodsAttributes::kAllPublic);
        break;
    case kListedClassesAccess:
        attributes.clear(MethodsAttributes::kAllPublic);
        break;
    case kProtectedAccess:
        attributes.clear(MethodsAttributes::kAllPublic);
        attributes.flags |= MethodsAttributes::kHasProtected;
        break;
    default:
        break;
    }
}

int MethodData::validateNewMethod(COSMethodInfo* description, COSClass* cls, COSMethodInfo** unrelated)
{
    int result = kStore;
    if (!description || !cls)
        return result;
    for (std::size_t i = 0; i < accessibleDefinitions.size(); ++i) {
        COSInterface* entry = accessibleDefinitions.at(i);
        COSMethodInfo* existing = descriptionOf(entry);
        if (!existing)
            continue;
        COSClass* existingClass = cosiClassOfMember(entry);
        // A package function among the definitions has no class to rank by.
        if (!existingClass)
            continue;

        bool newIsDerived;
        if (cls->isDerivedFrom(existingClass->getClassID())) {
            newIsDerived = true;
        } else if (existingClass->isDerivedFrom(cls->getClassID())) {
            newIsDerived = false;
            result = kOverridden;
        } else if (description->isSealed()) {
            newIsDerived = true;
        } else if (existing->isSealed()) {
            newIsDerived = false;
        } else if (description->isAbstract()) {
            newIsDerived = false;
        } else if (existing->isAbstract()) {
            newIsDerived = true;
        } else if (isInherited(description)) {
            result = kOverridden;
            continue;
        } else if (isInherited(existing)) {
            result = kStore;
            continue;
        } else {
            if (unrelated)
                *unrelated = existing;
            result = kConflict;
            if ((description->doesMethodOverrideAllSignatures()
                    && existing->doesMethodOverrideAllSignatures())
                || (description->getMethodSignature()
                    && description->getMethodSignature()->isEqual(existing->getMethodSignature())))
                return kConflict;
            continue;
        }

        COSMethodInfo* derived = newIsDerived ? description : existing;
        COSMethodInfo* base = newIsDerived ? existing : description;
        COSClass* derivedClass = newIsDerived ? cls : existingClass;
        COSClass* baseClass = newIsDerived ? existingClass : cls;
        const COSMethodSignature* signature = description->getMethodSignature();
        if (!derived->doesMethodOverrideAllSignatures()
            && !(signature && signature->isEqual(existing->getMethodSignature())))
            continue;

        MemberAccess baseAccess = base->getMemberAccess();
        if (!dynamic_cast<PlaceholderMethodInfo*>(base) && baseAccess != kPrivateAccess
            && !(description->getExtendedAccess() == existing->getExtendedAccess()))
            throwError<MethodOverrideAccessMsgException>(
                textOf(description->getName()), fullName(derivedClass), fullName(baseClass));
        if (result == kOverridden && baseAccess == kListedClassesAccess) {
            auto* derivedClassI = COSClassI::from(derivedClass);
            bool granted = false;
            if (derivedClassI) {
                for (const COSNameID& name : base->getExtendedAccess().grantedClasses) {
                    if (derivedClassI->getClient()->isSubclass(name)) {
                        granted = true;
                        break;
                    }
                }
            }
            if (!granted)
                vqErrMsgId(component_DOVRIK::catalog_class::key_MethodOverrideWithoutAccess(
                    textOf(derivedClass->getName()), textOf(base->getName()), textOf(baseClass->getName())));
        }
        if (base->isSealed() && baseAccess != kPrivateAccess)
            throwError<MethodOverrideSealedMsgException>(
                textOf(description->getName()), fullName(derivedClass), fullName(baseClass));
        return newIsDerived ? kStore : kOverridden;
    }
    return result;
}

bool MethodData::resolveConflictsAndAbstract(COSClass* cls)
{
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
        COSInterface* method = conflicts.at(i);
        COSMethodInfo* description = descriptionOf(method);
        COSClass* definingClass = cosiClassOfMember(method);
        if (!description || !definingClass)
            continue;
        COSMethodInfo* unrelated = nullptr;
        if (validateNewMethod(description, definingClass, &unrelated) == kConflict
            && std::strcmp(textOf(description->getName()), "delete") != 0)
            throwError<MethodAmbiguousMsgException>(textOf(description->getName()), fullName(cls));
    }
    for (std::size_t i = 0; i < publicAndProtectedDefinitions.size(); ++i) {
        COSMethodInfo* description = descriptionOf(publicAndProtectedDefinitions.at(i));
        if (description && description->isAbstract())
            return true;
    }
    return false;
}

} // namespace tesk
