// Generic enumeration members, events and methods: the factories' starting
// answers, the editing operations and what the descriptions own.
#include <gtest/gtest.h>

#include <memory>

#include <tesk/COSClient.h>
#include <tesk/COSGenericEnum.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSGenericMethod.h>
#include <vq/vq.h>

#include "foundation/COSContextI.h"
#include "foundation/COSGenericMethodI.h"
#include "tests/support/GlobalRegistrations.h"
#include "types/COSMethodSignatureI.h"

namespace {

using namespace tesk;

class GenericMemberTest : public testsupport::RegistryTest { };

/// Counts its deletions in a counter the test keeps.
class CountedSignature : public COSMethodSignatureI {
public:
    explicit CountedSignature(int& deleted)
        : deleted_(deleted)
    {
    }
    ~CountedSignature() override { ++deleted_; }

private:
    int& deleted_;
};

/// Records the arguments of its call and lowers the output count.
class RecordingImpl : public COSMethodImpl {
public:
    explicit RecordingImpl(int& deleted)
        : deleted_(deleted)
    {
    }
    ~RecordingImpl() override { ++deleted_; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) override
    {
        seenClient = client;
        seenOutputs = outputs;
        seenInputCount = inputCount;
        seenInputs = inputs;
        outputCount = 1;
    }

