#include "foundation/MPackageInfo.h"

namespace tesk {

MPackageInfo::MPackageInfo(const char* name)
    : name_(name)
{
}

MPackageInfo::~MPackageInfo() = default;

// No folders are held here, so there is nothing to search.
void MPackageInfo::attemptToLoadSubPackage(const char* /*name*/) { }

void MPackageInfo::attemptToLoadFunction(const char* /*name*/) { }

void MPackageInfo::loadAllPackages() { }

void MPackageInfo::loadAllClasses() { }

void MPackageInfo::loadAllFunctions() { }

bool MPackageInfo::isLocked() const
{
    return false;
}

} // namespace tesk
