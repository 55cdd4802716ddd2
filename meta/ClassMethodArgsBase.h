// ClassMethodArgsBase: the properties of meta.method objects that list the names and types of
// a method's inputs and outputs.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>

#include "meta/COSPropT.h"

namespace tesk {

class COSMethodSignature;

/// Reads one list of the signature of the method behind a meta.method object as a new n-by-1
/// cell of char arrays, which releaseValue destroys. Of type "any", read by everyone and
/// written by no one: a set is ignored. Hidden lists are neither listed nor inspected.
class ClassMethodArgsBase : public COSPropT {
public:
    ClassMethodArgsBase(COSNameID classID, const char* name, bool visible);
    ~ClassMethodArgsBase() override;

    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface*, COSValue value) override;

protected:
    /// The list of a side of the signature: its length and its elements. A list that gives
    /// fewer elements than its length raises ENoElements.
    template <class Element>
    struct Side {
        int (COSMethodSignature::*count)() const;
        Element (COSMethodSignature::*elements)() const;
    };

    template <class Element>
    COSValue cellOf(COSInterface* object, const Side<Element>& side) const;
};

class ClassInputNamesProperty final : public ClassMethodArgsBase {
public:
    using ClassMethodArgsBase::ClassMethodArgsBase;
    COSValue getValue(COSInterface* object) override;
};

class ClassInputTypesProperty final : public ClassMethodArgsBase {
public:
    using ClassMethodArgsBase::ClassMethodArgsBase;
    COSValue getValue(COSInterface* object) override;
};

class ClassOutputNamesProperty final : public ClassMethodArgsBase {
public:
    using ClassMethodArgsBase::ClassMethodArgsBase;
    COSValue getValue(COSInterface* object) override;
};

class ClassOutputTypesProperty final : public ClassMethodArgsBase {
public:
    using ClassMethodArgsBase::ClassMethodArgsBase;
    COSValue getValue(COSInterface* object) override;
};

} // namespace tesk
