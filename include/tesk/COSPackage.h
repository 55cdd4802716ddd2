// COSPackage and COSPackageInfo: the abstract package, its registry, and the
// definition a package is built from.
#pragma once

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>
#include <tesk/Hashtable.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

class COSClassInfo;
class COSDataType;
class COSMethodInfo;
class COSMethodList;
class COSMethodSelector;
class COSPackageAndGlobalClassFactory;
class COSPackageInfo;

/// A named container of classes, functions, types and sub-packages, found
/// by its full dotted name. Its static operations are the process-wide
/// package registry.
class TESK_API COSPackage {
public:
    COSPackage() = default;
    COSPackage(const COSPackage&) = delete;
    COSPackage& operator=(const COSPackage&) = delete;
    virtual ~COSPackage() = default;

    /// The full dotted name.
    virtual COSNameID getPackageID() const = 0;
    /// The simple name (the last segment), or null.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const = 0;
    virtual const char* getDetailedDescription() const = 0;

    /// The meta objects of the package's functions, classes and
    /// sub-packages, in the order they were added.
    virtual COSIterator getFunctions() = 0;
    virtual COSIterator getClasses() = 0;
    virtual COSIterator getPackages() = 0;

    /// The package's functions of that name, loaded on a miss; an empty
    /// list, never null, when there are none.
    virtual COSMethodList* getFunction(COSNameID name) const = 0;
    /// The same list as getFunction.
    virtual COSMethodList* getAnyPublicFunction(COSNameID name) const = 0;

    /// A sub-package or class by simple name (joined to this package's
    /// name) or by full dotted name; null when there is none.
    virtual COSInterfacePtr getRelativePackage(COSNameID name) const = 0;
    virtual COSInterfacePtr getRelativeClass(COSNameID name) const = 0;
    /// The meta.type object of a type of the package, by its name qualified
    /// with the package's name; null when there is none.
    virtual COSInterfacePtr getRelativeType(COSNameID name) const = 0;

    /// Adds a sub-package for the definition; a definition for a
    /// sub-package that exists joins that package's definitions. Either
    /// way the package owns the definition, also when this fails.
    virtual void addRelativePackage(COSPackageInfo* info) = 0;
    /// Creates a class of this package from the definition.
    virtual void addClass(COSClassInfo* info) = 0;
    /// Enters the type among the package's types, under its name qualified
    /// with the package's name; the package owns the type from then on. A
    /// type entered under a name already taken replaces the earlier one.
    virtual void addType(COSDataType* type) = 0;
    /// Takes the type out of the package's types; a type that is not the
    /// package's is left alone.
    virtual void removeType(COSDataTypePtr type) = 0;
    /// Adds a function to the package, listed under the description's name
    /// beside any functions of that name already there. Its meta object owns
    /// the description from then on.
    virtual void addFunction(COSMethodInfo* function) = 0;

    /// Whether the package may be deleted with its meta object.
    virtual bool isDestructible() = 0;
    /// True while the package is in use and must not be destroyed.
    virtual bool isLocked() = 0;

    /// The package of that full dotted name, or null.
    static COSPackage* getPackage(COSNameID name);
    /// The package's meta object, or null.
    static COSInterfacePtr getPackageInterface(COSNameID name);
    /// Enters a top-level package for the definition; a definition for a
    /// package that exists joins that package. The definition is the
    /// package's from here on, also when this fails.
    static void addPackage(COSPackageInfo* info);
    /// Clears the package of that name, loading it first when needed, and
    /// takes it out of the tree; an unknown name does nothing.
    static void removePackage(COSNameID name);
};

/// A definition a package is built from: it names the package and loads
/// members on demand by adding them to the package. Its memory comes from
/// the utilities allocator.
class TESK_API COSPackageInfo : public ZeroFilledNew {
public:
    COSPackageInfo() = default;
    COSPackageInfo(const COSPackageInfo&) = delete;
    COSPackageInfo& operator=(const COSPackageInfo&) = delete;
    virtual ~COSPackageInfo() = default;

    /// The package's simple name.
    virtual const char* getName() = 0;
    virtual const char* getDescription() { return nullptr; }
    virtual const char* getDetailedDescription() { return nullptr; }
    // Loaders add what they find to the package; the package looks again.
    virtual void attemptToLoadSubPackage(const char* /*name*/) { }
    virtual void attemptToLoadClass(const char* /*name*/) { }
    virtual void attemptToLoadFunction(const char* /*name*/) { }
    virtual void attemptToLoadType(const char* /*name*/) { }
    virtual COSMethodSelector* getMethodSelector() { return nullptr; }
    /// Called once when the package is initialised, or when the definition
    /// joins a package that already is.
    virtual void initializePackage(COSPackage* package) = 0;
    /// Whether the package deletes this definition when it goes; the first
    /// definition's answer also decides whether the package may be deleted.
    virtual bool isDestructible() const { return true; }
    /// True keeps the package alive; the default keeps it for good.
    virtual bool isLocked() const { return true; }
};

/// The registry of every package of the tree, nested ones included, each
/// under its full dotted name, each value a counted pointer to its meta object.
TESK_API Hashtable<COSNameID, COSInterfacePtr>& getTopLevelPackageTable();

/// Package and class factories are not used: registering one has no effect.
TESK_API void addPackageAndGlobalClassFactory(COSPackageAndGlobalClassFactory* factory);
TESK_API void removePackageAndGlobalClassFactory(COSPackageAndGlobalClassFactory* factory);

/// Reaches the package behind a meta object pointer.
class TESK_API COSPackagePtrHelper {
public:
    static COSPackage* getObject(const COSInterfacePtr& metaObject);
};

} // namespace tesk
