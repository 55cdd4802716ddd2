// Function handles: arrays of class function_handle whose call runs a function of the caller's.
#pragma once

#include "vq/vqArray.h"

#include <string>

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

// The operations a library supplies for the handles whose payloads it makes, in this order. The
// handles of one table are those made with its copy and destroy.
struct vqFunctionHandleTable {
    vqFunctionHandlePayloadOp copy;
    vqFunctionHandlePayloadOp destroy;
    bool (*equate)(void* a, void* b);
    std::string (*toString)(void* payload);
    // The saved form of a payload; null for none.
    vqArray_tag* (*toStruct)(void* payload, int flag);
};

// Registers a handle type table; registering one table again changes nothing. The table must
// outlive every handle of it.
void vqFunctionHandleRegistration(const vqFunctionHandleTable* table);

// Whether two scalar handles call the same function: for two handles of one registered table its
// equate answers, for any others whether they share call and payload. False when either is not a
// scalar handle.
bool vqFunctionHandlesEqual(const vqArray_tag* a, const vqArray_tag* b);
// The text of a scalar handle: its registered table's toString; "" for a handle of no table and
// for anything that is not a scalar handle.
std::string vqFunctionHandleToString(const vqArray_tag* handle);
