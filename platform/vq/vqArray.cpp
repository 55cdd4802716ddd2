#include "vq/vqCore.h"

#include "ut/ut.h"
#include "ut/utLasting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

using vq::detail::isContainerClass;
using vq::detail::need;
using vq::detail::needClass;

namespace {

// The addresses of the live headers, in an open-addressed table: counting a header live takes
// no allocation of its own, only now and then a doubling of the table.
class LiveSet {
public:
    static constexpr std::size_t kNoSlot = SIZE_MAX;

    // The slot holding the array, or kNoSlot.
    std::size_t find(const vqArray_tag* array) const
    {
        if (slots_.empty())
            return kNoSlot;
        for (std::size_t i = home(array);; i = next(i)) {
            if (slots_[i] == array)
                return i;
            if (!slots_[i])
                return kNoSlot;
        }
    }
    bool contains(const vqArray_tag* array) const { return find(array) != kNoSlot; }
    // One more entry keeps the table at most half full: place needs no growth.
    bool hasRoom() const { return (size_ + 1) * 2 <= slots_.size(); }
    // Room for one more entry; raises when the table cannot grow.
    void makeRoom()
    {
        if (!hasRoom())
            grow();
    }
    void place(const vqArray_tag* array)
    {
        std::size_t i = home(array);
        while (slots_[i])
            i = next(i);
        slots_[i] = array;
        ++size_;
    }
    void erase(const vqArray_tag* array)
    {
        if (const std::size_t slot = find(array); slot != kNoSlot)
            eraseAt(slot);
    }
    // Empties a slot find gave, with no change to the table since.
    void eraseAt(std::size_t hole)
    {
        // Moves back each later entry of the run whose home the hole does not pass over, so
        // that no search stops at the hole short of its entry.
        for (std::size_t i = next(hole); slots_[i]; i = next(i)) {
            const std::size_t want = home(slots_[i]);
            const bool reachable = hole <= i ? (want <= hole || want > i) : (want <= hole && want > i);
            if (reachable) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole] = nullptr;
        --size_;
    }
    std::size_t size() const { return size_; }

private:
    std::size_t home(const vqArray_tag* array) const
    {
        const auto word = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(array));
        return static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }
    void grow()
    {
        const std::size_t capacity = slots_.empty() ? 64 : slots_.size() * 2;
        std::vector<const vqArray_tag*> old = vq::detail::guardAllocation(
            [this, capacity] { return std::exchange(slots_, std::vector<const vqArray_tag*>(capacity)); });
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        for (const vqArray_tag* array : old) {
            if (!array)
                continue;
            std::size_t i = home(array);
            while (slots_[i])
                i = next(i);
            slots_[i] = array;
        }
    }

