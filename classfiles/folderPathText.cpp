#include "classfiles/folderPathText.h"

#include "foundation/OutOfMemory.h"

namespace tesk {

std::optional<std::string> folderPathText(const ruDir& folder)
{
    if (ruGetDirType(folder) == kRuNoDir)
        return std::nullopt;
    return translateOutOfMemory([&]() -> std::optional<std::string> {
        // Grown until the text fits: a folder path has no fixed limit.
        for (std::string text(256, '\0'); text.size() <= (1u << 20); text.resize(text.size() * 2)) {
            if (ruGetDirName(folder, text.data(), text.size())) {
                text.resize(std::char_traits<char>::length(text.c_str()));
                return text;
            }
            if (ruGetDirType(folder) == kRuNoDir)
                break;
        }
        return std::nullopt;
    });
}

} // namespace tesk
