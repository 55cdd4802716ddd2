// Concatenation of arrays whose dominant class belongs to a heterogeneous hierarchy: the work of
// the mixin's cat, horzcat and vertcat.
#pragma once

struct vqArray_tag;

namespace tesk {

class COSValue;

/// Joins the arrays of the cells with the built-in function of the name ("cat", whose first
/// argument is the dimension, "horzcat" or "vertcat"). Pieces of one recorded class go to the
/// built-in as they are; otherwise pieces outside the dominant class's hierarchy are converted
/// by its root's convertObject, every piece is recorded as the most specific class common to
/// them, and the result is marked heterogeneous when they differ. Gives a new array.
vqArray_tag* concatenationCommonSteps(int count, const COSValue* args, const char* name);

/// Whether the pieces are all of this system's objects recorded as one class, empty doubles
/// before the first other piece left aside; true when there are only empty doubles.
bool areArraysOfSameSpecificClass(int count, const COSValue* args);
/// The index of the first cell that is not an empty double; the count when there is none, 0
/// for a count below 1.
int findFirstNonEmptyArray(int count, const COSValue* args);
bool isArrayEmptyDouble(const vqArray_tag* array);
bool doesRHSContainHeterogeneousArray(int count, const COSValue* args);
/// The type index of the first piece that gives way to no other piece of another type, by the
/// object system's precedence; 0 for no pieces. Raises the dispatcher's precedence error when
/// every piece gives way to another.
int getDominantType(int count, const COSValue* args);
/// The output of the built-in function of the name, called directly with the arrays of the cells.
vqArray_tag* callBuiltinCatFcn(int count, const COSValue* args, const char* name);

} // namespace tesk
