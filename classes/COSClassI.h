// COSClassI: the class object of one loaded class, and the table of loaded classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Hashtable.h>

#include "classes/DispatcherClassInfo.h"
#include "classes/Forward.h"
#include "classes/GlobalClassTable.h"
#include "classes/InstancePlan.h"
#include "classes/PropertyAttributes.h"
#include "classes/SuperclassData.h"
#include "foundation/Forward.h"
#include "foundation/MethodData.h"
#include "objects/Forward.h"

namespace tesk {

class COSCustomMetaClass;
class COSDataTypePtr;
class COSValue;

/// The table of loaded classes without a package: class ID to the class's
/// meta object, holding one external reference on each. Made on first use,
/// never destroyed.
GlobalClassTable& getGlobalClassTable();

/// The run-time class built from a class definition and its package. It owns
/// its definition (deleted with the class) but not its meta object, whose data
/// it is and whose destruction ends it. The constructor records the identity
/// and makes empty tables; the first question that needs the tables runs init
/// once (checkClass), which builds the member lists, asks the definition for
/// its superclasses and members, fills the tables and chooses the layout that
/// every instance gets.
class COSClassI final : public COSClass {
public:
    /// The class object behind a class interface; null for another implementation.
    /// A type comparison rather than a cast search: it runs on every member access.
    static COSClassI* from(COSClass* cls) noexcept
    {
        return cls && typeid(*cls) == typeid(COSClassI) ? static_cast<COSClassI*>(cls) : nullptr;
    }

    /// Makes a new, not yet initialised instance of the class in its layout.
    using LayoutFactory = COSInterfaceI* (COSClassI::*)();

    /// Without a meta object (only meta.class itself) the class makes one as an
    /// instance of itself. The meta object becomes allocated and constructed,
    /// with this class as its meta.class data.
    COSClassI(COSInterface* metaObject, COSClassInfo* definition, COSPackage* package);
    /// Takes the class out of its table and of its superclasses and deletes the
    /// definition; never raises.
    ~COSClassI() override;

    // Instances.
    /// A new bare instance from the layout factory; null when the class has no
    /// layout (a connectivity above custom).
    COSInterfacePtr getInstanceInterface() override;
    COSCustomConnector* getCustomConnector() override;
    /// Gives the instance a data block per data class and counts it here and
    /// in every superclass.
    void allocateInstance(COSInterfacePtr object) override;
    /// Frees the blocks of an allocated instance (last data class first) and
    /// uncounts it; an instance that is not allocated is left alone.
    void deallocateInstance(COSInterface* object) override;
    /// The same for an instance, which needs no cast to find its inline room.
    void deallocateInstance(COSInterfaceI* object);
    /// deallocateInstance for an instance known to be allocated.
    void deallocateAllocated(COSInterfaceI* object);
    /// Invokes the constructor of the info with the class's own client.
    void callConstructor(COSConstructorInfo& info) override;
    /// The same with the given client.
    void callConstructor(COSConstructorInfo& info, const COSClient* client);
    /// A class without constructors leaves the instance unconstructed.
    void callDefaultConstructor(COSInterfacePtr object) override;
    void callSuperclassConstructors(
        COSInterfacePtr object, int count, COSConstructorInfo* infos, bool callDefaults) override;
    void activateInstance(COSInterfacePtr object) override;
    COSInterfacePtr createInstance() override;
    /// Runs the default constructors of the superclasses that are
    /// constructed on load, reached through those that are not.
    void callLoadConstructors(COSInterfacePtr object);
    /// Objects of the class that the class itself holds: in array property
    /// defaults, static array property values and enumeration members.
    std::uint64_t numInstancesUsedByThisClass();
    /// Computes and caches every factory default of the class's own properties.
    void acquireFactoryDefaults();

    // Attributes, from the definition.
    const char* getName() const override;
    const char* getDescription() const override;
    const char* getDetailedDescription() const override;
    ClassAccess getAccess() const override;
    bool isHidden() override;
    bool isPropertyNameReservedByThisClass(const char* name) const override;
    bool canOtherClassContainThisClass(const COSNameID& classID) const override;
    bool canThisClassContainOtherClass(const COSNameID& classID) const override;
    bool isOkToDestroy(const COSClient* client, COSInterface* object) override;
    /// Runs the delete methods of every class of the hierarchy.
    void destroyInstance(COSInterfacePtr object) override;
    /// The definition's answer, or an abstract member left in the tables.
    bool isAbstract() override;
    bool isSealed() override;
    bool isPropertyTruncationAllowed() override;
    bool arePropertiesCaseInsensitive() override;
    bool isConstructedOnLoad() override;
    bool isInstanceLeaf() const override;
    bool isDestructible() const override;
    /// While init, a custom save or load runs, while the definition says so,
    /// and while another class uses this one as its custom meta class.
    bool isLocked() const override;
    MemberAccess getConnectAccess() const override;
    COSConnectivity getConnectivity() const override;
    bool areChildrenSaved() override;
    bool isHandleClass() override;
    bool isHandleCompatible() override;
    bool isEnumeration() override;
    COSNameID getClassID() const override { return classID_; }
    /// The same name without a counted copy, for the checks every member access makes.
    const COSNameID& classIDRef() const noexcept { return classID_; }
    COSClassInfo* getInfo() const override { return info_; }

