#include "host/SetGetMethodInfo.h"

#include <utility>

namespace tesk {

SetGetMethodInfo::SetGetMethodInfo(
    COSClass* cls, const char* name, std::unique_ptr<COSMethodSignature> signature)
    : class_(cls)
    , name_(name)
    , signature_(std::move(signature))
{
}

SetGetMethodInfo::~SetGetMethodInfo() = default;

} // namespace tesk
