// The environment's arrays: column-major, at least two dimensions, copy-on-write shared data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using vqClassID = std::int32_t;
// One character of a char array (a 16-bit code).
using vqChar = char16_t;

enum : vqClassID {
    vqUnknownClass = 0, // no class: an output a function left unassigned
    vqCellClass = 1,
    vqStructClass = 2,
    vqLogicalClass = 3,
    vqCharClass = 4,
    vqVoidClass = 5,
    vqDoubleClass = 6,
    vqSingleClass = 7,
    vqInt8Class = 8,
    vqUint8Class = 9,
    vqInt16Class = 10,
    vqUint16Class = 11,
    vqInt32Class = 12,
    vqUint32Class = 13,
    vqInt64Class = 14,
    vqUint64Class = 15,
    vqFunctionClass = 16,
    vqOpaqueClass = 17,
    vqObjectClass = 18,
};

enum vqComplexity { vqReal = 0, vqComplex = 1 };

struct vqDataBlock;
struct vqOpaqueKind;

// An array header. Headers that share a data block see one set of elements until one of
// them is written through the functions below, which gives the writer a block of its own.
// The header is made, copied and destroyed only through the vq functions.
struct vqArray_tag {
public:
    vqArray_tag(const vqArray_tag&) = delete;
    vqArray_tag& operator=(const vqArray_tag&) = delete;

    vqClassID classID() const { return classID_; }
    bool isComplex() const { return complex_; }
    // Classes double .. uint64.
    bool isNumeric() const { return classID_ >= vqDoubleClass && classID_ <= vqUint64Class; }
    // 0: kept until destroyed explicitly; any other value: a temporary of its array-list context.
    int scope() const { return scope_; }
    // For an array whose class ID is above 16 (opaque and object arrays): its class in the
    // dispatcher's type numbering, the recorded type index; the class ID while none is recorded.
    int _get_class_id_non_trivial() const { return typeIndex_ != 0 ? typeIndex_ : classID_; }

private:
    friend struct vqArrayCore;
    // Dimensions up to this count live in the header.
    static constexpr std::size_t kInlineDims = 4;

    vqArray_tag() = default;
    ~vqArray_tag() = default;

    vqClassID classID_ = vqUnknownClass;
    bool complex_ = false;
    bool heterogeneous_ = false;
    // Owned by a cell or struct element slot: destroyed with its container only.
    bool contained_ = false;
    int scope_ = 0;
    // The header's own dimensions, or a heap array of dimsCapacity_ once they outgrow it.
    std::size_t* dims_ = inlineDims_;
    std::size_t ndims_ = 0;
    std::size_t dimsCapacity_ = kInlineDims;
    std::size_t inlineDims_[kInlineDims] = {};
    vqDataBlock* data_ = nullptr;
    // Made in one allocation with its first data block (vqArray.cpp): the allocation goes
    // when both the header and that block have gone, whichever goes last.
    bool combined_ = false;
    // The allocation is of the size kept for reuse when freed.
    bool smallPiece_ = false;
    bool homeBlockInUse_ = false;
    // Opaque arrays only (vqOpaque.h).
    vqOpaqueKind* subclass_ = nullptr;
    unsigned char kindMark_ = 0;
    int typeIndex_ = 0;
    // Marks a reference-conversion walk leaves on its root (vqRootRecord.h).
    bool rootOnArray_ = true;
    bool referencedByOldSystem_ = false;
    // Membership of an array-list context: its index, -1 for none.
    int listContext_ = -1;
    vqArray_tag* prev_ = nullptr;
    vqArray_tag* next_ = nullptr;
};
using vqArray = vqArray_tag;

// Creation. Every array made here is a temporary of the current array-list context.
// Numeric and logical data start as zeros, cells and struct fields as empty (null) slots.
vqArray_tag* vqCreateDoubleMatrix(std::size_t m, std::size_t n, vqComplexity complexity);
// Zero-filled for logical, char and double .. uint64, empty cells for a cell array; complex only
// for the numeric classes. Null, without an error, for any other class: callers make empty
// arrays of whatever class a type names and decide for themselves what no array means.
vqArray_tag* vqCreateNumericMatrix_730(
    std::size_t m, std::size_t n, vqClassID classID, vqComplexity complexity);
