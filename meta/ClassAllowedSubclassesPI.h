// ClassAllowedSubclassesPI: the AllowedSubclasses property of a class's meta object.
#pragma once

#include <set>

#include <tesk/COSNameID.h>

#include "meta/COSPropT.h"

struct vqArray_tag;

namespace tesk {

class COSClassI;

/// Written only: every read raises GetProhibited. A set restricts the
/// subclasses of the class to those given, as one meta.class object, an
/// empty meta.class array (no subclass at all) or a cell of scalar meta.class
/// arrays; an empty cell seals the class instead, while it is being defined.
/// The value is checked whole before the class changes.
class ClassAllowedSubclassesPI : public COSPropT {
public:
    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* metaObject) override;
    void setValue(COSInterface* metaObject, COSValue value) override;
    /// Nothing is ever read, so nothing is given back.
    void releaseValue(COSInterface*, COSValue) override { }
    bool canContainInterfaces() override { return false; }

private:
    /// The classes of a non-empty cell; raises InvalidAllowedSubclassesListElement.
    static std::set<COSNameID> classesOfList(const vqArray_tag* cell);
    /// Seals the class behind the meta object, or refuses the set.
    void seal(COSClassI* cls, COSInterface* metaObject) const;
};

} // namespace tesk
