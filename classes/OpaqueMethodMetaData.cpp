#include "classes/OpaqueMethodMetaData.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <fl/except.h>
#include <tesk/COSClient.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/COSPackageI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/isOutOfMemory.h"

using tesk::COSClassI;
using tesk::COSInterfacePtr;
using tesk::COSNameID;
using tesk::MethodData;

namespace {

// Interned once: a call by name makes meta data on every call.
const COSNameID& anyID()
{
    static const COSNameID any("any");
    return any;
}

// Whether the method name is the class's own name, by its text: interning the name of a class
// in a package would make a name on every call.
bool namesClass(COSClassI* cls, const COSNameID& methodName)
{
    const char* text = methodName.getText();
    if (!text || !*text)
        return COSNameID(cls->getName()) == methodName;
    const char* name = cls->getName();
    return name && std::strcmp(name, text) == 0;
}

} // namespace

OpaqueMethodMetaData::OpaqueMethodMetaData(COSClassI* cls, COSInterfacePtr metaObject,
    tesk::COSPackageI* package, COSNameID name, COSNameID methodName, bool isStatic,
    const tesk::MethodsAttributes* attributes)
    : OpaqueMetaData(std::move(name))
    , methodName_(std::move(methodName))
    , attributes_(attributes)
    , static_(isStatic)
    , package_(package)
    , class_(cls)
    , metaObject_(std::move(metaObject))
    , defaultClient_(COSGetPublicClient())
    , any_(anyID())
    , callState_(nullptr)
{
    derive(attributes);
}

void OpaqueMethodMetaData::derive(const tesk::MethodsAttributes* attributes)
{
    attributes_ = attributes;
    callState_.setMethodCallMetaData(this);
    constructor_ = class_ && !static_ && namesClass(class_, methodName_);
    packageFunction_ = package_ != nullptr;
    classFileClass_ = class_ && tesk::omGetMDefinedClassInfo(class_);
    if (!package_)
        package_ = class_ ? dynamic_cast<tesk::COSPackageI*>(class_->getPackage()) : nullptr;
    generation_ = class_ ? class_->getGeneration() : 0;
    derivedAt_ = COSClassI::getResolutionGeneration();
}

bool OpaqueMethodMetaData::isDerivedFrom(const Found& found) const
{
    return class_ == found.cls && attributes_ == found.attributes && static_ == found.isStatic
        && packageFunction_ == (found.package != nullptr) && (!found.package || package_ == found.package)
        && derivedAt_ == COSClassI::getResolutionGeneration()
        && (!class_ || class_->getGeneration() == generation_);
}

OpaqueMethodMetaData* OpaqueMethodMetaData::takeShared()
{
    // No meta data yet: every question a call asks of it has an answer.
    static const tesk::MethodsAttributes unbound;
    alignas(OpaqueMethodMetaData) static unsigned char storage[sizeof(OpaqueMethodMetaData)];
    static OpaqueMethodMetaData* const shared = ::new (storage)
        OpaqueMethodMetaData(nullptr, COSInterfacePtr(), nullptr, COSNameID(), COSNameID(), false, &unbound);
    return shared->isInUse() ? nullptr : shared;
}

void OpaqueMethodMetaData::bind(Found&& found, COSNameID name, COSNameID methodName)
{
    name_ = std::move(name);
    methodName_ = std::move(methodName);
    metaObject_ = std::move(found.metaObject);
    // The attributes are the method name's own record: the same record, the same name. Until
    // then the record kept may be gone: it is only compared.
    if (!isDerivedFrom(found)) {
        class_ = found.cls;
        static_ = found.isStatic;
        package_ = found.package;
        kept_.method = nullptr;
        derive(found.attributes);
    }
    // As meta data made for this call would have it.
    callState_.startAfresh(this);
}

void OpaqueMethodMetaData::unbind()
{
    name_ = COSNameID();
    methodName_ = COSNameID();
    metaObject_ = COSInterfacePtr();
    if (!kept_.clientClassID.isEmpty()) {
        kept_.method = nullptr;
        kept_.clientClassID = COSNameID();
    }
}

