// What a refused or failing read by dot-indexing raises, and that it reads and sends nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSListener.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/COSGenericPropI.h"
#include "sim/TestDataType.h"
#include "tests/host/IndexingFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::ArrayPtr;
using testsupport::expectError;
using testsupport::number;

// Checks that a refused or failing property read raises its exact error identifier and message,
// and that listeners hear only what they should. SetUp registers a class G whose members come from
// addMembers, makes one object of it and attaches counting listeners for PreGet and PostGet. The
// tests then read through omGetPropertyByName and compare the counters. This count is global
// because the property that raises it is created by a plain callback with no access to the
// fixture, so SetUp sets it back to zero for each test.
int gReleases = 0;

/// A property whose type has no conversion from "any"; it counts the values handed back.
class UnconvertedProp : public COSGenericPropI {
public:
    UnconvertedProp()
        : COSGenericPropI(COSString("Odd"), COSNameID("unconverted"), COSNameID())
    {
        // The failing read of Odd is expected to reach its PreGet listener, so listening to reads
        // is switched on here.
        setListenerGetAllowed(true);
    }
    void releaseValue(COSInterface*, COSValue) override { ++gReleases; }
};

COSGenericProp* anyProperty(const char* name, MemberAccess get)
{
    COSGenericProp* property
        = COSGenericProp::createNewGenericProp(COSString(name), COSNameID("any"), COSNameID());
    // The access decides the outcome from outside code: Open, made public, is read, while Hidden,
    // made private, is refused.
    property->setMemberGetAccess(get);
    property->setListenerGetAllowed(true);
    return property;
}

void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(anyProperty("Open", kPublicAccess));
    cls->addProperty(anyProperty("Hidden", kPrivateAccess));
    cls->addProperty(new UnconvertedProp);
}

/// A dynamic property that outside code may not read.
class PrivateDynamicProp : public COSGenericDynamicPropI {
public:
    PrivateDynamicProp()
        : COSGenericDynamicPropI(COSString("Dyn"), COSNameID("any"), COSNameID())
    {
        setMemberGetAccess(kPrivateAccess);
    }
};

/// Counts what the listeners of one property event hear.
class CountingOp : public COSListenerOp {
public:
    explicit CountingOp(int& count)
        : count_(count)
    {
    }
    void execute(COSEventData*) override { ++count_; }

private:
    // Refers to a counter of the fixture, so several listeners can add to one total; the listeners
    // must be gone before the fixture is.
    int& count_;
};

class PropertyReadErrorsTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Registered before G is looked up and initialised, because the property Odd names this
        // type.
        COSTypeRepository::addGlobalType(new sim::TestDataType("unconverted"));
        COSGenericClassI::registerClass(new COSGenericClassI(COSString("G"), &addMembers));
        cls = COSClassI::igetClass(COSNameID("G"), false);
        ASSERT_NE(cls, nullptr);
        omInitClass(cls, true);
        object = cls->createInstance();
        // Added to this one object and not to the class, which is why the error for Dyn speaks of
        // class 'instance' where the one for Hidden names 'G'.
        object->addDynamicProperty(new PrivateDynamicProp);
        array.reset(omCreateTESKScalar(object));
        vqSetArrayScope(array.get(), 0);
        // Three properties with two events each give six listeners; Dyn gets its PreGet listener
        // in the test that needs it.
        for (const char* name : { "Open", "Hidden", "Odd" }) {
            listen(cls->getProperty(COSNameID(name)), "PreGet", preGets);
            listen(cls->getProperty(COSNameID(name)), "PostGet", postGets);
        }
        gReleases = 0;
    }
    void TearDown() override
    {
        // The listeners are attached to the object, so they go first, then the array and the last
        // handle, and only then the class they came from.
        for (COSListener* listener : listeners)
            listener->destroy();
        array.reset();
        object = nullptr;
        COSClassI::removeClass(COSNameID("G"));
        RegistryTest::TearDown();
    }
    void listen(const COSInterfacePtr& property, const char* event, int& count)
    {
        // Each listener is remembered so that TearDown can destroy it.
        listeners.push_back(COSListener::createListener(new CountingOp(count)));
        listeners.back()->attach(object, property, COSNameID(event));
    }

    COSClassI* cls = nullptr;
    COSInterfacePtr object;
    ArrayPtr array;
    std::vector<COSListener*> listeners;
    int preGets = 0;
    int postGets = 0;
};

