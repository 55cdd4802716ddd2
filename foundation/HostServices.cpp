#include "foundation/HostServices.h"

bool omIsExecutingFunction(vqArray_tag* /*handle*/, int /*argumentCount*/, vqArray_tag** /*arguments*/)
{
    // The dispatcher offers no view of its execution stack yet, so no
    // function counts as running.
    return false;
}
