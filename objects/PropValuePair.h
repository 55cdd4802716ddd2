// Property name/value argument lists: the pairs that set-many-objects built-ins and the object
// search take, how a list of arguments is counted and parsed into them, and how a pair resolves
// its name and converts its value for each object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/Hashtable.h>

struct vqArray_tag;

namespace tesk {

class COSClient;

/// One name of a list and its value (or values, one per object). The pair remembers per class
/// what its name resolved to, so that many objects of a few classes cost a few lookups.
class PropValuePair {
public:
    /// Interns the unknown-property handler's class name.
    explicit PropValuePair(COSNameID name);
    PropValuePair(const PropValuePair&) = delete;
    PropValuePair& operator=(const PropValuePair&) = delete;

    /// The value converted to the type of the property the name means on the object; the raw
    /// value itself when the object's class takes unknown names and the name means nothing.
    virtual COSValue getValue(int index, COSInterfacePtr object, const COSClient* client, bool checkAccess)
        = 0;
    virtual int getNumValues() const { return 1; }
    virtual ~PropValuePair();
    virtual const vqArray_tag* getRawValue(int index) const;
    /// Raw value `index` is text reading "default", "factory", "\default" or "\factory", in any case.
    virtual bool isValueDefaultOrFactory(int index) const;

    /// The property object the name means on the object (exactly, among its dynamic
    /// properties, or inexactly), also kept as the pair's property; null when none. With
    /// `report`, an ambiguous or unknown name raises. The client is not consulted.
    COSInterfacePtr getProp(COSInterfacePtr object, const COSClient* client, bool report);

    [[nodiscard]] const COSNameID& getName() const { return name_; }
    [[nodiscard]] const COSInterfacePtr& getProperty() const { return property_; }

protected:
    /// The text test behind isValueDefaultOrFactory, for any array (false for null and non-text).
    static bool isDefaultOrFactoryText(const vqArray_tag* value);
    /// Destroys a held converted value through its data type and forgets both.
    static void releaseConverted(COSValue& value, COSDataTypePtr& type) noexcept;

    COSNameID name_;
    /// Class ID -> the property the name resolved to for that class; a null entry remembers
    /// that it resolved to nothing. Dynamic properties are never kept here.
    Hashtable<COSNameID, COSInterfacePtr> classCache_;
    COSNameID unknownPropHandlerClassName_;
    COSInterfacePtr property_;
};

/// A name with one value for every object.
class SimplePropValuePair : public PropValuePair {
public:
    /// The value is an argument of the call: it must outlive the pair.
    SimplePropValuePair(COSNameID name, const vqArray_tag* value);
    ~SimplePropValuePair() override;

    COSValue getValue(int index, COSInterfacePtr object, const COSClient* client, bool checkAccess) override;
    const vqArray_tag* getRawValue(int index) const override;
    bool isValueDefaultOrFactory(int index) const override;

private:
    const vqArray_tag* rawValue_;
    /// Converted once per data type; destroyed through convertedType_.
    COSValue convertedValue_;
    COSDataTypePtr convertedType_;
    bool defaultOrFactory_;
    /// The last set-access answer that granted, reusable for that property and client only.
    COSInterfacePtr grantedProperty_;
    const COSClient* grantedClient_ = nullptr;
};

/// A name with one value per object: a column of a values cell.
class MultiPropValuePair : public PropValuePair {
public:
    /// The values lie in the caller's values cell, which must outlive the pair.
    MultiPropValuePair(COSNameID name, const vqArray_tag* const* values, std::int32_t count);
    ~MultiPropValuePair() override;

    COSValue getValue(int index, COSInterfacePtr object, const COSClient* client, bool checkAccess) override;
    int getNumValues() const override { return count_; }
    /// Null outside 0 .. count - 1.
    const vqArray_tag* getRawValue(int index) const override;

private:
    const vqArray_tag* const* values_;
    std::int32_t count_;
    COSValue convertedValue_;
    COSDataTypePtr convertedType_;
};

/// A pair whose value is read from each object: the property's current value.
class AccessPropValuePair : public PropValuePair {
public:
    explicit AccessPropValuePair(COSNameID name)
        : PropValuePair(name)
    {
    }

    COSValue getValue(int, COSInterfacePtr object, const COSClient* client, bool) override
    {
        return getValue(std::move(object), client);
    }
    COSValue getValue(COSInterfacePtr object, const COSClient* client);
    /// Gives back a value obtained by getValue.
    void releaseValue(COSValue value, COSInterfacePtr object, const COSClient* client);
    /// The current value as a new environment array (0-by-0 double when it cannot be converted).
    vqArray_tag* getDovrikValue(COSInterfacePtr object, const COSClient* client);
};

using PropValuePairPtr = std::unique_ptr<PropValuePair>;
using PropValuePairList = std::vector<PropValuePairPtr>;

/// The number of pairs in the longest run of arguments at the end that forms a name/value list;
/// `covered`, when given, receives how many arguments that run spans. A names cell and values cell
/// that disagree raise ParamValueCellMismatch.
int CountPVPairs(int nargs, const vqArray_tag** args, int* covered);

/// Appends one pair per name to `pairs`, raising unless all the arguments form the list. A
/// values cell gives one value per object in each column; with `checkRows`, its row count must
/// be the object count or 1. An error leaves the pairs made so far in `pairs`.
void ParsePropValuePairs(
    PropValuePairList& pairs, int numObjects, int nargs, const vqArray_tag** args, bool checkRows);

} // namespace tesk
