// The package registry: the context's table of every package of the tree,
// the walk along a dotted package name, entering and removing top-level
// packages, the enumeration of all packages and the dotted-name splitters.
#include <cstring>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "foundation/Assert.h"
#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/OutOfMemory.h"
#include "foundation/PackageTables.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/omClearAndRemovePackage.h"

namespace tesk {

namespace {

using PackageTable = Hashtable<COSNameID, COSInterfacePtr>;

/// Takes out the classes of the package and of its sub-packages, locked ones too, unless
/// objects keep them: clearing leaves a locked class, but a removed package takes what is in it.
void removeClassesOf(COSPackageI* package)
{
    std::vector<COSInterfacePtr> subpackages;
    std::vector<COSNameID> classIDs;
    translateOutOfMemory([&] {
        for (COSIterator it = package->getPackages(); it.hasMoreElements();)
            subpackages.push_back(it.nextElement());
        for (COSIterator it = package->getClasses(); it.hasMoreElements();) {
            if (COSClassI* cls = cosiToClass(it.nextElement()))
                classIDs.push_back(cls->getClassID());
        }
    });
    for (const COSInterfacePtr& meta : subpackages) {
        if (COSPackageI* child = cosiToPackage(meta))
            removeClassesOf(child);
    }
    for (const COSNameID& classID : classIDs)
        COSClassI::removeClass(classID);
}

/// The text up to (not including) end.
COSNameID prefixOf(const char* text, std::size_t end)
{
    return COSNameID(text, 0, static_cast<unsigned long>(end));
}

/// Where the segment that starts at begin ends: its "." or the end of text.
std::size_t segmentEnd(const char* text, std::size_t begin)
{
    const char* dot = std::strchr(text + begin, '.');
    return dot ? static_cast<std::size_t>(dot - text) : std::strlen(text);
}

/// A walk over the registry, buckets in ascending order and each chain from
/// its head. The order is taken by key when the walk starts, so that no
/// removal on the way can leave it on a freed entry; each package is looked
/// up again when it is reached, and one removed before then is passed over.
class PackageEnum : public EnumerationUtil<COSInterface*> {
public:
    explicit PackageEnum(const PackageTable& table)
        : table_(table)
    {
        translateOutOfMemory([&] {
            keys_.reserve(table.getCount());
            table.forEach([this](const COSNameID& key, const COSInterfacePtr&) { keys_.push_back(key); });
        });
        TESK_ASSERT(keys_.size() == table.getCount(), "the registry's count is the number of its entries");
    }

    bool hasMoreElements() const override
    {
        skipRemoved();
        return next_ < keys_.size();
    }

    /// The meta object under the next key still in the table; the table
    /// keeps it alive. Null past the end.
    COSInterface* nextElement() override
    {
        skipRemoved();
        if (next_ >= keys_.size())
            return nullptr;
        return table_.get(keys_[next_++]);
    }

private:
    void skipRemoved() const
    {
        while (next_ < keys_.size() && !table_.get(keys_[next_]))
            ++next_;
    }

