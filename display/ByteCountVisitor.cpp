/*
 * Reads each property that stores a value of its own, asks its data type for the size and adds
 * that to a running total. The value is released as soon as it is measured.
 */
#include "display/ByteCountVisitor.h"

#include <fl/except.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

namespace tesk {

void ByteCountVisitor::visit(COSPropInfo* property)
{
    if (!property || property->isDependent() || property->isStatic())
        return;
    total_ += valueSize(property, object_);
}

std::uint64_t ByteCountVisitor::valueSize(COSPropInfo* property, COSInterface* object)
{
    // Whatever the read leaves behind goes with the contexts, also when it fails.
    vq::TemporaryScope temporaries;
    try {
        COSDataType* type = COSDataTypePtrHelper().getObject(property->getDataType());
        COSValue value = property->getValue(object);
        // Without a type the size is 0, but the value has been read and must still be released.
        std::uint64_t const size = type ? type->getValueSizeInBytes(value) : 0;
        property->releaseValue(object, value);
        return size;
    } catch (const fl::except::IUserException&) {
        // A failed read counts as 0, so one unreadable property does not stop the total.
        return 0;
    }
}

} // namespace tesk
