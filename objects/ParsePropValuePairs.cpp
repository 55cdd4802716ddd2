/*
 * Turns call arguments into name/value pairs in two passes. CountPVPairs walks backward from the
 * last argument to find how long a run at the end forms a list and how many pairs it gives.
 * ParsePropValuePairs requires that run to span all the arguments, then walks forward and appends
 * the pairs of each text, struct or cell. The pairs point at the caller's arrays instead of
 * copying them, so the arguments must outlive the pairs.
 */
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "foundation/OutOfMemory.h"
#include "objects/PropValuePair.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

bool isClass(const vqArray_tag* array, vqClassID id)
{
    return array && array->classID() == id;
}

bool isText(const vqArray_tag* array)
{
    return isClass(array, vqCharClass);
}

// One pair per field of each element: 3 elements with 2 fields give 6.
std::int64_t structPairCount(const vqArray_tag* structArray)
{
    return static_cast<std::int64_t>(vqGetNumberOfFields(structArray))
        * static_cast<std::int64_t>(vqGetNumberOfElements(structArray));
}

[[noreturn]] void raiseBadPairs()
{
    vqErrMsgId(keys::key_BadParamValuePairs());
}

// A value slot of a cell or struct that holds no array cannot be set or tested.
const vqArray_tag* needValue(const vqArray_tag* value)
{
    if (!value)
        raiseBadPairs();
    return value;
}

// Only a pair of several values keeps the `values` pointer, which must then lie in the caller's
// cell. A single value is read out here, so callers may pass the address of a local.
void appendPair(
    PropValuePairList& pairs, const std::string& name, const vqArray_tag* const* values, std::size_t count)
{
    translateOutOfMemory([&] {
        PropValuePairPtr pair;
        if (count > 1)
            pair = std::make_unique<MultiPropValuePair>(
                COSNameID(name.c_str()), values, static_cast<std::int32_t>(count));
        else
            pair = std::make_unique<SimplePropValuePair>(COSNameID(name.c_str()), values[0]);
        pairs.push_back(std::move(pair));
    });
}

std::string textOf(const vqArray_tag* array)
{
    return translateOutOfMemory([&] { return vqArrayToStdString(array); });
}

// A names cell and its values cell: column n of the values holds name n's value for each object.
void appendCellPairs(PropValuePairList& pairs, int numObjects, const vqArray_tag* names,
    const vqArray_tag* values, bool checkRows)
{
    const std::size_t rows = vqGetM(values);
    const std::size_t columns = vqGetN(values);
    // One row serves any number of objects. The negative count is tested first, since the cast
    // would turn it into a huge size.
    if (checkRows && rows != 1 && (numObjects < 0 || rows != static_cast<std::size_t>(numObjects)))
        vqErrMsgId(keys::key_ValueCellDimension());
    const std::size_t nameCount = vqGetNumberOfElements(names);
    if (columns != nameCount)
        vqErrMsgId(keys::key_ValueCellValue());
    if (rows > INT32_MAX)
        raiseBadPairs();
    const auto* slots = static_cast<const vqArray_tag* const*>(vqGetData(values));
    for (std::size_t n = 0; n < nameCount; ++n) {
        const vqArray_tag* name = vqGetCell(names, n);
        if (!isText(name) || vqIsEmpty(name))
            vqErrMsgId(keys::key_EmptyParamCell());
        // An empty column gives the name no value at all.
        if (rows == 0)
            raiseBadPairs();
        // Cells lie column by column: with 3 rows, the name at n = 2 owns slots 6 to 8.
        const vqArray_tag* const* column = slots + n * rows;
        for (std::size_t m = 0; m < rows; ++m)
            needValue(column[m]);
        appendPair(pairs, textOf(name), column, rows);
    }
}

