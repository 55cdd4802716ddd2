// The path text of a search-path folder, whatever its length.
#pragma once

#include <optional>
#include <string>

#include "rulo/ruDir.h"

namespace tesk {

/// The folder's path as the search path writes it; none for no folder or a path the platform
/// will not give, so that a caller skips the folder rather than use a cut text.
std::optional<std::string> folderPathText(const ruDir& folder);

} // namespace tesk
