// Arrays that hold arrays in slots: writing a slot by its raw index, unsharing one level, and the
// class-folder objects of the older object system.
#pragma once

#include <cstddef>

struct vqArray_tag;

// A struct-like m-by-n array of class 18 whose elements have the fields, every slot empty.
vqArray_tag* vqCreateClassFolderObject(std::size_t m, std::size_t n, int nfields, const char** fieldNames);

// Stores the value into a slot of a cell, struct or class-folder object, counted as the array
// stores them: a cell's elements; a struct's element by element, each element's fields in order.
// The container takes ownership of the value and destroys the one it replaces.
void vqSetCell_730(vqArray_tag* container, std::size_t slot, vqArray_tag* value);

// Gives a container a data block of its own whose slots share the arrays they held; the arrays
// inside stay as they are. The stack size is the caller's nesting depth, which this library does
// not need. Returns the same array.
vqArray_tag* vqUnshareShallowEx(vqArray_tag* array, int stackSize);
