#include <rulo/ruClassFile.h>
#include <tesk/teskHostHooks.h>

#include "host/teskHostHooksI.h"

namespace {

// Set once at start-up on the interpreter thread, hence no locking.
struct Hooks {
    teskMfileReadFcn read = nullptr;
    teskIsClassFcn isClass = nullptr;
    teskExprToArrayFcn evaluate = nullptr;
    teskIsHandleFcn isHandle = nullptr;
    teskArrayFcn toExternal = nullptr;
    teskArrayFcn toInternal = nullptr;
    teskArrayFcn preLoad = nullptr;
    teskArrayFcn postSave = nullptr;
    teskIsDbquitSetFcn isDbquitSet = nullptr;
};

Hooks hooks;

} // namespace

namespace tesk {

teskMfileReadFcn mfileReadHook()
{
    return hooks.read;
}

teskIsClassFcn isClassHook()
{
    return hooks.isClass;
}

} // namespace tesk

void teskSetMfileReadFcn(teskMfileReadFcn read)
{
    hooks.read = read;
}

void teskSetIsClassFcn(teskIsClassFcn isClass)
{
    hooks.isClass = isClass;
    ruSetIsClassFcn(isFileClassdefFcnWrapper);
}

void teskSetExprToArrayFcn(teskExprToArrayFcn evaluate)
{
    hooks.evaluate = evaluate;
}

void teskSetIsHandleFcn(teskIsHandleFcn isHandle)
{
    hooks.isHandle = isHandle;
}

void teskSetExtIntConvFcns(teskArrayFcn toExternal, teskArrayFcn toInternal)
{
    hooks.toExternal = toExternal;
    hooks.toInternal = toInternal;
}

void teskSetPreLoadObjectFcn(teskArrayFcn preLoad)
{
    hooks.preLoad = preLoad;
}

void teskSetPostLoadObjectFcn(teskArrayFcn postSave)
{
    hooks.postSave = postSave;
}

void teskSetIsDbquitSet(teskIsDbquitSetFcn isDbquitSet)
{
    hooks.isDbquitSet = isDbquitSet;
}

void teskDefineClass() { }

vqArray_tag* omExprToArray(const char* text, Mfh_DOVRIK_fn* function)
{
    return text && hooks.evaluate ? hooks.evaluate(text, function) : nullptr;
}

bool teskIsHandle(const vqArray_tag* array)
{
    return hooks.isHandle && hooks.isHandle(array);
}

vqArray_tag* omMakeZUVRefsExternal(vqArray_tag* array)
{
    return hooks.toExternal ? hooks.toExternal(array) : nullptr;
}

vqArray_tag* omMakeZUVRefsInternal(vqArray_tag* array)
{
    return hooks.toInternal ? hooks.toInternal(array) : nullptr;
}

// A host that set no step leaves the array as it is.
vqArray_tag* teskPreLoadObject(vqArray_tag* array)
{
    return hooks.preLoad ? hooks.preLoad(array) : array;
}

vqArray_tag* teskPostSaveObject(vqArray_tag* array)
{
    return hooks.postSave ? hooks.postSave(array) : array;
}
