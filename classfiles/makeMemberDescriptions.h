// The member descriptions a class file's class is built with, one per recorded member.
#pragma once

#include <memory>

#include "classfiles/MEnumInfo.h"
#include "classfiles/MEventInfo.h"
#include "classfiles/MMethodInfo.h"
#include "classfiles/MPropInfo.h"
#include "classfiles/MemberDetails.h"

namespace tesk {

class COSClass;
class MDefinedClassInfo;

// Each description starts as the class file declares it, before its attributes are applied;
// the caller hands it to the class object.

/// Type "any" when the file gives none; initialised and reset only with a default. In a value
/// enumeration without superclasses the property starts immutable.
[[nodiscard]] std::unique_ptr<MPropInfo> makePropertyDescription(
    MDefinedClassInfo& record, const PropDetails& details);
/// The destructor, the constructor (an enumeration's takes any inputs and gives "e"), or an
/// ordinary method, by the method's name and shape; cls is the class object built from record.
[[nodiscard]] std::unique_ptr<MMethodInfo> makeMethodDescription(
    MDefinedClassInfo& record, const MethodDetails& details, const COSClass& cls);
/// Visible, public to send and to listen to, with the event data of the event package.
[[nodiscard]] std::unique_ptr<MEventInfo> makeEventDescription(const EventDetails& details);
[[nodiscard]] std::unique_ptr<MEnumInfo> makeEnumDescription(
    MDefinedClassInfo& record, const EnumDetails& details);

} // namespace tesk