void appendStructPairs(PropValuePairList& pairs, const vqArray_tag* structArray)
{
    const std::size_t elements = vqGetNumberOfElements(structArray);
    const int fields = vqGetNumberOfFields(structArray);
    // Elements run outermost: 2 elements with fields a and b append a, b, a, b, each with a single
    // value.
    for (std::size_t e = 0; e < elements; ++e) {
        for (int f = 0; f < fields; ++f) {
            const vqArray_tag* value = needValue(vqGetFieldByNumber(structArray, e, f));
            appendPair(pairs, vqGetFieldNameByNumber(structArray, f), &value, 1);
        }
    }
}

} // namespace

int CountPVPairs(int nargs, const vqArray_tag** args, int* covered)
{
    if (!args)
        nargs = 0;
    int i = nargs - 1;
    std::int64_t count = 0;
    while (i >= 0) {
        const vqArray_tag* arg = args[i];
        if (i > 0 && isClass(args[i - 1], vqCellClass) && isClass(arg, vqCellClass)) {
            // Two names fit a values cell of 2 elements or of 2 columns, such as 5-by-2; both give
            // 2 pairs, since rows add values and not pairs.
            const std::size_t names = vqGetNumberOfElements(args[i - 1]);
            if (names == vqGetNumberOfElements(arg))
                count += static_cast<std::int64_t>(names);
            else if (names == vqGetN(arg))
                count += static_cast<std::int64_t>(names);
            else
                vqErrMsgId(keys::key_ParamValueCellMismatch());
            i -= 2;
        } else if (isClass(arg, vqStructClass)) {
            // The texts just before a struct decide its role. After 3 texts (name, value, name) it
            // is the last value: 2 pairs from 4 arguments. After 2 texts, those make 1 pair and
            // the struct adds one per field and element.
            if (i > 0 && isText(args[i - 1])) {
                int k = 0;
                while (k < i && isText(args[i - 1 - k]))
                    ++k;
                // An odd run ends with the struct's own name; an even one pairs up among itself.
                if (k % 2 == 1)
                    count += (k + 1) / 2;
                else
                    count += k / 2 + structPairCount(arg);
                i -= k + 1;
            } else {
                count += structPairCount(arg);
                i -= 1;
            }
        } else if (i > 0 && isText(args[i - 1])) {
            count += 1;
            i -= 2;
        } else {
            break;
        }
        // Tested each round on the 64-bit sum, so the narrowing at the return loses nothing.
        if (count > INT_MAX)
            raiseBadPairs();
    }
    // `i` stands on the last argument outside the run: with 5 arguments and a stop at 1, the run
    // covers 3.
    if (covered)
        *covered = nargs - 1 - i;
    return static_cast<int>(count);
}

void ParsePropValuePairs(
    PropValuePairList& pairs, int numObjects, int nargs, const vqArray_tag** args, bool checkRows)
{
    if (nargs < 0)
        raiseBadPairs();
    // Counting first rejects a list with stray leading arguments before any pair is appended. Null
    // `args` cover nothing, so they pass only with `nargs` 0.
    int covered = 0;
    CountPVPairs(nargs, args, &covered);
    if (covered != nargs)
        raiseBadPairs();
    int j = 0;
    while (j < nargs) {
        const vqArray_tag* arg = args[j];
        if (isText(arg)) {
            if (j + 1 >= nargs)
                raiseBadPairs();
            const vqArray_tag* value = needValue(args[j + 1]);
            appendPair(pairs, textOf(arg), &value, 1);
            j += 2;
        } else if (isClass(arg, vqStructClass)) {
            appendStructPairs(pairs, arg);
            j += 1;
        } else if (isClass(arg, vqCellClass)) {
            if (j + 1 >= nargs || !isClass(args[j + 1], vqCellClass))
                raiseBadPairs();
            appendCellPairs(pairs, numObjects, arg, args[j + 1], checkRows);
            j += 2;
        } else {
            vqErrMsgId(keys::key_InvalidArgumentPVP());
        }
    }
}

} // namespace tesk
