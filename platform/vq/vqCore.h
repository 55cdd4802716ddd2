// Inner working of the array stand-in shared by its sources.
#pragma once

#include "vq/vq.h"

#include <cstddef>
#include <initializer_list>
#include <new>
#include <span>
#include <string>
#include <vector>

// One element of a function-handle array.
struct vqHandleValue {
    vqFunctionHandleCall call;
    void* payload;
    vqFunctionHandlePayloadOp copy;
    vqFunctionHandlePayloadOp destroy;
};

// Element storage shared by the headers that were copied from one another.
struct vqDataBlock {
    int refs = 1;
    vqClassID classID = vqUnknownClass;
    std::size_t capacity = 0; // elements the storage holds
    void* real = nullptr; // numeric data, or the slots of cells, structs and handles
    void* imag = nullptr; // complex numeric arrays only
    bool realFromUt = false; // storage handed over by vqSetData is the ut allocator's
    bool storageInline = false; // real and imag sit in the block's own allocation
    std::vector<std::string> fields;
    // The header this block was made with in one allocation; null for a block of its own.
    vqArray_tag* home = nullptr;
};

namespace vq::detail {

// The temporaries of one array-list context, oldest first.
struct ListFrame {
    vqArray_tag* head = nullptr;
    vqArray_tag* tail = nullptr;
};

// The frames of the contexts made so far (vqContext.cpp); null before the first. Every listed
// array lies on one of them.
extern std::vector<ListFrame>* gListFrames;

} // namespace vq::detail

// The operations that reach into array headers.
struct vqArrayCore {
    // Makes a header with a fresh zeroed block. Dimensions are normalised; on the current
    // array-list context when onList.
    static vqArray_tag* make(vqClassID id, vqComplexity complexity, std::span<const std::size_t> dims,
        std::vector<std::string> fields = {}, bool onList = true);
    static vqArray_tag* make(vqClassID id, vqComplexity complexity, std::initializer_list<std::size_t> dims,
        std::vector<std::string> fields = {}, bool onList = true)
    {
        return make(id, complexity, std::span<const std::size_t>(dims.begin(), dims.size()),
            std::move(fields), onList);
    }
    // A real 1-by-1 of a class with plain storage (numbers, logical, char), zero, on the current
    // array-list context: make's result for those, without its general dimension work.
    static vqArray_tag* makeRealScalar(vqClassID id);
    static vqArray_tag* shareOf(const vqArray_tag* source, bool onList);
    // The target header shares the source's data from now on, in place; its old contents go.
    static void takeShareOf(vqArray_tag* target, const vqArray_tag* source);
    // What the data of a header is: class, complexity, opaque kind and class index.
    static void copyKind(vqArray_tag* target, const vqArray_tag* source);
    // Frees the header and its share of the data; the array must not be contained.
    static void destroy(vqArray_tag* array);
    // The same for an array the live set holds at liveSlot, with no change to the set since.
    static void destroy(vqArray_tag* array, std::size_t liveSlot);
    // Frees a header just made, neither counted live nor listed, and its share of the data.
    static void discardNew(vqArray_tag* array);
    // A zeroed block of capacity elements (vqArray.cpp).
    static vqDataBlock* makeBlock(
        vqClassID id, bool complex, std::size_t capacity, std::vector<std::string> fields);
    // Changes of layout that keep every element where its subscripts or field put it
    // (vqLayout.cpp): elements outside the new dimensions leave the array, new ones are zero.
    static void resize(vqArray_tag* array, std::vector<std::size_t> dims);
    // Appends an empty field to every element of a struct.
    static void addField(vqArray_tag* structArray, std::string name);
    // Makes the block the header's alone and able to hold minCapacity elements.
    static void ensureExclusive(vqArray_tag* array, std::size_t minCapacity)
    {
        const vqDataBlock* block = array->data_;
        if (block->refs != 1 || block->capacity < minCapacity)
            makeExclusive(array, minCapacity);
    }
    static std::size_t count(const vqArray_tag* array)
    {
        if (array->ndims_ == 2)
            return array->dims_[0] * array->dims_[1];
        std::size_t n = 1;
        for (std::size_t i = 0; i < array->ndims_; ++i)
            n *= array->dims_[i];
        return n;
    }
    static std::span<const std::size_t> dims(const vqArray_tag* array)
    {
        return { array->dims_, array->ndims_ };
    }
    static void setDims(vqArray_tag* array, std::vector<std::size_t> dims);
    // Makes room for that many dimensions, keeping the present ones; raises when it cannot.
    static void reserveDims(vqArray_tag* array, std::size_t ndims);
    // Takes dimensions the header has room for (reserveDims); cannot fail.
    static void writeDims(vqArray_tag* array, std::span<const std::size_t> dims);
    static vqDataBlock* data(const vqArray_tag* array) { return array->data_; }
    static void setData(vqArray_tag* array, vqDataBlock* block) { array->data_ = block; }
    static bool& heterogeneous(vqArray_tag* array) { return array->heterogeneous_; }
    static bool heterogeneous(const vqArray_tag* array) { return array->heterogeneous_; }
    // Puts a value into a container slot; the slot's former value is destroyed.
    static void storeInSlot(vqArray_tag* container, std::size_t slot, vqArray_tag* value);
    // Marks an array as held by a container (it leaves its array list).
    static void adopt(vqArray_tag* array);
    static bool isContained(const vqArray_tag* array) { return array->contained_; }
    static bool isLive(const vqArray_tag* array);
    // Keeps a block alive across a call that might destroy its last header.
    static void retain(vqDataBlock* block) { ++block->refs; }
    static void release(vqDataBlock* block);

private:
    // A header and its home block of that capacity in one new piece of size bytes, storage
    // and dimensions not yet set; neither counted live nor listed.
    static vqArray_tag* makeCombined(std::size_t size, vqClassID id, std::size_t capacity);
    static void makeExclusive(vqArray_tag* array, std::size_t minCapacity);
    // Frees a block whose elements are gone, with its storage.
    static void freeBlock(vqDataBlock* block);
    // Frees a header that left the live set, once its home block allows it.
    static void freeHeader(vqArray_tag* array);
    // Puts an unlisted array at the end of the list of context from head to tail (vqContext.cpp).
    static void linkAtEnd(vqArray_tag* array, vqArray_tag*& head, vqArray_tag*& tail, int context);

public:
    // Array lists (vqContext.cpp).
    static void listOnCurrent(vqArray_tag* array);
    static void listOn(vqArray_tag* array, int context);
    // Inline: every destruction of a temporary comes here.
    static void unlist(vqArray_tag* array)
    {
        if (array->listContext_ < 0)
            return;
        vq::detail::ListFrame& frame
            = (*vq::detail::gListFrames)[static_cast<std::size_t>(array->listContext_)];
        if (array->prev_)
            array->prev_->next_ = array->next_;
        else
            frame.head = array->next_;
        if (array->next_)
            array->next_->prev_ = array->prev_;
        else
            frame.tail = array->prev_;
        array->listContext_ = -1;
        array->prev_ = nullptr;
        array->next_ = nullptr;
    }
    static int listContext(const vqArray_tag* array) { return array->listContext_; }
    static void setScope(vqArray_tag* array, int scope) { array->scope_ = scope; }