OpaqueMethodMetaData::OpaqueMethodMetaData(const Found& found, COSNameID name, COSNameID methodName)
    : OpaqueMethodMetaData(found.cls, found.metaObject, found.package, std::move(name), std::move(methodName),
        found.isStatic, found.attributes)
{
}

OpaqueMethodMetaData::~OpaqueMethodMetaData() = default;

bool OpaqueMethodMetaData::isEqual(tesk::OpaqueMetaData* other)
{
    if (!OpaqueMetaData::isEqual(other))
        return false;
    OpaqueMethodMetaData* method = other ? other->asMethodMetaData() : nullptr;
    return !method || method->methodName_ == methodName_;
}

namespace {

// The first definition of the list that has a description of the wanted kind.
bool hasDefinition(const tesk::COSMethodListI& definitions, bool wantStatic)
{
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        tesk::COSMethodInfo* description = tesk::cosiToMethod(definitions.at(i));
        if (description && description->isStatic() == wantStatic)
            return true;
    }
    return false;
}

OpaqueMethodMetaData::Found forClass(COSClassI* cls, bool isStatic, const MethodData& record)
{
    return { cls, COSInterfacePtr(cls->getMetaObject()), nullptr, isStatic, &record.attributes };
}

COSClassI* builtClass(const COSInterfacePtr& metaObject)
{
    COSClassI* cls = tesk::cosiToClass(metaObject);
    if (!cls)
        return nullptr;
    // What omInitClass would do, tested inline.
    cls->checkBuilt();
    return cls;
}

// The instance methods that calls by name found, by (class name, method name). A call by name
// asks for the same few again and again. Only a lookup that nothing but the class system's
// tables decided is kept: a class entered under a name without a package (finding it asks
// nobody to load anything) and a definition every caller reaches (no test of the caller's
// class). It holds while no class, member or table entry changes, so the names it compares
// by identity are still the ones the class and its method table hold, and the class and its
// record are still there.
class KeptLookups {
public:
    struct Entry {
        long name = 0;
        long methodName = 0;
        COSClassI* cls = nullptr;
        const MethodData* record = nullptr;
        std::uint64_t generation = 0;
    };

    const Entry* find(const COSNameID& name, const COSNameID& methodName) const
    {
        const Entry& entry = entries_[slotOf(name, methodName)];
        if (entry.cls && entry.name == long(name) && entry.methodName == long(methodName)
            && entry.generation == COSClassI::getResolutionGeneration())
            return &entry;
        return nullptr;
    }

    void keep(const COSNameID& name, const COSNameID& methodName, COSClassI* cls, const MethodData& record)
    {
        if (!COSClassI::isResolutionSettled() || std::strchr(name.getText(), '.'))
            return;
        entries_[slotOf(name, methodName)]
            = { long(name), long(methodName), cls, &record, COSClassI::getResolutionGeneration() };
    }

private:
    static constexpr std::size_t kEntries = 64;

    static std::size_t slotOf(const COSNameID& name, const COSNameID& methodName)
    {
        // Dictionary items are heap blocks: their low bits say little.
        const auto a = static_cast<std::uint64_t>(long(name)) >> 4;
        const auto b = static_cast<std::uint64_t>(long(methodName)) >> 4;
        return static_cast<std::size_t>((a * 31 + b) % kEntries);
    }

    Entry entries_[kEntries];
};

KeptLookups& keptLookups()
{
    static KeptLookups lookups;
    return lookups;
}

OpaqueMethodMetaData::Found findInstanceMethod(const COSNameID& name, const COSNameID& methodName)
{
    COSClassI* cls = builtClass(COSClassI::igetClassInterface(name, true));
    if (!cls)
        return {};
    const MethodData& record = cls->getMethodData(methodName);
    if (hasDefinition(record.accessibleDefinitions, false)) {
        keptLookups().keep(name, methodName, cls, record);
        return forClass(cls, false, record);
    }
    if (!(record.attributes.flags & tesk::MethodsAttributes::kInheritedPrivate))
        return {};
    // A superclass's private definition, reached from code of that superclass.
    const tesk::COSClient* client = omGetClient();
    COSClassI* caller = client ? COSClassI::igetClass(client->getClassID(), false) : nullptr;
    if (!caller || !cls->isDerivedFrom(caller->getClassID()) || client->getClassID() == methodName)
        return {};
    if (hasDefinition(caller->getMethodData(methodName).accessibleDefinitions, false))
        return forClass(cls, false, record);
    return {};
}

