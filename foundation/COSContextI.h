// COSContextI: the process-wide context and what it owns.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSContext.h>
#include <tesk/COSInterface.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/ClientData.h>
#include <tesk/Hashtable.h>

#include "foundation/COSDictionaryI.h"
#include "types/COSTypeRepositoryI.h"

namespace tesk {

class DovrikInterfaceDataI;
class TESK_ShutdownObject;

/// The slots of the sixteen meta-class names the context keeps interned.
enum SchemaClassSlot : int {
    kSchemaPackageSlot,
    kSchemaClassSlot,
    kSchemaPropertySlot,
    kSchemaDynamicPropertySlot,
    kSchemaMethodSlot,
    kSchemaEventSlot,
    kSchemaTypeSlot,
    kSchemaEnumerationSlot,
    kSchemaPackageListSlot,
    kSchemaClassListSlot,
    kSchemaPropertyListSlot,
    kSchemaMethodListSlot,
    kSchemaFunctionListSlot,
    kSchemaEventListSlot,
    kSchemaTypeListSlot,
    kSchemaEnumerationListSlot,
    kSchemaClassSlotCount,
};

/// Owns the name dictionary, the top-level package table, the type
/// repository, the two standard clients, the client stack, the record of
/// classes per directory, the comparison guard, the context data and the
/// cached meta-class names. The process's context is never destroyed.
class COSContextI : public COSContext {
public:
    using PackageTable = Hashtable<COSNameID, COSInterfacePtr>;
    using ClassSet = std::set<COSNameID>;
    using ClassesInDirTable = Hashtable<COSString, ClassSet*>;
    using ComparisonTable = Hashtable<COSInterface*, COSInterface*>;

    /// The process's context, made and started up on the first call. The
    /// pointer is published before start-up runs, so fetches made during
    /// start-up see the context being built.
    static COSContextI* igetThreadContext()
    {
        return threadContext_ ? threadContext_ : createThreadContext();
    }

    COSContextI();
    ~COSContextI() override;

    /// Runs start-up once: interns the meta-class names, takes the context
    /// data and calls the other subsystems' start-up routines in order. The
    /// initialised flag is set first, so a start-up routine that raises
    /// leaves the context as far as it got and start-up is not run again.
    void init();
    bool isInitialized() const { return initialized_; }

    // Callers. The client stack is pushed and popped by scope objects.
    const COSClient* getPublicClient() const { return &publicClient_; }
    const COSClient* getSystemClient() const { return &systemClient_; }
    /// The top of the client stack; the public client at depth 0 when empty.
    ClientData getTopClient() const;
    /// Inline while the stack has room: every call pushes and pops once.
    void pushClient(ClientData entry)
    {
        if (clientStack_.size() < clientStack_.capacity())
            clientStack_.push_back(entry);
        else
            growClients(entry);
    }
    /// Removes the top entry; an empty stack stays empty.
    void popClient()
    {
        if (!clientStack_.empty())
            clientStack_.pop_back();
    }

    // Class names found per directory; the context owns the sets.
    void addClassInDir(COSString dir, COSNameID cls);
    void removeClassInDir(COSString dir, COSNameID cls);
    /// The class names recorded for the directory, or null.
    const ClassSet* getClassInDir(COSString dir) const;
    const ClassesInDirTable& getClassesInDirTable() const { return classesInDir_; }

    /// Records b as a's partner and returns the partner a had (null when none).
    COSInterface* startComparison(COSInterface* a, COSInterface* b);
    /// Restores the partner startComparison returned; null removes a's entry.
    void endComparison(COSInterface* a, COSInterface* previous);

    PackageTable& getTopLevelPackages() { return packages_; }
    COSTypeRepositoryI& getTypeRepository() { return typeRepository_; }
    /// Grows with every registration or removal of a data type or a conversion, globally or
    /// in a package: what was looked up by type name at one value holds while it stays.
    static std::uint64_t getTypeGeneration() { return typeGeneration_; }
    static void noteTypeChange() { ++typeGeneration_; }
    COSDictionaryI& getDictionary() { return dictionary_; }
    DovrikInterfaceDataI* getContextData() const { return contextData_; }
    TESK_ShutdownObject* getShutdownObject() const { return shutdownObject_; }
    const COSNameID& getSchemaClassID(SchemaClassSlot slot) const { return schemaClassIDs_[slot]; }

private:
    static COSContextI* createThreadContext();
    /// pushClient when the stack must grow; out of memory raises the library's error.
    void growClients(ClientData entry);

    static inline COSContextI* threadContext_ = nullptr;
    static inline std::uint64_t typeGeneration_ = 0;

    PackageTable packages_;
    COSClient publicClient_;
    COSClient systemClient_;
    COSTypeRepositoryI typeRepository_;
    COSDictionaryI dictionary_;
    DovrikInterfaceDataI* contextData_ = nullptr;
    ClassesInDirTable classesInDir_;
    ComparisonTable comparisons_;
    std::vector<ClientData> clientStack_;
    bool initialized_ = false;
    TESK_ShutdownObject* shutdownObject_ = nullptr;
    COSNameID schemaClassIDs_[kSchemaClassSlotCount];
};

} // namespace tesk
