/*
 * Converts between arrays and the values of a named class, copying arrays that exist and building
 * a suitable empty array when the value is null. The class behind the name is looked up only when
 * such an empty array is first needed. The answer is kept in classIdentifier_ and classSystem_,
 * which the const methods update, and createEmpty() asks resolve() again as long as neither is
 * settled.
 */
#include "types/AnyMC.h"

#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>
#include <vq/vqArray.h>

#include "classes/COSClassI.h"

namespace tesk {
namespace {

constexpr std::int32_t kUnresolved = -1;

// The name as the code now running sees it: an import of that code may qualify it.
const char* nameAsImported(Mdispatcher& dispatcher, const char* name)
{
    const char* interned = ut_namehash_add(dispatcher.get_namehash(kFunctionNameHash), name);
    Mfh_DOVRIK_fn* scope = Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack();
    // Without a running scope or imports there is nothing to qualify, so the interned name is used
    // as it is.
    if (!scope || scope->get_imports().empty())
        return interned;
    const int index = dispatcher.remap_import_funcidx(
        dispatcher.set_hfuncname_to_funcidx(interned), scope->get_imports());
    const char* remapped = dispatcher.get_hfuncname(index);
    return remapped ? remapped : interned;
}

} // namespace

AnyMC::AnyMC(COSNameID typeName, std::int32_t classIdentifier, bool classSystem)
    : typeName_(std::move(typeName))
    , classIdentifier_(classIdentifier)
    , classSystem_(classSystem)
{
}

COSValue AnyMC::to(COSValue value) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    if (!array)
        return COSValue(createEmpty());
    return COSValue(vqCreateSharedDataCopy(array));
}

COSValue AnyMC::from(COSValue value) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    // Null stays null in this direction; no empty array is made up for it.
    if (!array)
        return COSValue();
    return COSValue(vqCreateSharedCopyNotOnArrayList(array));
}

void AnyMC::resolve() const
{
    const char* text = typeName_.getText();
    if (!text || !*text)
        return;
    if (Mdispatcher* dispatcher = Mdispatcher::pDMain) {
        if (Mobject_system* objectSystem = mdGetObjectSystem()) {
            const int index = objectSystem->getTypeIdx(nameAsImported(*dispatcher, text));
            // An index of 0 or less leaves the identifier unresolved.
            if (index > 0)
                classIdentifier_ = index;
        }
    }
    if (classIdentifier_ < vqCellClass || classIdentifier_ > vqObjectClass)
        classSystem_ = COSClassI::igetClass(typeName_, true) != nullptr;
}

vqArray_tag* AnyMC::createEmpty() const
{
    // A name that is no class yet is asked again next time: its class may be loaded by then.
    if (classIdentifier_ == kUnresolved && !classSystem_)
        resolve();
    // Tested before the identifier, which may still be unresolved for a class found by name and
    // would otherwise lead to a 0-by-0 double.
    if (classSystem_)
        return omCreateTESKEmpty(typeName_);
    if (classIdentifier_ == kUnresolved || classIdentifier_ > vqOpaqueClass
        || classIdentifier_ == vqFunctionClass)
        return vqCreateDoubleMatrix(0, 0, vqReal);
    if (classIdentifier_ == vqStructClass)
        return vqCreateStructMatrix(0, 0, 0, nullptr);
    return vqCreateNumericMatrix_730(0, 0, classIdentifier_, vqReal);
}

} // namespace tesk
