#include "dispatcher/Mobject_system.h"

#include "resource/BaseMsgID.h"
#include "vq/vqError.h"

void Mobject_system::precedenceError() const
{
    vqErrMsgId(DOVRIK::dispatcher::precedenceUndecided());
}
