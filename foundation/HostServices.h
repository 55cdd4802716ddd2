// The host's answer to whether a function runs, which a dynamic property's
// get and set functions ask about themselves.
#pragma once

struct vqArray_tag;

/// True when the function behind the handle is the function the dispatcher
/// executes at the moment, called with those arguments.
bool omIsExecutingFunction(vqArray_tag* handle, int argumentCount, vqArray_tag** arguments);
