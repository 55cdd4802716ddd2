#include "types/MatrixInterfaceEnumeration.h"

#include <dispatcher/Mdispatcher.h>

#include "classes/omObjectArrayI.h"

namespace tesk {

MatrixInterfaceEnumeration::MatrixInterfaceEnumeration(vqArray_tag* value)
{
    advance(value);
}

COSInterface* MatrixInterfaceEnumeration::nextElement()
{
    if (!next_)
        throw ENoElements();
    COSInterface* result = next_;
    next_ = nullptr;
    advance(nullptr);
    return result;
}

vqArray_tag* MatrixInterfaceEnumeration::examine(vqArray_tag* array)
{
    if (!array)
        return nullptr;
    if (isArrayContainer(array)) {
        stack_.push(array);
        return nullptr;
    }
    const bool leaf = array->classID() == vqFunctionClass || isObjectArray(array);
    return leaf && vqGetNumberOfElements(array) > 0 ? array : nullptr;
}

void MatrixInterfaceEnumeration::advance(vqArray_tag* pending)
{
    for (;;) {
        while (objectIndex_ < objectCount_) {
            if (COSInterface* object = objects_[objectIndex_++]) {
                next_ = object;
                return;
            }
        }
        objects_ = nullptr;
        objectCount_ = objectIndex_ = 0;

        vqArray_tag* found = examine(pending);
        pending = nullptr;
        while (!found) {
            vqArray_tag* held = stack_.next();
            if (!held)
                return;
            found = examine(held);
        }
        if (found->classID() == vqFunctionClass) {
            if (COSInterface* object = mdGetFunctionHandleWSObj(found)) {
                next_ = object;
                return;
            }
            continue;
        }
        objects_ = asReference(
            static_cast<const vqOpaqueWord*>(vqGetData(static_cast<const vqArray_tag*>(found))));
        objectCount_ = vqGetNumberOfElements(found);
    }
}

} // namespace tesk
