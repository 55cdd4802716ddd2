#include "dispatcher/mdGetFcn.h"

#include <memory>
#include <string>

#include "dispatcher/LookupCounts.h"
#include "dispatcher/Mdispatcher.h"
#include "rulo/ruDirSearch.h"

namespace {

std::uint64_t lookups = 0;
int nameCase = kRuCaseExact;

} // namespace

std::uint64_t mdsim::functionFileLookups()
{
    return lookups;
}

void mdsim::setFunctionNameCase(int caseSensitivity)
{
    nameCase = caseSensitivity == kRuCaseAny ? kRuCaseAny : kRuCaseExact;
}

int mdsim::getFunctionNameCase()
{
    return nameCase;
}

Mfh_DOVRIK_fn* mdGetFcn(const char* name, const char* const* extensions, const ruDir& folder)
{
    ++lookups;
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    char folderName[4096];
    if (!dispatcher || !name || !*name || !ruGetDirName(folder, folderName, sizeof folderName))
        return nullptr;
    const std::unique_ptr<ruDirSearch_tag, void (*)(ruDirSearch_tag*)> search(
        ruCreateDirSearchIterator(folder, name, extensions, true, nameCase), ruDestroySearch);
    const char* file = nullptr;
    if (!ruFindNextFile(search.get(), &file))
        return nullptr;
    const std::string path = std::string(folderName) + "/" + file;
    return dispatcher->create_fh_DOVRIK_fn(path.c_str(), nullptr);
}
