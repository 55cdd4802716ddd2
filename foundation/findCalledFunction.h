// The function a call of a name from the code running now would reach.
#pragma once

class Mdispatcher;
class Mfunction_handle;
struct vqArray_tag;

namespace tesk {

/// The function index of the name, interned in the dispatcher's function-name table; a null or
/// empty name is the dispatcher's name error.
int internFunctionIndex(Mdispatcher& dispatcher, const char* name);

/// Resolves the name as the executing scope sees it, so that a method of the inputs' class
/// comes before the built-in; null when nothing answers.
Mfunction_handle* findCalledFunction(Mdispatcher& dispatcher, const char* name, int nin, vqArray_tag** args);

} // namespace tesk
