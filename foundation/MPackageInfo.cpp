#include "foundation/MPackageInfo.h"

namespace tesk {

MPackageInfo::MPackageInfo(char const* name) : name_(name) {}

MPackageInfo::~MPackageInfo() = default;

// No folders are held here, so there is nothing to search.
void MPackageInfo::attemptToLoadSubPackage(char const* /*name*/) {}

void MPackageInfo::attemptToLoadFunction(char const* /*name*/) {}

void MPackageInfo::loadAllPackages() {}

bool MPackageInfo::isLocked() const
{
    return false;
}

}  // namespace tesk
