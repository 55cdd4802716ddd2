#include "rulo/ruTimeStamp.h"

#include "rulo/ruPathState.h"

#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

struct ruTimeStamp_tag {
    bool exists = false;
    fs::file_time_type written {};
    bool operator==(const ruTimeStamp_tag&) const = default;
};

namespace {

ruTimeStamp_tag stampOf(const ruDir& folder, const char* fileName)
{
    const ruFolderRecord* record = rulo::validRecord(folder);
    if (!record || !fileName || !*fileName || std::strchr(fileName, '/'))
        return {};
    const fs::path file = fs::path(record->path) / fileName;
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return {};
    const auto written = fs::last_write_time(file, error);
    if (error)
        return {};
    return { true, written };
}

const ruTimeStamp_tag& orNoFile(const ruTimeStamp_tag* stamp)
{
    static const ruTimeStamp_tag noFile;
    return stamp ? *stamp : noFile;
}

} // namespace

ruTimeStamp_tag* ruCreateTimeStamp()
{
    return new ruTimeStamp_tag;
}

void ruDestroyTimeStamp(ruTimeStamp_tag* stamp)
{
    delete stamp;
}

void ruCopyTimeStamp(ruTimeStamp_tag* to, const ruTimeStamp_tag* from)
{
    if (to)
        *to = orNoFile(from);
}

void ruGetTimeStampFromDir(const ruDir& folder, const char* fileName, ruTimeStamp_tag* to)
{
    if (to)
        *to = stampOf(folder, fileName);
}

bool ruHasFileChanged(const ruDir& folder, const char* fileName, const ruTimeStamp_tag* stamp, int)
{
    return !(stampOf(folder, fileName) == orNoFile(stamp));
}

bool ruIsFileTimeStampDifferent(const ruTimeStamp_tag* a, const ruTimeStamp_tag* b)
{
    return !(orNoFile(a) == orNoFile(b));
}
