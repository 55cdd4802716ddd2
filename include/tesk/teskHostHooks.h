// The services of the environment that the class system calls: the environment's start-up
// hands each in through its setter, and a later call replaces the earlier one.
#pragma once

#include <cstddef>

#include <tesk/Export.h>

struct vqArray_tag;
struct ut_memory_context;
class Mfh_DOVRIK_fn;

/// Reads a program file: the text, allocated with utMalloc (the caller frees it
/// with utFree), and its length; a null text or length 0 when nothing was read.
using teskMfileReadFcn
    = void (*)(ut_memory_context* context, char** text, std::size_t* length, const char* fileName);
/// Whether the text of the file defines a class.
using teskIsClassFcn = bool (*)(const char* text, std::size_t length, const char* fileName);
/// Evaluates an expression in the scope of the function (none for null).
using teskExprToArrayFcn = vqArray_tag* (*)(const char* text, Mfh_DOVRIK_fn* function);
using teskIsHandleFcn = bool (*)(const vqArray_tag* array);
/// A conversion of a value as a whole; what the hooks of saving, loading and the older
/// object system's references take.
using teskArrayFcn = vqArray_tag* (*)(vqArray_tag* array);
using teskIsDbquitSetFcn = bool (*)();

TESK_API void teskSetMfileReadFcn(teskMfileReadFcn read);
/// Also makes the class-file test the search-path library's test of class files.
TESK_API void teskSetIsClassFcn(teskIsClassFcn isClass);
TESK_API void teskSetExprToArrayFcn(teskExprToArrayFcn evaluate);
TESK_API void teskSetIsHandleFcn(teskIsHandleFcn isHandle);
TESK_API void teskSetExtIntConvFcns(teskArrayFcn toExternal, teskArrayFcn toInternal);
TESK_API void teskSetPreLoadObjectFcn(teskArrayFcn preLoad);
TESK_API void teskSetPostLoadObjectFcn(teskArrayFcn postSave);
/// Kept for the host; the class system asks nothing through it.
TESK_API void teskSetIsDbquitSet(teskIsDbquitSetFcn isDbquitSet);
TESK_API void teskDefineClass();

/// Whether the file is a class-definition file: false without both file hooks,
/// for a file that cannot be read or is empty, else the is-class hook's answer
/// under error mode 0.
TESK_API bool isFileClassdefFcnWrapper(const char* path);
/// The expression's value; null for a null text or without the hook.
TESK_API vqArray_tag* omExprToArray(const char* text, Mfh_DOVRIK_fn* function);
/// False without the hook.
TESK_API bool teskIsHandle(const vqArray_tag* array);
/// The value with the older object system's references made external
/// (internal); null without the hooks.
TESK_API vqArray_tag* omMakeZUVRefsExternal(vqArray_tag* array);
TESK_API vqArray_tag* omMakeZUVRefsInternal(vqArray_tag* array);
/// The host's step before an object is loaded and after one is converted for
/// saving; without the hook, the array itself.
TESK_API vqArray_tag* teskPreLoadObject(vqArray_tag* array);
TESK_API vqArray_tag* teskPostSaveObject(vqArray_tag* array);