    // Relations.
    Enumeration<COSNameID> getSuperclasses() override;
    Enumeration<COSNameID> getInferiorClasses() override;
    /// Reflexive: a class derives from itself.
    bool isDerivedFrom(const COSNameID& classID) override;
    int getDistanceToOtherClass(const COSNameID& classID) override;
    COSPackage* getPackage() const override { return package_; }
    COSMethodList* getConstructor() override;

    // Members.
    COSInterfacePtr getProperty(const COSNameID& name) override;
    COSMethodList* getMethod(const COSNameID& name) override;
    COSMethodList* getAnyMethod(const COSNameID& name) override;
    COSMethodList* getAnyProtectedMethod(const COSNameID& name) override;
    COSMethodList* getAnyPublicMethod(const COSNameID& name) override;
    COSInterfacePtr getEvent(const COSNameID& name) override;
    /// getEvent without the counted handle, for roads that only look: every listener attach
    /// and detach asks it.
    COSInterface* findEvent(const COSNameID& name)
    {
        checkBuilt();
        // Most classes declare no event: no name to hash then.
        return eventTable_.getCount() == 0 ? nullptr : eventTable_.get(name);
    }
    COSInterfacePtr getEnumeration(const COSNameID& name) override;
    COSIterator getProperties() override;
    /// The object whose children are the class's own property descriptions, in order. Walking
    /// it allocates nothing, as destroying an instance must not.
    COSInterface* getPropertyList() const { return propertyList_; }
    COSIterator getMethods() override;
    COSIterator getEvents() override;
    COSIterator getEnumerations() override;
    void applyToAllProperties(COSVisitor<COSPropInfo*>* visitor) override;
    void applyToAllProperties(COSVisitor<COSInterface*>* visitor) override;
    void applyToAllMethods(COSVisitor<COSMethodInfo*>* visitor) override;
    void applyToAllMethods(COSVisitor<COSInterface*>* visitor) override;
    void applyToAllEvents(COSVisitor<COSEventInfo*>* visitor) override;
    void applyToAllEvents(COSVisitor<COSInterface*>* visitor) override;

    // Building.
    /// Clears and refills the member tables; the generation grows by one.
    void updateClass() override;
    void addSuperclass(const COSNameID& name, bool sharesData, int offset, bool membersIncluded) override;
    void addProperty(COSPropInfo* description) override;
    using COSClass::addProperty;
    void addMethod(COSMethodInfo* description) override;
    using COSClass::addMethod;
    void addDOVRIKCodeMethod(const COSNameID& name, MemberAccess access, bool hidden) override;
    void addDOVRIKCodeStaticMethod(const COSNameID& name, MemberAccess access, bool hidden) override;
    void addEvent(COSEventInfo* description) override;
    using COSClass::addEvent;
    void addEnumeration(COSEnumInfo* description) override;
    void addAllowedSubclass(const COSNameID& name) override;
    /// Restricts the subclasses to exactly these names (none for an empty set).
    void setAllowedSubclasses(std::set<COSNameID> names) noexcept;

    const char* getEnumNameFromValue(const vqArray_tag* value, unsigned long index) override;
    COSNameID getEnumIDFromValue(const vqArray_tag* value, unsigned long index) override;
    /// The length in bytes of the longest member name, as of the last build
    /// of the value lookup (for the display of enumeration arrays).
    std::size_t getLongestEnumNameLength() const { return longestEnumName_; }
    /// The member whose value is being made; null when none. Members made while
    /// another is being made nest: each puts back the one it found.
    COSEnumInfo* getCurrentEnumMember() const { return currentEnumMember_; }
    void setCurrentEnumMember(COSEnumInfo* member) { currentEnumMember_ = member; }

    /// Builds the class once. With throwOnError a failed build removes the
    /// class from its table and raises again; without it the failure is
    /// dropped, the result is null, and the array library's allocation and
    /// array lists are left as they were. After a failure the class object
    /// may already be gone: callers must not touch it again.
    COSClass* checkClass(bool throwOnError) override;
    bool areClassFunctionsAllowed() override;
    std::vector<COSNameID> getAllPropertiesMatchingPrefix(const char* text) override;

