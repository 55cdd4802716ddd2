#include <services/io.h>
#include <tesk/teskHostHooks.h>
#include <ut/ut.h>
#include <ut/utmessages.h>
#include <vq/vqContext.h>
#include <vq/vqError.h>

#include "foundation/ScopeExit.h"
#include "host/teskHostHooksI.h"

bool isFileClassdefFcnWrapper(const char* path)
{
    teskMfileReadFcn read = tesk::mfileReadHook();
    teskIsClassFcn isClass = tesk::isClassHook();
    if (!read || !isClass || !path)
        return false;
    ioFileStatus status;
    if (!ioGetFileStatus(path, &status) || status.size == 0)
        return false;
    char* text = nullptr;
    std::size_t length = 0;
    // Freed however the hooks end.
    tesk::ScopeExit freeText([&] { utFree(text); });
    read(utGetMemoryContext(), &text, &length, path);
    if (!text || length == 0)
        return false;
    const int mode = vqSetErrorMode(0);
    tesk::ScopeExit restoreMode([mode] { vqSetErrorMode(mode); });
    vq::TemporaryScope temporaries;
    const bool answer = isClass(text, length, path);
    temporaries.leave();
    return answer;
}