    std::vector<const vqArray_tag*> slots_; // a power of two long; null marks a free slot
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

// Headers are never freed at exit: the library keeps arrays in statics of its own.
LiveSet& liveSet()
{
    return ut::lasting<LiveSet>();
}

// A header made with its first data block, the block's storage behind them when it is small
// numbers, logicals or chars: one allocation, where a scalar would otherwise take four.
constexpr std::size_t kInlineStorageBytes = 64;
constexpr std::size_t roundUp(std::size_t bytes)
{
    return (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}
constexpr std::size_t kBlockOffset = roundUp(sizeof(vqArray_tag));
constexpr std::size_t kStorageOffset = kBlockOffset + roundUp(sizeof(vqDataBlock));

// Pieces with room for any scalar (a complex double included) or empty array, freed lately and
// kept per thread for the next one: scalars are made and dropped all the time, and then cost no
// trip through the C library. Every request still passes the failure switch first. Under the
// address sanitizer every piece goes back at once, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFreedPieces = false;
#else
constexpr bool kKeepFreedPieces = true;
#endif
constexpr std::size_t kSmallStorageBytes = 2 * sizeof(double);
constexpr std::size_t kSmallPieceBytes = kStorageOffset + kSmallStorageBytes;
constexpr unsigned kKeptPieces = 16;

// Plain, so that reaching it costs no per-use test of whether the thread has made it yet.
struct KeptPieces {
    void* first;
    unsigned count;
    bool cleanupArranged;
};
constinit thread_local KeptPieces tKept {};

// Made when the thread keeps its first piece; at the thread's end it frees the pieces kept, and
// pieces freed later in that end (by static objects, for instance) find the list full and go
// straight back.
struct KeptPiecesCleanup {
    ~KeptPiecesCleanup()
    {
        while (tKept.first)
            std::free(std::exchange(tKept.first, *static_cast<void**>(tKept.first)));
        tKept.count = kKeptPieces;
    }
};
thread_local KeptPiecesCleanup tKeptCleanup;

[[gnu::noinline]] void arrangeKeptPiecesCleanup()
{
    tKept.cleanupArranged = true;
    [[maybe_unused]] KeptPiecesCleanup* made = &tKeptCleanup;
}

// A piece for a header and its first block, of the small size when size fits in it; null when
// the failure switch or the C library refuses.
[[gnu::always_inline]] inline void* takePiece(std::size_t size, bool& small)
{
    if (utsim::allocationFails(utsim::AllocationSource::other))
        return nullptr;
    small = kKeepFreedPieces && size <= kSmallPieceBytes;
    if (!small)
        return std::malloc(size);
    if (void* piece = tKept.first) {
        tKept.first = *static_cast<void**>(piece);
        --tKept.count;
        return piece;
    }
    return std::malloc(kSmallPieceBytes);
}

[[gnu::always_inline]] inline void givePiece(void* piece, bool small)
{
    if (small && tKept.count < kKeptPieces) {
        if (!tKept.cleanupArranged)
            arrangeKeptPiecesCleanup();
        *static_cast<void**>(piece) = tKept.first;
        tKept.first = piece;
        ++tKept.count;
        return;
    }
    std::free(piece);
}

bool hasPlainStorage(vqClassID id)
{
    return id == vqLogicalClass || id == vqCharClass || (id >= vqDoubleClass && id <= vqUint64Class);
}

const char* classNameOf(vqClassID id)
{
    switch (id) {
    case vqCellClass:
        return "cell";
    case vqStructClass:
        return "struct";
    case vqLogicalClass:
        return "logical";
    case vqCharClass:
        return "char";
    case vqVoidClass:
        return "void";
    case vqDoubleClass:
        return "double";
    case vqSingleClass:
        return "single";
    case vqInt8Class:
        return "int8";
    case vqUint8Class:
        return "uint8";
    case vqInt16Class:
        return "int16";
    case vqUint16Class:
        return "uint16";
    case vqInt32Class:
        return "int32";
    case vqUint32Class:
        return "uint32";
    case vqInt64Class:
        return "int64";
    case vqUint64Class:
        return "uint64";
    case vqFunctionClass:
        return "function_handle";
    case vqOpaqueClass:
        return "opaque";
    case vqObjectClass:
        return "object";
    default:
        return "unknown";
    }
}

void* allocZeroed(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    // The allocator's failure switch reaches array storage too.
    void* p = utsim::allocationFails(utsim::AllocationSource::other) ? nullptr : std::calloc(1, bytes);
    if (!p)
        vq::detail::raiseOutOfMemory();
    return p;
}

std::size_t storageBytes(vqClassID id, std::size_t capacity, std::size_t slots)
{
    const std::size_t per = vq::detail::slotBytes(id);
    if (per == 0 || slots == 0 || capacity == 0)
        return 0;
    if (capacity > SIZE_MAX / slots / per)
        vq::detail::raiseOutOfMemory();
    return capacity * slots * per;
}

vqDataBlock* newBlock(vqClassID id, bool complex, std::size_t capacity, std::vector<std::string> fields)
{
    auto block = vq::detail::guardAllocation([] { return std::make_unique<vqDataBlock>(); });
    block->classID = id;
    block->capacity = capacity;
    block->fields = std::move(fields);
    const std::size_t bytes = storageBytes(id, capacity, vq::detail::slotsPerElement(block.get()));
    block->real = allocZeroed(bytes);
    if (complex) {
        try {
            block->imag = allocZeroed(bytes);
        } catch (...) {
            std::free(block->real);
            throw;
        }
    }
    return block.release();
}

void freeStorage(vqDataBlock* block)
{
    if (!block->storageInline) {
        if (block->realFromUt)
            utFree(block->real);
        else
            std::free(block->real);
        std::free(block->imag);
    }
    block->real = nullptr;
    block->imag = nullptr;
}

// Copies the first `elements` elements; moving hands contained arrays and handle values over
// instead of sharing them, and cannot fail.
void copyElements(const vqDataBlock* from, vqDataBlock* to, std::size_t elements, bool moving)
{
    const std::size_t slots = elements * vq::detail::slotsPerElement(from);
    if (slots == 0)
        return;
    if (isContainerClass(from->classID)) {
        auto* const* src = static_cast<vqArray_tag* const*>(from->real);
        auto** dst = static_cast<vqArray_tag**>(to->real);
        for (std::size_t i = 0; i < slots; ++i) {
            if (!src[i])
                continue;
            if (moving) {
                dst[i] = src[i];
            } else {
                dst[i] = vqArrayCore::shareOf(src[i], false);
                vqArrayCore::adopt(dst[i]);
            }
        }
    } else if (from->classID == vqFunctionClass) {
        const auto* src = static_cast<const vqHandleValue*>(from->real);
        auto* dst = static_cast<vqHandleValue*>(to->real);
        for (std::size_t i = 0; i < slots; ++i) {
            dst[i] = src[i];
            if (!moving && dst[i].copy)
                dst[i].copy(dst[i].payload);
        }
    } else {
        const std::size_t bytes = slots * vq::detail::slotBytes(from->classID);
        if (from->real && to->real)
            std::memcpy(to->real, from->real, bytes);
        if (from->imag && to->imag)
            std::memcpy(to->imag, from->imag, bytes);
    }
}

// Whether target is tree itself or held somewhere inside it.
bool holds(const vqArray_tag* tree, const vqArray_tag* target)
{
    if (tree == target)
        return true;
    if (!isContainerClass(tree->classID()))
        return false;
    const vqDataBlock* block = vqArrayCore::data(tree);
    const std::size_t slots = block->capacity * vq::detail::slotsPerElement(block);
    auto* const* slot = static_cast<vqArray_tag* const*>(block->real);
    for (std::size_t i = 0; i < slots; ++i)
        if (slot[i] && holds(slot[i], target))
            return true;
    return false;
}

// A value a container may take: a live array that no container holds and that does not hold
// the container (which would make a cycle).
void checkStorable(const vqArray_tag* container, const vqArray_tag* value)
{
    if (!value)
        return;
    if (!vqArrayCore::isLive(value))
        vqErrMsgIdAndTxt(vq::kErrInvalidArray, "%s", "The value is not a live array.");
    if (vqArrayCore::isContained(value))
        vqErrMsgIdAndTxt(vq::kErrContainedArray, "%s", "The value is already held by a cell or struct.");
    if (holds(value, container))
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "An array cannot hold itself.");
}

void checkIndex(std::size_t index, std::size_t count)
{
    if (index >= count)
        vqErrMsgIdAndTxt(
            vq::kErrIndexOutOfRange, "Index %zu is out of range for an array of %zu elements.", index, count);
}

// A header the live set cannot grow for goes with its share of the data.
[[gnu::noinline]] void makeLiveRoom(vqArray_tag* array)
{
    try {
        liveSet().makeRoom();
    } catch (...) {
        vqArrayCore::discardNew(array);
        throw;
    }
}

// Counts a new header live and, when onList, makes it a temporary of the current context;
// a header that cannot be listed goes with its share of the data. Inline: every scalar made
// comes here.
[[gnu::always_inline]] inline vqArray_tag* enterLive(vqArray_tag* array, bool onList)
{
    LiveSet& live = liveSet();
    if (!live.hasRoom()) [[unlikely]]
        makeLiveRoom(array);
    live.place(array);
    if (onList) {
        try {
            vqArrayCore::setScope(array, vq::detail::kTemporaryScope);
            vqArrayCore::listOnCurrent(array);
        } catch (...) {
            live.erase(array);
            vqArrayCore::discardNew(array);
            throw;
        }
    }
    return array;
}

// The struct's field count, once the field number is known to be in range.
int checkField(const vqArray_tag* s, int field)
{
    const int nfields = vqGetNumberOfFields(s);
    if (field < 0 || field >= nfields)
        vqErrMsgIdAndTxt(vq::kErrInvalidField, "Field number %d is out of range for a struct of %d fields.",
            field, nfields);
    return nfields;
}

std::size_t fieldSlot(const vqArray_tag* s, std::size_t index, int field)
{
    checkIndex(index, vqArrayCore::count(s));
    const int nfields = checkField(s, field);
    return index * static_cast<std::size_t>(nfields) + static_cast<std::size_t>(field);
}

// The bytes of an array's element data; what a cell or struct holds counts, not its slots.
// False when a value it holds cannot be counted.
bool dataBytes(const vqArray_tag* array, std::size_t* bytes)
{
    const vqDataBlock* block = vqArrayCore::data(array);
    const std::size_t n = vqArrayCore::count(array);
    const vqClassID id = array->classID();
    if (isContainerClass(id)) {
        const std::size_t slots = n * vq::detail::slotsPerElement(block);
        auto* const* slot = static_cast<vqArray_tag* const*>(block->real);
        std::size_t sum = 0;
        for (std::size_t i = 0; i < slots; ++i) {
            std::size_t held = 0;
            if (slot[i] && !vqGetNumberOfBytes(slot[i], &held))
                return false;
            sum += held;
        }
        *bytes = sum;
    } else if (id == vqFunctionClass) {
        *bytes = n * sizeof(void*);
    } else {
        *bytes = n * vq::detail::slotBytes(id) * (array->isComplex() ? 2 : 1);
    }
    return true;
}

} // namespace

