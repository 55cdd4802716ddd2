#include "services/io.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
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

bool ioGetFileStatus(const char* path, ioFileStatus* status)
{
    if (!path || !*path || !status)
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const auto size = std::filesystem::file_size(path, error);
    if (error || !std::ifstream(path, std::ios::binary).is_open())
        return false;
    status->size = size;
    return true;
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
