// Refused and failing dot-indexing writes: each raises its own error, and none of them stores a
// value or tells a listener anything.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fl/except.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>
#include <vq/vqContext.h>
#include <vq/vqOpaque.h>

#include "foundation/COSGenericDynamicPropI.h"
#include "sim/TestDataType.h"
#include "tests/host/IndexingFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Listening.h"

namespace tesk {
namespace {

using testsupport::ArrayPtr;
using testsupport::expectError;
using testsupport::Listening;
using testsupport::number;
using testsupport::scalarOf;

// Checks that each kind of refused or failing write by dot-indexing raises its own error, stores
// nothing and sends no event. The fixture makes one object of this class, adds a dynamic property
// with private set access and listens to the set events of all five properties, counting them in
// heard. One table-driven test then tries each write through the kind table's setPropertyByName.
// P, T and R start at 1 and the numeric writes use 2, so a value that slipped through would show
// when read back.
constexpr const char* kGuardedClass = R"(classdef G < handle
    properties (SetObservable)
        P = 1
        T : double = 1
        U : unconverted
    end
    properties (SetAccess = private, SetObservable)
        R = 1
    end
end
)";

class PropertyWriteErrorsTest : public testsupport::IndexingTest {
protected:
    void SetUp() override
    {
        IndexingTest::SetUp();
        // Registered before the first object of G is made, because the property U names this type.
        COSTypeRepository::addGlobalType(new sim::TestDataType("unconverted"));
        write("G.m", kGuardedClass);
        objects = scalarOfNew("G");
        object = omGetArrayElement(objects.get(), 0);
        auto* note = new COSGenericDynamicPropI(COSString("Note"), COSNameID("any"), COSNameID());
        // Makes a write from outside code fail; since the property belongs to the object and not
        // to G, the error names class 'instance'.
        note->setMemberSetAccess(kPrivateAccess);
        object->addDynamicProperty(note);
        for (const char* name : { "P", "T", "U", "R", "Note" }) {
            const COSInterfacePtr property = object->getProperty(COSNameID(name));
            // Five properties with two events each make ten listeners, which all raise the one
            // counter.
            for (const COSNameID& event : { COSInterface::getPreSetEvent(), COSInterface::getPostSetEvent() })
                listeners.push_back(
                    std::make_unique<Listening>(object, property, event, [this] { ++heard; }));
        }
    }
    void TearDown() override
    {
        // The listeners go first because they are attached to the object and write to heard; the
        // class is removed only after its object and array are released.
        listeners.clear();
        object = nullptr;
        objects.reset();
        COSClassI::removeClass(COSNameID("G"));
        IndexingTest::TearDown();
    }

    ArrayPtr objects;
    COSInterfacePtr object;
    std::vector<std::unique_ptr<Listening>> listeners;
    int heard = 0;
};

/// A 1-by-3 text array, which no numeric type takes.
vqArray_tag* text()
{
    return vqCreateString("abc");
}

TEST_F(PropertyWriteErrorsTest, EachRefusalRaisesItsErrorAndNothingIsStoredOrSent)
{
    struct Row {
        const char* what;
        std::function<ArrayPtr(PropertyWriteErrorsTest&)> array; // null: the fixture's object
        const char* name;
        std::function<vqArray_tag*()> value;
        const char* id;
        const char* message;
    };
    // The 1-by-1 array is never given an object, so the write meets an empty element.
    const auto empty = [](PropertyWriteErrorsTest&) {
        ArrayPtr array(omCreateTESKMatrix(1, 1, COSNameID("G")));
        vqSetArrayScope(array.get(), 0);
        return array;
    };
    // Uses an object of its own, so that the fixture's object stays alive for the other rows and
    // for the values read back after each row.
    const auto destroyed = [](PropertyWriteErrorsTest&) {
        ArrayPtr array = scalarOfNew("G");
        omGetArrayElement(array.get(), 0)->destroy(COSGetSystemClient());
        return array;
    };
    const auto two = [] { return number(2); };
    const Row rows[] = {
        { "empty element", empty, "P", two, "DOVRIK:class:InvalidHandle", "Invalid or deleted object." },
        { "destroyed handle", destroyed, "P", two, "DOVRIK:class:InvalidHandle",
            "Invalid or deleted object." },
        { "unknown name", nullptr, "Q", two, "DOVRIK:class:InvalidProperty",
            "No public property 'Q' exists for class 'G'." },
        { "set refused", nullptr, "R", two, "DOVRIK:class:SetProhibited",
            "Setting the 'R' property of the 'G' class is not allowed." },
        { "set of a dynamic property refused", nullptr, "Note", two, "DOVRIK:class:SetProhibited",
            "Setting the 'Note' property of the 'instance' class is not allowed." },
        { "value the type rejects", nullptr, "T", text, "DOVRIK:class:RequireClass",
            "Value must be of class 'double'." },
        // Without a conversion the value cannot be made, so nothing reaches the store.
        { "type without conversion", nullptr, "U", two, "DOVRIK:class:MissingType",
            "Missing data type for property 'U'." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Holds the row's own array until the write and the checks are over; a row without one
        // leaves this null, and the fixture's array is the target.
        ArrayPtr own = row.array ? row.array(*this) : nullptr;
        const vqArray_tag* target = own ? own.get() : objects.get();
        {
            // Opened anew for each row, so the value made for one write does not stay around for
            // the next.
            vq::TemporaryScope temporaries;
            vqArray_tag* value = row.value();
            expectError<fl::except::IUserException>(row.id, row.message, [&] {
                // Calls the write slot of the target's own kind directly, with element 0 and the
                // name as plain text.
                vqOpaqueKindTable(vqGetSubclass(target))->setPropertyByName(target, 0, row.name, value);
            });
        }
        // Never reset, so it must still be zero after every row; PreSet counts too, which means a
        // refusal has to come before the first event.
        EXPECT_EQ(heard, 0);
        // R can be read here although it cannot be set, because only its set access is private.
        for (const char* name : { "P", "T", "R" })
            EXPECT_EQ(scalarOf(readByName(objects.get(), 0, name).get()), 1) << name;
    }
}

} // namespace
} // namespace tesk