namespace vq::detail {

bool isContainerClass(vqClassID id)
{
    return id == vqCellClass || id == vqStructClass || id == vqObjectClass;
}

std::vector<std::string> checkedFieldNames(int nfields, const char** fieldNames)
{
    if (nfields < 0 || (nfields > 0 && !fieldNames))
        vqErrMsgIdAndTxt(kErrInvalidArgument, "%s", "The field names are missing.");
    return guardAllocation([&] {
        std::vector<std::string> fields;
        for (int i = 0; i < nfields; ++i) {
            const char* name = fieldNames[i];
            if (!name || !*name)
                vqErrMsgIdAndTxt(kErrInvalidField, "%s", "A field name is empty.");
            if (std::find(fields.begin(), fields.end(), name) != fields.end())
                vqErrMsgIdAndTxt(kErrInvalidField, "The field name '%s' appears twice.", name);
            fields.emplace_back(name);
        }
        return fields;
    });
}

std::size_t slotBytes(vqClassID id)
{
    switch (id) {
    case vqCellClass:
    case vqStructClass:
    case vqObjectClass:
        return sizeof(vqArray_tag*);
    case vqLogicalClass:
        return sizeof(bool);
    case vqCharClass:
        return sizeof(vqChar);
    case vqDoubleClass:
        return sizeof(double);
    case vqSingleClass:
        return sizeof(float);
    case vqInt8Class:
    case vqUint8Class:
        return 1;
    case vqInt16Class:
    case vqUint16Class:
        return 2;
    case vqInt32Class:
    case vqUint32Class:
        return 4;
    case vqInt64Class:
    case vqUint64Class:
        return 8;
    case vqFunctionClass:
        return sizeof(vqHandleValue);
    case vqOpaqueClass:
        return sizeof(void*);
    default:
        return 0;
    }
}

std::size_t slotsPerElement(const vqDataBlock* block)
{
    return block->classID == vqStructClass || block->classID == vqObjectClass ? block->fields.size() : 1;
}

std::size_t normalisedRank(std::span<const std::size_t> dims)
{
    std::size_t rank = dims.size();
    while (rank > 2 && dims[rank - 1] == 1)
        --rank;
    return std::max<std::size_t>(rank, 2);
}

std::size_t elementCount(std::span<const std::size_t> dims)
{
    std::size_t n = 1;
    for (std::size_t d : dims) {
        if (__builtin_mul_overflow(n, d, &n))
            vqErrMsgIdAndTxt(kErrOutOfMemory, "%s", "The array is too large.");
    }
    return n;
}

void normaliseDims(std::vector<std::size_t>& dims)
{
    while (dims.size() < 2)
        dims.push_back(1);
    while (dims.size() > 2 && dims.back() == 1)
        dims.pop_back();
}

void raiseNullArray()
{
    vqErrMsgIdAndTxt(kErrNullArray, "%s", "An array argument is null.");
}

void needClass(const vqArray_tag* array, vqClassID id, const char* operation)
{
    need(array);
    if (array->classID() != id)
        vqErrMsgIdAndTxt(kErrWrongClass, "%s needs an array of class %s, not %s.", operation, classNameOf(id),
            classNameOf(array->classID()));
}

void raiseOutOfMemory()
{
    vqErrMsgIdAndTxt(kErrOutOfMemory, "%s", "Out of memory.");
}

const char* className(vqClassID id)
{
    return classNameOf(id);
}

} // namespace vq::detail