    // Inexact property names (COSClassICompFcn.h).
    class CompFcn;
    class FullComp;
    class FullCompi;
    class TruncCompi;
    class TruncComp;
    /// The property the text names under the class's case and truncation rules: the exact
    /// name first, then one inexact match. matched gets the name ID tried last. ambiguous is
    /// written only when an inexact search runs; an inexact match warns when the class info asks.
    COSInterfacePtr getPartialProperty(COSString text, bool& ambiguous, COSNameID& matched);
    /// The member-name record of the name when it counts as present (a private property of a
    /// superclass, or a member of this class); null otherwise. Never adds a record, and a text
    /// that names nothing interned is not interned by the look-up.
    PropertyAttributes* findPropertyAttributes(const char* nameText);
    PropertyAttributes* findPropertyAttributes(const COSNameID& name);
    /// The one sorted property name that the comparison accepts, or the empty name ID;
    /// ambiguous tells whether a match was refused because a neighbour matches too.
    COSNameID getInexactMatchGivenComparison(CompFcn* comparison, bool& ambiguous);
    /// Every visible property's meta object, once each, in table order.
    COSIterator getAllProperties();
    /// The definition's own list when it keeps one, else the instance's first
    /// child and its right siblings.
    Enumeration<COSInterface*> getChildrenOfInstance(COSInterface* object) override;

    // Added by the class object.
    /// The class first, then every superclass once, in the order added.
    Enumeration<COSNameID> getComponentClasses();
    void applyToAllVisibleProperties(COSVisitor<COSPropInfo*>* visitor);
    void applyToAllVisibleProperties(COSVisitor<COSInterface*>* visitor);
    void applyToAllVisibleMethods(COSVisitor<COSMethodInfo*>* visitor);
    void applyToAllVisibleMethods(COSVisitor<COSInterface*>* visitor);
    /// The public (publicOnly) or accessible definitions of every name, in
    /// table order; the table must not change while the iterator is used.
    COSIterator getAllMethods(bool publicOnly);
    /// Whether a protected definition of the name that matches the candidate
    /// and is defined in a class that target derives from (directly, or
    /// through a superclass of the defining class) reaches this class.
    bool hasMatchingProtectedMethod(const COSNameID& name, COSClassI* target, COSMethodInfo* candidate);
    /// The method table's record of the name, the table's default record when
    /// the name has none; valid until the table is rebuilt. Builds the class.
    const MethodData& getMethodData(const COSNameID& name);
    /// The definition models a built-in type.
    bool isBuiltinClass() const;
    /// What the method table says of the class's public "subsref" and "subsasgn":
    /// whether there is one, whether it comes from a built-in class, and whether
    /// the "subsasgn" dispatches on its first argument.
    bool hasPublicSubsref() const { return publicSubsref_; }
    bool isSubsrefBuiltin() const { return builtinSubsref_; }
    bool hasPublicSubsasgn() const { return publicSubsasgn_; }
    bool isSubsasgnBuiltin() const { return builtinSubsasgn_; }
    bool isSubsasgnFirstArgDispatch() const { return subsasgnFirstArgDispatch_; }
    /// The array library's class identifier of the built-in type the class is
    /// or derives from; 0 when none.
    int getBaseBuiltinClassVqID();
    /// 0 ordinary object arrays, 1 objects should be scalar (warnings), 2
    /// objects must be scalar (errors).
    std::int32_t getArrayNature() const { return arrayNature_; }
    void applyToAllVisibleEvents(COSVisitor<COSEventInfo*>* visitor);
    void applyToAllVisibleEvents(COSVisitor<COSInterface*>* visitor);
    /// The classes of the heterogeneous hierarchy from its root down to this
    /// class, root first; empty outside any such hierarchy and for the mixin.
    const std::vector<COSNameID>& getHeterogeneousSuperclasses() const { return heterogeneousSuperclasses_; }
    /// The deepest class that both heterogeneous chains share, from the common
    /// root down; null when the chains have different roots or one is empty.
    /// Loads nothing.
    COSClassI* determineMostSpecificCommonSuperclass(const COSClassI* other) const;
    /// "dovrik.mixin.Heterogeneous", interned once; every class build asks for it.
    static const COSNameID& heterogeneousMixinID();
    /// Adds "dovrik.mixin.Heterogeneous" to a class that is already built
    /// (the superclass of the meta-classes) and rebuilds it and, along every
    /// path, each of its subclasses.
    void addHeterogeneousSuperclassPostInit();
    /// Enters the mixin among the component classes of every subclass of
    /// cls, at any depth, and rebuilds each.
    void recursiveUpdateMetaDataSubclasses(COSClassI* cls);
    /// The array library uses root records, the definition asks for them and
    /// no superclass refused them.
    bool usesRootRecords();
    bool customSave(COSInterfacePtr object, COSValue& value, COSDataTypePtr& type);
    void customLoad(COSInterfacePtr& object, COSValue value, COSDataTypePtr type);

