// Root records made only when something first links an object: a late record carries the root
// mark the object kept until then, and a road that cannot make one leaves the object unlinked.
#include <gtest/gtest.h>

#include <string>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericPropI.h"
#include "sim/TestArrayType.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk::test {
namespace {

/// What is wrong when a road that raised left its link, or one that got through did not.
std::string unlessLinked(bool raised, bool linked)
{
    if (raised == linked)
        return raised ? "a failed road left its link" : "the link is missing";
    return std::string();
}

TEST(RootRecordTest, ARecordMadeLateCarriesTheRootMarkOfThatMoment)
{
    struct Row {
        const char* name;
        bool heldByLanguage;
        bool handedInside;
        bool childRooted;
    };
    const Row rows[] = {
        { "held by the language", true, false, true },
        { "held by the language, then only inside", true, true, false },
        { "only ever held inside", false, false, false },
    };
    for (const Row& row : rows) {
        auto* parent = new Node("parent");
        COSInterfacePtr held(parent, row.heldByLanguage ? kExternalReference : kInternalReference);
        if (row.handedInside)
            held.setReferenceType(kInternalReference);
        EXPECT_EQ(row.heldByLanguage && !row.handedInside, parent->isRooted()) << row.name;

        // Linking makes both records; the child is reachable only through its parent's.
        auto* child = new Node("child");
        COSInterfacePtr inside(child, kInternalReference);
        EXPECT_FALSE(child->isRooted()) << row.name;
        held->addChild(nullptr, inside);
        EXPECT_EQ(row.childRooted, child->isRooted()) << row.name;
        EXPECT_EQ(row.childRooted, vqIsRooted(child->getRootRecord(), nullptr)) << row.name;

        // The parent's mark follows the language on the record from now on.
        held.setReferenceType(kExternalReference);
        EXPECT_TRUE(child->isRooted()) << row.name;
        held.setReferenceType(kInternalReference);
        EXPECT_FALSE(child->isRooted()) << row.name;
        held->removeChild(nullptr, inside);
    }
}

// Each allocation of the roads that make records, failed in turn: the road raises out of
// memory, the object stays unlinked, and no record or link is lost.
TEST(RootRecordTest, RoadsThatMakeARecordFailWholeWhateverAllocationFails)
{
    // The array road asks for the public client, which starts the context when there is none.
    COSGetPublicClient();
    COSInterfacePtr parent;
    COSInterfacePtr child;
    vqArray_tag* array = nullptr;
    const auto prepare = [&] {
        parent = new Node("parent");
        child = COSInterfacePtr(new Node("child"), kInternalReference);
        array = nullptr;
    };
    testsupport::sweepAllocationFailures(
        { "child linked to a parent", prepare, [&] { parent->addChild(nullptr, child); },
            [&](bool raised) {
                const bool linked = child->getUp() == static_cast<COSInterface*>(parent);
                if (linked && !COSInterfaceI::from(child)->isRooted())
                    return std::string("the linked child is not reachable through its parent");
                return unlessLinked(raised, linked);
            } });
    testsupport::sweepAllocationFailures(
        { "object put in an object array", prepare, [&] { array = omCreateCOSInterfaceScalar(child); },
            [&](bool raised) {
                RootRecordPtr record = COSInterfaceI::from(child)->findRootRecord();
                const bool linked = array && vqsim::isRootedToArray(record, array);
                std::string fault = unlessLinked(raised, linked);
                vqDestroyArray(array);
                return fault;
            } });
}

COSGenericPropI* gCoins = nullptr;

class RootRecordOfAHolderTest : public testsupport::RegistryTest { };

// The record a stored array hangs under is made by the store: a store that cannot make it
// keeps nothing and gives its copy of the array back.
TEST_F(RootRecordOfAHolderTest, AnArrayStoredInAPropertyIsHeldWholeOrNotAtAll)
{
    COSTypeRepository::addGlobalType(new sim::TestArrayType("arr"));
    COSGenericClass::createNewGenericClass(
        COSString("Purse"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            gCoins = new COSGenericPropI(COSString("Coins"), COSNameID("arr"), COSNameID());
            cls->addProperty(gCoins);
        });
    COSClassI* cls = COSClassI::igetClass(COSNameID("Purse"), false);
    ASSERT_NE(nullptr, cls);
    cls->createInstance();
    COSInterfacePtr object;
    vqArray_tag* value = nullptr;
    long arrays = 0;
    testsupport::sweepAllocationFailures({ "array stored in a property",
        [&] {
            object = cls->createInstance();
            value = vqCreateDoubleMatrix(1, 2, vqReal);
            arrays = vqsim::liveArrays();
        },
        [&] { gCoins->setRawValue(object, COSValue(value)); },
        [&](bool raised) {
            auto* stored = pointerValue<vqArray_tag*>(gCoins->getRawValue(object));
            std::string fault = unlessLinked(raised, stored != nullptr);
            if (vqsim::liveArrays() != arrays + (stored ? 1 : 0))
                fault = "the property's copy of the array is lost";
            if (stored && !vqsim::holdsArray(COSInterfaceI::from(object)->findRootRecord(), stored))
                fault = "the object's record does not hold its array";
            object = COSInterfacePtr();
            vqDestroyArray(value);
            return fault;
        } });
}

} // namespace
} // namespace tesk::test
