// COSClass: the run-time class object, and the registry of loaded classes.
#pragma once

#include <cstdint>
#include <vector>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/COSVisitor.h>
#include <tesk/Enumeration.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>
#include <tesk/ZeroFilledNew.h>

struct vqArray_tag;

namespace tesk {

class COSClassInfo;
class COSClient;
class COSCustomConnector;
class COSEnumInfo;
class COSEventInfo;
class COSInterface;
class COSMethodInfo;
class COSMethodList;
class COSPackage;
class COSPropInfo;
struct COSConstructorInfo;
// The accessor records of built-in properties; their definitions, and those
// of the member templates that take them, are the library's own.
template <class C, class T>
struct PropMethods;
template <class C, class T>
struct CPropMethods;

/// One loaded class: made from its definition, it builds its member and
/// superclass tables on first use, makes and destroys its instances, and
/// answers what the rest of the system asks about the class. The meta
/// object that stands for the class in the language keeps it as its data.
/// Class objects come zero-filled from the utilities allocator and go back
/// to it. Operations that read the tables build the class first.
class TESK_API COSClass : public ZeroFilledNew {
public:
    COSClass() = default;
    COSClass(const COSClass&) = delete;
    COSClass& operator=(const COSClass&) = delete;
    virtual ~COSClass();

    // Instances.
    /// A new bare instance in the class's layout, not yet allocated.
    virtual COSInterfacePtr getInstanceInterface() = 0;
    virtual COSCustomConnector* getCustomConnector() = 0;
    virtual void allocateInstance(COSInterfacePtr object) = 0;
    virtual void deallocateInstance(COSInterface* object) = 0;
    virtual void callConstructor(COSConstructorInfo& info) = 0;
    virtual void callDefaultConstructor(COSInterfacePtr object) = 0;
    virtual void callSuperclassConstructors(
        COSInterfacePtr object, int count, COSConstructorInfo* infos, bool callDefaults)
        = 0;
    virtual void activateInstance(COSInterfacePtr object) = 0;
    /// A new initialised and constructed instance, or null.
    virtual COSInterfacePtr createInstance() = 0;

    // Attributes.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const = 0;
    virtual const char* getDetailedDescription() const = 0;
    virtual ClassAccess getAccess() const = 0;
    virtual bool isHidden() = 0;
    virtual bool isPropertyNameReservedByThisClass(const char* name) const = 0;
    virtual bool canOtherClassContainThisClass(const COSNameID& classID) const = 0;
    virtual bool canThisClassContainOtherClass(const COSNameID& classID) const = 0;
    virtual bool isOkToDestroy(const COSClient* client, COSInterface* object) = 0;
    virtual void destroyInstance(COSInterfacePtr object) = 0;
    virtual bool isAbstract() = 0;
    virtual bool isSealed() = 0;
    virtual bool isPropertyTruncationAllowed() = 0;
    virtual bool arePropertiesCaseInsensitive() = 0;
    virtual bool isConstructedOnLoad() = 0;
    virtual bool isInstanceLeaf() const = 0;
    virtual bool isDestructible() const = 0;
    virtual bool isLocked() const = 0;
    virtual MemberAccess getConnectAccess() const = 0;
    virtual COSConnectivity getConnectivity() const = 0;
    virtual bool areChildrenSaved() = 0;
    virtual bool isHandleClass() = 0;
    virtual bool isHandleCompatible() { return false; }
    virtual bool isEnumeration() { return false; }
    /// The full dotted name.
    virtual COSNameID getClassID() const = 0;
    virtual COSClassInfo* getInfo() const = 0;

    // Relations.
    virtual Enumeration<COSNameID> getSuperclasses() = 0;
    virtual Enumeration<COSNameID> getInferiorClasses() = 0;
    virtual bool isDerivedFrom(const COSNameID& classID) = 0;
    /// Steps up to the named class: 0 for the class itself, -1 when not derived.
    virtual int getDistanceToOtherClass(const COSNameID& classID) = 0;
    /// Null for a class outside any package.
    virtual COSPackage* getPackage() const = 0;
    virtual COSMethodList* getConstructor() = 0;

    // Members. Lookups return null for a name the class does not have;
    // method lists belong to the class and stay valid until it is rebuilt.
    virtual COSInterfacePtr getProperty(const COSNameID& name) = 0;
    virtual COSMethodList* getMethod(const COSNameID& name) = 0;
    virtual COSMethodList* getAnyMethod(const COSNameID& name) = 0;
    virtual COSMethodList* getAnyProtectedMethod(const COSNameID& name) = 0;
    virtual COSMethodList* getAnyPublicMethod(const COSNameID& name) = 0;
    virtual COSInterfacePtr getEvent(const COSNameID& name) = 0;
    virtual COSInterfacePtr getEnumeration(const COSNameID& name) = 0;
    // The class's own members, in the order added.
    virtual COSIterator getProperties() = 0;
    virtual COSIterator getMethods() = 0;
    virtual COSIterator getEvents() = 0;
    virtual COSIterator getEnumerations() = 0;
    // Every definition of every component class, overridden ones included.
    virtual void applyToAllProperties(COSVisitor<COSPropInfo*>* visitor) = 0;
    virtual void applyToAllProperties(COSVisitor<COSInterface*>* visitor) = 0;
    virtual void applyToAllMethods(COSVisitor<COSMethodInfo*>* visitor) = 0;
    virtual void applyToAllMethods(COSVisitor<COSInterface*>* visitor) = 0;
    virtual void applyToAllEvents(COSVisitor<COSEventInfo*>* visitor) = 0;
    virtual void applyToAllEvents(COSVisitor<COSInterface*>* visitor) = 0;

