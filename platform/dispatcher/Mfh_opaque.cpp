#include "dispatcher/Mfh_opaque.h"

#include <utility>

#include "vq/vqArray.h"

Mfh_opaque_constructor::Mfh_opaque_constructor(MfunctionFacts facts)
    : Mfh_DOVRIK_fn(nullptr, std::move(facts))
{
}

void Mfh_opaque_constructor::dispatch_mf(int, vqArray_tag**, int, vqArray_tag**) { }

Mfh_opaque_static::Mfh_opaque_static(vqArray_tag* method, MfunctionFacts facts)
    : Mfh_DOVRIK_fn(nullptr, std::move(facts))
    , method_(method)
{
}

Mfh_opaque_static::~Mfh_opaque_static()
{
    vqDestroyArray(method_);
}

void Mfh_opaque_static::dispatch_mf(int, vqArray_tag**, int, vqArray_tag**) { }

vqArray_tag* omGetMFunctionFromOpaque(Mfh_DOVRIK_fn* function)
{
    auto* method = dynamic_cast<Mfh_opaque_static*>(function);
    return method ? method->getVqMethod() : nullptr;
}

bool md_is_opaque_constructor(Mfh_DOVRIK_fn* function)
{
    return dynamic_cast<Mfh_opaque_constructor*>(function) != nullptr;
}
