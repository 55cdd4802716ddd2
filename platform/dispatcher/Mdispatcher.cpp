#include "dispatcher/Mdispatcher.h"

Mdispatcher* Mdispatcher::pDMain = nullptr;
