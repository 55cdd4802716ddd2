#include "services/io.h"

#include <string>
#include <unordered_map>

namespace {

std::unordered_map<const vqArray_tag*, std::string>& arrayNames()
{
    static auto* names = new std::unordered_map<const vqArray_tag*, std::string>;
    return *names;
}

} // namespace

const char* ioGetArrayName(const vqArray_tag* array)
{
    const auto found = arrayNames().find(array);
    return found == arrayNames().end() ? nullptr : found->second.c_str();
}

namespace svsim {

void setArrayName(const vqArray_tag* array, const char* name)
{
    if (name)
        arrayNames()[array] = name;
    else
        arrayNames().erase(array);
}

void clearArrayNames()
{
    arrayNames().clear();
}

} // namespace svsim
