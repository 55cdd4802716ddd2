// COSPackageI: the package object, its member tables and the name walk.
#pragma once

#include <cstddef>
#include <vector>

#include <tesk/COSInterface.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>
#include <tesk/COSString.h>
#include <tesk/Hashtable.h>
#include <tesk/ZeroFilledNew.h>

#include "foundation/IndexedTable.h"
#include "foundation/MethodData.h"

namespace tesk {

class COSClient;
class MPackageInfo;

/// A package of the tree. Its meta object (a meta.package instance whose
/// data is this package) holds the four list objects as children, and the
/// lists hold the members' meta objects; the tables below only index them
/// and own nothing. The package owns its destructible definitions. Package
/// objects come zero-filled from the utilities allocator.
class COSPackageI : public COSPackage, public ZeroFilledNew {
public:
    using MetaObjectTable = IndexedTable<COSNameID, COSInterface*>;
    using FunctionTable = Hashtable<COSNameID, MethodData>;

    /// Takes info as the first definition, which it owns from then on, also
    /// when the constructor fails. With a meta object, makes this package
    /// its data, marks it allocated and activates it.
    COSPackageI(COSInterface* metaObject, COSPackageInfo* info, COSPackageI* parent);
    /// Leaves the tree, deletes the destructible definitions. The list and
    /// member meta objects belong to the meta object's tree, not to this.
    ~COSPackageI() override;

    COSNameID getPackageID() const override { return packageID_; }
    const char* getName() const override { return simpleName_.getText(); }
    const char* getDescription() const override;
    const char* getDetailedDescription() const override;

    COSIterator getFunctions() override;
    COSIterator getClasses() override;
    COSIterator getPackages() override;

    COSMethodList* getFunction(COSNameID name) const override { return getFunction(name, nullptr); }
    COSMethodList* getAnyPublicFunction(COSNameID name) const override { return getFunction(name, nullptr); }
    /// As getFunction; attributes, when given, receives the summary of the
    /// record the list belongs to.
    COSMethodList* getFunction(COSNameID name, const MethodsAttributes** attributes) const;

    COSInterfacePtr getRelativePackage(COSNameID name) const override
    {
        return igetRelativePackage(name, true);
    }
    COSInterfacePtr getRelativeClass(COSNameID name) const override { return igetRelativeClass(name, true); }
    /// From the type table, under the (package-qualified) name as given; on
    /// a miss each definition in turn may load it.
    COSInterfacePtr getRelativeType(COSNameID name) const override;

    void addRelativePackage(COSPackageInfo* info) override;
    /// A class entered under a name this package already holds replaces the
    /// earlier class, whose entry and reference are given back.
    void addClass(COSClassInfo* info) override;
    /// The type's meta.type object becomes a child of the type list and is
    /// entered under the qualified name. Raises InvalidTypeMsgException for
    /// no type; on any failure the type stays the caller's.
    void addType(COSDataType* type) override;
    void removeType(COSDataTypePtr type) override;
    void addFunction(COSMethodInfo* function) override;
    /// Takes the function out of the lists of its name's record (the last
    /// entry of a list takes its place) and drops a record left empty; a
    /// marked (stale) record stays as it is. The function's meta object
    /// stays where it is, for the caller to destroy.
    void removeFunction(COSMethodInfo* function);

    bool isDestructible() override;
    bool isLocked() override;

    /// The sub-packages, after the folder definition has entered all it finds.
    virtual COSIterator loadAndGetPackages();
    /// The classes, after the folder definition has entered all it finds.
    COSIterator loadAndGetClasses();
    /// The package functions, after the folder definition has entered all it finds.
    COSIterator loadAndGetFunctions();

    /// The first definition that comes from package folders, or null.
    MPackageInfo* getMPackageInfo() const;
    /// Let the folder definition, when there is one, enter every
    /// sub-package, class or package function it finds.
    void loadMPackages();
    void loadMClasses();
    void loadMFunctions();

    /// The lazy initialisation: the four list objects as children of the
    /// meta object, then every definition's initializePackage. Runs once.
    void init() const;

    /// The i-th definition; callers stay below getNumberOfInfos().
    COSPackageInfo* getInfo(std::size_t i) const { return infos_[i]; }
    std::size_t getNumberOfInfos() const { return infos_.size(); }
    /// Appends a definition and lets it initialise the package.
    void addInfo(COSPackageInfo* info);

    /// A sub-package's meta object by simple name or full dotted name. With
    /// load, a miss asks the dispatcher (until it has produced the package
    /// once), then each definition.
    COSInterfacePtr igetRelativePackage(COSNameID name, bool load) const;
    /// A class's meta object by simple name or full dotted name. With load,
    /// a miss asks each definition, then the dispatcher.
    COSInterfacePtr igetRelativeClass(COSNameID name, bool load) const;

    /// Takes the sub-package out of this package and of the registry; a
    /// package that is not (or no longer) a child here is ignored.
    void removeRelativePackage(COSPackageI* child);