// Inline: it is the whole of a scalar's making.
[[gnu::always_inline]] inline vqArray_tag* vqArrayCore::makeCombined(
    std::size_t size, vqClassID id, std::size_t capacity)
{
    bool small = false;
    void* memory = takePiece(size, small);
    if (!memory)
        vq::detail::raiseOutOfMemory();
    auto* array = new (memory) vqArray_tag;
    auto* block = new (static_cast<unsigned char*>(memory) + kBlockOffset) vqDataBlock;
    array->combined_ = true;
    array->smallPiece_ = small;
    array->homeBlockInUse_ = true;
    array->classID_ = id;
    array->data_ = block;
    block->home = array;
    block->classID = id;
    block->capacity = capacity;
    return array;
}

vqArray_tag* vqArrayCore::make(vqClassID id, vqComplexity complexity, std::span<const std::size_t> dims,
    std::vector<std::string> fields, bool onList)
{
    const bool complex = complexity == vqComplex;
    // Padding and dropping singleton dimensions leave the count alone.
    const std::size_t n = vq::detail::elementCount(dims);
    const bool plain = hasPlainStorage(id);
    const std::size_t bytes = plain ? storageBytes(id, n, 1) : 0;
    const std::size_t halves = complex ? 2 : 1;
    const bool inlineStorage = plain && bytes <= kInlineStorageBytes / halves;
    const std::size_t size = kStorageOffset + (inlineStorage ? bytes * halves : 0);
    vqArray_tag* array = makeCombined(size, id, n);
    vqDataBlock* block = array->data_;
    void* const memory = array;
    array->complex_ = complex;
    if (!fields.empty())
        block->fields = std::move(fields);
    try {
        if (dims.size() == 2) {
            // Already normal, and room for them in the header.
            array->dims_[0] = dims[0];
            array->dims_[1] = dims[1];
            array->ndims_ = 2;
        } else {
            reserveDims(array, vq::detail::normalisedRank(dims));
            writeDims(array, dims);
        }
        if (inlineStorage) {
            block->storageInline = true;
            if (bytes != 0) {
                auto* storage = static_cast<unsigned char*>(memory) + kStorageOffset;
                // A fill of a known size is two stores, not a call.
                if (array->smallPiece_)
                    std::memset(storage, 0, kSmallStorageBytes);
                else
                    std::memset(storage, 0, bytes * halves);
                block->real = storage;
                block->imag = complex ? storage + bytes : nullptr;
            }
        } else {
            block->real = allocZeroed(storageBytes(id, n, vq::detail::slotsPerElement(block)));
            if (complex)
                block->imag = allocZeroed(storageBytes(id, n, 1));
        }
    } catch (...) {
        discardNew(array);
        throw;
    }
    return enterLive(array, onList);
}

vqArray_tag* vqArrayCore::makeRealScalar(vqClassID id)
{
    static_assert(sizeof(double) <= kSmallStorageBytes);
    vqArray_tag* array = makeCombined(kSmallPieceBytes, id, 1);
    vqDataBlock* block = array->data_;
    auto* storage = reinterpret_cast<unsigned char*>(array) + kStorageOffset;
    std::memset(storage, 0, kSmallStorageBytes);
    array->dims_[0] = 1;
    array->dims_[1] = 1;
    array->ndims_ = 2;
    block->storageInline = true;
    block->real = storage;
    return enterLive(array, true);
}

vqDataBlock* vqArrayCore::makeBlock(
    vqClassID id, bool complex, std::size_t capacity, std::vector<std::string> fields)
{
    return newBlock(id, complex, capacity, std::move(fields));
}

vqArray_tag* vqArrayCore::shareOf(const vqArray_tag* source, bool onList)
{
    need(source);
    auto* array = new (std::nothrow) vqArray_tag;
    if (!array)
        vq::detail::raiseOutOfMemory();
    try {
        reserveDims(array, source->ndims_);
    } catch (...) {
        delete array;
        throw;
    }
    writeDims(array, dims(source));
    copyKind(array, source);
    array->data_ = source->data_;
    retain(array->data_);
    return enterLive(array, onList);
}

void vqArrayCore::copyKind(vqArray_tag* target, const vqArray_tag* source)
{
    target->classID_ = source->classID_;
    target->complex_ = source->complex_;
    target->heterogeneous_ = source->heterogeneous_;
    target->subclass_ = source->subclass_;
    target->kindMark_ = source->kindMark_;
    target->typeIndex_ = source->typeIndex_;
}

void vqArrayCore::takeShareOf(vqArray_tag* target, const vqArray_tag* source)
{
    if (target == source)
        return;
    reserveDims(target, source->ndims_);
    // The old contents leave through a header of their own, so that an opaque kind sees them go
    // as it would on any destruction.
    vqArray_tag* old = shareOf(target, false);
    writeDims(target, dims(source));
    release(target->data_);
    target->data_ = source->data_;
    retain(target->data_);
    copyKind(target, source);
    destroy(old);
}

void vqArrayCore::destroy(vqArray_tag* array)
{
    destroy(array, LiveSet::kNoSlot);
}

void vqArrayCore::destroy(vqArray_tag* array, std::size_t liveSlot)
{
    vqDataBlock* const block = array->data_;
    if (block->refs == 1 && block->home == array && hasPlainStorage(block->classID)
        && array->dims_ == array->inlineDims_) {
        // The header's own elements, with nothing in them to give back: one piece goes.
        unlist(array);
        if (liveSlot != LiveSet::kNoSlot)
            liveSet().eraseAt(liveSlot);
        else
            liveSet().erase(array);
        freeStorage(block);
        block->~vqDataBlock();
        const bool small = array->smallPiece_;
        array->~vqArray_tag();
        givePiece(array, small);
        return;
    }
    auto drop = [array] {
        unlist(array);
        liveSet().erase(array);
        release(array->data_);
        freeHeader(array);
    };
    if (array->data_->refs == 1 && array->classID_ == vqOpaqueClass) {
        // The kind sees the header while it gives the elements back; the header goes even
        // when the kind fails.
        try {
            vq::detail::destroyOpaqueContents(array);
        } catch (...) {
            drop();
            throw;
        }
    }
    drop();
}