OpaqueMethodMetaData::Found findStaticMethod(const COSNameID& name, const COSNameID& methodName)
{
    if (omIsTESKClass(name.getText(), true)) {
        tesk::ClassUpdater::warnIfNotUpdated(name);
        if (COSClassI* cls = builtClass(COSClassI::igetClassInterface(name, false))) {
            const MethodData& record = cls->getMethodData(methodName);
            if (hasDefinition(record.accessibleDefinitions, true))
                return forClass(cls, true, record);
        }
    }
    tesk::COSInterface* packageObject = tesk::COSPackageI::igetPackageInterface(name, true);
    tesk::COSPackageI* package = tesk::cosiToPackage(packageObject);
    if (!package)
        return {};
    const tesk::MethodsAttributes* attributes = nullptr;
    const auto* functions
        = dynamic_cast<const tesk::COSMethodListI*>(package->getFunction(methodName, &attributes));
    if (!functions || functions->size() == 0 || !attributes)
        return {};
    return { nullptr, COSInterfacePtr(packageObject), package, false, attributes };
}

OpaqueMethodMetaData::Found findEither(const COSNameID& name, const COSNameID& methodName, bool isStatic)
{
    return isStatic ? findStaticMethod(name, methodName) : findInstanceMethod(name, methodName);
}

} // namespace

OpaqueMethodMetaData::Found OpaqueMethodMetaData::findMethod(
    const COSNameID& name, const COSNameID& methodName, bool isStatic)
{
    if (!isStatic) {
        if (const KeptLookups::Entry* kept = keptLookups().find(name, methodName)) {
            // Built when kept, and a class never goes back to unbuilt: the test is the one the
            // lookup makes, and finds nothing to do.
            kept->cls->checkBuilt();
            return forClass(kept->cls, false, *kept->record);
        }
    }
    Found found;
    vq::TemporaryScope temporaries;
    try {
        found = findEither(name, methodName, isStatic);
    } catch (const fl::except::IUserException& error) {
        // A class or package that fails to load has no methods to offer; running out of memory
        // says nothing of that.
        if (tesk::isOutOfMemory(error))
            throw;
    }
    return found;
}

vqArray_tag* OpaqueMethodMetaData::getMethodMetaDataArray(COSNameID name, COSNameID methodName, bool isStatic)
{
    vqArray_tag* result = nullptr;
    vq::TemporaryScope temporaries;
    try {
        if (Found found = findEither(name, methodName, isStatic)) {
            // The array owns the meta data only once it is made.
            std::unique_ptr<OpaqueMethodMetaData> metaData(tesk::translateOutOfMemory(
                [&] { return new OpaqueMethodMetaData(found, name, methodName); }));
            result = omCreateOpaqueMetaDataArray(metaData.get());
            metaData.release();
        }
    } catch (const fl::except::IUserException& error) {
        // As in findMethod: running out of memory is no missing method.
        if (tesk::isOutOfMemory(error))
            throw;
    }
    temporaries.leave(result);
    return result;
}

vqArray_tag* OpaqueMethodMetaData::getMethodMetaDataArray(COSClassI* cls, COSNameID methodName, bool isStatic)
{
    return getMethodMetaDataArray(cls ? cls->getClassID() : COSNameID(), std::move(methodName), isStatic);
}

OpaqueMethodCallMetaData* CallStateLease::makeState(OpaqueMethodMetaData* metaData)
{
    return new OpaqueMethodCallMetaData(metaData);
}

void CallStateLease::freeState(OpaqueMethodCallMetaData* state)
{
    delete state;
}
