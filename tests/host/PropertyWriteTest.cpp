// Dot-indexing writes: the store and its events, which property a name means for the writer,
// exact names through a class, writes during destruction and writes by a resolved name.
#include <gtest/gtest.h>

#include <functional>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>
#include <vq/vqContext.h>
#include <vq/vqOpaque.h>

#include "classes/COSClassI.h"
#include "classes/ClientTracker.h"
#include "classes/PropertyAttributes.h"
#include "host/omGetPropertyMetaDataArray.h"
#include "tests/host/IndexingFixture.h"
#include "tests/support/ExecutionFrames.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Listening.h"

namespace tesk {
namespace {

using testsupport::ArrayPtr;
using testsupport::expectError;
using testsupport::Listening;
using testsupport::number;
using testsupport::scalarOf;

// A handle class whose delete method writes its own property; a value class.
constexpr const char* kHandleClass = R"(classdef W < handle
    properties (SetObservable)
        P
    end
    methods
        function delete(obj)
        end
    end
end
)";

constexpr const char* kValueClass = R"(classdef V
    properties
        P
    end
end
)";

// A superclass that keeps a private P and a subclass with a public P of its own.
constexpr const char* kKeeperClass = R"(classdef WA < handle
    properties (Access = private)
        P
    end
end
)";

constexpr const char* kKeeperSubclass = R"(classdef WB < WA
    properties
        P
    end
end
)";

// A class whose properties may be named by their first letters.
void addSizedMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    for (const char* name : { "Width", "Weight" }) {
        COSGenericProp* property
            = COSGenericProp::createNewGenericProp(COSString(name), COSNameID("any"), COSNameID());
        property->setMemberGetAccess(kPublicAccess);
        property->setMemberSetAccess(kPublicAccess);
        cls->addProperty(property);
    }
}

class PropertyWriteTest : public testsupport::IndexingTest {
protected:
    void SetUp() override
    {
        IndexingTest::SetUp();
        write("W.m", kHandleClass);
        write("V.m", kValueClass);
        write("WA.m", kKeeperClass);
        write("WB.m", kKeeperSubclass);
        COSGenericClass* sized = COSGenericClass::createNewGenericClass(COSString("Sized"), &addSizedMembers);
        sized->setPropertyTruncationAllowed(true);
    }
    void TearDown() override
    {
        for (const char* name : { "W", "V", "WB", "WA", "Sized" })
            COSClassI::removeClass(COSNameID(name));
        IndexingTest::TearDown();
    }
    /// Writes a number into element k's property through the registered by-name slot, for the
    /// caller.
    static void writeByName(const vqArray_tag* array, unsigned long k, const char* name, double value)
    {
        vq::TemporaryScope temporaries;
        slots(array).setPropertyByName(array, k, name, number(value));
    }
    static const vqOpaqueInterface& slots(const vqArray_tag* array)
    {
        return *vqOpaqueKindTable(vqGetSubclass(array));
    }
    /// Runs the body as code of the class, called from a function of the environment.
    static void asCodeOf(COSClassI* cls, const std::function<void()>& body)
    {
        testsupport::inFrames(1, [&] {
            ClientTracker as(cls->getClient(), 0);
            body();
        });
    }
    static ArrayPtr classArray(const char* name)
    {
        ArrayPtr array(omCreateClassArray(name));
        vqSetArrayScope(array.get(), 0);
        return array;
    }
};

TEST_F(PropertyWriteTest, AWriteStoresTheValueBetweenItsSetEvents)
{
    const ArrayPtr array = scalarOfNew("W");
    const COSInterfacePtr object = omGetArrayElement(array.get(), 0);
    const COSInterfacePtr property = object->getProperty(COSNameID("P"));
    double seenBefore = 0;
    Listening pre(object, property, COSInterface::getPreSetEvent(),
        [&] { seenBefore = scalarOf(readByName(array.get(), 0, "P").get()); });
    Listening post(object, property, COSInterface::getPostSetEvent());

    writeByName(array.get(), 0, "P", 4);
    EXPECT_EQ(scalarOf(readByName(array.get(), 0, "P").get()), 4);
    EXPECT_EQ(pre.heard, 1);
    EXPECT_EQ(post.heard, 1);
    EXPECT_NE(seenBefore, 4); // PreSet comes before the store
}

TEST_F(PropertyWriteTest, CodeOfASuperclassWritesItsOwnPrivatePropertyAndOthersTheSubclasss)
{
    const ArrayPtr array = scalarOfNew("WB");
    COSClassI* keeper = load("WA");
    asCodeOf(keeper, [&] { writeByName(array.get(), 0, "P", 1); });
    writeByName(array.get(), 0, "P", 2);

    EXPECT_EQ(scalarOf(readByName(array.get(), 0, "P").get()), 2);
    asCodeOf(keeper, [&] { EXPECT_EQ(scalarOf(readByName(array.get(), 0, "P").get()), 1); });
}