void vqArrayCore::discardNew(vqArray_tag* array)
{
    release(array->data_);
    freeHeader(array);
}

void vqArrayCore::freeHeader(vqArray_tag* array)
{
    if (array->dims_ != array->inlineDims_) {
        delete[] array->dims_;
        array->dims_ = array->inlineDims_;
    }
    // No data marks a header that has gone, for a home block that outlives it.
    array->data_ = nullptr;
    if (!array->combined_) {
        delete array;
        return;
    }
    if (array->homeBlockInUse_)
        return;
    const bool small = array->smallPiece_;
    array->~vqArray_tag();
    givePiece(array, small);
}

void vqArrayCore::freeBlock(vqDataBlock* block)
{
    freeStorage(block);
    vqArray_tag* home = block->home;
    if (!home) {
        delete block;
        return;
    }
    block->~vqDataBlock();
    home->homeBlockInUse_ = false;
    if (!home->data_) {
        const bool small = home->smallPiece_;
        home->~vqArray_tag();
        givePiece(home, small);
    }
}

void vqArrayCore::release(vqDataBlock* block)
{
    if (--block->refs > 0)
        return;
    if (hasPlainStorage(block->classID)) {
        freeBlock(block);
        return;
    }
    // No storage: a block whose storage could not be had.
    const std::size_t slots = block->real ? block->capacity * vq::detail::slotsPerElement(block) : 0;
    if (isContainerClass(block->classID)) {
        auto** slot = static_cast<vqArray_tag**>(block->real);
        for (std::size_t i = 0; i < slots; ++i) {
            if (vqArray_tag* element = slot[i]) {
                slot[i] = nullptr;
                element->contained_ = false;
                destroy(element);
            }
        }
    } else if (block->classID == vqFunctionClass) {
        auto* value = static_cast<vqHandleValue*>(block->real);
        for (std::size_t i = 0; i < slots; ++i)
            if (value[i].destroy)
                value[i].destroy(value[i].payload);
    }
    freeBlock(block);
}

void vqArrayCore::makeExclusive(vqArray_tag* array, std::size_t minCapacity)
{
    vqDataBlock* old = array->data_;
    if (old->refs == 1 && old->capacity >= minCapacity)
        return;
    vqDataBlock* fresh
        = newBlock(old->classID, array->complex_, std::max(minCapacity, old->capacity), old->fields);
    const bool moving = old->refs == 1;
    try {
        if (!moving && array->classID_ == vqOpaqueClass)
            vq::detail::copyOpaqueWords(array, old, fresh);
        else
            copyElements(old, fresh, old->capacity, moving);
    } catch (...) {
        release(fresh);
        throw;
    }
    if (moving)
        freeBlock(old);
    else
        --old->refs;
    array->data_ = fresh;
}

void vqArrayCore::reserveDims(vqArray_tag* array, std::size_t ndims)
{
    if (ndims <= array->dimsCapacity_)
        return;
    auto* grown = vq::detail::guardAllocation([ndims] { return new std::size_t[ndims]; });
    std::copy_n(array->dims_, array->ndims_, grown);
    if (array->dims_ != array->inlineDims_)
        delete[] array->dims_;
    array->dims_ = grown;
    array->dimsCapacity_ = ndims;
}

void vqArrayCore::writeDims(vqArray_tag* array, std::span<const std::size_t> dims)
{
    const std::size_t rank = vq::detail::normalisedRank(dims);
    for (std::size_t i = 0; i < rank; ++i)
        array->dims_[i] = i < dims.size() ? dims[i] : 1;
    array->ndims_ = rank;
}

void vqArrayCore::setDims(vqArray_tag* array, std::vector<std::size_t> dims)
{
    vq::detail::normaliseDims(dims);
    const std::size_t n = vq::detail::elementCount(dims);
    const std::size_t before = count(array);
    reserveDims(array, dims.size());
    if (n > array->data_->capacity)
        ensureExclusive(array, n);
    // Opaque elements beyond the new count leave the array through their kind.
    if (array->classID_ == vqOpaqueClass && n < before) {
        ensureExclusive(array, 0);
        vq::detail::releaseOpaqueWords(array, n, before);
    }
    writeDims(array, dims);
}

void vqArrayCore::storeInSlot(vqArray_tag* container, std::size_t slot, vqArray_tag* value)
{
    checkStorable(container, value);
    ensureExclusive(container, 0);
    auto** slots = static_cast<vqArray_tag**>(container->data_->real);
    vqArray_tag* old = slots[slot];
    if (old == value)
        return;
    if (value)
        adopt(value);
    slots[slot] = value;
    if (old) {
        old->contained_ = false;
        destroy(old);
    }
}

void vqArrayCore::adopt(vqArray_tag* array)
{
    unlist(array);
    array->contained_ = true;
    array->scope_ = 0;
}

bool vqArrayCore::isLive(const vqArray_tag* array)
{
    return liveSet().contains(array);
}

namespace vqsim {
long liveArrays()
{
    return static_cast<long>(liveSet().size());
}
} // namespace vqsim

// Creation

vqArray_tag* vqCreateDoubleMatrix(std::size_t m, std::size_t n, vqComplexity complexity)
{
    if (m == 1 && n == 1 && complexity == vqReal)
        return vqArrayCore::makeRealScalar(vqDoubleClass);
    return vqArrayCore::make(vqDoubleClass, complexity, { m, n });
}

vqArray_tag* vqCreateNumericMatrix_730(
    std::size_t m, std::size_t n, vqClassID classID, vqComplexity complexity)
{
    // The scalars every conversion makes, before the general checks.
    if (m == 1 && n == 1 && complexity == vqReal && hasPlainStorage(classID))
        return vqArrayCore::makeRealScalar(classID);
    const bool numeric = classID >= vqDoubleClass && classID <= vqUint64Class;
    if (!numeric && classID != vqLogicalClass && classID != vqCharClass && classID != vqCellClass)
        return nullptr;
    if (complexity == vqComplex && !numeric)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "A %s array cannot be complex.", classNameOf(classID));
    return vqArrayCore::make(classID, complexity, { m, n });
}

