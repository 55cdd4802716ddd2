// DynPropsEnum: the walk over the dynamic properties of one object.
#pragma once

#include <cstddef>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/Enumeration.h>

#include "objects/Forward.h"

namespace tesk {

class COSInterface;

/// Yields the property objects of the object's dynamic-property table in bucket order, without
/// taking references. The names are taken when the walk starts and each is looked up again when
/// it is reached: a get function run during the walk may add or remove dynamic properties, or
/// destroy the object and free its table, and the walk must not follow freed entries. Names
/// removed meanwhile are passed over; names added meanwhile are not reached. The object must
/// stay in memory while the walk is in use.
class DynPropsEnum : public EnumerationUtil<COSInterface*> {
public:
    /// COSOutOfMemoryException when there is no room for the names.
    explicit DynPropsEnum(const COSInterfaceI& owner);

    bool hasMoreElements() const override;
    /// The next property object still in the table; null past the end.
    COSInterface* nextElement() override;

private:
    /// The index of the next name still in the table, or the number of names.
    std::size_t nextPresent() const;

    const COSInterfaceI& owner_;
    std::vector<COSNameID> names_;
    std::size_t next_ = 0;
};

} // namespace tesk