// All elements false.
vqArray_tag* vqCreateLogicalArray(std::size_t ndims, const std::size_t* dims);
// A 1-by-n char array of the text's bytes; null counts as "".
vqArray_tag* vqCreateString(const char* text);
vqArray_tag* vqCreateLogicalScalar(bool value);
// A real 1-by-1 double holding the value, written as it is made.
vqArray_tag* vqCreateDoubleScalar(double value);
vqArray_tag* vqCreateCellMatrix(std::size_t m, std::size_t n);
vqArray_tag* vqCreateStructMatrix(std::size_t m, std::size_t n, int nfields, const char** fieldNames);
// The form of the 64-bit interface, as the property listings call it: vqCreateStructMatrix.
vqArray_tag* vqCreateStructMatrix_730(std::size_t m, std::size_t n, int nfields, const char** fieldNames);

// Zeroed element storage for vqSetData; freed when the current allocation-list context is
// left unless an array took it. Null when the memory cannot be had.
void* vqCallocEx(std::size_t count, std::size_t size);

// Copies and lifetime.
vqArray_tag* vqCreateSharedDataCopy(const vqArray_tag* array);
// The target, at its own address and in its own scope, becomes a shared data copy of the
// source; what the target held is released.
void vqMoveCopyOntoHeader(vqArray_tag* target, const vqArray_tag* source);
// Belongs to no array list: the caller destroys it.
vqArray_tag* vqCreateSharedCopyNotOnArrayList(const vqArray_tag* array);
// Gives the array a data block of its own (cells and structs: of shared copies of their
// elements) and returns the same array.
vqArray_tag* vqUnshareEx(vqArray_tag* array);
// A copy that shares nothing with the array at any depth: cells and structs hold deep copies of
// their elements, handle values are copied through their payload's copy, opaque elements through
// their kind. On the current array-list context.
vqArray_tag* vqCreateDeepCopy(const vqArray_tag* array);
// The array as one of class logical, char or double .. uint64, converted from any of those
// classes: the array itself when it is of that class already, else a new one of the same
// dimensions on the current array-list context. Integers and chars take the nearest value (half
// away from zero) within their range, NaN as 0; logical takes nonzero as true and refuses NaN; a
// complex value keeps its imaginary part only in a numeric class. Other classes raise.
vqArray_tag* vqMustBe(const vqArray_tag* array, vqClassID classID);
bool vqIsShared(const vqArray_tag* array);
// Null is allowed. An array held by a cell or struct is destroyed with its container only.
void vqDestroyArray(vqArray_tag* array);

// Queries. Those answering a count or yes/no take null as an array of no elements.
std::size_t vqGetNumberOfElements(const vqArray_tag* array);
bool vqIsEmpty(const vqArray_tag* array);
bool vqIsScalar(const vqArray_tag* array);
// Two dimensions, one of them 1 (a scalar is a vector; 1-by-0 is one too).
bool vqIsVector(const vqArray_tag* array);
// One element, no imaginary part; any class.
bool vqIsRealScalar(const vqArray_tag* array);
std::size_t vqGetM(const vqArray_tag* array);
// The product of the dimensions after the first.
std::size_t vqGetN(const vqArray_tag* array);
std::size_t vqGetNumberOfDimensions(const vqArray_tag* array);
const std::size_t* vqGetDims(const vqArray_tag* array);
// The size-argument parser: one input is a size vector (a scalar n means n-by-n), several
// inputs are one scalar size each. On entry *nd is the capacity of dims; on return it is
// the dimension count, trailing singleton dimensions beyond the second dropped. Negative
// sizes count as 0. Returns the element count.
std::size_t vqGetDims(int nin, vqArray_tag* const* inputs, std::size_t* dims, int* nd);
// "double", "char", "cell", "struct", "logical", "function_handle", "int8", ...; an opaque
// array answers through its kind, "opaque" when the kind does not say.
const char* vqGetClassName(const vqArray_tag* array);
// The class name of a class ID up to vqObjectClass, as vqGetClassName gives it; "unknown" for others.
const char* vqGetClassNameOfID(vqClassID id);
// Whether the array is of that class; an opaque array answers through its kind (a subclass
// counts), "opaque" alone when the kind does not say.
bool vqIsA(const vqArray_tag* array, const char* className);
// The bytes the array occupies: an opaque array's as its kind counts them; else its element
// data (numbers, logicals and chars at their size, twice for complex; one word per function
// handle; cells and structs the sum over what they hold). False, with 0, for null or when the
// kind cannot say.
bool vqGetNumberOfBytes(const vqArray_tag* array, std::size_t* bytes);
bool vqIsHeterogeneousArray(const vqArray_tag* array);
void vqSetHeterogeneous(vqArray_tag* array, bool heterogeneous);

