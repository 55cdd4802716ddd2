#include "sim/ClassFileEnvironment.h"

#include "dispatcher/Mdispatcher.h"
#include "sim/BuiltinFunctions.h"
#include "sim/ClassFileParser.h"
#include "ut/ut.h"
#include "vq/vq.h"

#include <tesk/teskHostHooks.h>
#include <tesk/teskMetaClassHandlers.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace simclassfile {

namespace {

void readFile(ut_memory_context*, char** text, std::size_t* length, const char* fileName)
{
    *text = nullptr;
    *length = 0;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return;
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (content.empty())
        return;
    auto* copy = static_cast<char*>(utMalloc(content.size() + 1));
    if (!copy)
        return;
    std::memcpy(copy, content.data(), content.size() + 1);
    *text = copy;
    *length = content.size();
}

bool isClassText(const char* text, std::size_t length, const char*)
{
    std::size_t i = 0;
    while (i < length && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    constexpr std::size_t kWord = sizeof("classdef") - 1;
    return length - i >= kWord && std::strncmp(text + i, "classdef", kWord) == 0
        && (length - i == kWord || !std::isalnum(static_cast<unsigned char>(text[i + kWord])));
}

// A class file goes to the builder; any other file has nothing to read at its load.
void readModule(Mlm_DOVRIK_fn& module)
{
    const char* path = module.get_file_path();
    if (!path || !isFileClassdefFcnWrapper(path))
        return;
    char* text = nullptr;
    std::size_t length = 0;
    readFile(nullptr, &text, &length, path);
    const std::string content(text ? text : "", length);
    utFree(text);
    readClassFile(module, content);
}

void callFunctionFile(Mfh_DOVRIK_fn& function, int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    const char* path = function.get_file_path();
    if (!path)
        return;
    const mdsim::FunctionBody* found = findBody(path);
    // A class file's own function does nothing of its own: what a test registers stands for the
    // environment's implicit constructor.
    if (!found && isFileClassdefFcnWrapper(path))
        return;
    if (!found)
        vqErrMsgIdAndTxt(kNoBody, "No body is registered for '%s'.", path);
    const mdsim::FunctionBody body = *found;
    body(nlhs, plhs, nrhs, prhs);
}

// What a meta-class reference ("?Name") calls once the builder has rewritten it.
void metaClassWithoutInit(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    teskMetaClassWithoutInit(nlhs, plhs, nrhs, const_cast<const vqArray_tag**>(prhs));
}

} // namespace

ClassFileEnvironment::ClassFileEnvironment(Mdispatcher& dispatcher)
    : dispatcher_(dispatcher)
{
    teskSetMfileReadFcn(readFile);
    teskSetIsClassFcn(isClassText);
    teskSetExprToArrayFcn(evaluate);
    mdsim::registerBuiltin(dispatcher_, "regexprep", simbuiltins::regexprep);
    mdsim::setFileDefaults(dispatcher_, { readModule, callFunctionFile });
    registerBody("tesk_meta_class_without_init_", metaClassWithoutInit);
}

ClassFileEnvironment::~ClassFileEnvironment()
{
    mdsim::setFileDefaults(dispatcher_, {});
    teskSetExprToArrayFcn(nullptr);
    teskSetIsClassFcn(nullptr);
    teskSetMfileReadFcn(nullptr);
    clearBodies();
}

} // namespace simclassfile
