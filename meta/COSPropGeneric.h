// COSPropGeneric and its siblings: meta-object properties bound to accessors of the
// description a meta object stands for.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>
#include <vq/vqError.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "meta/COSPropT.h"
#include "meta/PropMethods.h"

// Every template here reads the meta object's data word as a T*: the word must
// have been stored as a T* (not as a pointer to a class deriving from T, which
// differs when T is a virtual base). The descriptions the meta objects stand
// for are T, and the editable ones G (the generic description of the kind).

namespace tesk {

/// The editable description behind a described one: for a class its class
/// info, for a member the member description itself; null for null and for
/// a description that cannot be edited.
template <class T, class G>
[[nodiscard]] G* getGenericObject(T* described)
{
    if (!described)
        return nullptr;
    if constexpr (std::is_same_v<T, COSClassI>)
        return dynamic_cast<G*>(described->getInfo());
    else
        return dynamic_cast<G*>(described);
}

class COSGenericPackageI;
class COSPackageI;

/// For a package, the first of its definitions that can be edited.
template <>
[[nodiscard]] COSGenericPackageI* getGenericObject<COSPackageI, COSGenericPackageI>(COSPackageI* described);

/// A getter of T without arguments, const or not: the class object's
/// attribute queries are not const, those of the member descriptions are.
template <class T, class R>
class MemberGetter {
public:
    MemberGetter(R (T::*getter)() const)
        : getter_(getter)
    {
    }
    MemberGetter(R (T::*getter)())
        : getter_(getter)
    {
    }

    R operator()(T* object) const
    {
        return std::visit([object](auto getter) -> R { return std::invoke(getter, object); }, getter_);
    }

private:
    std::variant<R (T::*)() const, R (T::*)()> getter_;
};

/// The part every template shares: the described object behind a meta
/// object, and the getter. The values read borrow from the description:
/// nothing to give back.
template <class T, class GetterType>
class COSPropDescribed : public COSPropT {
public:
    using Getter = GetterType;

    COSPropDescribed(COSNameID classID, COSNameID name, COSDataTypePtr dataType, MemberAccess getAccess,
        MemberAccess setAccess, unsigned flags, const char* description, Getter getter)
        : COSPropT(std::move(classID), std::move(name), std::move(dataType), getAccess, setAccess, flags,
            description)
        , getter_(getter)
    {
    }

    void releaseValue(COSInterface*, COSValue) override { }

protected:
    /// The described object; InvalidHandleMsgException when the meta object has none.
    T* described(COSInterface* object) const { return static_cast<T*>(this->requireData(object)); }

    Getter getter_;
};

/// The part the editing templates share: the setter, called on the
/// editable description while editing is allowed.
template <class T, class G, class GetterType, class SetterArgument>
class COSPropGenericBase : public COSPropDescribed<T, GetterType> {
    using Base = COSPropDescribed<T, GetterType>;

public:
    using typename Base::Getter;
    using Setter = void (G::*)(SetterArgument);

    COSPropGenericBase(COSNameID classID, COSNameID name, COSDataTypePtr dataType, MemberAccess getAccess,
        MemberAccess setAccess, unsigned flags, const char* description, Getter getter, Setter setter)
        : Base(std::move(classID), std::move(name), std::move(dataType), getAccess, setAccess, flags,
            description, getter)
        , setter_(setter)
    {
    }

protected:
    /// The setter on the editable description, or SetDeniedMsgException
    /// when there is none or the class is complete.
    void setEditable(COSInterface* object, SetterArgument value) const
    {
        G* generic = getGenericObject<T, G>(static_cast<T*>(this->dataOf(object)));
        if (!COSPropT::isEditingAllowed(generic, object))
            this->refuseSet();
        std::invoke(setter_, generic, value);
    }

private:
    Setter setter_;
};

/// Reads through a getter of T and writes through a setter of G while the
/// defining class is being defined. Over bool, a constructor without the
/// access levels makes both public.
template <class T, class G, class V>
class COSPropGeneric : public COSPropGenericBase<T, G, MemberGetter<T, V>, V> {
    using Base = COSPropGenericBase<T, G, MemberGetter<T, V>, V>;

public:
    using Base::Base;
    using typename Base::Getter;
    using typename Base::Setter;

    COSPropGeneric(COSNameID classID, COSNameID name, COSDataTypePtr dataType, Getter getter, Setter setter,
        unsigned flags, const char* description) requires std::is_same_v<V, bool>
        : Base(std::move(classID), std::move(name), std::move(dataType), kPublicAccess, kPublicAccess, flags,
              description, getter, setter)
    {
    }

    COSValue getValue(COSInterface* object) override
    {
        return toCOSValue<V>(this->getter_(this->described(object)));
    }

