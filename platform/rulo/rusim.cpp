#include "rulo/rusim.h"

#include "rulo/ruPathState.h"
#include "vq/vqError.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path existingFolder(const fs::path& folder)
{
    const fs::path full = rulo::normalPath(folder);
    std::error_code error;
    if (!fs::is_directory(full, error))
        vqErrMsgIdAndTxt(kRuErrNotAFolder, "'%s' is not a folder.", full.c_str());
    return full;
}

// Every callback hears every event, even after one raised; the first error then goes on.
class EventSender {
public:
    explicit EventSender(const ruPathState& state)
        : interests_(state.interests)
    {
    }
    void send(int event, const std::shared_ptr<ruFolderRecord>& folder)
    {
        for (auto& callback : interests_) {
            try {
                callback(event, ruAccess::dir(folder));
            } catch (...) {
                if (!first_)
                    first_ = std::current_exception();
            }
        }
    }
    void finish()
    {
        if (first_)
            std::rethrow_exception(first_);
    }

private:
    // A copy: a callback may register another one.
    std::vector<ruPathCallback> interests_;
    std::exception_ptr first_;
};

} // namespace

namespace rusim {

void addpath(const fs::path& folder)
{
    const fs::path full = existingFolder(folder);
    ruPathState& state = rulo::environmentState();
    for (const auto& entry : state.entries) {
        if (entry->path == full.string())
            return;
    }
    auto entry = rulo::readTree(full);
    state.entries.push_back(entry);
    ++state.changeCount;
    EventSender sender(state);
    for (const auto& added : rulo::foldersOf(entry))
        sender.send(kRuDirAdded, added);
    sender.finish();
}

void rmpath(const fs::path& folder)
{
    const std::string full = rulo::normalPath(folder).string();
    ruPathState& state = rulo::environmentState();
    const auto found = std::find_if(
        state.entries.begin(), state.entries.end(), [&](const auto& entry) { return entry->path == full; });
    if (found == state.entries.end())
        vqErrMsgIdAndTxt(kRuErrNotOnPath, "'%s' is not on the search path.", full.c_str());
    const auto entry = *found;
    EventSender sender(state);
    auto folders = rulo::foldersOf(entry);
    std::reverse(folders.begin(), folders.end());
    for (const auto& removed : folders)
        sender.send(kRuDirRemoved, removed);
    sender.send(kRuPathEntryRemoved, entry);
    // A callback may have changed the path: look the entry up again.
    state.entries.erase(std::remove(state.entries.begin(), state.entries.end(), entry), state.entries.end());
    rulo::invalidate(entry);
    ++state.changeCount;
    sender.finish();
}

void cd(const fs::path& folder)
{
    const fs::path full = existingFolder(folder);
    ruPathState& state = rulo::environmentState();
    if (state.cwd)
        rulo::invalidate(state.cwd);
    state.cwd = rulo::readTree(full);
    ++state.changeCount;
}

void reset()
{
    ruPathState& state = rulo::environmentState();
    for (const auto& entry : state.entries)
        rulo::invalidate(entry);
    state.entries.clear();
    state.interests.clear();
    state.isClass = nullptr;
    state.classFileSearches = 0;
    std::error_code error;
    cd(fs::current_path(error));
}

std::uint64_t classFileSearches()
{
    return rulo::environmentState().classFileSearches;
}

} // namespace rusim
