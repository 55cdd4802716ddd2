// COSDataType: the abstract data type of property values and method arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include <tesk/COSValue.h>
#include <tesk/Enumeration.h>
#include <tesk/Export.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

class COSInterface;
class COSMsgException;

/// A data type knows how its values lie in a COSValue and validates, compares,
/// copies, destroys and hashes them. It holds no data of its own; concrete
/// types are allocated zero-filled from the utilities allocator.
class TESK_API COSDataType : public ZeroFilledNew {
public:
    COSDataType() = default;
    COSDataType(const COSDataType&) = delete;
    COSDataType& operator=(const COSDataType&) = delete;
    virtual ~COSDataType();

    /// The element type as a declaration spells it ("bool", "double", ...).
    virtual const char* getDeclarationName() const = 0;
    /// The name the type is registered under ("double scalar", ...).
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const;
    virtual const char* getDetailedDescription() const;
    virtual const char* getPossibleValuesDescription() const;
    virtual bool isPossibleValuesFinite() const;
    /// The base lists nothing: a handle that holds no enumerator.
    virtual Enumeration<COSValue> getPossibleValues() const;
    /// The base default is the all-zero word.
    virtual COSValue getDefaultValue() const;
    virtual COSStorageType getStorageType() const = 0;
    virtual const char* getCategoryName() const = 0;
    virtual int getSizeInBits() const = 0;
    /// Never throws: a refused value fills `reason` and answers false, and
    /// the caller decides whether to raise it. The base accepts everything.
    virtual bool isValueValid(COSValue value, COSMsgException& reason) const;
    virtual bool isEqual(COSValue a, COSValue b) const = 0;
    /// -1 before, 0 equal, 1 after, 2 unequal without an order.
    virtual int compare(COSValue a, COSValue b) const = 0;
    virtual std::size_t getValueSizeInBytes(COSValue value) const = 0;
    /// A copy that the caller owns and gives back with destroy.
    virtual COSValue copy(COSValue value) const = 0;
    /// The copy stored in a property; types whose values hold objects turn
    /// the references internal here. The base forwards to copy.
    virtual COSValue copyInternal(COSValue value) const;
    virtual void destroy(COSValue value) const = 0;
    virtual void destroyInternal(COSValue value) const;
    /// The base hash depends only on the storage type and the word.
    virtual std::uint32_t getHashCode(const COSValue& value);
    virtual bool canContainInterfaces();
    virtual void getReference();
    virtual void releaseReference();
    /// The objects one value holds; the base holds none.
    virtual Enumeration<COSInterface*> getInterfaces(COSValue value);
    /// How the saving subsystem writes a value: 0 array, 1 object, 2 name, 3 inline word.
    virtual int getQafFormat();
    /// True when the word holds an environment array.
    virtual bool isDOVRIKArrayType() const;
};

} // namespace tesk