    // Initialisation.
    /// The one-time build, in its fixed order of steps; reached through checkClass.
    void init();
    /// The member lists under the meta object and the class's own entry among
    /// its component classes.
    void initChildren();
    void initCustomMetaData();
    /// The bootstrap's preparation of a meta-class made before the class
    /// machinery runs: marks the class built (init returns at once from now
    /// on), makes its member lists and chooses its layout. The definition's
    /// initializeClass does not run.
    void initBootstrapPart1();
    /// Completes a class prepared by initBootstrapPart1.
    void initBootstrapPart2();
    /// Registers the class's own or a superclass's slice of the instances;
    /// answers the block index given, or the new one of a class that owns data.
    int addSuperclassDataInfo(const COSNameID& name, bool sharesData, int blockIndex, int offset, bool direct,
        bool membersIncluded);
    /// Registers the superclasses of a superclass, depth-first in their
    /// declaration order, in the block of the class through which each is
    /// first reached unless it owns one.
    void addRecursiveSuperclasses(COSClassI* superclass, int blockIndex);

    // Instance counts.
    /// Counts one instance here and, along every path, in each superclass.
    void incrInstanceCount();
    void decrInstanceCount();
    std::uint64_t getInstanceCount() const { return instanceCount_; }
    /// The classes that name this one as a direct superclass.
    std::uint64_t getSubclassCount() const { return subclassCount_; }
    /// The built classes that name this one as a direct superclass.
    const std::set<COSClassI*>& getSubclasses() const { return subclasses_; }
    void initInstance(COSInterfaceI* object);
    void copyInstance(COSInterfaceI* target, COSInterfaceI* source);
    void notifyInstanceCreated(COSInterface* object);
    void notifyInstanceDestroyed(COSInterface* object);
    /// destroyInstance, taking a reference on the object only while a delete method runs.
    void runDestructors(COSInterface* object);
    /// Whether an instance's end of life runs no code beyond the class object's own: the
    /// current plan says so and nobody listens to the instance events now.
    bool hasQuietEndOfLife() const;

    // The instance plan.
    /// The plan of the class's instances, worked out again when a change has made it stale.
    /// Held by whoever walks it while code that may change classes runs.
    boost::intrusive_ptr<const InstancePlan> getInstancePlan()
    {
        if (isInstancePlanCurrent()) [[likely]]
            return plan_;
        return rebuildInstancePlan();
    }
    /// The room a new instance keeps behind it for the blocks of the plain data classes.
    std::size_t getInlineRoomBytes()
    {
        return isInstancePlanCurrent() ? plan_->inlineBytes : getInstancePlan()->inlineBytes;
    }
    /// Makes the plans of this class and of every subclass stale: its members, superclasses or
    /// build changed.
    void invalidateInstancePlans() noexcept;
    /// Makes every plan stale: a class went, or an entry of a table that finds classes by
    /// name was replaced or removed.
    static void invalidateAllInstancePlans() noexcept { ++tablesStamp_; }
    /// A class entered a table under a name that had none: only plans that found no class
    /// for a name go stale.
    static void noteClassArrived() noexcept { ++arrivalsStamp_; }
    /// Moves whenever invalidateAllInstancePlans does, a class's destruction included.
    static std::uint64_t getTablesStamp() noexcept { return tablesStamp_; }

    // What the layouts ask of the class.
    /// The entry of the superclass data table; {-1, 0, -1} for a class that is
    /// not a component class. Nothing is inserted.
    DataSpec getSuperclassDataSpec(const COSNameID& classID) const { return superclassData_.get(classID); }
    std::size_t getNumberOfDataClasses() const { return dataClasses_.size(); }
    /// Entry index of the data-class list; the class itself is entry 0.
    const COSNameID& getDataClass(std::size_t index) const { return dataClasses_[index]; }

    // The 18 layout factories.
    COSInterfaceI* getInterfaceSingleData();
    COSInterfaceI* getInterfaceSingleDataV();
    COSInterfaceI* getInterfaceSingleDataIL();
    COSInterfaceI* getInterfaceSingleDataILV();
    COSInterfaceI* getInterfaceSingleDataITL();
    COSInterfaceI* getInterfaceSingleDataITLV();
    COSInterfaceI* getInterfaceSingleDataIT();
    COSInterfaceI* getInterfaceSingleDataITV();
    COSInterfaceI* getInterfaceSingleDataIC();
    COSInterfaceI* getInterfaceSingleDataICV();
    COSInterfaceI* getInterfaceMultiData();
    COSInterfaceI* getInterfaceMultiDataV();
    COSInterfaceI* getInterfaceMultiDataIL();
    COSInterfaceI* getInterfaceMultiDataILV();
    COSInterfaceI* getInterfaceMultiDataIT();
    COSInterfaceI* getInterfaceMultiDataITV();
    COSInterfaceI* getInterfaceMultiDataIC();
    COSInterfaceI* getInterfaceMultiDataICV();