    /// Takes a class's entry out of the class table and its meta object out
    /// of the class list, giving back the reference addClass took. The class
    /// registry calls it when a class of this package is removed. With a meta
    /// object, only an entry that holds it is taken out, so that a class
    /// replaced under its name leaves its successor alone.
    void removeClassEntry(const COSNameID& classID, COSInterface* metaObject = nullptr);

    COSInterface* getMetaObject() const { return metaObject_; }
    COSPackageI* getParentPackage() const { return parentPackage_; }
    bool isDispatcherLoaded() const { return dispatcherLoaded_; }
    /// The mark only ever goes from false to true.
    void setDispatcherLoaded() { dispatcherLoaded_ = true; }
    bool isInitialized() const { return initialized_; }
    COSInterface* getPackageList() const { return packageList_; }
    COSInterface* getClassList() const { return classList_; }
    COSInterface* getFunctionList() const { return functionList_; }
    COSInterface* getTypeList() const { return typeList_; }
    const MetaObjectTable& getSubPackageTable() const { return subPackageTable_; }
    const MetaObjectTable& getClassTable() const { return classTable_; }
    const FunctionTable& getFunctionTable() const { return functionTable_; }

    // The registry.

    /// The package's meta object by full dotted name, from the registry,
    /// which keeps it alive. With load, a miss asks the dispatcher for the
    /// whole name, then walks the name's prefixes from the first segment,
    /// loading each level.
    static COSInterface* igetPackageInterface(COSNameID name, bool load);
    /// The package of that full dotted name, loaded when needed, or null.
    static COSPackageI* igetPackage(COSNameID name);
    /// Lets the folder definition of each package along the dotted name
    /// look for the next level in its folders.
    static void loadMPackageInfos(COSNameID name);
    /// Enters a top-level package for the definition, or adds the
    /// definition to the package of that name when there is one. The
    /// definition is the package's from here on, also when this fails.
    static void iaddPackage(COSPackageInfo* info);
    /// Enters the package at the top of the tree under its full name,
    /// holding its meta object with the registry's pointer and one explicit
    /// reference. A package without a meta object cannot be held and is
    /// not entered.
    static void iaddPackage(COSPackageI* package);
    /// Takes the package out of the tree; null is ignored.
    static void iremovePackage(COSPackageI* package);
    /// The meta objects of every package of the tree, nested ones included.
    /// The package just handed out may be taken out of the tree before the
    /// next is asked for.
    static COSIterator igetAllPackages();

    // Dotted-name splitters.

    /// The part before the last "."; the empty name ID for null or a text
    /// without ".".
    static COSNameID getPackageID(const char* dottedName);
    /// Splits at the last ".": package before, type after. Without "."
    /// the whole text is the type; both stay empty for null.
    static void getPackageAndTypeIDs(const char* dottedName, COSNameID& package, COSNameID& type);
    /// As getPackageAndTypeIDs with the method in place of the type;
    /// className is left as passed.
    static void getPackageClassAndMethodIDs(
        const char* dottedName, COSNameID& package, COSNameID& className, COSNameID& method);

protected:
    // The meta package's bootstrap builds its own meta object and list
    // objects and fills the class table directly.
    COSString simpleName_;
    COSPackageI* parentPackage_ = nullptr;
    COSNameID packageID_;
    std::vector<COSPackageInfo*> infos_;
    bool dispatcherLoaded_ = false;
    mutable bool initialized_ = false;
    COSInterface* metaObject_ = nullptr;
    mutable COSInterface* packageList_ = nullptr;
    mutable COSInterface* classList_ = nullptr;
    mutable COSInterface* typeList_ = nullptr;
    mutable COSInterface* functionList_ = nullptr;
    MetaObjectTable subPackageTable_;
    MetaObjectTable classTable_;
    MetaObjectTable typeTable_;
    mutable FunctionTable functionTable_;

private:
    /// Runs one loader of the folder definition, when there is one.
    void loadFromFolders(void (MPackageInfo::*loadAll)());
    /// The full name a relative lookup searches: a simple name joined to
    /// this package's name, a dotted (or empty) name as given.
    COSNameID relativeFullName(const COSNameID& name) const;
    /// The stored record of a function name, or the table's default record.
    MethodData& functionRecord(const COSNameID& name) const;
    /// A new record with the functions of record (none for null or a stale
    /// one) but without, and then added.
    static MethodData rebuiltRecord(
        const MethodData* record, const COSMethodInfo* without, COSInterface* added);
    /// The list while it still hangs under the meta object, else null: the
    /// lists are not counted, and taking the meta object's tree apart frees
    /// them while the package still stands.
    COSInterface* liveList(COSInterface* list) const;
    /// Takes the sub-packages out of the registry as this package goes.
    void releaseSubPackages();
    /// Creates a meta.package object for a new package, not yet constructed.
    static COSInterfacePtr newPackageMetaObject();
    /// A definition for a package that exists under parent (the registry's
    /// top level for null) joins it, and null is returned; otherwise a new
    /// package is made for it, with a new meta object that meta holds. The
    /// definition is dropped when this fails.
    static COSPackageI* joinOrMake(COSPackageInfo* info, COSPackageI* parent, COSInterfacePtr& meta);
};

} // namespace tesk
