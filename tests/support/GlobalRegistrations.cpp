/*
 * Compares the class, type and package registries with name lists taken earlier and removes the
 * entries whose names are new. The constructor fills the lists; restore() reads each registry
 * again, and added() gives the difference in reverse order of listing. Types and packages are put
 * in one list that lives as long as the process before they leave their registry. RegistryTest
 * makes the lists once the context runs and calls restore() from TearDown.
 */
#include "tests/support/GlobalRegistrations.h"

#include <algorithm>

#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"

namespace testsupport {

namespace {

// Null items and items that nameOf gives no name for are skipped, so the result can be shorter
// than the registry. The names are copied, so they outlast the items.
template <class NameOf>
std::vector<std::string> namesOf(tesk::COSIterator items, NameOf nameOf)
{
    std::vector<std::string> names;
    while (items.hasMoreElements()) {
        const tesk::COSInterfacePtr item = items.nextElement();
        if (const char* name = item ? nameOf(item) : nullptr)
            names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> classNames()
{
    return namesOf(tesk::COSClassI::igetClasses(), [](tesk::COSInterface* meta) -> const char* {
        tesk::COSClassI* cls = tesk::cosiToClass(meta);
        return cls ? cls->getClassID().getText() : nullptr;
    });
}

std::vector<std::string> typeNames()
{
    return namesOf(tesk::COSTypeRepository::getGlobalTypes(), [](const tesk::COSInterfacePtr& meta) {
        const tesk::COSDataType* type = tesk::COSDataTypePtrHelper().getObject(meta);
        return type ? type->getName() : nullptr;
    });
}

std::vector<std::string> packageNames()
{
    return namesOf(tesk::COSPackageI::igetAllPackages(), [](tesk::COSInterface* meta) -> const char* {
        tesk::COSPackageI* package = tesk::cosiToPackage(meta);
        return package ? package->getPackageID().getText() : nullptr;
    });
}

// The names of now that were not there before, newest first.
std::vector<std::string> added(const std::vector<std::string>& before, std::vector<std::string> now)
{
    // With before {A, B} and now {A, B, C, D}, this leaves {C, D}, returned as {D, C}. Names alone
    // are compared: an entry replaced under its old name counts as old.
    std::erase_if(now, [&](const std::string& name) {
        return std::find(before.begin(), before.end(), name) != before.end();
    });
    std::reverse(now.begin(), now.end());
    return now;
}

// Held for good: released at exit they would end after the context.
std::vector<tesk::COSInterfacePtr>& keptAlive()
{
    static auto* held = new std::vector<tesk::COSInterfacePtr>;
    return *held;
}

} // namespace

GlobalRegistrations::GlobalRegistrations()
    : classes_(classNames())
    , types_(typeNames())
    , packages_(packageNames())
{
}

void GlobalRegistrations::restore()
{
    // added() has finished its list before the first removal, so no registry iterator is open
    // while entries go.
    for (const std::string& name : added(classes_, classNames()))
        tesk::COSClassI::removeClass(tesk::COSNameID(name.c_str()));
    // Types and packages leave the registries but live on: the test's own types report their
    // end to flags of a test body that has returned.
    for (const std::string& name : added(types_, typeNames())) {
        // The reference has to be taken first, while the name still finds the type.
        keptAlive().push_back(tesk::COSTypeRepository::getType(tesk::COSNameID(name.c_str())));
        tesk::COSTypeRepository::removeGlobalType(tesk::COSNameID(name.c_str()));
    }
    for (const std::string& name : added(packages_, packageNames())) {
        tesk::COSInterface* meta
            = tesk::COSPackageI::igetPackageInterface(tesk::COSNameID(name.c_str()), false);
        if (!meta)
            continue;
        keptAlive().emplace_back(meta);
        tesk::COSPackageI::iremovePackage(tesk::cosiToPackage(meta));
    }
}

void RegistryTest::SetUp()
{
    // Whatever starting the context registers is then in the lists already, and restore() leaves
    // it in place.
    tesk::COSContextI::igetThreadContext();
    registrations_.emplace();
}

void RegistryTest::TearDown()
{
    // gtest runs TearDown even after a fatal failure in SetUp, so the lists may not have been
    // made.
    if (registrations_)
        registrations_->restore();
}

} // namespace testsupport
