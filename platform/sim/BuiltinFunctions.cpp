#include "sim/BuiltinFunctions.h"

#include "dispatcher/Mdispatcher.h"
#include "vq/vq.h"

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSVisitor.h>
#include <tesk/omObjectArray.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

namespace simbuiltins {

namespace {

using Dims = std::vector<std::size_t>;

[[noreturn]] void invalid(const char* function, const char* why)
{
    vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s: %s", function, why);
}

void needInputs(const char* function, int nrhs, vqArray_tag** prhs, int least, int most)
{
    if (nrhs < least)
        matrix::detail::error_minrhs();
    if (most >= 0 && nrhs > most)
        matrix::detail::error_maxrhs();
    for (int i = 0; i < nrhs; ++i) {
        if (!prhs[i])
            invalid(function, "An input is missing.");
    }
}

Dims dimsOf(const vqArray_tag* array)
{
    const std::size_t* dims = vqGetDims(array);
    return Dims(dims, dims + vqGetNumberOfDimensions(array));
}

std::size_t bytesPerElement(vqClassID id)
{
    switch (id) {
    case vqLogicalClass:
    case vqInt8Class:
    case vqUint8Class:
        return 1;
    case vqCharClass:
    case vqInt16Class:
    case vqUint16Class:
        return 2;
    case vqSingleClass:
    case vqInt32Class:
    case vqUint32Class:
        return 4;
    case vqDoubleClass:
    case vqInt64Class:
    case vqUint64Class:
        return 8;
    default:
        return 0;
    }
}

// One element of a result: which source array and which of its elements.
struct Pick {
    const vqArray_tag* source;
    std::size_t index;
};

bool sameKind(const vqArray_tag* a, const vqArray_tag* b)
{
    if (a->classID() != b->classID())
        return false;
    if (a->classID() == vqOpaqueClass) {
        if (vqGetSubclass(a) != vqGetSubclass(b))
            return false;
        // Objects of this system join only with objects of their own class.
        if (!teskIsTESK(a))
            return true;
        const char* classA = vqGetClassName(a);
        const char* classB = vqGetClassName(b);
        return std::strcmp(classA ? classA : "", classB ? classB : "") == 0;
    }
    if (a->classID() == vqStructClass) {
        const int fields = vqGetNumberOfFields(a);
        if (fields != vqGetNumberOfFields(b))
            return false;
        for (int f = 0; f < fields; ++f) {
            if (std::strcmp(vqGetFieldNameByNumber(a, f), vqGetFieldNameByNumber(b, f)) != 0)
                return false;
        }
    }
    return true;
}

// A new array of the class (and kind) of the first pick's source with the dimensions, whose
// element i copies picks[i]. Every source must be of that one kind.
vqArray_tag* assemble(
    const char* function, const vqArray_tag* model, const Dims& dims, const std::vector<Pick>& picks)
{
    const std::size_t count = picks.size();
    const vqClassID id = model->classID();
    vqArray_tag* result = nullptr;
    if (const std::size_t size = bytesPerElement(id)) {
        bool complex = false;
        for (const Pick& pick : picks)
            complex = complex || pick.source->isComplex();
        result = vqCreateNumericMatrix_730(count, 1, id, complex ? vqComplex : vqReal);
        auto* real = static_cast<unsigned char*>(vqGetData(result));
        auto* imag = static_cast<unsigned char*>(vqGetImagData(result));
        for (std::size_t i = 0; i < count; ++i) {
            const vqArray_tag* source = picks[i].source;
            const std::size_t at = picks[i].index * size;
            std::memcpy(real + i * size, static_cast<const unsigned char*>(vqGetData(source)) + at, size);
            if (imag && source->isComplex())
                std::memcpy(
                    imag + i * size, static_cast<const unsigned char*>(vqGetImagData(source)) + at, size);
        }
    } else if (id == vqCellClass) {
        result = vqCreateCellMatrix(count, 1);
        for (std::size_t i = 0; i < count; ++i) {
            if (const vqArray_tag* cell = vqGetCell(picks[i].source, picks[i].index))
                vqSetCell(result, i, vqCreateSharedDataCopy(cell));
        }
    } else if (id == vqStructClass) {
        const int fields = vqGetNumberOfFields(model);
        std::vector<const char*> names;
        for (int f = 0; f < fields; ++f)
            names.push_back(vqGetFieldNameByNumber(model, f));
        result = vqCreateStructMatrix(count, 1, fields, names.data());
        for (std::size_t i = 0; i < count; ++i) {
            for (int f = 0; f < fields; ++f) {
                if (const vqArray_tag* value = vqGetFieldByNumber(picks[i].source, picks[i].index, f))
                    vqSetFieldByNumber_730(result, i, f, vqCreateSharedDataCopy(value));
            }
        }
    } else if (id == vqOpaqueClass) {
        vqOpaqueKind* kind = vqGetSubclass(model);
        const vqOpaqueInterface* table = vqOpaqueKindTable(kind);
        result = vqCreateOpaqueMatrix(count, 1, kind);
        vqSetOpaqueKindMark(result, vqGetOpaqueKindMark(model));
        vqSetCachedTypeIndex(result, vqGetCachedTypeIndex(model));
        vqSetHeterogeneous(result, vqIsHeterogeneousArray(model));
        auto* words = static_cast<vqOpaqueWord*>(vqGetData(result));
        for (std::size_t i = 0; i < count; ++i) {
            const auto* source = static_cast<const vqOpaqueWord*>(vqGetData(picks[i].source));
            table->copyElement(result, source + picks[i].index, words + i);
        }
    } else {
        invalid(function, "Arrays of this class cannot be rearranged.");
    }
    vqSetDimensions(result, dims.data(), dims.size());
    return result;
}

// The column-major subscripts of a linear index.
void subscripts(std::size_t index, const Dims& dims, Dims& out)
{
    out.resize(dims.size());
    for (std::size_t d = 0; d < dims.size(); ++d) {
        out[d] = dims[d] ? index % dims[d] : 0;
        index = dims[d] ? index / dims[d] : 0;
    }
}

std::size_t linearIndex(const Dims& subs, const Dims& dims)
{
    std::size_t index = 0;
    for (std::size_t d = dims.size(); d-- > 0;)
        index = index * dims[d] + subs[d];
    return index;
}

vqArray_tag* permuted(const char* function, const vqArray_tag* a, const std::vector<std::size_t>& order)
{
    Dims source = dimsOf(a);
    source.resize(std::max(source.size(), order.size()), 1);
    Dims dims(order.size());
    for (std::size_t d = 0; d < order.size(); ++d)
        dims[d] = source[order[d]];
    const std::size_t count = vqGetNumberOfElements(a);
    std::vector<Pick> picks(count, Pick { a, 0 });
    Dims subs;
    Dims sourceSubs(source.size());
    for (std::size_t i = 0; i < count; ++i) {
        subscripts(i, dims, subs);
        for (std::size_t d = 0; d < order.size(); ++d)
            sourceSubs[order[d]] = subs[d];
        picks[i].index = linearIndex(sourceSubs, source);
    }
    return assemble(function, a, dims, picks);
}

vqArray_tag* transposed(const char* function, int nrhs, vqArray_tag** prhs)
{
    needInputs(function, nrhs, prhs, 1, 1);
    if (vqGetNumberOfDimensions(prhs[0]) != 2)
        invalid(function, "Transposing is not defined for arrays of more than two dimensions.");
    return permuted(function, prhs[0], { 1, 0 });
}

template <class T>
void sortColumn(const T* values, std::size_t start, std::size_t stride, std::size_t length,
    std::vector<std::size_t>& order)
{
    order.resize(length);
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    auto key = [&](std::size_t k) { return values[start + k * stride]; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const T a = key(x);
        const T b = key(y);
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) || std::isnan(b))
                return !std::isnan(a) && std::isnan(b);
        }
        return a < b;
    });
}

