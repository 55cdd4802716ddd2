// A listener that sets the property it listens to, without a recursion limit of its own: the
// process-wide cap on nested notifications ends the recursion before the stack does.
#include <gtest/gtest.h>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSListener.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "objects/COSListenerI.h"
#include "sim/TestDataType.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

void addLevel(COSGenericClass*, COSClass* cls, const COSClient*)
{
    COSGenericProp* level
        = COSGenericProp::createNewGenericProp(COSString("Level"), COSNameID("w"), COSNameID());
    level->setListenerSetAllowed(true);
    cls->addProperty(level);
}

// Sets the property again, one higher, each time it hears that it was set.
class Raiser : public COSListenerOp {
public:
    Raiser(COSInterface* object, COSInterface* property, int& runs)
        : object_(object)
        , property_(property)
        , runs_(runs)
    {
    }
    void execute(COSEventData*) override
    {
        ++runs_;
        object_->set(
            nullptr, COSInterfacePtr(property_), COSValue::fromWord(static_cast<std::uint64_t>(runs_)));
    }

private:
    COSInterface* object_;
    COSInterface* property_;
    int& runs_;
};

class RunawayListenerTest : public testsupport::RegistryTest { };

TEST_F(RunawayListenerTest, UnlimitedSelfSettingListenerStopsAtTheCapWithOneWarning)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
    COSGenericClass::createNewGenericClass(COSString("Gauge"), &addLevel)->setHandleClass(true);
    COSClassI* cls = COSClassI::igetClass(COSNameID("Gauge"), false);
    cls->checkClass(true);
    COSInterfacePtr gauge = cls->createInstance();
    COSInterfacePtr level = gauge->getProperty(COSNameID("Level"));

    int runs = 0;
    auto* listener = static_cast<COSListenerI*>(COSListener::createListener(new Raiser(gauge, level, runs)));
    listener->setRecursionLimit(-1);
    listener->attach(gauge, level, COSInterface::getPostSetEvent());

    const vqsim::Warning capped { component_DOVRIK::catalog_class::key_ListenerNestingLimit().getName(),
        "Listeners of the 'PostSet' event were skipped: notifications were nested more than 512 deep." };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        vqsim::clearWarnings();
        runs = 0;
        gauge->set(nullptr, level, COSValue::fromWord(0));
        EXPECT_EQ(runs, 512);
        EXPECT_EQ(gauge->get(nullptr, level).word(), 512u);
        EXPECT_EQ(vqsim::warnings(), std::vector<vqsim::Warning> { capped });
        EXPECT_EQ(listener->getDepth(), 0u);
        EXPECT_EQ(listener->getHoldCount(), 0u);
    }

    // The listener's own limit still counts below the cap.
    listener->setRecursionLimit(2);
    vqsim::clearWarnings();
    runs = 0;
    gauge->set(nullptr, level, COSValue::fromWord(0));
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(vqsim::warnings().empty());
    listener->destroy();
}

} // namespace
} // namespace tesk
