#include "sim/ExtensionFiles.h"

#include <dispatcher/Mdispatcher.h>

#include <fstream>
#include <stdexcept>

namespace simext {

std::filesystem::path writeExtension(Mdispatcher& dispatcher, const std::filesystem::path& folder,
    const char* name, std::function<void()> entry)
{
    const std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary);
    out << "compiled extension\n";
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    mdsim::setCallBody(dispatcher, file.c_str(),
        [entry = std::move(entry)](int, vqArray_tag**, int, vqArray_tag**) { entry(); });
    return file;
}

} // namespace simext
