// What the call road asks of a data type about the values it owns and checks. Declared here, defined in
// types/, where the scalar types are: the class object includes nothing above it.
#pragma once

namespace tesk {

class COSDataType;

/// True when the type's destroy does nothing for any value (the scalar types, whose values are
/// the word itself), so that dropping a value of it needs no call. False for null.
bool destroysNothing(const COSDataType* type);
/// True when the type's value check accepts every value and says nothing (the scalar types,
/// whose conversion has checked the array already), so that a converted value needs no check.
/// False for null.
bool checksNothing(const COSDataType* type);

} // namespace tesk
