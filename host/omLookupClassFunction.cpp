// Finding a class's class file on the search path.
#include <dispatcher/Mdispatcher.h>
#include <rulo/ruClassFile.h>
#include <tesk/omObjectArray.h>

#include <vector>

Mfh_DOVRIK_fn* omLookupClassFunction(const char* name)
{
    Mdispatcher* dispatcher = Mdispatcher::pDMain;
    if (!dispatcher || !name || !*name)
        return nullptr;
    // Room for the longest path the system allows; a longer one is refused, never cut short.
    std::vector<char> file(4097, '\0');
    if (!ruGetClassFile(dispatcher->get_path(), name, file.data(), file.size(), dispatcher->get_extensions()))
        return nullptr;
    return dispatcher->create_fh_DOVRIK_fn(file.data(), nullptr);
}
