#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/omObjectArray.h>

#include "classes/ClientTracker.h"
#include "foundation/COSContextI.h"

const tesk::COSClient* omGetClient()
{
    if (!Mdispatcher::pDMain)
        return COSGetPublicClient();
    std::int32_t const executing = tesk::ClientTracker::currentExecutionDepth();
    // Code outside every function is the public caller.
    if (executing <= 0)
        return COSGetPublicClient();
    tesk::ClientData const top = tesk::COSContextI::igetThreadContext()->getTopClient();
    // An entry pushed for a deeper or the same function still runs; one pushed below the
    // executing function belongs to a caller of it. The dispatcher keeps no kinds of
    // functions to name a class from, so the rest is public.
    if (top.client && executing <= top.depth)
        return top.client;
    return COSGetPublicClient();
}
