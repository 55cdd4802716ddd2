// Objects without a class for the instance tests, with a record of which of them were freed.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "classes/COSInterfaceLayouts.h"
#include "objects/COSInterfaceI.h"

namespace tesk::test {

/// Names of the tracked objects freed so far, in the order they went.
inline std::vector<std::string>& freedLog()
{
    static std::vector<std::string> log;
    return log;
}

inline bool wasFreed(const std::string& name)
{
    for (const auto& freed : freedLog())
        if (freed == name)
            return true;
    return false;
}

/// An object of a given layout that writes its name into the freed log when
/// its memory goes.
template <class Layout>
class Tracked : public Layout {
public:
    explicit Tracked(std::string name)
        : Layout(nullptr)
        , name_(std::move(name))
    {
    }
    ~Tracked() override { freedLog().push_back(name_); }

private:
    std::string name_;
};

using Node = Tracked<COSInterfaceSingleData<COSInterfaceIT>>;
using ValueNode = Tracked<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIT>>>;

} // namespace tesk::test
