// NamedPackageInfo: a package definition that carries only a name.
#pragma once

#include <string>

#include <tesk/COSPackage.h>

namespace tesk {

/// Names a package the library makes itself. It loads nothing and, with the
/// base answer, keeps its package locked for good.
class NamedPackageInfo : public COSPackageInfo {
public:
    explicit NamedPackageInfo(std::string name);
    ~NamedPackageInfo() override;

    const char* getName() override { return name_.c_str(); }
    void initializePackage(COSPackage* /*package*/) override { }

private:
    std::string name_;
};

} // namespace tesk
