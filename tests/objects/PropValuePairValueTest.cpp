// Name/value pairs on objects: finding the property a name means, the value for each object,
// the set-access check, and the access pair that reads values.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "foundation/COSGenericDynamicPropI.h"
#include "objects/PropValuePair.h"
#include "tests/objects/UnknownPropHandlerFixture.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using proptest::PropShape;
using pvtest::kUnknownPropHandler;
using testsupport::expectError;
namespace keys = component_DOVRIK::catalog_class;

constexpr const char* kDouble = "double scalar";

PropShape numberProp(const char* name, MemberAccess set = kPublicAccess)
{
    return { .name = name, .set = set, .type = kDouble };
}

/// A dynamic property of doubles that the test keeps, so that each test decides when it goes.
class KeptDynamicProp : public COSGenericDynamicPropI {
public:
    KeptDynamicProp(const char* name, MemberAccess set)
        : COSGenericDynamicPropI(COSString(name), COSNameID(kDouble), COSNameID())
    {
        setMemberSetAccess(set);
    }
    ~KeptDynamicProp() override { setRootingObject(nullptr); }
    bool isDestructible() const override { return false; }
};

class PropValuePairValueTest : public pvtest::UnknownPropHandlerFixture {
protected:
    void SetUp() override
    {
        UnknownPropHandlerFixture::SetUp();
        defineHandle("Taker", { { kUnknownPropHandler }, { numberProp("Size") } });
        defineHandle("Plain", { {}, { numberProp("Size"), numberProp("Locked", kPrivateAccess) } });
        defineHandle("Sub", { { "Plain" }, {} });
        defineHandle("Closed", { {}, { numberProp("Size", kPrivateAccess) } });
        three = vqCreateDoubleMatrix(1, 1, vqReal);
        *static_cast<double*>(vqGetData(three)) = 3;
    }

    void TearDown() override
    {
        // The descriptions go while the objects that own them are there.
        described.clear();
        objects.clear();
        vqDestroyArray(three);
        UnknownPropHandlerFixture::TearDown();
    }

    COSInterface* make(const char* cls)
    {
        objects.push_back(classtest::classOf(cls)->createInstance());
        return objects.back();
    }
    COSInterface* withDynamic(const char* cls, const char* name, MemberAccess set)
    {
        COSInterface* object = make(cls);
        described.push_back(std::make_unique<KeptDynamicProp>(name, set));
        object->addDynamicProperty(described.back().get());
        return object;
    }

    vqArray_tag* three = nullptr;
    std::vector<COSInterfacePtr> objects;
    std::vector<std::unique_ptr<KeptDynamicProp>> described;
};

TEST_F(PropValuePairValueTest, ConvertsForKnownNamesAndPassesUnknownOnesOnlyToHandlerClasses)
{
    SimplePropValuePair size(COSNameID("Size"), three);
    EXPECT_EQ(3.0, size.getValue(0, make("Plain"), nullptr, true).asDouble());
    EXPECT_EQ(3.0, size.getValue(0, make("Taker"), nullptr, true).asDouble());

    SimplePropValuePair unknown(COSNameID("Nope"), three);
    EXPECT_EQ(COSValue(three).word(), unknown.getValue(0, make("Taker"), nullptr, true).word());
    EXPECT_FALSE(unknown.getProperty());
    expectError<InvalidPropertyNameMsgException>(keys::key_InvalidProperty().getName(),
        "No public property 'Nope' exists for class 'Plain'.",
        [&] { unknown.getValue(0, make("Plain"), nullptr, true); });
}

TEST_F(PropValuePairValueTest, RefusedSetNamesTheGivenNameAndTheDefiningClass)
{
    SimplePropValuePair locked(COSNameID("Locked"), three);
    expectError<SetDeniedMsgException>(keys::key_SetProhibited().getName(),
        "Setting the 'Locked' property of the 'Plain' class is not allowed.",
        [&] { locked.getValue(0, make("Sub"), nullptr, true); });
    // Without the check the value converts.
    EXPECT_EQ(3.0, locked.getValue(0, make("Sub"), nullptr, false).asDouble());
}

