// MDefinedClassInfo: the description of a class defined by a class file, as the file was read.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "classfiles/AttribValuePairs.h"
#include "classfiles/MClassLookupEnv.h"
#include "classfiles/MemberDetails.h"
#include "dispatcher/Mlm_LoadModuleClient.h"
#include "foundation/COSGenericClassI.h"

namespace tesk {

class COSClass;
class COSClient;
class COSClassI;

/// Records what the file declares, call by call, until the class object is built from it; then
/// stays as the class's description and the anchor of its lookup environment. Owns its lists,
/// member records and attribute values. Listens for the unloading of the class file's module.
class MDefinedClassInfo : public COSGenericClassI, public Mlm_LoadModuleClient<Mlm_DOVRIK_fn> {
public:
    /// A record being defined, not yet registered: see create.
    MDefinedClassInfo(COSString name, bool classFolder, const char* path);
    ~MDefinedClassInfo() override;
    MDefinedClassInfo(const MDefinedClassInfo&) = delete;
    MDefinedClassInfo& operator=(const MDefinedClassInfo&) = delete;

    /// Makes the record and registers it under its name (in its package for a dotted name).
    /// Registered only once complete, so that the class object sees the record's full type;
    /// when registration fails the record is deleted and the error passes on.
    static MDefinedClassInfo* create(COSString name, bool classFolder, const char* path);

    /// The record of the class of that name while it is being defined; null otherwise, also for
    /// a class defined in another way.
    static MDefinedClassInfo* getInfoForClassID(COSNameID classID);

    /// Append a member after checking its name against the class's name and the methods,
    /// properties and events recorded so far. A method may carry the class's name.
    void addProperty(COSNameID name, const char* typeName, const char* defaultText, const char* getFunction,
        const char* setFunction);
    void addMethod(COSNameID name, const char* functionName, bool isExternal, int outCount,
        const char** outTypes, int inCount, const char** inTypes, const char** outNames, const char** inNames,
        bool flag);
    /// Arguments other than null or "" are kept in braces, so that they read as a cell.
    void addEnum(COSNameID name, COSString argumentText);
    /// Appends an event; the builder calls it, with the checks of addProperty.
    void addEvent(COSNameID name, COSNameID secondName);

    /// The shared names "varargin", "varargout" and "delete", made on first use.
    static void initNames();
    static const COSNameID& getVararginName();
    static const COSNameID& getVarargoutName();
    static const COSNameID& getDeleteName();

    /// Locked while the generic part is, while a local lock holds it, or while the class file's
    /// module is held.
    bool isLocked() const override;
    /// The class file's module was unloaded: the class is marked for a check, its functions
    /// are looked up again, and it goes unless something keeps it.
    void lmUnloaded() override;
    bool usesRootRecords() const override { return true; }

    // What the builder recorded.
    const std::vector<COSNameID>& getSuperclassNames() const { return superclassNames_; }
    std::vector<COSNameID>& superclassNames() { return superclassNames_; }
    const AVPairList& getClassAttributes() const { return classAttributes_; }
    AVPairList& classAttributes() { return classAttributes_; }
    const std::vector<PropDetails>& getProperties() const { return properties_; }
    std::vector<PropDetails>& properties() { return properties_; }
    const std::vector<MethodDetails>& getMethods() const { return methods_; }
    std::vector<MethodDetails>& methods() { return methods_; }
    const std::vector<EventDetails>& getEvents() const { return events_; }
    std::vector<EventDetails>& events() { return events_; }
    const std::vector<EnumDetails>& getEnums() const { return enums_; }
    std::vector<EnumDetails>& enums() { return enums_; }

    /// Null until the class build stores them.
    COSClass* getClassObject() const { return classObject_; }
    const COSClient* getClient() const { return client_; }
    void setClassObject(COSClass* cls, const COSClient* client)
    {
        classObject_ = cls;
        client_ = client;
    }

    MClassLookupEnv& getLookupEnv() { return lookupEnv_; }
    const MClassLookupEnv& getLookupEnv() const { return lookupEnv_; }

    bool isClassFolder() const { return classFolder_; }
    bool isBeingDefined() const { return beingDefined_; }
    void setBeingDefined(bool beingDefined) { beingDefined_ = beingDefined; }
    bool isEnumerationBlockSeen() const { return enumerationBlockSeen_; }
    void setEnumerationBlockSeen() { enumerationBlockSeen_ = true; }

    /// Local locks nest; an unlock with none held changes nothing.
    void lockLocal() { ++localLockCount_; }
    void unlockLocal();
    std::int32_t getLocalLockCount() const { return localLockCount_; }

    /// The access words of member attributes quoted; other texts as given. Reads nothing of
    /// the record.
    const char* preprocessAttribute(COSClassI* metaClass, const char* attrName, const char* valueText) const;
    /// References to meta-classes ("?Name") rewritten; false, and out untouched, without any.
    bool preprocessMetaClassValues(const char* valueText, std::string& out) const;

    /// Builds the class object from the record, once, at its first check: superclasses, class
    /// attributes, member descriptions and member attributes. Raises at the first failure;
    /// the class object's check then removes the class.
    void initializeMClass(COSClass* cls, const COSClient* client);

private:
    /// Raises when the name is the class's own (unless allowed) or that of a method, property
    /// or event recorded before.
    void checkMemberName(const COSNameID& name, bool allowClassName) const;

    // Steps of initializeMClass. classNameText is the class's name ID as text, which every
    // error of the build names.
    /// Adds the superclasses in order and decides the handle flag and the connectivity.
    void addSuperclasses(COSClass* cls, const char* classNameText);
    /// Refuses a copyable enumeration and events in a value class.
    void checkClassKind(COSClass* cls, const char* classNameText);
    void addPropertyDescriptions(COSClass* cls);
    /// Each method's name goes into definedNames.
    void addMethodDescriptions(COSClass* cls, std::set<COSNameID>& definedNames);
    /// The function files of the class folder, then of its private folder, as methods not yet
    /// in definedNames; each added name goes into it.
    void addClassFolderMethods(COSClass* cls, std::set<COSNameID>& definedNames);
    /// The class functions of the class's folders on the path other than its class file's.
    void addOtherClassFolderFunctions(COSClass* cls, std::set<COSNameID>& definedNames);
    /// The function files of the folders, in order, as class functions not yet in definedNames;
    /// each added name goes into it.
    void addClassFunctions(const std::vector<ruDir>& folders, std::set<COSNameID>& definedNames);
    void addEventDescriptions(COSClass* cls);
    /// Refuses an enumeration without members.
    void addEnumDescriptions(COSClass* cls, const char* classNameText);

    std::vector<COSNameID> superclassNames_;
    AVPairList classAttributes_;
    std::vector<PropDetails> properties_;
    std::vector<MethodDetails> methods_;
    std::vector<EventDetails> events_;
    std::vector<EnumDetails> enums_;
    COSClass* classObject_ = nullptr;
    const COSClient* client_ = nullptr;
    MClassLookupEnv lookupEnv_;
    bool classFolder_ = false;
    bool beingDefined_ = true;
    bool enumerationBlockSeen_ = false;
    std::int32_t localLockCount_ = 0;
};

} // namespace tesk