vqArray_tag* vqCreateLogicalArray(std::size_t ndims, const std::size_t* dims)
{
    if (ndims > 0 && !dims)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "The dimensions are missing.");
    return vqArrayCore::make(vqLogicalClass, vqReal, std::span<const std::size_t>(dims, ndims));
}

vqArray_tag* vqCreateString(const char* text)
{
    const std::size_t length = utStrlen(text);
    vqArray_tag* array = vqArrayCore::make(vqCharClass, vqReal, { 1, length });
    auto* chars = static_cast<vqChar*>(vqArrayCore::data(array)->real);
    for (std::size_t i = 0; i < length; ++i)
        chars[i] = static_cast<vqChar>(static_cast<unsigned char>(text[i]));
    return array;
}

vqArray_tag* vqCreateLogicalScalar(bool value)
{
    vqArray_tag* array = vqArrayCore::makeRealScalar(vqLogicalClass);
    *static_cast<bool*>(vqArrayCore::data(array)->real) = value;
    return array;
}

vqArray_tag* vqCreateDoubleScalar(double value)
{
    vqArray_tag* array = vqArrayCore::makeRealScalar(vqDoubleClass);
    *static_cast<double*>(vqArrayCore::data(array)->real) = value;
    return array;
}

vqArray_tag* vqCreateCellMatrix(std::size_t m, std::size_t n)
{
    return vqArrayCore::make(vqCellClass, vqReal, { m, n });
}

vqArray_tag* vqCreateStructMatrix(std::size_t m, std::size_t n, int nfields, const char** fieldNames)
{
    return vqArrayCore::make(
        vqStructClass, vqReal, { m, n }, vq::detail::checkedFieldNames(nfields, fieldNames));
}

vqArray_tag* vqCreateStructMatrix_730(std::size_t m, std::size_t n, int nfields, const char** fieldNames)
{
    return vqCreateStructMatrix(m, n, nfields, fieldNames);
}

// Copies and lifetime

vqArray_tag* vqCreateSharedDataCopy(const vqArray_tag* array)
{
    return vqArrayCore::shareOf(array, true);
}

void vqMoveCopyOntoHeader(vqArray_tag* target, const vqArray_tag* source)
{
    vqArrayCore::takeShareOf(need(target), need(source));
}

vqArray_tag* vqCreateSharedCopyNotOnArrayList(const vqArray_tag* array)
{
    return vqArrayCore::shareOf(array, false);
}

vqArray_tag* vqUnshareEx(vqArray_tag* array)
{
    vqArrayCore::ensureExclusive(need(array), 0);
    return array;
}

vqArray_tag* vqCreateDeepCopy(const vqArray_tag* array)
{
    vqArray_tag* copy = vqArrayCore::shareOf(array, true);
    try {
        // Unsharing a container gives it shared copies of its elements; those are unshared in
        // turn, walking with a list of our own rather than the call stack.
        vq::detail::guardAllocation([copy] {
            std::vector<vqArray_tag*> pending { copy };
            while (!pending.empty()) {
                vqArray_tag* next = pending.back();
                pending.pop_back();
                vqArrayCore::ensureExclusive(next, 0);
                if (!isContainerClass(next->classID()))
                    continue;
                const vqDataBlock* block = vqArrayCore::data(next);
                auto* const* slot = static_cast<vqArray_tag* const*>(block->real);
                for (std::size_t i = 0, n = block->capacity * vq::detail::slotsPerElement(block); i < n; ++i)
                    if (slot[i])
                        pending.push_back(slot[i]);
            }
        });
    } catch (...) {
        vqArrayCore::destroy(copy);
        throw;
    }
    return copy;
}

bool vqIsShared(const vqArray_tag* array)
{
    return vqArrayCore::data(need(array))->refs > 1;
}

void vqDestroyArray(vqArray_tag* array)
{
    if (!array)
        return;
    // One probe of the live set: the slot found is the one the destruction empties.
    const std::size_t slot = liveSet().find(array);
    if (slot == LiveSet::kNoSlot)
        vqErrMsgIdAndTxt(vq::kErrInvalidArray, "%s", "The array to destroy is not a live array.");
    if (vqArrayCore::isContained(array))
        vqErrMsgIdAndTxt(vq::kErrContainedArray, "%s",
            "The array is held by a cell or struct and goes with its container.");
    vqArrayCore::destroy(array, slot);
}

// Queries

std::size_t vqGetNumberOfElements(const vqArray_tag* array)
{
    return array ? vqArrayCore::count(array) : 0;
}

bool vqIsEmpty(const vqArray_tag* array)
{
    return vqGetNumberOfElements(array) == 0;
}

bool vqIsScalar(const vqArray_tag* array)
{
    return array && vqArrayCore::count(array) == 1;
}

bool vqIsVector(const vqArray_tag* array)
{
    if (!array)
        return false;
    const auto& dims = vqArrayCore::dims(array);
    return dims.size() == 2 && (dims[0] == 1 || dims[1] == 1);
}

bool vqIsRealScalar(const vqArray_tag* array)
{
    return vqIsScalar(array) && !array->isComplex();
}

std::size_t vqGetM(const vqArray_tag* array)
{
    return vqArrayCore::dims(need(array))[0];
}

std::size_t vqGetN(const vqArray_tag* array)
{
    const auto& dims = vqArrayCore::dims(need(array));
    std::size_t n = 1;
    for (std::size_t i = 1; i < dims.size(); ++i)
        n *= dims[i];
    return n;
}

std::size_t vqGetNumberOfDimensions(const vqArray_tag* array)
{
    return vqArrayCore::dims(need(array)).size();
}

const std::size_t* vqGetDims(const vqArray_tag* array)
{
    return vqArrayCore::dims(need(array)).data();
}

