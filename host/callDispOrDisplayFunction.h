// Shows an array through an environment function, as a call of the name from the running code
// would reach it: a "display" or "disp" of the user's comes before the built-in.
#pragma once

struct vqArray_tag;

namespace tesk {

/// Calls the function with the array as its one input and no outputs; whatever it gives back is
/// destroyed. A null or empty name is the dispatcher's name error; with no function of the name
/// the array library's error for calling no function comes out.
void callDispOrDisplayFunction(const vqArray_tag* array, const char* functionName);

} // namespace tesk