template <class T>
void sortAll(const vqArray_tag* a, std::size_t length, std::size_t stride, std::vector<Pick>& picks,
    vqArray_tag* indices)
{
    const auto* values = static_cast<const T*>(vqGetData(a));
    auto* where = indices ? static_cast<double*>(vqGetData(indices)) : nullptr;
    const std::size_t count = vqGetNumberOfElements(a);
    std::vector<std::size_t> order;
    // Each run along the sorted dimension starts at a base index; runs of the
    // same outer block are stride apart.
    for (std::size_t base = 0; base < count; ++base) {
        if ((base / stride) % length != 0)
            continue;
        sortColumn(values, base, stride, length, order);
        for (std::size_t k = 0; k < length; ++k) {
            picks[base + k * stride] = Pick { a, base + order[k] * stride };
            if (where)
                where[base + k * stride] = static_cast<double>(order[k] + 1);
        }
    }
}

} // namespace

void transpose(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    plhs[0] = transposed("transpose", nrhs, prhs);
}

void ctranspose(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    vqArray_tag* result = transposed("ctranspose", nrhs, prhs);
    if (result->isComplex()) {
        const std::size_t count = vqGetNumberOfElements(result);
        void* imag = vqGetImagData(result);
        for (std::size_t i = 0; i < count; ++i) {
            switch (result->classID()) {
            case vqDoubleClass:
                static_cast<double*>(imag)[i] = -static_cast<double*>(imag)[i];
                break;
            case vqSingleClass:
                static_cast<float*>(imag)[i] = -static_cast<float*>(imag)[i];
                break;
            default:
                invalid("ctranspose", "Complex integers cannot be conjugated.");
            }
        }
    }
    plhs[0] = result;
}

