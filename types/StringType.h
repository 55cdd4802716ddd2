// StringType: the data type "string" of one zero-terminated character string.
#pragma once

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>

namespace tesk {

/// A value points to a string from the utilities allocator that the value
/// owns, or is null (read as ""). Strings have no order: compare answers 0 or 2.
class StringType : public COSDataType, public RegexpComparison, public CaseInsensitiveComparison {
public:
    /// A new instance that the caller owns until it registers it.
    [[nodiscard]] static COSDataType* createType();

    const char* getDeclarationName() const override;
    const char* getName() const override;
    const char* getDescription() const override;
    COSStorageType getStorageType() const override;
    const char* getCategoryName() const override;
    int getSizeInBits() const override;
    bool isEqual(COSValue a, COSValue b) const override;
    int compare(COSValue a, COSValue b) const override;
    /// The length plus the terminating zero; 1 for the null string.
    std::size_t getValueSizeInBytes(COSValue value) const override;
    /// A new duplicate of the characters; null stays null.
    COSValue copy(COSValue value) const override;
    COSValue copyInternal(COSValue value) const override;
    void destroy(COSValue value) const override;

    /// Whether the value matches the pattern held in the second value.
    bool isRegexpMatch(COSValue value, COSValue pattern) const override;
    bool isCaseInsensitiveMatch(COSValue a, COSValue b) const override;
};

} // namespace tesk
