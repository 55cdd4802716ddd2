// ByteCountVisitor: adds up the bytes an object's stored property values occupy.
#pragma once

#include <cstdint>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSVisitor.h>

namespace tesk {

class COSPropInfo;

/// For the byte count of object arrays: every property that holds a value of
/// its own (neither dependent nor static) adds the size its data type gives
/// the object's value. A value that cannot be read adds nothing.
class ByteCountVisitor : public COSVisitor<COSPropInfo*> {
public:
    explicit ByteCountVisitor(COSInterfacePtr object)
        : object_(std::move(object))
    {
    }

    void visit(COSPropInfo* property) override;
    /// The size of the object's value of one property, also for a dynamic
    /// property; 0 when the value cannot be read or the property has no type.
    static std::uint64_t valueSize(COSPropInfo* property, COSInterface* object);

    std::uint64_t getTotal() const { return total_; }

private:
    COSInterfacePtr object_;
    std::uint64_t total_ = 0;
};

} // namespace tesk