void permute(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    needInputs("permute", nrhs, prhs, 2, 2);
    const vqArray_tag* orderArray = prhs[1];
    if (orderArray->classID() != vqDoubleClass || orderArray->isComplex())
        invalid("permute", "The order must be a real double vector.");
    const std::size_t k = vqGetNumberOfElements(orderArray);
    const auto* values = static_cast<const double*>(vqGetData(orderArray));
    if (k < vqGetNumberOfDimensions(prhs[0]))
        invalid("permute", "The order must name every dimension of the array.");
    std::vector<std::size_t> order(k);
    std::vector<bool> seen(k, false);
    for (std::size_t d = 0; d < k; ++d) {
        const double v = values[d];
        if (!(v >= 1 && v <= static_cast<double>(k)) || v != std::floor(v)
            || seen[static_cast<std::size_t>(v) - 1])
            invalid("permute", "The order must hold each dimension once.");
        order[d] = static_cast<std::size_t>(v) - 1;
        seen[order[d]] = true;
    }
    plhs[0] = permuted("permute", prhs[0], order);
}

void reshape(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    needInputs("reshape", nrhs, prhs, 2, -1);
    const int sizeCount = nrhs - 1;
    std::size_t capacity
        = sizeCount == 1 ? vqGetNumberOfElements(prhs[1]) : static_cast<std::size_t>(sizeCount);
    capacity = std::max<std::size_t>(capacity, 2);
    Dims dims(capacity, 1);
    int nd = static_cast<int>(capacity);
    const std::size_t count = vqGetDims(sizeCount, prhs + 1, dims.data(), &nd);
    dims.resize(static_cast<std::size_t>(nd));
    const vqArray_tag* a = prhs[0];
    if (count != vqGetNumberOfElements(a))
        invalid("reshape", "The new size must hold as many elements as the array.");
    std::vector<Pick> picks(count, Pick { a, 0 });
    for (std::size_t i = 0; i < count; ++i)
        picks[i].index = i;
    plhs[0] = assemble("reshape", a, dims, picks);
}

