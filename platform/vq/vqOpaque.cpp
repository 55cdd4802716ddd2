#include "vq/vqCore.h"

#include <cstring>
#include <memory>
#include <string>

struct vqOpaqueKind {
    std::string name;
    vqOpaqueInterface table;
};

namespace {

// Kinds live as long as the process: arrays of them may outlive any registry teardown.
std::vector<vqOpaqueKind*>& kinds()
{
    static auto* registered = vq::detail::guardAllocation([] { return new std::vector<vqOpaqueKind*>; });
    return *registered;
}

// Const or not, the array comes back as it was given.
template <class Array>
Array* needOpaque(Array* array, const char* operation)
{
    vq::detail::needClass(array, vqOpaqueClass, operation);
    return array;
}

vqOpaqueWord* wordsOf(const vqDataBlock* block)
{
    return static_cast<vqOpaqueWord*>(block->real);
}

const vqOpaqueInterface& tableOf(const vqArray_tag* array)
{
    return vqArrayCore::subclass(array)->table;
}

vqGenericTESKCall gGenericTESKCall = nullptr;

} // namespace

namespace vq::detail {

void destroyOpaqueContents(vqArray_tag* array)
{
    if (auto destroy = tableOf(array).destroyArrayContents)
        destroy(array);
}

void copyOpaqueWords(vqArray_tag* array, const vqDataBlock* from, vqDataBlock* to)
{
    const std::size_t n = vqArrayCore::count(array);
    auto copy = tableOf(array).copyElement;
    if (!copy || n == 0)
        return;
    const vqOpaqueWord* source = wordsOf(from);
    vqOpaqueWord* target = wordsOf(to);
    std::size_t done = 0;
    try {
        for (; done < n; ++done)
            copy(array, &source[done], &target[done]);
    } catch (...) {
        // The copies made so far go back, so the abandoned block holds nothing.
        if (auto release = tableOf(array).releaseElement)
            for (std::size_t i = 0; i < done; ++i)
                release(&target[i], array);
        std::memset(target, 0, n * sizeof(vqOpaqueWord));
        throw;
    }
}

void releaseOpaqueWords(vqArray_tag* array, std::size_t first, std::size_t last)
{
    vqOpaqueWord* words = wordsOf(vqArrayCore::data(array));
    auto release = tableOf(array).releaseElement;
    for (std::size_t i = first; i < last; ++i) {
        if (release)
            release(&words[i], array);
        words[i] = nullptr;
    }
}

const char* opaqueClassName(const vqArray_tag* array)
{
    const char* name = nullptr;
    if (auto answer = tableOf(array).getClassName)
        name = answer(array);
    return name ? name : "opaque";
}

bool opaqueIsA(const vqArray_tag* array, const char* className)
{
    if (auto answer = tableOf(array).isA)
        return answer(array, className);
    return std::strcmp(className, "opaque") == 0;
}

bool opaqueNumberOfBytes(const vqArray_tag* array, std::size_t* bytes)
{
    if (auto answer = tableOf(array).getNumberOfBytes) {
        if (answer(array, bytes))
            return true;
        *bytes = 0;
        return false;
    }
    *bytes = vqArrayCore::count(array) * sizeof(vqOpaqueWord);
    return true;
}

vqGenericTESKCall genericTESKCallFor(const vqArray_tag* array)
{
    const vqOpaqueKind* kind = vqGetSubclass(array);
    return kind && kind->name == "TESK" ? gGenericTESKCall : nullptr;
}

} // namespace vq::detail

void vqRegisterGenericTESKCall(vqGenericTESKCall call)
{
    gGenericTESKCall = call;
}

vqOpaqueKind* vqSubclassOpaqueArray(const char* name, const vqOpaqueInterface* table)
{
    if (!name || !*name || !table)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "An opaque kind needs a name and a table.");
    for (const vqOpaqueKind* kind : kinds())
        if (kind->name == name)
            vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "The opaque kind '%s' is registered already.", name);
    return vq::detail::guardAllocation([&] {
        auto kind = std::make_unique<vqOpaqueKind>(vqOpaqueKind { name, *table });
        kinds().push_back(kind.get());
        return kind.release();
    });
}

const char* vqOpaqueKindName(const vqOpaqueKind* kind)
{
    return kind ? kind->name.c_str() : nullptr;
}

const vqOpaqueInterface* vqOpaqueKindTable(const vqOpaqueKind* kind)
{
    return kind ? &kind->table : nullptr;
}

vqArray_tag* vqCreateOpaqueMatrix(std::size_t m, std::size_t n, vqOpaqueKind* kind)
{
    if (!kind)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "An opaque array needs a registered kind.");
    vqArray_tag* array = vqArrayCore::make(vqOpaqueClass, vqReal, { m, n });
    vqArrayCore::subclass(array) = kind;
    return array;
}

vqOpaqueKind* vqGetSubclass(const vqArray_tag* array)
{
    return array && array->classID() == vqOpaqueClass ? vqArrayCore::subclass(array) : nullptr;
}

unsigned char vqGetOpaqueKindMark(const vqArray_tag* array)
{
    return vqArrayCore::kindMark(needOpaque(array, "vqGetOpaqueKindMark"));
}

void vqSetOpaqueKindMark(vqArray_tag* array, unsigned char mark)
{
    vqArrayCore::kindMark(needOpaque(array, "vqSetOpaqueKindMark")) = mark;
}

int vqGetCachedTypeIndex(const vqArray_tag* array)
{
    return vqArrayCore::typeIndex(needOpaque(array, "vqGetCachedTypeIndex"));
}

void vqSetCachedTypeIndex(vqArray_tag* array, int typeIndex)
{
    vqArrayCore::typeIndex(needOpaque(array, "vqSetCachedTypeIndex")) = typeIndex;
}
