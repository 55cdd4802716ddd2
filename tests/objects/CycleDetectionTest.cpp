// Handles that hold each other through property values: the last release of the group's
// outside references destroys it, and an outside holder anywhere keeps all of it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/CycleInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>
#include <vq/vqOpaque.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericPropI.h"
#include "objects/COSInterfaceI.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

/// What the class below writes to: the names of the objects, in the order their destruction
/// ran their delete method, and its Peer property.
std::vector<std::string> gLog;
std::map<COSInterface*, std::string> gNames;
COSGenericPropI* gPeer = nullptr;

/// A handle tree class with one "any" property, Peer, and a delete method that logs the object.
void peerMembers(COSGenericClass* generic, COSClass* cls, const COSClient*)
{
    generic->setHandleClass(true);
    generic->setConnectivity(kTreeConnectivity);
    gPeer = new COSGenericPropI(COSString("Peer"), COSNameID("any"), COSNameID());
    cls->addProperty(gPeer);
    struct Delete : COSMethodImpl {
        void invoke(const COSClient*, int&, COSValue*, int, const COSValue* inputs) override
        {
            COSInterfacePtr object = omGetArrayElement(pointerValue<vqArray_tag*>(inputs[0]), 0);
            gLog.push_back(gNames[object]);
        }
    };
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    signature->addInput(COSNameID("any"));
    cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("delete"), signature, new Delete));
}

/// A walker of the older object system over a value that holds one object of this system.
class HeldObjectWalker : public ExtCycleInfo {
public:
    explicit HeldObjectWalker(COSInterface* held)
        : held_(held)
    {
    }
    CycleInfo* next(CycleInfo* parent) override
    {
        return teskNewCycleInfo(std::exchange(held_, nullptr), parent);
    }
    bool hasMore() override { return held_ != nullptr; }

private:
    COSInterface* held_;
};

/// An opaque kind that is not this system's: its arrays' elements are no objects to it.
vqOpaqueKind* olderSystemKind()
{
    static vqOpaqueInterface table {};
    static vqOpaqueKind* kind = vqSubclassOpaqueArray("CycleTestOlderKind", &table);
    return kind;
}

/// What the arrays of that kind hold, for the hook.
COSInterface* gHeldByOlderSystem = nullptr;

/// The older system walks its own arrays only; the arrays of this system are walked already.
ExtCycleInfo* walkOlderSystemArray(vqArray_tag* array)
{
    return vqGetSubclass(array) == olderSystemKind() ? new HeldObjectWalker(gHeldByOlderSystem) : nullptr;
}

class CycleDetectionTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSGenericClass::createNewGenericClass(COSString("CyclePeer"), &peerMembers);
        cls_ = COSClassI::igetClass(COSNameID("CyclePeer"), false);
        cls_->checkClass(true);
    }
    void TearDown() override
    {
        teskRegisterZUVCycleInfoFcn(nullptr);
        gHeldByOlderSystem = nullptr;
        gLog.clear();
        gNames.clear();
        RegistryTest::TearDown();
    }

    COSInterfacePtr make(const std::string& name)
    {
        COSInterfacePtr object = cls_->createInstance();
        gNames[object] = name;
        return object;
    }
    /// Stores the value in the holder's Peer and gives the caller's array back.
    void store(COSInterface* holder, vqArray_tag* value)
    {
        gPeer->setValue(holder, COSValue(value));
        vqDestroyArray(value);
    }
    void link(COSInterface* holder, COSInterface* held) { store(holder, omCreateCOSInterfaceScalar(held)); }

    static COSInterfaceI* instance(COSInterface* object) { return COSInterfaceI::from(object); }

    std::vector<std::string>& log_ = gLog;
    COSClassI* cls_ = nullptr;
};

TEST_F(CycleDetectionTest, AnUnheldPairGoesWithTheLastOutsideReference)
{
    COSInterfacePtr a = make("A");
    COSInterfacePtr b = make("B");
    link(a, b);
    link(b, a);
    b.release();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(1, instance(a)->getInternalCount());

    const std::int32_t live = COSInterfaceI::getLiveObjectCount();
    a.release();
    EXPECT_EQ((std::vector<std::string> { "A", "B" }), log_);
    EXPECT_EQ(live - 2, COSInterfaceI::getLiveObjectCount());
}