    // Identity and state.
    /// The class's own client: the caller while its ordinary methods run.
    const COSClient* getClient() const { return &client_; }
    /// Same contents as the own client, told apart by address.
    const COSClient* getConstructorClient() const { return &constructorClient_; }
    /// The custom meta class that takes over property access of the class's
    /// objects, or null when the class has none.
    COSCustomMetaClass* getCustomMetaClassInfo() const
    {
        return usesCustomMetaData_ ? customMetaClassInfo_ : nullptr;
    }
    /// Property access of the class's objects goes through a custom meta class.
    bool usesCustomMetaData() const { return usesCustomMetaData_; }
    COSInterface* getMetaObject() const { return metaObject_; }
    bool isInitialized() const { return initialized_; }
    bool isRemoved() const { return removed_; }
    std::uint32_t getGeneration() const { return generation_; }
    /// checkClass(true) where it would do something: the build has not started, or its static
    /// properties are still to be set (init's own test, made without two calls out).
    void checkBuilt()
    {
        if (!initStarted_ || (initialized_ && !staticPropertiesInitialized_)) [[unlikely]]
            checkClass(true);
    }
    /// Grows with every change anywhere that can alter what a method resolution finds: a class
    /// made, built, rebuilt or destroyed, a member or superclass added, a table entry replaced or
    /// removed. A resolution kept at one value holds while the value stays.
    static std::uint64_t getResolutionGeneration() { return resolutionGeneration_; }
    /// No such change is under way: what a lookup finds now is what it finds once the change
    /// is over. Only then may a lookup be kept.
    static bool isResolutionSettled() { return openResolutionChanges_ == 0; }
    /// Marks such a change when it starts and when it ends, also when it fails half-way: a
    /// lookup kept before must not answer while the tables are half changed.
    class ResolutionChange {
    public:
        ResolutionChange()
        {
            ++resolutionGeneration_;
            ++openResolutionChanges_;
        }
        ~ResolutionChange()
        {
            --openResolutionChanges_;
            ++resolutionGeneration_;
        }
        ResolutionChange(const ResolutionChange&) = delete;
        ResolutionChange& operator=(const ResolutionChange&) = delete;
    };
    /// Marks a change to one class when it ends, also when it fails half-way: kept resolutions,
    /// and the instance plans of the class and its subclasses, are out of date.
    class ClassChange {
    public:
        explicit ClassChange(COSClassI& cls)
            : cls_(cls)
        {
        }
        ~ClassChange() { cls_.invalidateInstancePlans(); }
        ClassChange(const ClassChange&) = delete;
        ClassChange& operator=(const ClassChange&) = delete;

    private:
        ResolutionChange resolution_;
        COSClassI& cls_;
    };
    COSContextI* getContext() const { return context_; }
    /// The class's type index in the dispatcher's current object system, 17
    /// without one. A built class registers with an object system new to it;
    /// a class not built yet enters its name only.
    int getDispatcherClassID();
    const DispatcherClassInfo& getDispatcherInfo() const { return dispatcherInfo_; }
    /// Replaces the classes this class takes precedence over; object systems
    /// hear of them when the class registers with them.
    void setInferiorClasses(std::vector<COSNameID> classes);