    const PackageTable& table_;
    std::vector<COSNameID> keys_;
    mutable std::size_t next_ = 0;
};

} // namespace

COSInterface* COSPackageI::igetPackageInterface(COSNameID name, bool load)
{
    PackageTable& table = getTopLevelPackageTable();
    // Plain reads throughout: a miss enters nothing.
    COSInterface* result = table.get(name);
    if (COSPackageI* found = cosiToPackage(result); found && found->dispatcherLoaded_)
        return result;
    if (load && Mdispatcher::pDMain) {
        mdLoadModuleForPackageOrClass(name.getText());
        result = table.get(name);
        if (COSPackageI* loaded = cosiToPackage(result))
            loaded->dispatcherLoaded_ = true;
    }
    const char* text = name.getText();
    if (result || !load || !text || !std::strchr(text, '.'))
        return result;
    // From the first segment on, each longer prefix relative to the package
    // of the one before; a prefix holds a "." and so is taken as complete.
    std::size_t end = segmentEnd(text, 0);
    COSInterface* current = table.get(prefixOf(text, end));
    while (COSPackageI* package = cosiToPackage(current)) {
        end = segmentEnd(text, end + 1);
        // The registry keeps whatever the lookup finds alive.
        current = package->igetRelativePackage(prefixOf(text, end), true);
        if (text[end] == '\0')
            return current;
    }
    return nullptr;
}

COSPackageI* COSPackageI::igetPackage(COSNameID name)
{
    return cosiToPackage(igetPackageInterface(name, true));
}

void COSPackageI::loadMPackageInfos(COSNameID name)
{
    const char* text = name.getText();
    if (!text || !std::strchr(text, '.'))
        return;
    PackageTable& table = getTopLevelPackageTable();
    std::size_t end = segmentEnd(text, 0);
    COSInterface* current = table.get(prefixOf(text, end));
    while (COSPackageI* package = cosiToPackage(current)) {
        MPackageInfo* folders = package->getMPackageInfo();
        if (!folders)
            return;
        std::size_t const begin = end + 1;
        end = segmentEnd(text, begin);
        std::string segment;
        translateOutOfMemory([&] { segment.assign(text + begin, end - begin); });
        folders->attemptToLoadSubPackage(segment.c_str());
        if (text[end] == '\0')
            return;
        current = table.get(prefixOf(text, end));
    }
}

void COSPackageI::iaddPackage(COSPackageInfo* info)
{
    if (!info)
        return;
    COSInterfacePtr meta;
    COSPackageI* package = joinOrMake(info, nullptr, meta);
    if (!package)
        return;
    iaddPackage(package);
    // A package whose lists or definitions fail leaves the registry again,
    // and meta then takes it down.
    try {
        package->init();
    } catch (...) {
        iremovePackage(package);
        throw;
    }
}

void COSPackageI::iaddPackage(COSPackageI* package)
{
    if (!package || !package->metaObject_)
        return;
    // The explicit reference comes once the entry is in, so that a failed
    // insertion leaves no count behind.
    const COSInterfacePtr previous
        = getTopLevelPackageTable().put(package->packageID_, COSInterfacePtr(package->metaObject_));
    package->metaObject_->getReference();
    // A top-level package entered before under this name (this one too)
    // gives back the reference it was entered with, as its removal would
    // have. A sub-package's entry carries none. previous then gives back the
    // table's pointer as it goes.
    COSPackageI* replaced = cosiToPackage(previous);
    if (replaced && !replaced->parentPackage_)
        previous->releaseReference();
}

void COSPackageI::iremovePackage(COSPackageI* package)
{
    if (!package)
        return;
    if (package->parentPackage_) {
        package->parentPackage_->removeRelativePackage(package);
        return;
    }
    // Only the entry that holds this package's own meta object is this
    // package's: another package entered under the same name keeps its entry
    // and its references.
    COSInterface* meta = package->metaObject_;
    if (removeEntryHolding(getTopLevelPackageTable(), package->packageID_, meta))
        meta->releaseReference();
}

COSIterator COSPackageI::igetAllPackages()
{
    return COSIterator(new PackageEnum(getTopLevelPackageTable()));
}

// Dotted-name splitters.

COSNameID COSPackageI::getPackageID(const char* dottedName)
{
    if (!dottedName)
        return COSNameID();
    const char* dot = std::strrchr(dottedName, '.');
    if (!dot)
        return COSNameID();
    return prefixOf(dottedName, static_cast<std::size_t>(dot - dottedName));
}

void COSPackageI::getPackageAndTypeIDs(const char* dottedName, COSNameID& package, COSNameID& type)
{
    package = COSNameID();
    type = COSNameID();
    if (!dottedName)
        return;
    const char* dot = std::strrchr(dottedName, '.');
    if (!dot) {
        type = COSNameID(dottedName);
        return;
    }
    auto split = static_cast<unsigned long>(dot - dottedName);
    package = COSNameID(dottedName, 0, split);
    type = COSNameID(dottedName, split + 1, static_cast<unsigned long>(std::strlen(dottedName)));
}

void COSPackageI::getPackageClassAndMethodIDs(
    const char* dottedName, COSNameID& package, COSNameID& /*className*/, COSNameID& method)
{
    getPackageAndTypeIDs(dottedName, package, method);
}

// The public registry.

COSPackage* COSPackage::getPackage(COSNameID name)
{
    return COSPackageI::igetPackage(name);
}

COSInterfacePtr COSPackage::getPackageInterface(COSNameID name)
{
    return COSInterfacePtr(COSPackageI::igetPackageInterface(name, true));
}

void COSPackage::addPackage(COSPackageInfo* info)
{
    COSPackageI::iaddPackage(info);
}

void COSPackage::removePackage(COSNameID name)
{
    COSPackageI* package = COSPackageI::igetPackage(name);
    if (!package)
        return;
    // Held while it is cleared: clearing may drop the last other holder.
    const COSInterfacePtr meta(package->getMetaObject());
    removeClassesOf(package);
    omClearAndRemovePackage(package, false);
    COSPackageI::iremovePackage(package);
}

COSPackage* COSPackagePtrHelper::getObject(const COSInterfacePtr& metaObject)
{
    return cosiToPackage(metaObject);
}

Hashtable<COSNameID, COSInterfacePtr>& getTopLevelPackageTable()
{
    return COSContextI::igetThreadContext()->getTopLevelPackages();
}

} // namespace tesk
