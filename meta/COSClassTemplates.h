// The member templates of COSClass that add the members of built-in classes. Callers include
// this header, not the class's own.
#pragma once

#include <tesk/COSClass.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>

#include "meta/COSMethodCLNRN.h"
#include "meta/COSPropCPPT.h"
#include "meta/PropMethods.h"

namespace tesk {

/// The type of a built-in property: the global one of that name, else the
/// one of the class's package of the name qualified by the package's name.
/// Raises InvalidTypeMsgException when there is neither.
COSDataTypePtr findKitPropertyType(const COSClass& cls, const COSNameID& typeName);

template <class C, class T>
void COSClass::addProperty(const COSNameID& name, const COSNameID& typeName, const PropMethods<C, T>& methods,
    MemberAccess getAccess, MemberAccess setAccess, unsigned flags, const char* description)
{
    COSDataTypePtr type = findKitPropertyType(*this, typeName);
    // The class owns the description from this call on.
    addProperty(static_cast<COSPropInfo*>(new COSPropCPPT<C, T>(
        getClassID(), name, std::move(type), getAccess, setAccess, flags, description, methods)));
}

template <class C, class T>
void COSClass::addCProperty(const COSNameID& name, const COSNameID& typeName,
    const CPropMethods<C, T>& methods, MemberAccess getAccess, MemberAccess setAccess, unsigned flags,
    const char* description)
{
    COSDataTypePtr type = findKitPropertyType(*this, typeName);
    addProperty(static_cast<COSPropInfo*>(new COSPropCT<C, T>(
        getClassID(), name, std::move(type), getAccess, setAccess, flags, description, methods)));
}

template <class T>
void COSClass::addMethod(const COSNameID& name, MemberAccess access, int outputCount,
    const char* const* outputTypes, int inputCount, const char* const* inputTypes,
    void (*function)(T object, int outputCount, COSValue* outputs, int inputCount, const COSValue* inputs),
    bool withAnswer)
{
    // Built-in methods carry no description text.
    if (withAnswer)
        addMethod(static_cast<COSMethodInfo*>(new COSMethodWithAnsCLNRN<T>(getClassID(), name, access,
            nullptr, outputCount, outputTypes, inputCount, inputTypes, function)));
    else
        addMethod(static_cast<COSMethodInfo*>(new COSMethodCLNRN<T>(getClassID(), name, access, nullptr,
            outputCount, outputTypes, inputCount, inputTypes, function)));
}

} // namespace tesk
