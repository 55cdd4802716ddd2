// The environment's built-in functions that the class system forwards to, written on the
// array stand-in: rearranging (transpose, ctranspose, permute, reshape), sorting, field
// listings, concatenation and equality. They take arrays of any class, object arrays included, whose
// elements they copy through the kind's copy slot.
#pragma once

class Mdispatcher;
struct vqArray_tag;

namespace simbuiltins {

// Registers every function below under its name with the dispatcher.
void registerBuiltinFunctions(Mdispatcher& dispatcher);

// The functions themselves, in the dispatcher's calling form.
void transpose(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
void ctranspose(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
// permute(A, order): order holds each of 1..k once, k at least the dimension count of A.
void permute(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
// reshape(A, sizes...): the sizes as for zeros; their product must be the element count.
void reshape(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
// The field names of a struct, or the public visible properties of the class of an object
// array, as an n-by-1 cell of texts ("fields" is the same function).
void fieldnames(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
// Ascending, stable, along the first dimension longer than 1, NaN last; the second output
// holds the source indices (from 1). Real numeric, logical and char arrays only.
void sort(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
// cat(dim, A, B, ...): 0-by-0 inputs are left out; the others must be of one class and
// agree in every dimension but dim.
void cat(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
void horzcat(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
void vertcat(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
// isequal(A, B, ...): a logical scalar, true when every input equals the first; a NaN equals
// nothing. isequalwithequalnans: the same, a NaN equal to a NaN.
void isequal(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
void isequalwithequalnans(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
// regexprep(text, pattern, replacement): every match replaced, "$n" naming the n-th token. As in
// the environment, a "?" with nothing before it to repeat is a plain character, and a group
// repeated by "+" or "*" gives all its repetitions as its token, not only the last.
void regexprep(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);

} // namespace simbuiltins
