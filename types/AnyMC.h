// AnyMC: values that are environment arrays ("any" and the array types) to and from arrays.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>
#include <tesk/COSTypeConversion.h>

struct vqArray_tag;

namespace tesk {

/// Holds arrays as shared copies. Knows, lazily, what an empty value of its type is: the
/// class the type name names, found once it is a built-in class of the environment or a class
/// of this system.
class AnyMC : public COSTypeConversion {
public:
    /// classIdentifier -1 leaves the type name to be resolved on the first createEmpty.
    AnyMC(COSNameID typeName, std::int32_t classIdentifier, bool classSystem);

    /// A shared data copy of the held array; createEmpty() for no array.
    COSValue to(COSValue value) const override;
    /// A shared copy on no allocation list, so that it outlives the caller's context; null
    /// for no array.
    COSValue from(COSValue value) const override;

    /// A new empty array of the type's class: an object array for a class of this system, a
    /// field-less struct for "struct", and 0-by-0 double where the name is no array class.
    [[nodiscard]] vqArray_tag* createEmpty() const;

private:
    void resolve() const;

    COSNameID typeName_;
    // Filled in by the first createEmpty that finds the class; -1 until then.
    mutable std::int32_t classIdentifier_;
    mutable bool classSystem_;
};

} // namespace tesk
