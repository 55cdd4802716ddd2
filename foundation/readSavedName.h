// readSavedName: the name a saved reference to a class or package was stored under.
#pragma once

#include <optional>
#include <string>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSValue.h>

namespace tesk {

/// The text of field "Name" of the structure the saved value converts to through the
/// repository's ("any", type) conversion; none when there is no conversion, no array, no
/// structure with an element, or no character field "Name". The converted copy is always
/// given back.
std::optional<std::string> readSavedName(COSValue saved, const COSDataTypePtr& savedType);

} // namespace tesk
