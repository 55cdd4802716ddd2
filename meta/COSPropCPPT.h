// COSPropCPPT, COSPropCT: built-in properties bound to accessors of the built-in object.
#pragma once

#include <functional>
#include <utility>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>

#include "meta/COSPropT.h"
#include "meta/PropMethods.h"

namespace tesk {

/// The part both kinds share: the COSPropT fields, then the accessor record.
template <class Methods>
class COSPropWithMethods : public COSPropT {
public:
    COSPropWithMethods(COSNameID classID, COSNameID name, COSDataTypePtr dataType, MemberAccess getAccess,
        MemberAccess setAccess, unsigned flags, const char* description, const Methods& methods)
        : COSPropT(std::move(classID), std::move(name), std::move(dataType), getAccess, setAccess, flags,
            description)
        , methods_(methods)
    {
    }

protected:
    Methods methods_;
};

/// Reads and writes through member functions of C, called on the built-in
/// object (virtual ones virtually). An object without that object raises
/// InvalidHandleMsgException on get and set; a release of its value does
/// nothing, as the give-back road must not fail.
template <class C, class T>
class COSPropCPPT : public COSPropWithMethods<PropMethods<C, T>> {
    using Base = COSPropWithMethods<PropMethods<C, T>>;
    using Base::methods_;

public:
    using Base::Base;

    COSValue getValue(COSInterface* object) override
    {
        return toCOSValue<T>(std::invoke(methods_.getter, builtinObject(this->requireData(object))));
    }

    /// Without a setter the set is refused, whatever the client's access.
    void setValue(COSInterface* object, COSValue value) override
    {
        if (!methods_.setter)
            this->refuseSet();
        std::invoke(methods_.setter, builtinObject(this->requireData(object)), fromCOSValue<T>(value));
    }

    void releaseValue(COSInterface* object, COSValue value) override
    {
        // Without a releaser the instance is not asked at all.
        if (!methods_.releaser)
            return;
        if (void* data = this->dataOf(object))
            std::invoke(methods_.releaser, builtinObject(data), fromCOSValue<T>(value));
    }

private:
    static C* builtinObject(void* data) { return static_cast<C*>(data); }
};

/// Reads and writes through plain functions that take the built-in object
/// (C, a pointer) first. The object is passed on as the instance gives it,
/// null included: the functions decide what a missing one means.
template <class C, class T>
class COSPropCT : public COSPropWithMethods<CPropMethods<C, T>> {
    using Base = COSPropWithMethods<CPropMethods<C, T>>;
    using Base::methods_;

public:
    using Base::Base;

    COSValue getValue(COSInterface* object) override
    {
        return toCOSValue<T>(methods_.getter(builtinObject(object)));
    }

    /// Without a setter the set is refused, whatever the client's access.
    void setValue(COSInterface* object, COSValue value) override
    {
        if (!methods_.setter)
            this->refuseSet();
        methods_.setter(builtinObject(object), fromCOSValue<T>(value));
    }

    void releaseValue(COSInterface* object, COSValue value) override
    {
        if (methods_.releaser)
            methods_.releaser(builtinObject(object), fromCOSValue<T>(value));
    }

private:
    C builtinObject(COSInterface* object) const { return static_cast<C>(this->dataOf(object)); }
};

} // namespace tesk