const char* vqGetClassName(const vqArray_tag* array)
{
    if (need(array)->classID() == vqOpaqueClass)
        return vq::detail::opaqueClassName(array);
    return classNameOf(array->classID());
}

const char* vqGetClassNameOfID(vqClassID id)
{
    return classNameOf(id);
}

bool vqIsA(const vqArray_tag* array, const char* className)
{
    if (!array || !className)
        return false;
    if (array->classID() == vqOpaqueClass)
        return vq::detail::opaqueIsA(array, className);
    return std::strcmp(classNameOf(array->classID()), className) == 0;
}

bool vqGetNumberOfBytes(const vqArray_tag* array, std::size_t* bytes)
{
    if (!bytes)
        return false;
    *bytes = 0;
    if (!array)
        return false;
    if (array->classID() == vqOpaqueClass)
        return vq::detail::opaqueNumberOfBytes(array, bytes);
    if (dataBytes(array, bytes))
        return true;
    *bytes = 0;
    return false;
}

bool vqIsHeterogeneousArray(const vqArray_tag* array)
{
    return array && vqArrayCore::heterogeneous(array);
}

void vqSetHeterogeneous(vqArray_tag* array, bool heterogeneous)
{
    vqArrayCore::heterogeneous(need(array)) = heterogeneous;
}

// Element data

void* vqGetData(vqArray_tag* array)
{
    need(array);
    if (array->classID() == vqFunctionClass)
        vqErrMsgIdAndTxt(vq::kErrWrongClass, "%s", "A function handle has no element data.");
    vqArrayCore::ensureExclusive(array, 0);
    return vqArrayCore::data(array)->real;
}

const void* vqGetData(const vqArray_tag* array)
{
    need(array);
    if (array->classID() == vqFunctionClass)
        vqErrMsgIdAndTxt(vq::kErrWrongClass, "%s", "A function handle has no element data.");
    return vqArrayCore::data(array)->real;
}

void* vqGetImagData(vqArray_tag* array)
{
    if (!need(array)->isComplex())
        return nullptr;
    vqArrayCore::ensureExclusive(array, 0);
    return vqArrayCore::data(array)->imag;
}

const void* vqGetImagData(const vqArray_tag* array)
{
    return need(array)->isComplex() ? vqArrayCore::data(array)->imag : nullptr;
}

bool* vqGetLogicals(vqArray_tag* array)
{
    needClass(array, vqLogicalClass, "vqGetLogicals");
    return static_cast<bool*>(vqGetData(array));
}

const bool* vqGetLogicals(const vqArray_tag* array)
{
    needClass(array, vqLogicalClass, "vqGetLogicals");
    return static_cast<const bool*>(vqGetData(array));
}