    // Opaque header fields (vqOpaque.cpp).
    static vqOpaqueKind*& subclass(vqArray_tag* array) { return array->subclass_; }
    static vqOpaqueKind* subclass(const vqArray_tag* array) { return array->subclass_; }
    static unsigned char& kindMark(vqArray_tag* array) { return array->kindMark_; }
    static unsigned char kindMark(const vqArray_tag* array) { return array->kindMark_; }
    static int& typeIndex(vqArray_tag* array) { return array->typeIndex_; }
    static int typeIndex(const vqArray_tag* array) { return array->typeIndex_; }

    // Root marks (vqRootRecord.cpp).
    static bool& rootOnArray(vqArray_tag* array) { return array->rootOnArray_; }
    static bool rootOnArray(const vqArray_tag* array) { return array->rootOnArray_; }
    static bool& referencedByOldSystem(vqArray_tag* array) { return array->referencedByOldSystem_; }
    static bool referencedByOldSystem(const vqArray_tag* array) { return array->referencedByOldSystem_; }
};

namespace vq::detail {

// Makes the error the last one; both texts stay "" when they cannot be copied.
void recordLastError(const std::string& id, const std::string& text) noexcept;

inline constexpr int kTemporaryScope = 1;

// Bytes of one element slot of a class (a struct element has one slot per field).
std::size_t slotBytes(vqClassID id);
std::size_t slotsPerElement(const vqDataBlock* block);
// The product of the dimensions; raises when it does not fit.
std::size_t elementCount(std::span<const std::size_t> dims);
// The dimension count after normaliseDims.
std::size_t normalisedRank(std::span<const std::size_t> dims);
// Pads to two dimensions and drops trailing singleton dimensions beyond the second.
void normaliseDims(std::vector<std::size_t>& dims);

// Cells, structs and class-folder objects: arrays whose slots hold arrays.
bool isContainerClass(vqClassID id);
// Struct field names as a struct or class-folder object keeps them; raises on a missing, empty
// or repeated name.
std::vector<std::string> checkedFieldNames(int nfields, const char** fieldNames);

[[noreturn]] void raiseNullArray();
// Raises when the array is null.
inline const vqArray_tag* need(const vqArray_tag* array)
{
    if (!array)
        raiseNullArray();
    return array;
}
inline vqArray_tag* need(vqArray_tag* array)
{
    if (!array)
        raiseNullArray();
    return array;
}
// Raises unless the array is of that class.
void needClass(const vqArray_tag* array, vqClassID id, const char* operation);

[[noreturn]] void raiseOutOfMemory();
// "double", "cell", ...; "unknown" for an identifier of no class.
const char* className(vqClassID id);

// Element `index` of numeric, logical or char storage as a double; 0 for other classes and no
// storage (vqCompare.cpp).
double elementAsDouble(vqClassID id, const void* data, std::size_t index);

// Runs work and gives back its result; the standard containers' allocation failure leaves as
// this library's out-of-memory error.
template <class Work>
decltype(auto) guardAllocation(Work&& work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
}

// Storage handed out by vqCallocEx and not yet taken by an array (vqContext.cpp).
bool findPendingBlock(const void* block, std::size_t* bytes);
void takePendingBlock(const void* block);

// Element words of opaque arrays go through their kind (vqOpaque.cpp).
// The last header of the array's data is going: the kind gives the elements back.
void destroyOpaqueContents(vqArray_tag* array);
// Fills the zeroed block `to` with the kind's copies of the array's words in `from`.
void copyOpaqueWords(vqArray_tag* array, const vqDataBlock* from, vqDataBlock* to);
// Gives back the words [first, last) of the array's own data and zeroes them.
void releaseOpaqueWords(vqArray_tag* array, std::size_t first, std::size_t last);
// What the kind of an opaque array answers for the queries it may take over.
const char* opaqueClassName(const vqArray_tag* array);
bool opaqueIsA(const vqArray_tag* array, const char* className);
bool opaqueNumberOfBytes(const vqArray_tag* array, std::size_t* bytes);
// The registered dump function when the array is of the kind "TESK", else null.
vqGenericTESKCall genericTESKCallFor(const vqArray_tag* array);

} // namespace vq::detail
