// The visitors that give new objects and newly built classes their property values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "display/InitInstancePropertyVisitor.h"
#include "display/InitStaticPropertyVisitor.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericPropI.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

namespace keys = component_DOVRIK::catalog_class;

/// Counts the reads without an object, which set a static value up, and
/// can fail its raw stores.
class ProbeProp : public COSGenericPropI {
public:
    ProbeProp(const char* name, std::uint64_t factoryDefault)
        : COSGenericPropI(COSString(name), COSNameID("w"), COSNameID())
    {
        setFactoryDefault(COSValue::fromWord(factoryDefault));
    }
    COSValue getValue(COSInterface* object) override
    {
        if (!object)
            ++classReads;
        return COSGenericPropI::getValue(object);
    }
    void setRawValue(COSInterface* object, COSValue value) override
    {
        if (fail)
            throwError<RequireScalarMsgException>("Raw");
        COSGenericPropI::setRawValue(object, value);
    }
    int classReads = 0;
    bool fail = false;
};

struct Probes {
    ProbeProp* instance = nullptr;
    ProbeProp* statik = nullptr;
    ProbeProp* noInit = nullptr;
};

Probes& probes()
{
    static Probes made;
    return made;
}

void addProbes(COSGenericClass*, COSClass* cls, const COSClient*)
{
    Probes& p = probes();
    p.instance = new ProbeProp("Inst", 3);
    p.statik = new ProbeProp("Shared", 5);
    p.statik->setStatic(true);
    p.noInit = new ProbeProp("Fixed", 8);
    p.noInit->setInitAllowed(false);
    for (ProbeProp* prop : { p.instance, p.statik, p.noInit })
        cls->addProperty(prop);
}

class InitPropertyVisitorTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSGenericClass::createNewGenericClass(COSString("Probed"), &addProbes);
        cls = COSClassI::igetClass(COSNameID("Probed"), false);
        ASSERT_NE(nullptr, cls);
        cls->checkClass(true);
        object = cls->getInstanceInterface();
        cls->allocateInstance(object);
        staticReadsAtBuild = probes().statik->classReads;
        otherReadsAtBuild = probes().instance->classReads + probes().noInit->classReads;
        probes().statik->classReads = 0;
    }
    COSInterfaceI* instance() { return static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object)); }

    COSClassI* cls = nullptr;
    COSInterfacePtr object;
    int staticReadsAtBuild = 0;
    int otherReadsAtBuild = 0;
};

TEST_F(InitPropertyVisitorTest, EachVisitorTakesOnlyItsKindOfInitialisableProperty)
{
    Probes& p = probes();
    InitInstancePropertyVisitor instanceVisitor(instance());
    cls->applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&instanceVisitor));
    EXPECT_EQ(3u, p.instance->getRawValue(object).word());
    EXPECT_EQ(0u, p.noInit->getRawValue(object).word());
    EXPECT_EQ(0, p.statik->classReads);

    InitStaticPropertyVisitor staticVisitor;
    cls->applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&staticVisitor));
    EXPECT_EQ(1, p.statik->classReads);
    EXPECT_EQ(0, p.instance->classReads + p.noInit->classReads);
}

TEST_F(InitPropertyVisitorTest, BuildingTheClassSetsUpItsStaticValuesOnce)
{
    EXPECT_EQ(1, staticReadsAtBuild);
    EXPECT_EQ(0, otherReadsAtBuild);
    cls->checkClass(true);
    EXPECT_EQ(0, probes().statik->classReads);
}

TEST_F(InitPropertyVisitorTest, AFailedStoreBecomesAnInitialValueError)
{
    probes().instance->fail = true;
    InitInstancePropertyVisitor visitor(instance());
    expectError<IllegalInitialValueMsgException>(keys::key_IllegalInitialValue().getName(),
        "Invalid default value for property 'Inst' in class 'Probed':\nValue must be a scalar.",
        [&] { cls->applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor)); });
    probes().instance->fail = false;
}

} // namespace
} // namespace tesk
