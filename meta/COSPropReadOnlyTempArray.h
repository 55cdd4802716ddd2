// The read-only list properties of meta objects: the members of a class (or the
// objects an enumeration gives) as a new object array or a cell of 1-by-1 arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/COSValue.h>
#include <tesk/COSVisitor.h>
#include <tesk/InheritedMethodInfo.h>
#include <tesk/MemberAccess.h>
#include <tesk/omObjectArray.h>
#include <vq/vqArray.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "meta/COSPropGeneric.h"
#include "meta/COSPropT.h"

namespace tesk {

/// The meta-class whose objects stand for descriptions of type M, and the
/// attribute word of the cell list built over an object list of them.
template <class M>
struct MemberMetaClass;
template <>
struct MemberMetaClass<COSPropInfo> {
    static COSNameID id() { return getSchemaPropertyClassID(); }
};
template <>
struct MemberMetaClass<COSMethodInfo> {
    static COSNameID id() { return getSchemaMethodClassID(); }
};
template <>
struct MemberMetaClass<COSEventInfo> {
    static COSNameID id() { return getSchemaEventClassID(); }
};
template <>
struct MemberMetaClass<COSEnumInfo> {
    static COSNameID id() { return getSchemaEnumerationClassID(); }
};
template <>
struct MemberMetaClass<COSClassI> {
    static COSNameID id() { return getSchemaClassClassID(); }
};
template <>
struct MemberMetaClass<COSPackageI> {
    static COSNameID id() { return getSchemaPackageClassID(); }
};

/// The words of the object list a cell list reads through: member lists are
/// not saved; the enumeration's list is not inspected either.
inline constexpr std::uint32_t kMemberListWord = COSPropT::kDefaultAllowed | COSPropT::kTransient
    | COSPropT::kCopyAllowed | COSPropT::kListenerGetAllowed | COSPropT::kListenerSetAllowed
    | COSPropT::kInspectAllowed | COSPropT::kVisible;
static_assert(kMemberListWord == 3044);
inline constexpr std::uint32_t kEnumerationListWord
    = kMemberListWord & ~COSPropT::kInspectAllowed & ~COSPropT::kVisible;
static_assert(kEnumerationListWord == 484);
/// A package's cell lists read through object lists of the same word.
inline constexpr std::uint32_t kPackageListWord = kEnumerationListWord;

/// Whether the package is "meta" itself, whose lists leave out what is hidden.
inline bool isMetaPackage(const COSPackage* package)
{
    static const COSNameID metaPackage("meta");
    return package && package->getPackageID() == metaPackage;
}

/// Lists of the meta-classes themselves show only their visible members; every
/// other class shows its hidden ones too.
inline bool listsHiddenMembers(const COSClassI& cls)
{
    return !isMetaPackage(cls.getPackage());
}

/// An n-by-1 cell holding, in order, a new 1-by-1 array of each element of the
/// n-by-1 object array; the caller owns the cell.
inline vqArray_tag* cellOfScalars(const vqArray_tag* objects)
{
    const std::size_t rows = vqGetM(objects);
    vqArray_tag* cell = translateOutOfMemory([rows] { return vqCreateCellMatrix(rows, 1); });
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    for (std::size_t i = 0; i < rows; ++i)
        vqSetCell(cell, i, omCreateTESKScalar(omGetArrayElement(objects, i)));
    return cell;
}

/// What both member visitors share: which member meta objects a list shows.
template <class M>
class MemberListVisitor : public COSVisitor<COSInterface*> {
protected:
    MemberListVisitor(COSNameID memberClassID, bool includeHidden)
        : memberClassID_(std::move(memberClassID))
        , includeHidden_(includeHidden)
    {
    }

    /// A member meta object whose description is gone is left out rather than
    /// read; marker descriptions never show.
    bool isListed(COSInterface* member) const
    {
        const auto* description = member ? static_cast<const M*>(member->getData(memberClassID_)) : nullptr;
        if (!description)
            return false;
        if (!includeHidden_ && !description->isVisible())
            return false;
        return dynamic_cast<const InvisibleMetaData*>(description) == nullptr;
    }

    const COSNameID& memberClassID() const { return memberClassID_; }

private:
    COSNameID memberClassID_;
    bool includeHidden_;
};

/// Counts the members a list shows.
template <class M>
class MemberCountVisitor final : public MemberListVisitor<M> {
public:
    MemberCountVisitor(COSNameID memberClassID, bool includeHidden)
        : MemberListVisitor<M>(std::move(memberClassID), includeHidden)
    {
    }

    void visit(COSInterface* member) override
    {
        if (this->isListed(member))
            ++count_;
    }
    std::uint64_t getCount() const { return count_; }

private:
    std::uint64_t count_ = 0;
};

/// Stores the members a list shows into an object array, from index 0 on. A
/// member beyond the array's end raises the array's index error.
template <class M>
class FillArrayWithMembersVisitor final : public MemberListVisitor<M> {
public:
    FillArrayWithMembersVisitor(vqArray_tag* array, COSNameID memberClassID, bool includeHidden)
        : MemberListVisitor<M>(std::move(memberClassID), includeHidden)
        , array_(array)
    {
    }

    void visit(COSInterface* member) override
    {
        if (this->isListed(member))
            omSetArrayElement(array_, next_++, COSInterfacePtr(member));
    }
    std::uint64_t getNext() const { return next_; }

private:
    vqArray_tag* array_;
    std::uint64_t next_ = 0;
};

/// What every read-only list shares: the accessor it walks, each set refused,
/// and a value read that is a new array releaseValue destroys.
template <class AccessorType>
class COSPropReadOnlyList : public COSPropT {
public:
    using Accessor = AccessorType;

