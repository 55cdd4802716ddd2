// Function handles: arrays of class function_handle whose call runs a function of the caller's.
#pragma once

#include "vq/vqArray.h"

// Runs the function behind a handle. The outputs are max(nout, 1) slots, all null on entry.
using vqFunctionHandleCall
    = void (*)(void* payload, int nout, vqArray_tag** outs, int nin, vqArray_tag** ins);
using vqFunctionHandlePayloadOp = void (*)(void* payload);

// A 1-by-1 handle. copy is told each time the handle value is duplicated and destroy each
// time a value goes; both null leaves the payload unowned.
vqArray_tag* vqCreateFunctionHandle(vqFunctionHandleCall call, void* payload, vqFunctionHandlePayloadOp copy,
    vqFunctionHandlePayloadOp destroy);

// The identity of the function behind a scalar handle (shared by its copies); null for anything else.
const void* vqGetFunctionHandleTarget(const vqArray_tag* handle);
// The call a scalar handle was made with, which tells the maker's handles apart; null for anything else.
vqFunctionHandleCall vqGetFunctionHandleCall(const vqArray_tag* handle);

// Calls the function behind a scalar handle; its errors propagate (a user error becomes the
// last error, vqGetLastErrIdAndMsg), and outputs it made are then destroyed. With nout 0 a first result it
// assigned still goes to outs[0] (destroyed when outs is null); with nout > 0 every output it left unassigned
// comes back as an array of class vqUnknownClass. A null handle raises vq::kErrUndefinedFunction.
void vqInvokeFunctionHandle(vqArray_tag* handle, int nout, vqArray_tag** outs, int nin, vqArray_tag** ins);