    const COSClient* seenClient = nullptr;
    COSValue* seenOutputs = nullptr;
    int seenInputCount = -1;
    const COSValue* seenInputs = nullptr;

private:
    int& deleted_;
};

double firstElement(const vqArray_tag* array)
{
    return *static_cast<const double*>(vqGetData(array));
}

TEST_F(GenericMemberTest, EnumValueSharesTheCallersDataAndIsReplacedOrCleared)
{
    const long before = vqsim::liveArrays();
    {
        std::unique_ptr<COSGenericEnum> member(COSGenericEnum::createNewGenericEnum(COSString("Red")));
        EXPECT_STREQ(member->getName(), "Red");
        EXPECT_EQ(member->getDescription(), nullptr);
        EXPECT_EQ(member->getValue(), nullptr);
        EXPECT_TRUE(member->isDestructible());

        vqArray_tag* mine = vqCreateDoubleMatrix(1, 1, vqReal);
        *static_cast<double*>(vqGetData(mine)) = 7;
        member->setValue(mine);
        vqArray_tag* stored = member->getValue();
        ASSERT_NE(stored, nullptr);
        EXPECT_NE(stored, mine);
        EXPECT_EQ(member->getValue(), stored) << "the stored array itself, not a copy";
        vqDestroyArray(mine);
        EXPECT_EQ(firstElement(stored), 7) << "the caller's array goes, the value stays";

        // Storing the stored value again keeps it.
        member->setValue(member->getValue());
        EXPECT_EQ(firstElement(member->getValue()), 7);

        member->setValue(nullptr);
        EXPECT_EQ(member->getValue(), nullptr);
        vqArray_tag* last = vqCreateDoubleMatrix(1, 1, vqReal);
        member->setValue(last);
        vqDestroyArray(last);
    }
    // The temporary copies and the last value are gone with the member.
    EXPECT_EQ(vqsim::liveArrays(), before);
}

TEST_F(GenericMemberTest, EventStartsVisibleAndPublicAndKeepsItsDataClass)
{
    for (COSNameID dataClass : { COSNameID("event.EventData"), COSNameID() }) {
        std::unique_ptr<COSGenericEvent> event(
            COSGenericEvent::createNewGenericEvent(COSString("Changed"), dataClass));
        EXPECT_STREQ(event->getName(), "Changed");
        EXPECT_TRUE(event->isVisible());
        EXPECT_TRUE(event->isDestructible());
        EXPECT_EQ(event->getSendAccess(), kPublicAccess);
        EXPECT_EQ(event->getListenAccess(), kPublicAccess);
        EXPECT_EQ(event->getEventDataClass(), dataClass);
    }
}

TEST_F(GenericMemberTest, SettingALevelAfterAnExtendedAccessKeepsTheClassSets)
{
    ExtendedMemberAccess listed(kListedClassesAccess);
    listed.grantedClasses.insert(COSNameID("Friend"));
    listed.otherClasses.insert(COSNameID("Other"));

    std::unique_ptr<COSGenericEvent> event(
        COSGenericEvent::createNewGenericEvent(COSString("E"), COSNameID()));
    event->setExtendedSendAccess(listed);
    event->setSendAccess(kPrivateAccess);
    event->setExtendedListenAccess(listed);
    ExtendedMemberAccess send = event->getExtendedSendAccess();
    EXPECT_EQ(send.access, kPrivateAccess);
    EXPECT_EQ(send.grantedClasses, listed.grantedClasses);
    EXPECT_EQ(send.otherClasses, listed.otherClasses);
    EXPECT_EQ(event->getExtendedListenAccess(), listed);

    int deleted = 0;
    std::unique_ptr<COSGenericMethod> method(
        COSGenericMethod::createNewGenericMethod(COSString("m"), new CountedSignature(deleted), nullptr));
    method->setExtendedAccess(listed);
    method->setMemberAccess(kProtectedAccess);
    EXPECT_EQ(method->getMemberAccess(), kProtectedAccess);
    EXPECT_EQ(method->getExtendedAccess().grantedClasses, listed.grantedClasses);
}

TEST_F(GenericMemberTest, NewMethodIsVisiblePublicAndNotFirstArgumentDispatched)
{
    int deleted = 0;
    std::unique_ptr<COSGenericMethod> method(COSGenericMethod::createNewGenericMethod(
        COSString("run"), new CountedSignature(deleted), new RecordingImpl(deleted)));
    EXPECT_STREQ(method->getName(), "run");
    EXPECT_FALSE(method->isFirstArgDispatch());
    EXPECT_TRUE(method->isVisible());
    EXPECT_EQ(method->getMemberAccess(), kPublicAccess);
    EXPECT_FALSE(method->isStatic());
    EXPECT_FALSE(method->isAbstract());
    EXPECT_FALSE(method->isSealed());
    EXPECT_TRUE(method->isDestructible());
    EXPECT_TRUE(method->isLocked());
    EXPECT_FALSE(method->doesMethodOverrideAllSignatures());
}

TEST_F(GenericMemberTest, InvokeHandsItsFiveArgumentsToTheImplementation)
{
    int deleted = 0;
    auto* impl = new RecordingImpl(deleted);
    std::unique_ptr<COSGenericMethod> method(
        COSGenericMethod::createNewGenericMethod(COSString("run"), new CountedSignature(deleted), impl));
    const COSClient* client = COSGetPublicClient();
    COSValue outputs[2];
    const COSValue inputs[3];
    int outputCount = 2;
    method->invoke(client, outputCount, outputs, 3, inputs);
    EXPECT_EQ(impl->seenClient, client);
    EXPECT_EQ(impl->seenOutputs, outputs);
    EXPECT_EQ(impl->seenInputCount, 3);
    EXPECT_EQ(impl->seenInputs, inputs);
    EXPECT_EQ(outputCount, 1) << "the implementation may lower the output count";
}

TEST_F(GenericMemberTest, MethodOwnsItsSignatureAndImplementation)
{
    int signaturesDeleted = 0;
    int implDeleted = 0;
    auto* method = static_cast<COSGenericMethodI*>(COSGenericMethod::createNewGenericMethod(
        COSString("run"), new CountedSignature(signaturesDeleted), new RecordingImpl(implDeleted)));
    auto* second = new CountedSignature(signaturesDeleted);
    method->setMethodSignature(second);
    EXPECT_EQ(signaturesDeleted, 1) << "the replaced signature is deleted once";
    EXPECT_EQ(method->getMethodSignature(), second);
    method->setMethodSignature(second);
    EXPECT_EQ(signaturesDeleted, 1) << "keeping the same signature deletes nothing";
    delete method;
    EXPECT_EQ(signaturesDeleted, 2);
    EXPECT_EQ(implDeleted, 1);
}

} // namespace