    COSPropReadOnlyList(COSNameID classID, COSNameID name, COSDataTypePtr dataType, MemberAccess getAccess,
        MemberAccess setAccess, unsigned flags, const char* description, Accessor accessor)
        : COSPropT(std::move(classID), std::move(name), std::move(dataType), getAccess, setAccess, flags,
            description)
        , accessor_(accessor)
    {
    }

    void setValue(COSInterface*, COSValue) override { refuseSet(); }
    void releaseValue(COSInterface*, COSValue value) override
    {
        vqDestroyArray(pointerValue<vqArray_tag*>(value));
    }

    const Accessor& getAccessor() const { return accessor_; }

protected:
    Accessor accessor_;
};

/// Which objects of the enumeration a list keeps: those there and not destroyed.
struct ListLiveElements {
    template <class C>
    static bool isListed(const C&, COSInterface* element)
    {
        return element && !element->isDestroyed();
    }
};

/// The objects an enumeration of the described object gives, as an n-by-1
/// object array of M's meta-class, keeping those Listing lists.
template <class C, class M, class Listing = ListLiveElements>
class COSPropReadOnlyTempObjectArray : public COSPropReadOnlyList<MemberGetter<C, COSIterator>> {
    using Base = COSPropReadOnlyList<MemberGetter<C, COSIterator>>;

public:
    using Base::Base;

    COSValue getValue(COSInterface* object) override
    {
        C* described = static_cast<C*>(this->requireData(object));
        // The enumeration is walked once: what it gives is kept before the array is sized.
        std::vector<COSInterfacePtr> kept;
        for (COSIterator it = this->accessor_(described); it.hasMoreElements();) {
            COSInterfacePtr element = it.nextElement();
            if (Listing::isListed(*described, element))
                translateOutOfMemory([&] { kept.push_back(std::move(element)); });
        }
        vqArray_tag* array = omCreateTESKMatrix(kept.size(), 1, MemberMetaClass<M>::id());
        OnFailure dropArray([array] { vqDestroyArray(array); });
        for (std::size_t i = 0; i < kept.size(); ++i)
            omSetArrayElement(array, i, std::move(kept[i]));
        omSetClassOfHeterogeneousArray(array);
        return COSValue(array);
    }
};

/// The walk of a class's members that a visitor-based list runs.
using MemberVisit = void (COSClassI::*)(COSVisitor<COSInterface*>*);

/// The members a walk of the described class reaches, as an n-by-1 object
/// array of M's meta-class: hidden ones only for classes outside "meta".
template <class M>
class COSPropReadOnlyTempObjectArrayFromVisitor : public COSPropReadOnlyList<MemberVisit> {
public:
    using COSPropReadOnlyList<MemberVisit>::COSPropReadOnlyList;

    COSValue getValue(COSInterface* object) override
    {
        COSClassI* cls = cosiToClass(object);
        if (!cls)
            throwError<InvalidHandleMsgException>();
        const bool includeHidden = listsHiddenMembers(*cls);
        const COSNameID memberClassID = MemberMetaClass<M>::id();
        MemberCountVisitor<M> counter(memberClassID, includeHidden);
        std::invoke(accessor_, cls, &counter);
        vqArray_tag* array = omCreateTESKMatrix(counter.getCount(), 1, memberClassID);
        OnFailure dropArray([array] { vqDestroyArray(array); });
        FillArrayWithMembersVisitor<M> filler(array, memberClassID, includeHidden);
        std::invoke(accessor_, cls, &filler);
        omSetClassOfHeterogeneousArray(array);
        return COSValue(array);
    }
};

/// The cell form of an object list: a temporary of the object list, with
/// the same class, name and accessor, reads the objects; each goes into a
/// 1-by-1 array of its own.
template <class ObjectList, std::uint32_t objectListWord>
class COSPropReadOnlyCellList : public COSPropReadOnlyList<typename ObjectList::Accessor> {
    using Base = COSPropReadOnlyList<typename ObjectList::Accessor>;

public:
    using Base::Base;

    COSValue getValue(COSInterface* object) override
    {
        static const COSNameID any("any");
        ObjectList objectList(this->getClassID(), COSNameID(this->getName()),
            COSDataTypePtr(COSTypeRepository::getType(any)), kPublicAccess, kPrivateAccess, objectListWord,
            nullptr, this->accessor_);
        auto* objects = pointerValue<vqArray_tag*>(objectList.getValue(object));
        const ScopeExit dropObjects([objects] { vqDestroyArray(objects); });
        return COSValue(cellOfScalars(objects));
    }
};

/// The cell form of COSPropReadOnlyTempObjectArray.
template <class C, class M>
class COSPropReadOnlyTempArray
    : public COSPropReadOnlyCellList<COSPropReadOnlyTempObjectArray<C, M>, kEnumerationListWord> {
public:
    using COSPropReadOnlyCellList<COSPropReadOnlyTempObjectArray<C, M>,
        kEnumerationListWord>::COSPropReadOnlyCellList;
};

/// The cell form of COSPropReadOnlyTempObjectArrayFromVisitor.
template <class M>
class COSPropReadOnlyTempArrayFromVisitor
    : public COSPropReadOnlyCellList<COSPropReadOnlyTempObjectArrayFromVisitor<M>, kMemberListWord> {
public:
    using COSPropReadOnlyCellList<COSPropReadOnlyTempObjectArrayFromVisitor<M>,
        kMemberListWord>::COSPropReadOnlyCellList;
};

} // namespace tesk
