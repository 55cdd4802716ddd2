// Helpers of the type tests: a package definition with a name only, the typed
// enumerated-string types of start-up, and nested cells.
#pragma once

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>
#include <vq/vq.h>

namespace typestest {

/// A package definition that adds nothing to its package.
class NamedPackageInfo : public tesk::COSPackageInfo {
public:
    explicit NamedPackageInfo(const char* name)
        : name_(name)
    {
    }
    const char* getName() override { return name_; }
    void initializePackage(tesk::COSPackage*) override { }

private:
    const char* name_;
};

/// The types start-up makes for the access attributes and the connectivity of classes.
inline tesk::COSDataTypePtr memberAccessType()
{
    return tesk::COSDataTypePtr("MemberAccess");
}

inline tesk::COSDataTypePtr connectivityType()
{
    return tesk::COSDataTypePtr("connectivity");
}

/// The array wrapped in depth 1-by-1 cells.
inline vqArray_tag* nested(vqArray_tag* leaf, int depth)
{
    for (int i = 0; i < depth; ++i) {
        vqArray_tag* cell = vqCreateCellMatrix(1, 1);
        vqSetCell(cell, 0, leaf);
        leaf = cell;
    }
    return leaf;
}

} // namespace typestest
