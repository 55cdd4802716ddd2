// Member attributes of a class built from its class file, set on the meta objects the class
// object made for its members.
#pragma once

#include <vector>

#include "classfiles/MemberDetails.h"

namespace tesk {

class COSClass;

/// Each walk pairs the class's own members of one kind with the records by position: the k-th
/// meta object gets the attributes of the k-th record, whatever the names. className names the
/// class in errors and warnings.
void applyPropertyAttributes(COSClass* cls, const std::vector<PropDetails>& records, const char* className);
void applyMethodAttributes(COSClass* cls, const std::vector<MethodDetails>& records, const char* className);
void applyEventAttributes(COSClass* cls, const std::vector<EventDetails>& records, const char* className);
void applyEnumAttributes(COSClass* cls, const std::vector<EnumDetails>& records, const char* className);

} // namespace tesk
