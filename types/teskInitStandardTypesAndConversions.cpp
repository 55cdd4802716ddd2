// teskInitStandardTypesAndConversions: the standard types, in registration order.
#include <tesk/teskInitStandardTypesAndConversions.h>

#include <tesk/COSNameID.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/FundamentalDataType.h>

#include "types/StandardTypes.h"

void teskInitStandardTypesAndConversions()
{
    using namespace tesk;

    // A second call would fail half-way on the first taken name; the
    // repository itself tells whether this context has run it.
    if (COSTypeRepository::getType(COSNameID(CharDataType::kTypeName)))
        return;
    initIntegerTypes();
    initStringType();
    initAnyType();
    initArrayTypes();
}