    // The table of loaded classes.
    /// Enters a package-less class's meta object under its class ID, taking a
    /// reference for the table. An entry of that name is overwritten and the
    /// table's reference on the replaced meta object given back, unless its
    /// class still has live instances, which point to it.
    static void addClass(const COSNameID& name, COSInterface* metaObject);
    /// Destroys the class of that name (its meta object) on behalf of the
    /// class, whatever its subclasses and locks; a class that was never built
    /// also leaves the dispatcher's object system. Nothing when no class of
    /// that name is loaded, and nothing while the class (or a subclass) has
    /// live instances: they point to it.
    static void removeClass(const COSNameID& name);
    /// Takes this class out of its package or out of the table of loaded
    /// classes, when it is the class entered there.
    void removeClass();
    /// The meta object of the class of that name, or null. Loading asks the
    /// dispatcher (when there is one) whatever load says; load lets a missing
    /// class be searched for in the class files.
    static COSInterfacePtr igetClassInterface(const COSNameID& name, bool load);
    static COSClassI* igetClass(const COSNameID& name, bool load);
    /// Whether the class is loaded; asks nobody to load anything.
    static bool isClassCreated(const COSNameID& name);
    /// The class whose member a member meta object stands for, or null.
    static COSClassI* igetClassOfMember(COSInterface* member);
    /// What cosiToClass last found behind a class meta object, while nothing that answer
    /// depends on can have changed; null when it must be looked up. rememberClassOf keeps an
    /// answer found; objects of other layouts keep none.
    static COSClassI* rememberedClassOf(COSInterface* object);
    static void rememberClassOf(COSInterface* object, COSClassI* described);
    /// A new class object and meta object for the definition, in no table and
    /// not yet built. Refuses the name of a built-in data type. The definition
    /// is the class system's from the call on: when creation fails it is
    /// deleted (if destructible) before the error passes on.
    static COSInterfacePtr createClass(COSClassInfo* definition, COSPackageI* package);
    /// The package's full name, a "." and the class name; the dot only when
    /// both parts are non-empty.
    static COSNameID fullClassName(COSPackage* package, const char* name);
    /// Registers the data types named after the class (not for meta.type). Called right after
    /// the class is entered; when it raises, the class has been taken out again.
    void addClassTypes();
    /// Splits "class.property" at its last dot; without a dot the whole text
    /// is the property and the class stays empty; both empty for null.
    static void getClassAndPropertyIDs(const char* text, COSNameID& classID, COSNameID& propertyID);
    /// Every class of the table of loaded classes, each looked up again when
    /// it is reached (null for one removed since the walk began).
    static COSIterator igetAllClasses();
    /// Every class of the table of loaded classes, holding the one it hands
    /// out next, so that a class removed after it was reached still comes.
    static COSIterator igetClasses();
    /// The class-file search for a class name: defines the class from its file
    /// and answers its meta object, or null.
    static COSInterfacePtr searchForMClass(const char* name);

private:
    /// A visit function of toEachMemberRecursive: the member meta object, the
    /// walk's data and whether the member is the class's own.
    using MemberVisit = void (COSClassI::*)(COSInterface* member, void* data, bool ownMember);

    // Steps of init, each also what its tables hold for a class without members.
    void validateAllowedSubclasses();
    /// Gives a handle class "handle" as a superclass when it lacks it.
    void addHandleSuperclass();
    void addStandardStaticMethods();
    void addStandardInheritedMethods();
    void addMethodsToScalarClass();
    /// Clears the newarray or empty flag for a definition that stands in
    /// place of the implicit one.
    void checkForStandardStatics(COSInterface* member, void* data, bool ownMember);
    void setfSaveChildren();
    /// The case and truncation copies, the save-children rule and the custom
    /// meta class's validation of the class.
    void takeDefinitionFlags();
    void fillOutPropTable();
    /// Offers every method of the component classes to the method table, then
    /// resolves what is left in conflict.
    void fillOutMethodTable();
    void fillOutEnumTable();
    void fillOutEnumLookupTable();
    /// Empties the enumeration table and drops the value lookup, so that a
    /// rebuild refills them from the members alone.
    void clearEnumTables();
    void checkForNameConflicts();
    void validateHeterogeneousClass();
    /// The chain of heterogeneous superclasses, from the direct superclass
    /// that derives from the mixin.
    void populateHeterogeneousSuperclassTable();
    /// The property, method, event and enumeration tables and the name checks,
    /// in build order.
    void buildMemberTables();
    void chooseLayoutFactory();
    void initStaticProperties();

    /// Calls visit for every member of the given list of every component class
    /// whose members are included, the class itself first.
    void toEachMemberRecursive(COSInterface* COSClassI::*list, MemberVisit visit, void* data);
    /// Builds the class, then hands every member of the list kind to the visitor.
    void applyToMembers(COSInterface* COSClassI::*list, MemberVisit visit, void* visitor);
    /// What tells the four kinds of member apart when one is added: the base
    /// meta-class, the custom meta class's choice in its place, the member
    /// list and the list's class.
    struct MemberKind {
        COSNameID (*baseClassID)();
        COSNameID (COSCustomMetaClass::*customClassID)() const;
        COSInterface* COSClassI::*list;
        COSNameID (*listClassID)();
        /// Frees a description that may be deleted, as its meta object would.
        void (*dispose)(void* description);
    };
    /// Makes the member's meta object in its meta class's layout, holding
    /// the description in the base meta-class's slot, and appends it to the
    /// member list. The description is the class's from the call on: until
    /// the meta object holds it, a failure disposes of it here.
    void addMember(const MemberKind& kind, void* description);
    void addPropToTable(COSInterface* member, void* data, bool ownMember);
    /// Enters the definition under the name and marks the name as taken by a property.
    void enterProperty(
        const COSNameID& name, COSInterface* object, PropertyAttributes& record, bool holdsObjects);
    void addMethodToTable(COSInterface* member, void* data, bool ownMember);
    void addEnumToTable(COSInterface* member, void* data, bool ownMember);
    void addEventToTable(COSInterface* member, void* data, bool ownMember);
    void applyToInterfaces(COSInterface* member, void* visitor, bool ownMember);
    void applyToProps(COSInterface* member, void* visitor, bool ownMember);
    void applyToMethods(COSInterface* member, void* visitor, bool ownMember);
    void applyToEvents(COSInterface* member, void* visitor, bool ownMember);
    void applyToVisibleProps(COSInterface* member, void* visitor, bool ownMember);
    void applyToVisiblePropInterfaces(COSInterface* member, void* visitor, bool ownMember);
    void applyToVisibleMethods(COSInterface* member, void* visitor, bool ownMember);
    void applyToVisibleMethodInterfaces(COSInterface* member, void* visitor, bool ownMember);
    void applyToVisibleEvents(COSInterface* member, void* visitor, bool ownMember);
    void applyToVisibleEventInterfaces(COSInterface* member, void* visitor, bool ownMember);

