// PackageFromNameMI and PackageGetAllPackagesMI: the static methods through which the language
// finds packages.
#pragma once

#include "meta/ClassMethodMI.h"

namespace tesk {

/// fromName: a 1-by-1 array of the meta object of the package of that full name, loaded if need
/// be; an empty meta.package array for a name of no package.
class PackageFromNameMI final : public ClassMethodMI {
public:
    const char* getName() const override { return "fromName"; }
    bool isStatic() const override { return true; }
    /// The name is input 0, as text; without it no package is found.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

protected:
    void addArguments(COSMethodSignature& signature) const override;
};

/// getAllPackages: an n-by-1 cell holding a 1-by-1 array of the meta object of each package at
/// the top of the tree, in the order of the registry's walk.
class PackageGetAllPackagesMI final : public ClassMethodMI {
public:
    const char* getName() const override { return "getAllPackages"; }
    bool isStatic() const override { return true; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

protected:
    void addArguments(COSMethodSignature& signature) const override;
};

} // namespace tesk
