// FunDirCollector: the class folders of a class that may add class functions to it.
#pragma once

#include <vector>

#include "classfiles/ClassDirWalk.h"

namespace tesk {

class MClassLookupEnv;

/// Collects every folder of the walk but the one holding the class file, in walk order.
class FunDirCollector : public ClassDirInspector {
public:
    explicit FunDirCollector(const MClassLookupEnv& lookupEnv)
        : lookupEnv_(lookupEnv)
    {
    }

    bool inspectDirectory(const ruDir& folder) override;
    const std::vector<ruDir>& getFolders() const { return folders_; }

private:
    std::vector<ruDir> folders_;
    const MClassLookupEnv& lookupEnv_;
};

} // namespace tesk