    /// What the class itself gives the plans: its default constructor and its delete method.
    COSMethodInfo* findDefaultConstructor();
    COSMethodInfo* findDestructor();
    boost::intrusive_ptr<const InstancePlan> rebuildInstancePlan();
    bool isInstancePlanCurrent() const
    {
        return plan_ && plan_->tablesStamp == tablesStamp_ && plan_->classStamp == planStamp_
            && (!plan_->missesClass || plan_->arrivalsStamp == arrivalsStamp_);
    }
    /// The plan for the end of an instance's life: the last one when no new one can be made;
    /// raises only when there never was one.
    boost::intrusive_ptr<const InstancePlan> getEndOfLifePlan()
    {
        if (isInstancePlanCurrent()) [[likely]]
            return plan_;
        return rebuildEndOfLifePlan();
    }
    boost::intrusive_ptr<const InstancePlan> rebuildEndOfLifePlan();
    /// Whether an instance event could reach anyone: no when the current plan's meta objects
    /// all have no listener table.
    bool mayHearInstanceEvents() const;
    /// Whether a component meta object of the current plan has a listener table now.
    bool anyComponentListened() const;
    /// runDestructors once the plan may hold a delete method.
    void runPlannedDestructors(COSInterface* object);
    /// The blocks the class object may make itself: those of a definition of exactly the
    /// generic kind, zero-filled memory of a known size. A definition derived from it may serve
    /// its blocks in its own way.
    static COSGenericClassI* plainDefinition(COSClassInfo* info);
    void buildInstancePlan(InstancePlan& plan);
    void planDataBlocks(InstancePlan& plan);
    void planDefaults(InstancePlan& plan);
    /// allocateInstance and deallocateInstance for an object and, when it is one, the same
    /// object as an instance.
    void allocateInstanceData(COSInterfaceI* instance, COSInterface* object);
    void deallocateInstanceData(COSInterfaceI* instance, COSInterface* object);
    /// deallocateInstanceData for a current plan of plain blocks.
    void deallocatePlainBlocks(COSInterfaceI* instance, COSInterface* object);
    /// The slot of the plan's first block in an instance of this class whose layout keeps its
    /// one block in the object (where getData and setData by that name go); null otherwise.
    void** ownBlockSlot(COSInterfaceI* instance);
    /// A zero-filled block of a plain data class: in the object's inline room when it has
    /// room for it, else from the definition. Not for a block of no bytes, which is none.
    void* allocatePlainBlock(const InstancePlan::DataBlock& block, COSInterfaceI* instance);
    /// Gives a plain block back, unless it lies in the object's inline room.
    static void freePlainBlock(COSInterfaceI* instance, void* data);
    /// Releases the values a plain block holds.
    static void releasePlainBlock(const InstancePlan::DataBlock& block, COSInterface* object, void* data);
    void runDestructor(COSMethodInfo* destructor, COSInterfacePtr object);
    /// Stores each property's factory default in the object, in order.
    void applyFactoryDefaults(COSInterfaceI* object, const std::vector<COSGenericPropI*>& properties);
    /// Sends one of the instance events from the meta object of every component class, the
    /// class itself first.
    void sendInstanceEvent(const COSNameID& (*event)(), COSInterface* object);
    /// Decides once whether instances copy and initialise by the property lists.
    void copyAndInitSetup();
    /// Removes the class after a failed build, unless it is being destroyed.
    void removeAfterFailedBuild();
    /// Undoes what the class did to its superclasses; part of the destructor.
    void leaveSuperclasses();
    /// Gives back the hold addSuperclass took on a superclass's module.
    void releaseSuperclassModule(COSClassI* superclass);
    /// The member-name attribute records with their arrays.
    void clearMemberAttributes();