    /// A bool value is true for any word other than 0.
    void setValue(COSInterface* object, COSValue value) override
    {
        this->described(object);
        this->setEditable(object, fromCOSValue<V>(value));
    }
};

/// Reads through a getter of T; every set is refused.
template <class T, class V>
class COSPropGenericGetOnly : public COSPropDescribed<T, MemberGetter<T, V>> {
public:
    using COSPropDescribed<T, MemberGetter<T, V>>::COSPropDescribed;

    COSValue getValue(COSInterface* object) override
    {
        return toCOSValue<V>(this->getter_(this->described(object)));
    }
    void setValue(COSInterface*, COSValue) override { this->refuseSet(); }
};

/// Reads the text of a name ID that a getter of T gives: the dictionary's
/// characters, borrowed, or null for an ID without text. Every set is refused.
template <class T, class V = COSNameID>
class COSPropGenericGetID : public COSPropDescribed<T, MemberGetter<T, V>> {
    static_assert(std::is_same_v<V, COSNameID>, "the getter gives a name ID");

public:
    using COSPropDescribed<T, MemberGetter<T, V>>::COSPropDescribed;

    COSValue getValue(COSInterface* object) override
    {
        // The dictionary keeps the text while the described object holds the ID.
        const COSNameID id = this->getter_(this->described(object));
        return COSValue(id.getText());
    }
    void setValue(COSInterface*, COSValue) override { this->refuseSet(); }
};

/// A bool attribute read and written negated ("Hidden" over a visibility
/// flag). A set without a described object is refused like any other
/// uneditable one.
template <class T, class G>
class COSPropGenericReverse : public COSPropGenericBase<T, G, MemberGetter<T, bool>, bool> {
public:
    using COSPropGenericBase<T, G, MemberGetter<T, bool>, bool>::COSPropGenericBase;

    COSValue getValue(COSInterface* object) override
    {
        return COSValue::fromBool(!this->getter_(this->described(object)));
    }
    void setValue(COSInterface* object, COSValue value) override
    {
        this->setEditable(object, !value.asBool());
    }
};

/// Reads and writes through accessors of the editable description only:
/// what a description that cannot be edited does not have reads as null.
/// The value read is the one G holds, not a copy.
template <class T, class G, class V>
class COSPropGenericGetSet : public COSPropGenericBase<T, G, MemberGetter<G, V>, V> {
public:
    using COSPropGenericBase<T, G, MemberGetter<G, V>, V>::COSPropGenericBase;

    COSValue getValue(COSInterface* object) override
    {
        G* generic = getGenericObject<T, G>(this->described(object));
        return generic ? toCOSValue<V>(this->getter_(generic)) : COSValue();
    }
    void setValue(COSInterface* object, COSValue value) override
    {
        this->setEditable(object, fromCOSValue<V>(value));
    }
};

/// A bool attribute under a name no longer supported: every set warns with
/// Key, naming the defining class, and then acts as the current name does,
/// refusal included.
template <class T, class G, class V, class Key>
class COSPropGenericDeprecated : public COSPropGeneric<T, G, V> {
    static_assert(std::is_same_v<V, bool>, "deprecated attributes are bool");

public:
    using COSPropGeneric<T, G, V>::COSPropGeneric;

    void setValue(COSInterface* object, COSValue value) override
    {
        if (const char* className = COSPropT::definingClassName(object))
            vqWarningMsgId(Key(className));
        COSPropGeneric<T, G, V>::setValue(object, value);
    }
};

/// An access record read as a new copy the caller gives back with
/// releaseValue, and written from the record a value points to.
template <class T, class G>
class COSAccessProp
    : public COSPropGenericBase<T, G, MemberGetter<T, ExtendedMemberAccess>, const ExtendedMemberAccess&> {
public:
    using COSPropGenericBase<T, G, MemberGetter<T, ExtendedMemberAccess>,
        const ExtendedMemberAccess&>::COSPropGenericBase;

    COSValue getValue(COSInterface* object) override
    {
        T* described = this->described(object);
        return COSValue(
            translateOutOfMemory([&] { return new ExtendedMemberAccess(this->getter_(described)); }));
    }

    /// A value without a record is refused like an uneditable description:
    /// there is nothing to copy.
    void setValue(COSInterface* object, COSValue value) override
    {
        this->described(object);
        const auto* record = pointerValue<const ExtendedMemberAccess*>(value);
        if (!record)
            this->refuseSet();
        this->setEditable(object, *record);
    }

    void releaseValue(COSInterface*, COSValue value) override
    {
        delete pointerValue<ExtendedMemberAccess*>(value);
    }
};

} // namespace tesk
