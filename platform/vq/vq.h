// Array library stand-in: arrays, temporaries contexts, function handles, opaque kinds, errors and
// warnings.
#pragma once

#include "vq/vqArray.h"
#include "vq/vqCompare.h"
#include "vq/vqContainerSlots.h"
#include "vq/vqContext.h"
#include "vq/vqError.h"
#include "vq/vqFunctionHandle.h"
#include "vq/vqOpaque.h"
#include "vq/vqRootRecord.h"