TEST_F(CycleDetectionTest, AHeldMemberKeepsThePairUntilItGoesToo)
{
    COSInterfacePtr a = make("A");
    COSInterfacePtr b = make("B");
    link(a, b);
    link(b, a);
    COSInterfaceI* first = instance(a);
    COSInterfaceI* second = instance(b);

    a.release();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(1, first->getRootcyc());
    // The walk leaves no mark and gives the counts back.
    for (COSInterfaceI* object : { first, second }) {
        EXPECT_FALSE(object->hasFirstPassMark());
        EXPECT_EQ(1, object->getInternalCount());
    }
    EXPECT_EQ(0, first->getExternalCount());
    EXPECT_EQ(1, second->getExternalCount());

    const std::int32_t live = COSInterfaceI::getLiveObjectCount();
    b.release();
    EXPECT_EQ((std::vector<std::string> { "B", "A" }), log_);
    EXPECT_EQ(live - 2, COSInterfaceI::getLiveObjectCount());
}

// A child's link is no reference: counted, C would look held from outside the group, and the
// reference it holds to A would not be explained.
TEST_F(CycleDetectionTest, ChildrenAreWalkedButTheirLinksAreNotCounted)
{
    COSInterfacePtr a = make("A");
    COSInterfacePtr b = make("B");
    {
        COSInterfacePtr c = make("C");
        a->addChild(nullptr, c);
        link(c, a);
    }
    link(a, b);
    link(b, a);
    b.release();
    EXPECT_EQ(2, instance(a)->getInternalCount());

    const std::int32_t live = COSInterfaceI::getLiveObjectCount();
    a.release();
    EXPECT_EQ((std::vector<std::string> { "C", "A", "B" }), log_);
    EXPECT_EQ(live - 3, COSInterfaceI::getLiveObjectCount());
}

// A holds an array of the older object system that stands for one of its objects holding B;
// B holds A. Only the hook can tell the walk about B's holder.
TEST_F(CycleDetectionTest, ArraysOfTheOlderSystemAddReferencesOnlyThroughTheHook)
{
    for (const bool hooked : { false, true }) {
        SCOPED_TRACE(hooked ? "hook registered" : "no hook");
        log_.clear();
        teskRegisterZUVCycleInfoFcn(hooked ? &walkOlderSystemArray : nullptr);
        COSInterfacePtr a = make("A");
        COSInterfacePtr b = make("B");
        const COSInterfacePtr heldByOlderSystem(b, kInternalReference);
        gHeldByOlderSystem = b;
        store(a, vqCreateOpaqueMatrix(1, 1, olderSystemKind()));
        link(b, a);
        COSInterfaceI* first = instance(a);

        a.release();
        b.release();
        if (!hooked) {
            EXPECT_TRUE(log_.empty());
            EXPECT_EQ(1, first->getInternalCount());
            // The group is given up by hand: B's holder lets go, then A's array goes.
            gPeer->setValue(first, COSValue(static_cast<vqArray_tag*>(nullptr)));
        } else {
            EXPECT_EQ((std::vector<std::string> { "B", "A" }), log_);
        }
    }
}

// Whichever allocation of the walk fails, it answers, leaves no mark and gives every count
// back: the walk runs inside releases, which must not fail.
TEST_F(CycleDetectionTest, AWalkWithoutMemoryLeavesNoMarkAndNoWalkCount)
{
    COSInterfaceI* first = nullptr;
    COSInterfaceI* second = nullptr;
    testsupport::sweepAllocationFailures({ "walk over a pair nothing outside holds",
        [&] {
            COSInterfacePtr a = make("A");
            COSInterfacePtr b = make("B");
            link(a, b);
            link(b, a);
            first = instance(a);
            second = instance(b);
            // Held while the language lets go, so that only the walk below runs.
            first->setDeletionHold(true);
        },
        [&] { (void)first->areAllRefsInACycle(); },
        [&](bool raised) -> std::string {
            std::string fault;
            if (raised)
                fault = "the walk raised";
            else if (first->hasFirstPassMark() || second->hasFirstPassMark())
                fault = "a mark is left";
            else if (first->getExternalCount() != 0 || second->getExternalCount() != 0)
                fault = "a walk count is left";
            else if (first->getInternalCount() != 1 || second->getInternalCount() != 1)
                fault = "an internal count changed";
            // Taking the value away ends the pair.
            first->setDeletionHold(false);
            log_.clear();
            gPeer->setValue(first, COSValue(static_cast<vqArray_tag*>(nullptr)));
            if (fault.empty() && log_ != std::vector<std::string> { "B", "A" })
                fault = "the walk left counts that keep the pair";
            return fault;
        } });
}

} // namespace
} // namespace tesk
