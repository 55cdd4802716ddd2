#include "vq/vqCore.h"

#include <algorithm>
#include <vector>

namespace {

[[noreturn]] void undefinedFunction()
{
    vqErrMsgIdAndTxt(vq::kErrUndefinedFunction, "%s", "Undefined function: there is no function to call.");
}

void discardResult(vqArray_tag* result)
{
    if (result && vqArrayCore::isLive(result) && !vqArrayCore::isContained(result))
        vqArrayCore::destroy(result);
}

void recordUserError(const fl::except::IUserException& error) noexcept
{
    try {
        vq::detail::recordLastError(error.GetID(), error.GetMessageTxt());
    } catch (...) {
        vq::detail::recordLastError({}, {});
    }
}

} // namespace

vqArray_tag* vqCreateFunctionHandle(vqFunctionHandleCall call, void* payload, vqFunctionHandlePayloadOp copy,
    vqFunctionHandlePayloadOp destroy)
{
    if (!call)
        undefinedFunction();
    if (!copy != !destroy)
        vqErrMsgIdAndTxt(
            vq::kErrInvalidArgument, "%s", "A handle payload needs both a copy and a destroy operation.");
    vqArray_tag* handle = vqArrayCore::make(vqFunctionClass, vqReal, { 1, 1 });
    *static_cast<vqHandleValue*>(vqArrayCore::data(handle)->real) = { call, payload, copy, destroy };
    return handle;
}

namespace {

const vqHandleValue* scalarHandleValue(const vqArray_tag* handle)
{
    if (!handle || handle->classID() != vqFunctionClass || vqArrayCore::count(handle) != 1)
        return nullptr;
    return static_cast<const vqHandleValue*>(vqArrayCore::data(handle)->real);
}

} // namespace

const void* vqGetFunctionHandleTarget(const vqArray_tag* handle)
{
    const vqHandleValue* value = scalarHandleValue(handle);
    return value ? value->payload : nullptr;
}

namespace {

std::vector<const vqFunctionHandleTable*>& handleTables()
{
    static std::vector<const vqFunctionHandleTable*> tables;
    return tables;
}

const vqFunctionHandleTable* tableOf(const vqHandleValue& value)
{
    if (!value.copy)
        return nullptr;
    for (const vqFunctionHandleTable* table : handleTables())
        if (table->copy == value.copy && table->destroy == value.destroy)
            return table;
    return nullptr;
}

} // namespace

void vqFunctionHandleRegistration(const vqFunctionHandleTable* table)
{
    if (!table || !table->copy || !table->destroy || !table->equate || !table->toString)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "A handle type table needs all of its operations.");
    vq::detail::guardAllocation([&] {
        auto& tables = handleTables();
        if (std::find(tables.begin(), tables.end(), table) == tables.end())
            tables.push_back(table);
    });
}

bool vqFunctionHandlesEqual(const vqArray_tag* a, const vqArray_tag* b)
{
    const vqHandleValue* first = scalarHandleValue(a);
    const vqHandleValue* second = scalarHandleValue(b);
    if (!first || !second)
        return false;
    const vqFunctionHandleTable* table = tableOf(*first);
    if (table && table == tableOf(*second))
        return table->equate(first->payload, second->payload);
    return first->call == second->call && first->payload == second->payload;
}

std::string vqFunctionHandleToString(const vqArray_tag* handle)
{
    const vqHandleValue* value = scalarHandleValue(handle);
    const vqFunctionHandleTable* table = value ? tableOf(*value) : nullptr;
    return table ? table->toString(value->payload) : std::string();
}

vqFunctionHandleCall vqGetFunctionHandleCall(const vqArray_tag* handle)
{
    const vqHandleValue* value = scalarHandleValue(handle);
    return value ? value->call : nullptr;
}

void vqInvokeFunctionHandle(vqArray_tag* handle, int nout, vqArray_tag** outs, int nin, vqArray_tag** ins)
{
    if (!handle)
        undefinedFunction();
    vq::detail::needClass(handle, vqFunctionClass, "vqInvokeFunctionHandle");
    if (vqArrayCore::count(handle) != 1)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "Only a scalar function handle can be called.");
    if (nout < 0 || nin < 0 || (nout > 0 && !outs) || (nin > 0 && !ins))
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "%s", "The output or input arrays are missing.");
    vqDataBlock* block = vqArrayCore::data(handle);
    const vqHandleValue value = *static_cast<const vqHandleValue*>(block->real);
    if (!value.call)
        undefinedFunction();

    std::vector<vqArray_tag*> results = vq::detail::guardAllocation(
        [nout] { return std::vector<vqArray_tag*>(static_cast<std::size_t>(std::max(nout, 1)), nullptr); });
    // The function may destroy the last array holding its handle; its payload must outlive the call.
    vqArrayCore::retain(block);
    auto unwind = [&] {
        vqArrayCore::release(block);
        for (vqArray_tag* result : results)
            discardResult(result);
    };
    try {
        value.call(value.payload, nout, results.data(), nin, ins);
    } catch (const fl::except::IUserException& error) {
        // The environment reports a failed call as its last error, whatever raised it.
        recordUserError(error);
        unwind();
        throw;
    } catch (...) {
        unwind();
        throw;
    }
    vqArrayCore::release(block);

    if (nout == 0) {
        if (outs)
            outs[0] = results[0];
        else
            discardResult(results[0]);
        return;
    }
    for (int i = 0; i < nout; ++i)
        outs[i] = results[static_cast<std::size_t>(i)] ? results[static_cast<std::size_t>(i)]
                                                       : vqArrayCore::make(vqUnknownClass, vqReal, { 0, 0 });
}
