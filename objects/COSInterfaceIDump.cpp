// Debug dumps of objects through the utilities library's printf.
#include <algorithm>
#include <string>

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

// Writes debug text about objects through utPrintf. One dump walks the children recursively and
// prints class names, indented by depth. The other prints the life state, counts and root record,
// then goes through the class's properties and hands each non-null array value to a helper that
// names its kind and dumps it. A destroyed object gets only the short form, without root record or
// properties.
constexpr int kMaxIndent = 160;

const char* textOrEmpty(const char* text)
{
    return text ? text : "";
}

/// How the dump names an array held by a property; null for the classes it
/// leaves out.
const char* arrayKind(const vqArray_tag* array)
{
    // Asked before the class ID, so an array that passes this test is reported as TESK whatever
    // its ID.
    if (teskIsTESK(array))
        return "TESK";
    switch (array->classID()) {
    case vqCellClass:
        return "cell array";
    case vqStructClass:
    case vqObjectClass:
        return "struct/obj array";
    case vqFunctionClass:
        return "Fcnhandle";
    default:
        return nullptr;
    }
}

void dumpHeldArray(const std::string& label, const char* property, vqArray_tag* array)
{
    const char* kind = arrayKind(array);
    // An array of a class without a name here prints nothing at all, not even the opening line.
    if (!kind)
        return;
    utPrintf("<%s::>Property %s is %s.  vqArray: %p. Dumping...\n", label.c_str(), property, kind,
        static_cast<void*>(array));
    dumpVQArray(array, label.c_str(), false);
    utPrintf("<::%s>End property %s for vqArray %p.\n", label.c_str(), property, static_cast<void*>(array));
}

} // namespace

void COSInterfaceI::dumpTree(int indent)
{
    // Bounds the blanks at any depth: a node at 160 passes 162 down, which comes back as 160, and
    // a negative indent becomes 0.
    const int depth = std::clamp(indent, 0, kMaxIndent);
    std::string const blanks(static_cast<std::size_t>(depth), ' ');
    utPrintf("%s*%s\n", blanks.c_str(), textOrEmpty(class_ ? class_->getName() : nullptr));
    for (COSInterfacePtr child = getFirstDown(); child; child = child->getRight()) {
        if (child->getUp() != static_cast<COSInterface*>(this))
            utPrintf("%s  --> Inconsistent up-down pointers\n", blanks.c_str());
        if (auto* node = COSInterfaceI::from(child))
            node->dumpTree(depth + 2);
    }
}

void COSInterfaceI::dumpLifecycleState(const char* caption)
{
    // dumpPropertyArrays builds a std::string from this label, which a null pointer would break.
    const char* label = textOrEmpty(caption);
    auto stateLine = [&] {
        utPrintf("<%s::>COSInterfaceI: %p. fRoot %p. fUseCycleDet int ext rootcyc %d %d %d %d\n", label,
            static_cast<void*>(this), static_cast<void*>(fRoot), int(fUseCycleDet), int(internalCount_),
            int(externalCount_), int(rootcyc));
    };
    // Must come before getRootRecord, which would make a record for an object already destroyed.
    if (isDestroyed()) {
        utPrintf("COSI %p IS DESTROYED.\n", static_cast<void*>(this));
        stateLine();
        utPrintf("# End DESTROYED COSI %p.\n", static_cast<void*>(this));
        return;
    }
    // The record is made on first need; the dump shows the one the object stands for.
    RootRecordPtr record = getRootRecord();
    utPrintf("COSI: %p. Classname: %s.\n", static_cast<void*>(this),
        textOrEmpty(class_ ? class_->getName() : nullptr));
    stateLine();
    dumpRootRecord(record, label);
    if (class_)
        dumpPropertyArrays(label);
    utPrintf("# End COSI %p.\n", static_cast<void*>(this));
}

void COSInterfaceI::dumpPropertyArrays(const char* caption)
{
    int number = 0;
    for (COSIterator all = class_->getAllProperties(); all.hasMoreElements();) {
        COSPropInfo* property = cosiToProp(all.nextElement());
        // Only array-typed values are read as arrays: any other word is no pointer.
        const COSDataType* type
            = property ? COSDataTypePtrHelper().getObject(property->getDataType()) : nullptr;
        if (!type || !type->isDOVRIKArrayType())
            continue;
        auto* generic = dynamic_cast<COSGenericPropI*>(property);
        const COSValue value = generic ? generic->getRawValue(this) : property->getValue(this);
        // The number goes up for every non-null array, even one dumpHeldArray then leaves out.
        // With caption "x", an unnamed kind followed by a cell array uses up 0, and the cell array
        // is printed as "x.1".
        if (auto* array = pointerValue<vqArray_tag*>(value))
            dumpHeldArray(std::string(caption) + "." + std::to_string(number++),
                textOrEmpty(property->getName()), array);
        // Only what getValue handed out is given back; the raw value of a generic property was
        // merely read. This comes after the dump, which still uses the array.
        if (!generic)
            property->releaseValue(this, value);
    }
}

} // namespace tesk