namespace {

// The names of the public, visible properties of the class of an object array's elements,
// each once, in the order the class lists them.
std::vector<std::string> propertyNames(const vqArray_tag* objects)
{
    if (!omGetHomogeneousClass(objects, false))
        invalid("fieldnames", "The objects must be of one class.");
    tesk::COSClass* cls = omGetArrayElement(objects, 0)->getClass();
    struct Collect : tesk::COSVisitor<tesk::COSPropInfo*> {
        std::vector<std::string> names;
        void visit(tesk::COSPropInfo* property) override
        {
            if (!property || !property->isVisible() || property->getMemberGetAccess() != tesk::kPublicAccess)
                return;
            std::string name = property->getName() ? property->getName() : "";
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
    } collect;
    cls->applyToAllProperties(&collect);
    return collect.names;
}

} // namespace

void fieldnames(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    needInputs("fieldnames", nrhs, prhs, 1, 1);
    const vqArray_tag* s = prhs[0];
    std::vector<std::string> names;
    if (s->classID() == vqStructClass) {
        for (int f = 0; f < vqGetNumberOfFields(s); ++f)
            names.emplace_back(vqGetFieldNameByNumber(s, f));
    } else if (teskIsTESK(s)) {
        names = propertyNames(s);
    } else {
        invalid("fieldnames", "The input must be a struct or an object array.");
    }
    vqArray_tag* cell = vqCreateCellMatrix(names.size(), 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        vqSetCell(cell, i, vqCreateString(names[i].c_str()));
    plhs[0] = cell;
}

void sort(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    needInputs("sort", nrhs, prhs, 1, 1);
    const vqArray_tag* a = prhs[0];
    if (a->isComplex() || !bytesPerElement(a->classID()))
        invalid("sort", "Only real numeric, logical and char arrays can be sorted.");
    const Dims dims = dimsOf(a);
    std::size_t dim = 0;
    while (dim < dims.size() && dims[dim] == 1)
        ++dim;
    if (dim == dims.size())
        dim = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < dim; ++d)
        stride *= dims[d];
    const std::size_t length = dims[dim];
    const std::size_t count = vqGetNumberOfElements(a);
    std::vector<Pick> picks(count, Pick { a, 0 });
    vqArray_tag* indices = nullptr;
    if (nlhs > 1) {
        indices = vqCreateDoubleMatrix(count, 1, vqReal);
        vqSetDimensions(indices, dims.data(), dims.size());
    }
    if (length > 0) {
        switch (a->classID()) {
        case vqLogicalClass:
            sortAll<bool>(a, length, stride, picks, indices);
            break;
        case vqCharClass:
            sortAll<vqChar>(a, length, stride, picks, indices);
            break;
        case vqDoubleClass:
            sortAll<double>(a, length, stride, picks, indices);
            break;
        case vqSingleClass:
            sortAll<float>(a, length, stride, picks, indices);
            break;
        case vqInt8Class:
            sortAll<std::int8_t>(a, length, stride, picks, indices);
            break;
        case vqUint8Class:
            sortAll<std::uint8_t>(a, length, stride, picks, indices);
            break;
        case vqInt16Class:
            sortAll<std::int16_t>(a, length, stride, picks, indices);
            break;
        case vqUint16Class:
            sortAll<std::uint16_t>(a, length, stride, picks, indices);
            break;
        case vqInt32Class:
            sortAll<std::int32_t>(a, length, stride, picks, indices);
            break;
        case vqUint32Class:
            sortAll<std::uint32_t>(a, length, stride, picks, indices);
            break;
        case vqInt64Class:
            sortAll<std::int64_t>(a, length, stride, picks, indices);
            break;
        default:
            sortAll<std::uint64_t>(a, length, stride, picks, indices);
            break;
        }
    }
    plhs[0] = assemble("sort", a, dims, picks);
    if (nlhs > 1)
        plhs[1] = indices;
}

namespace {

bool isPlainEmpty(const vqArray_tag* a)
{
    const Dims dims = dimsOf(a);
    return dims.size() == 2 && dims[0] == 0 && dims[1] == 0;
}

vqArray_tag* concatenated(const char* function, std::size_t dim, int count, vqArray_tag** arrays)
{
    std::vector<const vqArray_tag*> parts;
    for (int i = 0; i < count; ++i) {
        if (!arrays[i])
            invalid(function, "An input is missing.");
        if (!isPlainEmpty(arrays[i]))
            parts.push_back(arrays[i]);
    }
    if (parts.empty())
        return count > 0 ? vqCreateSharedDataCopy(arrays[0]) : vqCreateDoubleMatrix(0, 0, vqReal);
    const vqArray_tag* model = parts[0];
    std::size_t rank = dim + 1;
    for (const vqArray_tag* part : parts)
        rank = std::max(rank, vqGetNumberOfDimensions(part));
    Dims dims = dimsOf(model);
    dims.resize(rank, 1);
    dims[dim] = 0;
    for (const vqArray_tag* part : parts) {
        if (!sameKind(model, part))
            invalid(function, "The arrays must be of one class.");
        Dims partDims = dimsOf(part);
        partDims.resize(rank, 1);
        for (std::size_t d = 0; d < rank; ++d) {
            if (d != dim && partDims[d] != dims[d])
                invalid(function, "The dimensions of the arrays being concatenated are not consistent.");
        }
        dims[dim] += partDims[dim];
    }
    // Blocks of the dimensions up to dim come from each part in turn, once per
    // combination of the dimensions after it.
    std::size_t inner = 1;
    for (std::size_t d = 0; d < dim; ++d)
        inner *= dims[d];
    std::size_t outer = 1;
    for (std::size_t d = dim + 1; d < rank; ++d)
        outer *= dims[d];
    std::vector<Pick> picks;
    for (std::size_t o = 0; o < outer; ++o) {
        for (const vqArray_tag* part : parts) {
            const std::size_t block
                = inner * (dim < vqGetNumberOfDimensions(part) ? vqGetDims(part)[dim] : 1);
            for (std::size_t k = 0; k < block; ++k)
                picks.push_back(Pick { part, o * block + k });
        }
    }
    dims.resize(std::max<std::size_t>(2, dims.size()));
    return assemble(function, model, dims, picks);
}

std::size_t dimensionArgument(const vqArray_tag* a)
{
    if (a->classID() != vqDoubleClass || a->isComplex() || vqGetNumberOfElements(a) != 1)
        invalid("cat", "The dimension must be a real double scalar.");
    const double v = *static_cast<const double*>(vqGetData(a));
    if (!(v >= 1 && v <= 64) || v != std::floor(v))
        invalid("cat", "The dimension must be a positive integer of at most 64.");
    return static_cast<std::size_t>(v) - 1;
}

} // namespace

void cat(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    needInputs("cat", nrhs, prhs, 1, -1);
    plhs[0] = concatenated("cat", dimensionArgument(prhs[0]), nrhs - 1, prhs + 1);
}

void horzcat(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    plhs[0] = concatenated("horzcat", 1, nrhs, prhs);
}

void vertcat(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    plhs[0] = concatenated("vertcat", 0, nrhs, prhs);
}

namespace {

vqArray_tag* allEqual(const char* function, int nrhs, vqArray_tag** prhs, bool nansDiffer)
{
    needInputs(function, nrhs, prhs, 2, -1);
    bool equal = true;
    for (int i = 1; i < nrhs && equal; ++i)
        equal = vqAreMatricesEqualNanOptional(prhs[0], prhs[i], nansDiffer);
    return vqCreateLogicalScalar(equal);
}

} // namespace

void isequal(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    plhs[0] = allEqual("isequal", nrhs, prhs, true);
}

void isequalwithequalnans(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    plhs[0] = allEqual("isequalwithequalnans", nrhs, prhs, false);
}

namespace {

// Copies a bracket expression from its "[" on; returns the index of its "]".
std::size_t copyBracket(const std::string& pattern, std::size_t at, std::string& out)
{
    std::size_t i = at;
    out += pattern[i++];
    if (i < pattern.size() && pattern[i] == '^')
        out += pattern[i++];
    if (i < pattern.size() && pattern[i] == ']')
        out += pattern[i++];
    for (; i < pattern.size(); ++i) {
        out += pattern[i];
        if (pattern[i] == '\\' && i + 1 < pattern.size())
            out += pattern[++i];
        else if (pattern[i] == ']')
            return i;
    }
    invalid("regexprep", "A bracket expression is not closed.");
}

// The pattern in ECMAScript's terms (see the header).
std::string ecmaPattern(const std::string& pattern)
{
    std::string out;
    std::vector<std::size_t> groups; // where each open group begins in out
    bool repeatable = false; // whether a quantifier here has something to repeat
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
            repeatable = true;
        } else if (c == '[') {
            i = copyBracket(pattern, i, out);
            repeatable = true;
        } else if (c == '(') {
            groups.push_back(out.size());
            out += c;
            repeatable = false;
        } else if (c == ')' && !groups.empty()) {
            const std::size_t start = groups.back();
            groups.pop_back();
            out += c;
            const bool capturing = out.compare(start, 2, "(?") != 0;
            if (capturing && i + 1 < pattern.size() && (pattern[i + 1] == '+' || pattern[i + 1] == '*')) {
                const std::string inner = out.substr(start + 1);
                out.erase(start);
                out += "((?:" + inner + pattern[++i] + ")";
            }
            repeatable = true;
        } else if (c == '|') {
            out += c;
            repeatable = false;
        } else if ((c == '?' || c == '*' || c == '+') && !repeatable) {
            out += '\\';
            out += c;
            repeatable = true;
        } else {
            out += c;
            repeatable = c != '^';
        }
    }
    return out;
}

} // namespace