TEST_F(PropertyWriteTest, AClassRefusesItsConstantsItsInstancePropertiesAndShortenedNames)
{
    load("C");
    const ArrayPtr plain = classArray("C");
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the 'K' property of the 'C' class is not allowed.",
        [&] { writeByName(plain.get(), 0, "K", 9); });
    EXPECT_EQ(scalarOf(readByName(plain.get(), 0, "K").get()), 7);
    expectError<InvalidStaticPropertyMsgException>("DOVRIK:class:InvalidStaticProperty",
        "In class 'C', 'X' is not a constant property and cannot be read through the class.",
        [&] { writeByName(plain.get(), 0, "X", 1); });

    // An object takes a name its class lets be shortened; the class itself does not.
    const ArrayPtr object = scalarOfNew("Sized");
    const ArrayPtr sized = classArray("Sized");
    ASSERT_TRUE(sized);
    writeByName(object.get(), 0, "Wid", 5);
    EXPECT_EQ(scalarOf(readByName(object.get(), 0, "Width").get()), 5);
    expectError<InvalidPropertyNameMsgException>("DOVRIK:class:InvalidProperty",
        "No public property 'Wid' exists for class 'Sized'.", [&] { writeByName(sized.get(), 0, "Wid", 6); });
}

TEST_F(PropertyWriteTest, AValueObjectBeingDestroyedRefusesWritesAndAHandleTakesThem)
{
    // The value object's end of life is announced to a listener, which tries to write.
    const ArrayPtr values = scalarOfNew("V");
    COSInterfacePtr value = omGetArrayElement(values.get(), 0);
    bool tried = false;
    {
        Listening announced(value, value, COSInterface::getObjectBeingDestroyedEvent(), [&] {
            tried = true;
            expectError<fl::except::IUserException>("DOVRIK:class:editDestroyedObject",
                "An object that is being destroyed cannot be changed.",
                [&] { writeByName(values.get(), 0, "P", 1); });
        });
        value->destroy(COSGetSystemClient());
    }
    EXPECT_TRUE(tried);

    // The handle's delete method writes its own property.
    double written = 0;
    simclassfile::registerBody("W/delete", [&](int, vqArray_tag**, int, vqArray_tag** ins) {
        writeByName(ins[0], 0, "P", 8);
        written = scalarOf(readByName(ins[0], 0, "P").get());
    });
    const ArrayPtr handles = scalarOfNew("W");
    omGetArrayElement(handles.get(), 0)->destroy(COSGetSystemClient());
    EXPECT_EQ(written, 8);
}

// The superclass's answer carries its own record, not the subclass's: written through on a
// subclass object, it still means the superclass's property there.
TEST_F(PropertyWriteTest, AResolvedNameOfTheSuperclassesCodeWritesItsOwnProperty)
{
    const ArrayPtr array = scalarOfNew("WB");
    COSClassI* keeper = load("WA");
    writeByName(array.get(), 0, "P", 2);
    asCodeOf(keeper, [&] {
        vq::TemporaryScope temporaries;
        vqArray_tag* resolved = slots(array.get()).lookupPropertyMetaData(array.get(), "P");
        ASSERT_NE(resolved, nullptr);
        slots(array.get()).setPropertyByMetaData(array.get(), resolved, number(3));
        EXPECT_EQ(scalarOf(readByName(array.get(), 0, "P").get()), 3);
    });
    EXPECT_EQ(scalarOf(readByName(array.get(), 0, "P").get()), 2) << "the subclass's P is untouched";
}

TEST_F(PropertyWriteTest, AResolvedNameWritesWithTheClasssRecordAndStaysUsableAfterARebuild)
{
    const ArrayPtr array = scalarOfNew("WB");
    COSClassI* cls = load("WB");
    vq::TemporaryScope temporaries;
    vqArray_tag* resolved = omGetPropertyMetaDataArray(
        COSNameID("WB"), COSNameID("P"), cls->findPropertyAttributes("P"), cls->getMetaObject());
    slots(array.get()).setPropertyByMetaData(array.get(), resolved, number(6));
    EXPECT_EQ(scalarOf(readByName(array.get(), 0, "P").get()), 6);

    cls->updateClass();
    slots(array.get()).setPropertyByMetaData(array.get(), resolved, number(7));
    EXPECT_EQ(scalarOf(readByName(array.get(), 0, "P").get()), 7);

    expectError<vq::ArrayException>("DOVRIK:vq:invalidArgument", "The array holds no property meta data.",
        [&] { slots(array.get()).setPropertyByMetaData(array.get(), number(1), number(8)); });
}

} // namespace
} // namespace tesk