    COSInterface* metaObject_;
    COSClassInfo* info_;
    COSPackage* package_;
    COSClient client_;
    COSClient constructorClient_;
    COSNameID classID_;
    COSString name_;
    bool locked_ = false;
    bool initStarted_ = false;
    bool initialized_ = false;
    bool staticPropertiesInitialized_ = false;
    bool propertiesCaseInsensitive_ = false;
    bool propertyTruncationAllowed_ = false;
    bool hasAbstractMembers_ = false;
    bool removed_ = false;
    /// Set when another class replaced this one in the table while its instances lived: the
    /// table's reference is then this class's to give back when the last instance goes.
    bool keepsReplacedEntry_ = false;
    bool childrenSaved_ = true;
    // Kept by the implicit static methods.
    bool newarrayNeeded_ = true;
    bool emptyNeeded_ = true;
    // Kept by the method table.
    bool publicSubsref_ = false;
    bool builtinSubsref_ = false;
    bool builtinSubsasgn_ = false;
    bool publicSubsasgn_ = false;
    bool subsasgnFirstArgDispatch_ = false;
    bool usesCustomMetaData_ = false;
    // Kept by instance copy and initialisation.
    bool copyInitSetupDone_ = false;
    bool copyByListAllowed_ = false;
    bool initByListAllowed_ = false;
    bool hasAllowedSubclasses_ = false;
    /// Set when a superclass does not use root records.
    bool superclassRefusesRootRecords_ = false;
    /// Set while the destructor runs, so that a build it starts cannot
    /// remove, and so free, the class a second time.
    bool beingDestroyed_ = false;
    std::int32_t arrayNature_ = 0;
    std::uint64_t instanceCount_ = 0;
    std::uint64_t subclassCount_ = 0;
    Hashtable<COSNameID, COSInterface*> propertyTable_;
    // Keyed by interned names, so that a key cannot outlive its text.
    Hashtable<COSNameID, PropertyAttributes> memberAttributes_;
    Hashtable<COSNameID, MethodData> methodTable_;
    Hashtable<COSNameID, COSInterface*> eventTable_;
    Hashtable<COSNameID, COSInterface*> enumerationTable_;
    COSInterface* propertyList_ = nullptr;
    COSInterface* methodList_ = nullptr;
    COSInterface* eventList_ = nullptr;
    COSInterface* enumerationList_ = nullptr;
    std::vector<COSNameID> dataClasses_;
    std::vector<COSNameID> directSuperclasses_;
    std::vector<bool> directSharesData_;
    std::vector<bool> directMembersIncluded_;
    std::vector<COSNameID> componentClasses_;
    std::vector<bool> componentSharesData_;
    std::vector<bool> componentMembersIncluded_;
    std::vector<COSString> propertyNames_;
    std::vector<COSNameID> inferiorClasses_;
    std::vector<COSGenericPropI*> copyList_;
    std::vector<COSGenericPropI*> initList_;
    std::vector<COSNameID> heterogeneousSuperclasses_;
    std::set<COSClassI*> subclasses_;
    std::set<COSNameID> allowedSubclasses_;
    std::vector<COSInterface*> objectHoldingProperties_;
    Hashtable<COSNameID, DataSpec> superclassData_;
    LayoutFactory layoutFactory_ = nullptr;
    DispatcherClassInfo dispatcherInfo_;
    std::unique_ptr<EnumLookup> enumLookup_;
    std::size_t longestEnumName_ = 0;
    COSEnumInfo* currentEnumMember_ = nullptr;
    COSCustomMetaClass* customMetaClassInfo_ = nullptr;
    COSNameID customMetaClassName_;
    COSClassI* customMetaClass_ = nullptr;
    std::int32_t customMetaUsers_ = 0;
    std::uint32_t generation_ = 0;
    static inline std::uint64_t resolutionGeneration_ = 0;
    static inline std::uint32_t openResolutionChanges_ = 0;
    boost::intrusive_ptr<InstancePlan> plan_;
    std::uint64_t planStamp_ = 1;
    static inline std::uint64_t tablesStamp_ = 1;
    static inline std::uint64_t arrivalsStamp_ = 1;
    COSContextI* context_;
    COSClassInfo* childrenListSupplier_;
};

/// The number of objects of the class (or of a subclass) inside the value,
/// cells and structure fields included.
std::uint64_t countInstances(vqArray_tag* value, const COSString& className);

} // namespace tesk

/// Passes every stored array value of the instance's generic, non-transient,
/// non-dependent properties through the function; a different array that
/// the function returns replaces the value (the property keeps a copy of it
/// and releases the old value, so the function must not destroy the array it
/// is given).
void omConvertSavedArrayPropertyValues(tesk::COSInterfacePtr& object, vqArray_tag* (*convert)(vqArray_tag*));
/// Warns that the first text is taken as the property the second names.
void omIssueInexactPropertyWarningForZUV(const char* given, const char* property);