std::string vqArrayToStdString(const vqArray_tag* array)
{
    needClass(array, vqCharClass, "vqArrayToStdString");
    const auto* chars = static_cast<const vqChar*>(vqArrayCore::data(array)->real);
    const std::size_t n = vqArrayCore::count(array);
    std::string text(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(chars[i]);
    return text;
}

char* vqCreateCStrFromArray(const vqArray_tag* array, void* (*allocate)(std::size_t))
{
    if (!array || array->classID() != vqCharClass)
        return nullptr;
    const auto* chars = static_cast<const vqChar*>(vqArrayCore::data(array)->real);
    const std::size_t n = vqArrayCore::count(array);
    auto* text = static_cast<char*>((allocate ? allocate : &utMalloc)(n + 1));
    if (!text)
        return nullptr;
    for (std::size_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(chars[i]);
    text[n] = '\0';
    return text;
}

double vqGetScalar(const vqArray_tag* array)
{
    if (array && array->classID() == vqDoubleClass) {
        // The common read, without the class switch.
        const void* real = vqArrayCore::data(array)->real;
        return real && vqArrayCore::count(array) != 0 ? *static_cast<const double*>(real) : 0.0;
    }
    if (vqGetNumberOfElements(array) == 0)
        return 0.0;
    return vq::detail::elementAsDouble(array->classID(), vqArrayCore::data(array)->real, 0);
}

bool vqReadRealDoubleScalar(const vqArray_tag* array, double* value)
{
    if (!array || array->classID() != vqDoubleClass || array->isComplex() || vqArrayCore::count(array) != 1)
        return false;
    const void* real = vqArrayCore::data(array)->real;
    *value = real ? *static_cast<const double*>(real) : 0.0;
    return true;
}

bool vqIsNaN(double value)
{
    return std::isnan(value);
}

int vqGetString_730(const vqArray_tag* array, char* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 1;
    buffer[0] = '\0';
    if (!array || array->classID() != vqCharClass)
        return 1;
    const auto* chars = static_cast<const vqChar*>(vqArrayCore::data(array)->real);
    const std::size_t n = vqArrayCore::count(array);
    const std::size_t copied = std::min(n, capacity - 1);
    for (std::size_t i = 0; i < copied; ++i)
        buffer[i] = static_cast<char>(chars[i]);
    buffer[copied] = '\0';
    return copied == n ? 0 : 1;
}

// Cells and structs

vqArray_tag* vqGetCell(vqArray_tag* cell, std::size_t index)
{
    needClass(cell, vqCellClass, "vqGetCell");
    checkIndex(index, vqArrayCore::count(cell));
    vqArrayCore::ensureExclusive(cell, 0);
    return static_cast<vqArray_tag**>(vqArrayCore::data(cell)->real)[index];
}

const vqArray_tag* vqGetCell(const vqArray_tag* cell, std::size_t index)
{
    needClass(cell, vqCellClass, "vqGetCell");
    checkIndex(index, vqArrayCore::count(cell));
    return static_cast<vqArray_tag* const*>(vqArrayCore::data(cell)->real)[index];
}

void vqSetCell(vqArray_tag* cell, std::size_t index, vqArray_tag* value)
{
    needClass(cell, vqCellClass, "vqSetCell");
    checkIndex(index, vqArrayCore::count(cell));
    vqArrayCore::storeInSlot(cell, index, value);
}

int vqGetNumberOfFields(const vqArray_tag* structArray)
{
    // Class-folder objects keep fields as structs do.
    if (need(structArray)->classID() != vqObjectClass)
        needClass(structArray, vqStructClass, "vqGetNumberOfFields");
    return static_cast<int>(vqArrayCore::data(structArray)->fields.size());
}

const char* vqGetFieldNameByNumber(const vqArray_tag* structArray, int field)
{
    checkField(structArray, field);
    return vqArrayCore::data(structArray)->fields[static_cast<std::size_t>(field)].c_str();
}

int vqGetFieldNumber(const vqArray_tag* structArray, const char* name)
{
    needClass(structArray, vqStructClass, "vqGetFieldNumber");
    if (!name)
        return -1;
    const auto& fields = vqArrayCore::data(structArray)->fields;
    const auto it = std::find(fields.begin(), fields.end(), name);
    return it == fields.end() ? -1 : static_cast<int>(it - fields.begin());
}

vqArray_tag* vqGetFieldByNumber(vqArray_tag* structArray, std::size_t index, int field)
{
    needClass(structArray, vqStructClass, "vqGetFieldByNumber");
    const std::size_t slot = fieldSlot(structArray, index, field);
    vqArrayCore::ensureExclusive(structArray, 0);
    return static_cast<vqArray_tag**>(vqArrayCore::data(structArray)->real)[slot];
}

const vqArray_tag* vqGetFieldByNumber(const vqArray_tag* structArray, std::size_t index, int field)
{
    needClass(structArray, vqStructClass, "vqGetFieldByNumber");
    const std::size_t slot = fieldSlot(structArray, index, field);
    return static_cast<vqArray_tag* const*>(vqArrayCore::data(structArray)->real)[slot];
}

void vqSetFieldByNumber_730(vqArray_tag* structArray, std::size_t index, int field, vqArray_tag* value)
{
    needClass(structArray, vqStructClass, "vqSetFieldByNumber_730");
    vqArrayCore::storeInSlot(structArray, fieldSlot(structArray, index, field), value);
}

int vqAddField(vqArray_tag* structArray, const char* name)
{
    needClass(structArray, vqStructClass, "vqAddField");
    if (!name || !*name)
        vqErrMsgIdAndTxt(vq::kErrInvalidField, "%s", "A field name is empty.");
    if (const int existing = vqGetFieldNumber(structArray, name); existing >= 0)
        return existing;
    vqArrayCore::addField(structArray, name);
    return vqGetNumberOfFields(structArray) - 1;
}

void vqSetField(vqArray_tag* structArray, std::size_t index, const char* name, vqArray_tag* value)
{
    const int field = vqGetFieldNumber(structArray, name);
    if (field < 0)
        vqErrMsgIdAndTxt(vq::kErrInvalidField, "The struct has no field '%s'.", name ? name : "");
    vqSetFieldByNumber_730(structArray, index, field, value);
}

// Changing arrays

void vqSetDimensions(vqArray_tag* array, const std::size_t* dims, std::size_t ndims)
{
    need(array);
    if (ndims > 0 && !dims)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "The dimensions are missing.");
    vqArrayCore::setDims(array, std::vector<std::size_t>(dims, dims + ndims));
}

void vqResizeArray(vqArray_tag* array, std::size_t ndims, const std::size_t* dims)
{
    need(array);
    if (ndims > 0 && !dims)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "The dimensions are missing.");
    vqArrayCore::resize(array, std::vector<std::size_t>(dims, dims + ndims));
}

void vqSetData(vqArray_tag* array, void* data)
{
    need(array);
    const vqClassID id = array->classID();
    if (id == vqFunctionClass || id == vqOpaqueClass || vq::detail::slotBytes(id) == 0)
        vqErrMsgIdAndTxt(vq::kErrWrongClass, "An array of class %s takes no element data.", classNameOf(id));
    vqDataBlock* old = vqArrayCore::data(array);
    const std::size_t count = vqArrayCore::count(array);
    const std::size_t slotsEach = vq::detail::slotsPerElement(old);
    const std::size_t perElement = vq::detail::slotBytes(id) * slotsEach;
    std::size_t bytes = 0;
    if (data && !vq::detail::findPendingBlock(data, &bytes))
        vqErrMsgIdAndTxt(
            vq::kErrInvalidData, "%s", "The data was not made by vqCallocEx or has an owner already.");
    const std::size_t capacity = perElement ? bytes / perElement : count;
    if (capacity < count)
        vqErrMsgIdAndTxt(vq::kErrInvalidData, "%s", "The data is smaller than the array.");
    auto** slot = static_cast<vqArray_tag**>(data);
    const std::size_t slots = isContainerClass(id) ? capacity * slotsEach : 0;
    for (std::size_t i = 0; i < slots; ++i)
        if (slot[i]
            && (!vqArrayCore::isLive(slot[i]) || vqArrayCore::isContained(slot[i]) || holds(slot[i], array)))
            vqErrMsgIdAndTxt(vq::kErrInvalidData, "%s", "The data holds an array that cannot be taken.");

    auto block = std::make_unique<vqDataBlock>();
    block->classID = id;
    block->capacity = capacity;
    block->fields = old->fields;
    if (array->isComplex()) {
        block->imag = allocZeroed(storageBytes(id, capacity, 1));
        if (old->imag && block->imag)
            std::memcpy(
                block->imag, old->imag, std::min(capacity, old->capacity) * vq::detail::slotBytes(id));
    }
    // Nothing fails from here on: the array takes the storage and what it holds.
    if (data)
        vq::detail::takePendingBlock(data);
    block->real = data;
    block->realFromUt = data != nullptr;
    for (std::size_t i = 0; i < slots; ++i)
        if (slot[i])
            vqArrayCore::adopt(slot[i]);
    vqArrayCore::setData(array, block.release());
    vqArrayCore::release(old);
}
