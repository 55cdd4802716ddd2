// SchemaBootStrapPackage: the meta package, built by hand at start-up.
#pragma once

#include <vector>

#include <tesk/COSInterfacePtr.h>

#include "classes/Forward.h"
#include "foundation/COSPackageI.h"
#include "objects/Forward.h"

namespace tesk {

class COSClient;

/// The package "meta" with its seventeen classes. Every meta-class's meta
/// object is an instance of meta.class, which only exists once meta.class
/// does, so the classes, their meta objects and the package's own objects
/// are made directly here, in an order in which each exists before it is
/// needed, without the lookups and builds other packages and classes go
/// through. Once made, everything lives in the tree under the package's
/// meta object, which the package registry holds.
class SchemaBootStrapPackage final : public COSPackageI {
public:
    /// Builds the package, its classes and objects and enters the package
    /// in the registry.
    explicit SchemaBootStrapPackage(COSPackageInfo* info);
    ~SchemaBootStrapPackage() override;

    /// A constructed instance of cls with tree links and one data word,
    /// counted as an instance of cls; no reference is held on it.
    [[nodiscard]] static COSInterfaceI* newInterface(COSClassI* cls);
    /// Enters a class made here: its meta object under the class list and
    /// in the class table under the class's ID.
    void addBootstrapClass(const COSClient* client, COSInterfaceI* metaObject);

private:
    struct MetaClassMaker;

    void build(std::vector<COSInterfacePtr>& held);
};

} // namespace tesk