// Element data. The non-const forms are for writing: they unshare the array first.
void* vqGetData(vqArray_tag* array);
const void* vqGetData(const vqArray_tag* array);
// Null for a real array.
void* vqGetImagData(vqArray_tag* array);
const void* vqGetImagData(const vqArray_tag* array);
bool* vqGetLogicals(vqArray_tag* array);
const bool* vqGetLogicals(const vqArray_tag* array);
// The text of a char array, each code taken as one byte.
std::string vqArrayToStdString(const vqArray_tag* array);
// The text of a char array as a new zero-terminated string from the allocator (utMalloc unless
// another is given; the caller frees it), each code taken as one byte. Null for null or an
// array that is not char, and when the allocator gives no memory.
char* vqCreateCStrFromArray(const vqArray_tag* array, void* (*allocate)(std::size_t) = nullptr);
// The first element of the real data as a double; 0 for null, an empty array, or a class
// without numbers (cell, struct, function handle, opaque).
double vqGetScalar(const vqArray_tag* array);
// True, with the element in *value, for a real 1-by-1 double; false, reading nothing, for null
// and any other array.
bool vqReadRealDoubleScalar(const vqArray_tag* array, double* value);
bool vqIsNaN(double value);
// Copies the text of a char array into the buffer, each code as one byte, cut to capacity - 1
// characters and ended by a zero. Returns 0 when the whole text fitted; 1 when it was cut, or the
// array is not text (the buffer then holds ""), or there is no buffer or room for the zero.
int vqGetString_730(const vqArray_tag* array, char* buffer, std::size_t capacity);

// Cells, structs and class-folder objects (vqContainerSlots.h) hold arrays in slots.
// Cells and structs, by column-major element index. The container takes ownership of a
// value it is given (the value leaves its array list) and destroys the value it replaces.
vqArray_tag* vqGetCell(vqArray_tag* cell, std::size_t index);
const vqArray_tag* vqGetCell(const vqArray_tag* cell, std::size_t index);
void vqSetCell(vqArray_tag* cell, std::size_t index, vqArray_tag* value);
int vqGetNumberOfFields(const vqArray_tag* structArray);
const char* vqGetFieldNameByNumber(const vqArray_tag* structArray, int field);
// -1 when the struct has no such field.
int vqGetFieldNumber(const vqArray_tag* structArray, const char* name);
vqArray_tag* vqGetFieldByNumber(vqArray_tag* structArray, std::size_t index, int field);
const vqArray_tag* vqGetFieldByNumber(const vqArray_tag* structArray, std::size_t index, int field);
void vqSetFieldByNumber_730(vqArray_tag* structArray, std::size_t index, int field, vqArray_tag* value);
// Appends a field, empty in every element, and returns its number; a name the struct has
// already gives that field's number.
int vqAddField(vqArray_tag* structArray, const char* name);
// Sets a field named by name; a name the struct does not have raises.
void vqSetField(vqArray_tag* structArray, std::size_t index, const char* name, vqArray_tag* value);

// Reshapes; fewer than two dimensions are padded with 1. Storage grows (zeroed) when the new
// element count needs more; elements beyond a smaller count are kept, not freed.
void vqSetDimensions(vqArray_tag* array, const std::size_t* dims, std::size_t ndims);
// Resizes, keeping every element at its subscripts: elements outside the new size leave the
// array (opaque words go back through their kind), new positions start zero or empty. Fewer
// than two dimensions are padded with 1.
void vqResizeArray(vqArray_tag* array, std::size_t ndims, const std::size_t* dims);
// Hands storage from vqCallocEx to the array, which owns it from now on and frees its previous
// data. It must hold at least the array's element count; cell and struct slots in it must be
// null or arrays that no container holds.
void vqSetData(vqArray_tag* array, void* data);