    // Building.
    /// Clears and rebuilds the member tables.
    virtual void updateClass() = 0;
    virtual void addSuperclass(const COSNameID& name, bool sharesData, int offset, bool membersIncluded) = 0;
    // The class owns the description from the call on, also when the call raises: a
    // description whose isDestructible answers true is then freed.
    virtual void addProperty(COSPropInfo* description) = 0;
    virtual void addMethod(COSMethodInfo* description) = 0;
    virtual void addDOVRIKCodeMethod(const COSNameID& name, MemberAccess access, bool hidden) = 0;
    virtual void addDOVRIKCodeStaticMethod(const COSNameID& name, MemberAccess access, bool hidden) = 0;
    virtual void addEvent(COSEventInfo* description) = 0;
    virtual void addEnumeration(COSEnumInfo* description) = 0;
    virtual void addAllowedSubclass(const COSNameID& name) = 0;

    // Members of built-in classes, bound to accessors of the built-in object
    // each instance keeps for this class; called from initializeClass. The
    // type name is looked up globally, then in the class's package; an
    // unknown one raises InvalidTypeMsgException and adds nothing.
    /// Accessors that are member functions of C, with values of type T.
    template <class C, class T>
    void addProperty(const COSNameID& name, const COSNameID& typeName, const PropMethods<C, T>& methods,
        MemberAccess getAccess, MemberAccess setAccess, unsigned flags, const char* description);
    /// Accessors that are plain functions taking C, a pointer to the built-in object.
    template <class C, class T>
    void addCProperty(const COSNameID& name, const COSNameID& typeName, const CPropMethods<C, T>& methods,
        MemberAccess getAccess, MemberAccess setAccess, unsigned flags, const char* description);
    /// A method whose function gets the built-in object (T, a pointer) of the
    /// first input and the inputs after it; its signature's first input is the
    /// class's scalar type. With withAnswer a call asking for no output asks
    /// for one.
    template <class T>
    void addMethod(const COSNameID& name, MemberAccess access, int outputCount,
        const char* const* outputTypes, int inputCount, const char* const* inputTypes,
        void (*function)(
            T object, int outputCount, COSValue* outputs, int inputCount, const COSValue* inputs),
        bool withAnswer);

    // Enumeration members by value, for element index of the value.
    virtual const char* getEnumNameFromValue(const vqArray_tag* value, unsigned long index) = 0;
    virtual COSNameID getEnumIDFromValue(const vqArray_tag* value, unsigned long index) = 0;

    /// Builds the class once when asked to; the class, or null when it
    /// cannot be built.
    virtual COSClass* checkClass(bool) { return this; }
    virtual bool areClassFunctionsAllowed() = 0;
    /// Names of the properties that begin with the text or that the text
    /// begins with, in sorted order.
    virtual std::vector<COSNameID> getAllPropertiesMatchingPrefix(const char* text) = 0;
    virtual Enumeration<COSInterface*> getChildrenOfInstance(COSInterface* object) = 0;

    /// Adds an event described by plain values: the first level is who may
    /// notify it, the second who may listen. Either text may be null. The
    /// class's addEvent takes the description over (it answers isDestructible
    /// true): the class frees it when it refuses it or when the event goes.
    void addEvent(const COSNameID& name, MemberAccess sendAccess, MemberAccess listenAccess,
        const COSNameID& eventDataClass, const char* description, const char* detailedDescription);

    // The registry of loaded classes.
    /// Makes the class object and meta object of a package-less class and
    /// enters it under its class ID.
    static void addGlobalClass(COSClassInfo* info);
    /// The class of that full name, loading it when needed; null when none.
    static COSClass* getClass(const COSNameID& name);
    /// The meta object of the class of that full name, loading it when
    /// needed; null when none.
    static COSInterfacePtr getClassInterface(const COSNameID& name);
    /// Destroys the class's meta object on behalf of the class's own
    /// client; nothing for a name no class bears.
    static void removeGlobalClass(const COSNameID& name);
};

} // namespace tesk

namespace tesk {

/// Reaches the class object that a class's meta object describes.
class TESK_API COSClassPtrHelper {
public:
    /// Null for a null pointer and for objects that are not class meta objects.
    [[nodiscard]] COSClass* getObject(const COSInterfacePtr& p) const;
};

} // namespace tesk

/// Whether the attributes of a meta-data object may still change: true while
/// the class it describes (for a class's meta object) or the class that
/// defines it (for a member) has not finished its build, and when there is
/// no such class.
TESK_API bool omIsAttributeSetAllowed(tesk::COSInterface* metaObject);