TEST_F(PropValuePairValueTest, EveryObjectIsCheckedThoughTheValueConvertsOncePerType)
{
    SimplePropValuePair size(COSNameID("Size"), three);
    const COSValue first = size.getValue(0, make("Plain"), nullptr, true);
    EXPECT_EQ(first.word(), size.getValue(0, make("Plain"), nullptr, true).word()) << "converted once";
    // Another class's property of the same type is private.
    expectError<SetDeniedMsgException>(keys::key_SetProhibited().getName(),
        "Setting the 'Size' property of the 'Closed' class is not allowed.",
        [&] { size.getValue(0, make("Closed"), nullptr, true); });

    // Same-named dynamic properties of one class: each object's own access counts.
    SimplePropValuePair extra(COSNameID("Extra"), three);
    EXPECT_EQ(3.0, extra.getValue(0, withDynamic("Plain", "Extra", kPublicAccess), nullptr, true).asDouble());
    expectError<SetDeniedMsgException>(keys::key_SetProhibited().getName(),
        "Setting the 'Extra' property of the 'Plain' class is not allowed.",
        [&] { extra.getValue(0, withDynamic("Plain", "Extra", kPrivateAccess), nullptr, true); });
}

TEST_F(PropValuePairValueTest, MultiPairConvertsEachObjectsOwnValue)
{
    vqArray_tag* four = vqCreateDoubleMatrix(1, 1, vqReal);
    *static_cast<double*>(vqGetData(four)) = 4;
    const vqArray_tag* values[] = { three, four };
    MultiPropValuePair size(COSNameID("Size"), values, 2);
    EXPECT_EQ(3.0, size.getValue(0, make("Plain"), nullptr, true).asDouble());
    EXPECT_EQ(4.0, size.getValue(1, make("Plain"), nullptr, true).asDouble());
    expectError<SetDeniedMsgException>(keys::key_SetProhibited().getName(),
        "Setting the 'Size' property of the 'Closed' class is not allowed.",
        [&] { size.getValue(1, make("Closed"), nullptr, true); });

    MultiPropValuePair unknown(COSNameID("Nope"), values, 2);
    EXPECT_EQ(COSValue(four).word(), unknown.getValue(1, make("Taker"), nullptr, true).word());
    vqDestroyArray(four);
}

TEST_F(PropValuePairValueTest, AFailureForAClassIsSearchedAgainOnlyForObjectsWithDynamicProperties)
{
    AccessPropValuePair extra(COSNameID("Extra"));
    EXPECT_FALSE(extra.getProp(make("Plain"), nullptr, false));
    COSInterface* owner = withDynamic("Plain", "Extra", kPublicAccess);
    const COSInterfacePtr found = extra.getProp(owner, nullptr, true);
    EXPECT_EQ(owner->getDynamicProperty(COSNameID("Extra")), found);
    expectError<InvalidPropertyNameMsgException>(keys::key_InvalidProperty().getName(),
        "No public property 'Extra' exists for class 'Plain'.",
        [&] { extra.getProp(make("Plain"), nullptr, true); });
}

TEST_F(PropValuePairValueTest, AnAmbiguousNameRaisesOnlyWhenReported)
{
    COSGenericClass* truncating
        = define("Short", { {}, { numberProp("Position"), numberProp("PositionMode") } });
    truncating->setHandleClass(true);
    truncating->setPropertyTruncationAllowed(true);
    EXPECT_FALSE(AccessPropValuePair(COSNameID("Pos")).getProp(make("Short"), nullptr, false));
    AccessPropValuePair pos(COSNameID("Pos"));
    expectError<fl::except::IUserException>(keys::key_AmbiguousProperty().getName(),
        "Ambiguous Short property: 'Pos'.", [&] { pos.getProp(make("Short"), nullptr, true); });

    AccessPropValuePair positionM(COSNameID("PositionM"));
    const COSInterfacePtr found = positionM.getProp(make("Short"), nullptr, true);
    EXPECT_EQ(classtest::classOf("Short")->getProperty(COSNameID("PositionMode")), found);
}

TEST_F(PropValuePairValueTest, AccessPairReadsTheCurrentValue)
{
    COSInterface* object = make("Plain");
    SimplePropValuePair(COSNameID("Size"), three).getValue(0, object, nullptr, false);
    object->set(
        nullptr, classtest::classOf("Plain")->getProperty(COSNameID("Size")), COSValue::fromDouble(7));

    AccessPropValuePair size(COSNameID("Size"));
    const COSValue value = size.getValue(object, nullptr);
    EXPECT_EQ(7.0, value.asDouble());
    size.releaseValue(value, object, nullptr);

    vqArray_tag* array = size.getDovrikValue(object, nullptr);
    EXPECT_EQ(7.0, vqGetScalar(array));
    vqDestroyArray(array);

    // The read checks set access too.
    AccessPropValuePair locked(COSNameID("Locked"));
    expectError<SetDeniedMsgException>(keys::key_SetProhibited().getName(),
        "Setting the 'Locked' property of the 'Plain' class is not allowed.",
        [&] { vqDestroyArray(locked.getDovrikValue(object, nullptr)); });
}

} // namespace
} // namespace tesk
