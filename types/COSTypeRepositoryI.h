// COSTypeRepositoryI: the per-context repository of data types and conversions.
#pragma once

#include <tesk/COSInterface.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Hashtable.h>
#include <tesk/TypePair.h>

namespace tesk {

class COSInterface;
class COSTypeConversion;

/// Held by value in the context. The tables hold borrowed pointers: the
/// types' meta objects and the conversions are owned elsewhere.
class COSTypeRepositoryI {
public:
    static constexpr std::uint32_t kTypeBucketCount = 51;
    static constexpr std::uint32_t kConversionBucketCount = 5003;
    static constexpr std::uint32_t kTypePairBucketCount = 51;

    COSTypeRepositoryI();
    COSTypeRepositoryI(const COSTypeRepositoryI&) = delete;
    COSTypeRepositoryI& operator=(const COSTypeRepositoryI&) = delete;

private:
    // Destroyed in reverse: the third table, the conversions (their keys,
    // not the conversion objects), the types, then the object reference.
    COSInterfacePtr object_;
    Hashtable<COSNameID, COSInterface*> types_;
    Hashtable<TypePair, COSTypeConversion*> conversions_;
    Hashtable<TypePair, void*> typePairs_;
    bool flag_ = false;
};

/// The repository of the process's context (the context is made on first use).
COSTypeRepositoryI* igetThreadTypeRepository();

}  // namespace tesk