void regexprep(int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    needInputs("regexprep", nrhs, prhs, 3, 3);
    for (int i = 0; i < nrhs; ++i) {
        if (prhs[i]->classID() != vqCharClass)
            invalid("regexprep", "The text, the pattern and the replacement must be texts.");
    }
    std::regex pattern;
    try {
        pattern = std::regex(ecmaPattern(vqArrayToStdString(prhs[1])));
    } catch (const std::regex_error&) {
        invalid("regexprep", "The pattern cannot be read.");
    }
    const std::string result
        = std::regex_replace(vqArrayToStdString(prhs[0]), pattern, vqArrayToStdString(prhs[2]));
    plhs[0] = vqCreateString(result.c_str());
}

void registerBuiltinFunctions(Mdispatcher& dispatcher)
{
    struct Entry {
        const char* name;
        void (*body)(int, vqArray_tag**, int, vqArray_tag**);
    };
    static constexpr Entry kFunctions[] = {
        { "transpose", &transpose },
        { "ctranspose", &ctranspose },
        { "permute", &permute },
        { "reshape", &reshape },
        { "fieldnames", &fieldnames },
        { "fields", &fieldnames },
        { "sort", &sort },
        { "cat", &cat },
        { "horzcat", &horzcat },
        { "vertcat", &vertcat },
        { "isequal", &isequal },
        { "isequalwithequalnans", &isequalwithequalnans },
        { "regexprep", &regexprep },
    };
    for (const Entry& entry : kFunctions)
        mdsim::registerBuiltin(dispatcher, entry.name, entry.body);
}

} // namespace simbuiltins