TEST_F(PropertyReadErrorsTest, ARefusedReadRaisesItsErrorAndSendsNothing)
{
    listen(object->getDynamicProperty(COSNameID("Dyn")), "PreGet", preGets);
    // The gate is open: the listeners hear a read that is allowed.
    ArrayPtr(omGetPropertyByName(array.get(), 0, "Open"));
    // Shows that the counters do move on an allowed read; without this the zeros expected below
    // would prove nothing.
    ASSERT_EQ(preGets, 1);
    ASSERT_EQ(postGets, 1);
    preGets = postGets = 0;

    struct Row {
        const char* label;
        std::function<const vqArray_tag*()> array;
        unsigned long index;
        const char* name;
        const char* id;
        const char* message;
    };
    // No object is ever put into this 1-by-1 array, so its element 0 is empty.
    ArrayPtr empty(omCreateTESKMatrix(1, 1, cls->getClassID()));
    vqSetArrayScope(empty.get(), 0);
    // Indexes count from zero: the fixture's array has one element, so 0 is its only valid index
    // and 1 is already out of range.
    const Row rows[] = {
        { "empty element", [&] { return empty.get(); }, 0, "Open", "DOVRIK:class:InvalidHandle",
            "Invalid or deleted object." },
        { "index beyond the array", [&] { return array.get(); }, 1, "Open", "DOVRIK:vq:indexOutOfRange",
            "Index 1 is out of range for an array of 1 elements." },
        { "unknown name", [&] { return array.get(); }, 0, "Nope", "DOVRIK:class:InvalidProperty",
            "No public property 'Nope' exists for class 'G'." },
        { "private get", [&] { return array.get(); }, 0, "Hidden", "DOVRIK:class:GetProhibited",
            "Getting the 'Hidden' property of the 'G' class is not allowed." },
        { "private dynamic property", [&] { return array.get(); }, 0, "Dyn", "DOVRIK:class:GetProhibited",
            "Getting the 'Dyn' property of the 'instance' class is not allowed." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The result is wrapped in an ArrayPtr so that a read that wrongly succeeds does not leak
        // its array.
        expectError<fl::except::IUserException>(
            row.id, row.message, [&] { ArrayPtr(omGetPropertyByName(row.array(), row.index, row.name)); });
        // The counters are not reset between rows, so an event sent by one row also fails the rows
        // after it.
        EXPECT_EQ(preGets, 0);
        EXPECT_EQ(postGets, 0);
    }
}

TEST_F(PropertyReadErrorsTest, ADestroyedHandleIsInvalid)
{
    // The array still holds the handle after this, so the read finds an element whose object has
    // been destroyed, unlike the empty element above.
    object->destroy(nullptr);
    expectError<fl::except::IUserException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { ArrayPtr(omGetPropertyByName(array.get(), 0, "Open")); });
}

TEST_F(PropertyReadErrorsTest, AValueWithoutConversionIsGivenBackAndNotAnnounced)
{
    expectError<fl::except::IUserException>("DOVRIK:class:MissingType",
        "Missing data type for property 'Odd'.",
        [&] { ArrayPtr(omGetPropertyByName(array.get(), 0, "Odd")); });
    // The read gets as far as PreGet and fetching the value, then fails on the conversion: one
    // release, one PreGet and no PostGet.
    EXPECT_EQ(gReleases, 1) << "the value read goes back";
    EXPECT_EQ(preGets, 1);
    EXPECT_EQ(postGets, 0);
}

} // namespace
} // namespace tesk
