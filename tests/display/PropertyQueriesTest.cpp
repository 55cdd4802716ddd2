// The listings and possible values that get, set, getdisp and setdisp show: which properties, in
// which order and shape, what is read, and what refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "display/GetVisitor.h"
#include "display/ListingAccess.h"
#include "display/PropertyQueries.h"
#include "display/SetVisitor.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/classes/MethodCallSupport.h"
#include "tests/host/IndexingFixture.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/Listening.h"

namespace tesk {
namespace {

using testsupport::ArrayPtr;
using testsupport::expectError;

/// What the properties' reads and the get events did, in order.
std::vector<std::string> gLog;
/// Each read answers the next number, so the values show the order of the reads.
int gReads = 0;

/// A type whose values are a finite set: the words in the order given.
class ChoiceType : public sim::TestDataType {
public:
    ChoiceType(const char* name, std::vector<std::int64_t> values)
        : TestDataType(name)
        , words_(std::move(values))
    {
        // Runs over the member, because the parameter was moved from in the initializer list.
        // Order and zeros are kept as given.
        for (std::int64_t word : words_)
            values_.push_back(COSValue::fromInt(word));
    }
    // Answering true is what lets the listings show this type's values; a type without a finite
    // set, such as "test bare", gives a 0-by-0 cell instead.
    bool isPossibleValuesFinite() const override { return true; }
    Enumeration<COSValue> getPossibleValues() const override
    {
        return Enumeration<COSValue>(new VectorEnum<COSValue>(values_));
    }

private:
    std::vector<std::int64_t> words_;
    std::vector<COSValue> values_;
};

/// From a word to a 1-by-1 double of it; a word of 0 gives no array.
class WordToAny : public COSTypeConversion {
public:
    COSValue to(COSValue value) const override
    {
        // The word 0 is the way to get an empty slot into a cell of possible values: { 5, 0, 6 }
        // becomes three slots with nothing in the middle one.
        if (value.asInt() == 0)
            return {};
        return COSValue(testsupport::number(static_cast<double>(value.asInt())));
    }
    COSValue from(COSValue) const override { return {}; }
};

/// A property whose every read is logged and answers the next number: an array for "any", the
/// word itself for any other type. Get events are allowed.
class TracedProp : public COSGenericPropI {
public:
    // any_ is settled once from the type's name and steers both getValue and releaseValue, which
    // have to agree on whether a value is an array or a plain word.
    TracedProp(const char* name, const char* type = "any")
        : COSGenericPropI(COSString(name), COSNameID(type), COSNameID())
        , any_(std::string(type) == "any")
    {
        setListenerGetAllowed(true);
    }
    // The object is ignored and the counter is shared by all traced properties, so a value tells
    // when it was read, not from which object. After a reset, the first read answers 1.
    COSValue getValue(COSInterface*) override
    {
        gLog.push_back(std::string("read ") + getName());
        ++gReads;
        if (any_)
            return COSValue(testsupport::number(gReads));
        return COSValue::fromInt(gReads);
    }
    // Counterpart of getValue: the array made for a read of type "any" is destroyed here, so a
    // reader must hand each value back. A word owns nothing and needs no release.
    void releaseValue(COSInterface*, COSValue value) override
    {
        if (any_)
            vqDestroyArray(pointerValue<vqArray_tag*>(value));
    }

private:
    bool any_;
};

TracedProp* traced(const char* name, const char* type = "any")
{
    return new TracedProp(name, type);
}

// The order of these calls is the order of the fields in the listings. Tests reach A, B and Pick
// by the numbers 0, 1 and 2, so a property put before them would shift those checks.
void addQ(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(traced("A"));
    cls->addProperty(traced("B"));
    cls->addProperty(traced("Pick", "test choice"));
    TracedProp* hidden = traced("Hid");
    hidden->setVisible(false);
    cls->addProperty(hidden);
    TracedProp* secret = traced("Secret");
    secret->setMemberGetAccess(kPrivateAccess);
    secret->setMemberSetAccess(kPrivateAccess);
    cls->addProperty(secret);
    TracedProp* immutable = traced("Imm");
    // Reading stays public, so Imm appears in the gettable listing for outside code, while the
    // settable one shows it to the constructor's client and not to the class's other code.
    immutable->setMemberSetAccess(kImmutableAccess);
    cls->addProperty(immutable);
}

// Truncated names: "Pos" begins two names, "Wid" one; and a name of 1023 characters.
std::string longName()
{
    return "L" + std::string(1022, 'x');
}

void addT(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(traced("Position"));
    cls->addProperty(traced("PositionMode"));
    // This property and the long-named one are choices, so finding them yields 30, 10, 20. With
    // type "any" the answer would be an empty cell, which says nothing about which property was
    // found.
    cls->addProperty(traced("Width", "test choice"));
    cls->addProperty(traced(longName().c_str(), "test choice"));
}

// Types without a conversion from "any": one with a finite value set, one without.
void addU1(COSGenericClass*, COSClass* cls, const COSClient*)
{
    // A comes before the type that cannot be converted, so a listing has reads to log before it
    // fails at Odd.
    cls->addProperty(traced("A"));
    cls->addProperty(traced("Odd", "test bare choice"));
}

void addU2(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(traced("A"));
    cls->addProperty(traced("Bare", "test bare"));
}

std::vector<std::string> fieldsOf(const vqArray_tag* listing)
{
    std::vector<std::string> names;
    for (int f = 0; f < vqGetNumberOfFields(listing); ++f)
        names.emplace_back(vqGetFieldNameByNumber(listing, f));
    return names;
}

/// The doubles of a cell's elements, column-major; NaN for an empty or other slot.
std::vector<double> numbersIn(const vqArray_tag* cell)
{
    std::vector<double> numbers;
    // A 0-by-0 cell gives an empty vector, while a cell with an empty slot gives a NaN in that
    // place, so the two remain distinguishable.
    for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i)
        numbers.push_back(testsupport::scalarOf(vqGetCell(cell, i)));
    return numbers;
}

std::vector<std::size_t> dimsOf(const vqArray_tag* array)
{
    return { vqGetM(array), vqGetN(array) };
}

ArrayPtr text(const std::string& value)
{
    ArrayPtr array(vqCreateString(value.c_str()));
    vqSetArrayScope(array.get(), 0);
    return array;
}

/// The fields a listing shows one client.
struct ClientCase {
    const char* what;
    // Borrowed, and null where a test passes no client; a client built in the test has to outlive
    // the case table.
    const COSClient* client;
    std::vector<std::string> fields;
};

// Gives each test freshly registered classes, types and conversions. Tests make objects through
// arrayOf, which also keeps them in objects, so that helpers can reach an array's elements by
// their index.
class PropertyQueriesTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new ChoiceType("test choice", { 30, 10, 20 }));
        // The repository is given the address of a fixture member. GoogleTest destroys the fixture
        // after TearDown, so toAny is still there while the registrations are being undone.
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("test choice"), &toAny);
        COSTypeRepository::addGlobalType(new ChoiceType("test gappy choice", { 5, 0, 6 }));
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("test gappy choice"), &toAny);
        // Deliberately left without a conversion: this type has values but no way to turn them
        // into arrays, and "test bare" below has neither.
        COSTypeRepository::addGlobalType(new ChoiceType("test bare choice", { 1, 2 }));
        COSTypeRepository::addGlobalType(new sim::TestDataType("test bare"));
        define("Q", &addQ);
        // T alone accepts shortened names, which is why the tests of truncated names use it and
        // not Q.
        define("T", &addT)->setPropertyTruncationAllowed(true);
        define("U1", &addU1);
        define("U2", &addU2);
        // Both are globals that carry over from one test to the next; without the reset the
        // expected read numbers would depend on which tests ran before.
        gLog.clear();
        gReads = 0;
    }
    void TearDown() override
    {
        // The references to the objects are dropped before their classes are removed, and the
        // classes go before the base fixture is torn down.
        objects.clear();
        // V and E are defined by single tests, yet are named here for all, so removeClass also
        // runs for names that have no class. A class that a new test defines belongs in this list.
        for (const char* name : { "Q", "T", "U1", "U2", "V", "E" })
            COSClassI::removeClass(COSNameID(name));
        RegistryTest::TearDown();
    }

    static COSGenericClassI* define(const char* name, COSGenericClass::Initializer add)
    {
        auto* description = new COSGenericClassI(COSString(name), add);
        // As handles, the entry in objects and the element of the array are the same object: a
        // dynamic property added to one, or its destruction, shows through the other.
        description->setHandleClass(true);
        COSGenericClassI::registerClass(description);
        return description;
    }

    // Define registers a description; this looks the class up and initialises it before handing it
    // out. Tests call it repeatedly for the same class.
    static COSClassI* classOf(const char* name)
    {
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        omInitClass(cls, true);
        return cls;
    }

    /// A 1-by-n array of new objects of the class, kept by the test.
    ArrayPtr arrayOf(const char* className, unsigned long n)
    {
        COSClassI* cls = classOf(className);
        ArrayPtr array(omCreateTESKMatrix(1, n, COSNameID(className)));
        vqSetArrayScope(array.get(), 0);
        // The index into objects runs on across calls. After arrayOf("Q", 1) and arrayOf("T", 1),
        // objects[0] is the Q object and objects[1] the T object.
        for (unsigned long i = 0; i < n; ++i) {
            objects.push_back(cls->createInstance());
            omSetArrayElement(array.get(), i, objects.back());
        }
        return array;
    }

    /// Logs the PreGet and PostGet of the property on every object made so far.
    void logGetEvents(const char* className, const char* property)
    {
        const COSInterfacePtr source = classOf(className)->getProperty(COSNameID(property));
        // Listeners are attached to the objects that exist now, so the arrays must be made first.
        // The number in an entry is the index in objects: "PreGet A 0" is the first object made.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            for (const char* event : { "PreGet", "PostGet" }) {
                const std::string entry = std::string(event) + " " + property + " " + std::to_string(i);
                // The callback copies the entry, since the string is gone at the end of this pass
                // while the listener lives on in the fixture.
                listeners.push_back(std::make_unique<testsupport::Listening>(
                    objects[i], source, COSNameID(event), [entry] { gLog.push_back(entry); }));
            }
        }
    }

    /// A dynamic property "Dyn" of type "any" on the object made i-th.
    void addDynamic(std::size_t i)
    {
        // There is no range check: arrayOf must have made at least i + 1 objects, counted over all
        // arrays of the test.
        objects[i]->addDynamicProperty(
            new COSGenericDynamicPropI(COSString("Dyn"), COSNameID("any"), COSNameID()));
    }

    // Takes over the raw pointer a query returns, so that the listing is freed when the test
    // leaves its scope, also after a failed assertion.
    static ArrayPtr kept(vqArray_tag* array)
    {
        vqSetArrayScope(array, 0);
        return ArrayPtr(array);
    }

    WordToAny toAny;
    std::vector<COSInterfacePtr> objects;
    std::vector<std::unique_ptr<testsupport::Listening>> listeners;
};

TEST_F(PropertyQueriesTest, TheGettableListingOfOneObjectShowsWhatTheClientMayReadAndItsDynamicProperties)
{
    const ArrayPtr array = arrayOf("Q", 1);
    addDynamic(0);
    const COSClient own(COSNameID("Q"), false);
    // Hid is missing from both rows, since being hidden does not depend on the client. Dyn belongs
    // to the object and follows the properties of the class.
    const ClientCase cases[] = {
        { "outside code: no hidden or private property", COSGetPublicClient(),
            { "A", "B", "Pick", "Imm", "Dyn" } },
        { "the class's own code sees its private one too", &own,
            { "A", "B", "Pick", "Secret", "Imm", "Dyn" } },
    };
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ArrayPtr listing = kept(getAllGetVisibleProperties(array.get(), c.client, classOf("Q")));
        EXPECT_EQ(listing->classID(), vqStructClass);
        EXPECT_EQ(dimsOf(listing.get()), (std::vector<std::size_t> { 1, 1 }));
        EXPECT_EQ(fieldsOf(listing.get()), c.fields);
    }
    // Values converted through the type: the choice's word as a double.
    gReads = 0;
    // With the counter back at 0, A is read first, B second and Pick third. Field 0 therefore
    // holds 1, and field 2 holds Pick's word 3 after its conversion to a double.
    const ArrayPtr listing = kept(getAllGetVisibleProperties(array.get(), nullptr, classOf("Q")));
    EXPECT_EQ(testsupport::scalarOf(vqGetFieldByNumber(listing.get(), 0, 0)), 1);
    EXPECT_EQ(testsupport::scalarOf(vqGetFieldByNumber(listing.get(), 0, 2)), 3);
}

TEST_F(PropertyQueriesTest, TheGettableListingOfSeveralObjectsIsAColumnReadPropertyByProperty)
{
    const ArrayPtr array = arrayOf("Q", 3);
    addDynamic(0);
    logGetEvents("Q", "A");
    gLog.clear();
    const ArrayPtr listing = kept(getAllGetVisibleProperties(array.get(), nullptr, classOf("Q")));

    // 3-by-1 whatever the array's shape; one object's dynamic property is not the array's.
    EXPECT_EQ(dimsOf(listing.get()), (std::vector<std::size_t> { 3, 1 }));
    EXPECT_EQ(fieldsOf(listing.get()), (std::vector<std::string> { "A", "B", "Pick", "Imm" }));
    // Every element's A before any B: row i holds element i's read.
    for (std::size_t i = 0; i < 3; ++i) {
        // With three objects, A takes the reads 1, 2, 3 and B the reads 4, 5, 6. Reading object by
        // object would instead put 1 and 2 into the first row.
        EXPECT_EQ(testsupport::scalarOf(vqGetFieldByNumber(listing.get(), i, 0)), 1.0 + i);
        EXPECT_EQ(testsupport::scalarOf(vqGetFieldByNumber(listing.get(), i, 1)), 4.0 + i);
    }
    // Three entries for each of three elements make nine for A, and the tenth shows that B starts
    // after the last of them. B has no listeners, so its reads stand alone.
    const std::vector<std::string> firstReads(gLog.begin(), gLog.begin() + 10);
    EXPECT_EQ(firstReads,
        (std::vector<std::string> { "PreGet A 0", "read A", "PostGet A 0", "PreGet A 1", "read A",
            "PostGet A 1", "PreGet A 2", "read A", "PostGet A 2", "read B" }));
}

TEST_F(PropertyQueriesTest, TheSettableListingHoldsPossibleValuesAndReadsNothing)
{
    const ArrayPtr array = arrayOf("Q", 1);
    addDynamic(0);
    // With listeners on A, the log would show a get event as well as a read, so the empty log at
    // the end rules out both.
    logGetEvents("Q", "A");
    const COSClient own(COSNameID("Q"), false);
    const ClientCase cases[] = {
        { "outside code", COSGetPublicClient(), { "A", "B", "Pick", "Dyn" } },
        { "the class's own code, not its constructor", &own, { "A", "B", "Pick", "Secret", "Dyn" } },
        { "the constructor may set the immutable one", classOf("Q")->getConstructorClient(),
            { "A", "B", "Pick", "Secret", "Imm", "Dyn" } },
    };
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ArrayPtr listing = kept(getAllSetVisibleProperties(array.get(), c.client, classOf("Q")));
        EXPECT_EQ(dimsOf(listing.get()), (std::vector<std::size_t> { 1, 1 }));
        EXPECT_EQ(fieldsOf(listing.get()), c.fields);
        // A is of type "any", which has no finite set of values, so its field is an empty cell
        // rather than a missing field.
        const vqArray_tag* any = vqGetFieldByNumber(listing.get(), 0, 0);
        EXPECT_EQ(any->classID(), vqCellClass);
        EXPECT_EQ(dimsOf(any), (std::vector<std::size_t> { 0, 0 }));
        // Number 2 is Pick in all three cases, because the fields that vary with the client come
        // after it.
        const vqArray_tag* pick = vqGetFieldByNumber(listing.get(), 0, 2);
        EXPECT_EQ(dimsOf(pick), (std::vector<std::size_t> { 3, 1 }));
        // The words are not in ascending order, so this also fails if the values were sorted on
        // the way.
        EXPECT_EQ(numbersIn(pick), (std::vector<double> { 30, 10, 20 }));
    }
    // The message is evaluated on failure alone, when the log has at least one entry, so front()
    // is never called on an empty vector.
    EXPECT_TRUE(gLog.empty()) << gLog.front();
}

TEST_F(PropertyQueriesTest, AClassWithoutPropertiesListsStructuresWithoutFields)
{
    define("E", [](COSGenericClass*, COSClass*, const COSClient*) {});
    // Both counts are tried because a single object's listing also takes in dynamic properties and
    // an array's does not; neither may drop the structure for want of fields.
    for (const unsigned long n : { 1ul, 2ul }) {
        SCOPED_TRACE(n);
        const ArrayPtr array = arrayOf("E", n);
        const ArrayPtr listing = kept(getAllGetVisibleProperties(array.get(), nullptr, classOf("E")));
        EXPECT_EQ(listing->classID(), vqStructClass);
        EXPECT_EQ(dimsOf(listing.get()), (std::vector<std::size_t> { n, 1 }));
        EXPECT_EQ(vqGetNumberOfFields(listing.get()), 0);
    }
    const ArrayPtr settable = kept(getAllSetVisibleProperties(arrayOf("E", 1).get(), nullptr, classOf("E")));
    EXPECT_EQ(settable->classID(), vqStructClass);
    EXPECT_EQ(dimsOf(settable.get()), (std::vector<std::size_t> { 1, 1 }));
    EXPECT_EQ(vqGetNumberOfFields(settable.get()), 0);
}

TEST_F(PropertyQueriesTest, ThePossibleValuesOfOneNamedProperty)
{
    const ArrayPtr array = arrayOf("Q", 1);
    const ArrayPtr truncating = arrayOf("T", 1);
    // Index 0 is the object in the Q array, as that array was made first; T's object gets no
    // dynamic property.
    addDynamic(0);
    struct Case {
        const char* what;
        const vqArray_tag* array;
        std::string name;
        std::vector<std::size_t> dims;
        std::vector<double> values;
    };
    const Case cases[] = {
        { "a choice, in the type's order", array.get(), "Pick", { 3, 1 }, { 30, 10, 20 } },
        { "a type without a finite set", array.get(), "A", { 0, 0 }, {} },
        { "a dynamic property of the object", array.get(), "Dyn", { 0, 0 }, {} },
        { "a truncated name with one match", truncating.get(), "Wid", { 3, 1 }, { 30, 10, 20 } },
        { "a name of 1023 characters", truncating.get(), longName(), { 3, 1 }, { 30, 10, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The class is taken from the array, since the cases mix Q and T.
        COSClassI* cls = omGetHomogeneousClass(c.array, false);
        const ArrayPtr values
            = kept(getAllPossibleValuesForProperty(c.array, nullptr, cls, text(c.name).get()));
        EXPECT_EQ(values->classID(), vqCellClass);
        EXPECT_EQ(dimsOf(values.get()), c.dims);
        EXPECT_EQ(numbersIn(values.get()), c.values);
    }
    EXPECT_TRUE(gLog.empty()) << gLog.front();
}

TEST_F(PropertyQueriesTest, ThePossibleValuesRefuseWhatTheClientMayNotSetOrTheClassDoesNotHave)
{
    const ArrayPtr array = arrayOf("Q", 1);
    const ArrayPtr truncating = arrayOf("T", 1);
    const COSClient own(COSNameID("Q"), false);
    // Cut to 1023 characters this name would be the long property's.
    const std::string tooLong = longName() + std::string(77, 'y');
    struct Case {
        const char* what;
        const vqArray_tag* array;
        const COSClient* client;
        std::string name;
        const char* id;
        std::string message;
    };
    // Both prohibited cases concern properties that exist: Imm is refused even to the class's own
    // code, Secret to outside code. An unknown name gets a different identifier, and so does an
    // ambiguous one.
    const Case cases[] = {
        { "immutable, outside the constructor", array.get(), &own, "Imm", "DOVRIK:class:SetProhibited",
            "Setting the 'Imm' property of the 'Q' class is not allowed." },
        { "private, outside code", array.get(), nullptr, "Secret", "DOVRIK:class:SetProhibited",
            "Setting the 'Secret' property of the 'Q' class is not allowed." },
        { "no such property", array.get(), nullptr, "Nope", "DOVRIK:class:setgetPropertyNotFound",
            "There is no 'Nope' property on the 'Q' class." },
        { "a truncated name with two matches", truncating.get(), nullptr, "Pos",
            "DOVRIK:class:AmbiguousProperty", "Ambiguous T property: 'Pos'." },
        { "a long name is looked up whole", truncating.get(), nullptr, tooLong,
            "DOVRIK:class:setgetPropertyNotFound",
            "There is no '" + tooLong + "' property on the 'T' class." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COSClassI* cls = omGetHomogeneousClass(c.array, false);
        // Should the call return instead of throwing, the temporary ArrayPtr frees the result, so
        // a failing case does not leak as well.
        expectError<fl::except::IUserException>(c.id, c.message,
            [&] { ArrayPtr(getAllPossibleValuesForProperty(c.array, c.client, cls, text(c.name).get())); });
    }
}

TEST_F(PropertyQueriesTest, AnEmptySlotOrADestroyedObjectIsRefusedByEveryQuery)
{
    COSClass* cls = classOf("Q");
    // No element is ever set, so the matrix has its size and class but an empty slot.
    ArrayPtr gap(omCreateTESKMatrix(1, 1, COSNameID("Q")));
    vqSetArrayScope(gap.get(), 0);
    const ArrayPtr destroyed = arrayOf("Q", 1);
    // The gap array made no object, so index 0 is the one in the destroyed array. The array still
    // holds its element, which now refers to a destroyed object.
    objects[0]->destroy(nullptr);
    // A is a property that any client may set, so the refusal in the third query comes from the
    // element and not from the name.
    const ArrayPtr name = text("A");
    struct Case {
        const char* what;
        const vqArray_tag* array;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { "empty slot", gap.get(), "DOVRIK:class:MissingObject", "The object array has an empty element." },
        { "destroyed", destroyed.get(), "DOVRIK:class:InvalidHandle", "Invalid or deleted object." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectError<fl::except::IUserException>(
            c.id, c.message, [&] { ArrayPtr(getAllGetVisibleProperties(c.array, nullptr, cls)); });
        expectError<fl::except::IUserException>(
            c.id, c.message, [&] { ArrayPtr(getAllSetVisibleProperties(c.array, nullptr, cls)); });
        expectError<fl::except::IUserException>(c.id, c.message,
            [&] { ArrayPtr(getAllPossibleValuesForProperty(c.array, nullptr, cls, name.get())); });
    }
}

TEST_F(PropertyQueriesTest, ATypeWithoutAConversionFromAnyIsAMissingTypeBeforeAnyValueIsRead)
{
    // Two objects of U1 and one of U2 account for the three reads of A expected below: two before
    // Odd fails, one before Bare does.
    const ArrayPtr finite = arrayOf("U1", 2);
    const ArrayPtr open = arrayOf("U2", 1);
    COSClass* u1 = classOf("U1");
    COSClass* u2 = classOf("U2");
    const char* const id = "DOVRIK:class:MissingType";
    expectError<fl::except::IUserException>(id, "Missing data type for property 'Odd'.",
        [&] { ArrayPtr(getAllGetVisibleProperties(finite.get(), nullptr, u1)); });
    expectError<fl::except::IUserException>(id, "Missing data type for property 'Bare'.",
        [&] { ArrayPtr(getAllGetVisibleProperties(open.get(), nullptr, u2)); });
    // A's values were read, Odd's and Bare's never.
    EXPECT_EQ(gLog, (std::vector<std::string> { "read A", "read A", "read A" }));

    // The possible values need the conversion only where there are values to convert.
    expectError<fl::except::IUserException>(id, "Missing data type for property 'Odd'.",
        [&] { ArrayPtr(getAllSetVisibleProperties(finite.get(), nullptr, u1)); });
    expectError<fl::except::IUserException>(id, "Missing data type for property 'Odd'.",
        [&] { ArrayPtr(getAllPossibleValuesForProperty(finite.get(), nullptr, u1, text("Odd").get())); });
    // Bare fails in the gettable listing but not here: without a finite set there is nothing to
    // convert, so the missing conversion is never needed.
    const ArrayPtr listing = kept(getAllSetVisibleProperties(open.get(), nullptr, u2));
    EXPECT_EQ(dimsOf(vqGetFieldByNumber(listing.get(), 0, 1)), (std::vector<std::size_t> { 0, 0 }));
    const ArrayPtr bare = kept(getAllPossibleValuesForProperty(open.get(), nullptr, u2, text("Bare").get()));
    EXPECT_EQ(dimsOf(bare.get()), (std::vector<std::size_t> { 0, 0 }));
}

TEST_F(PropertyQueriesTest, TheCellOfATypesPossibleValues)
{
    // These cases call the cell builder directly with a type, without a class, object or client in
    // between.
    struct Case {
        const char* type;
        std::vector<std::size_t> dims;
        std::vector<double> values;
    };
    // NaN stands for the empty slot of a value that converts to no array.
    const double none = std::nan("");
    // A value that converts to no array keeps its place, so { 5, 0, 6 } still gives three rows. A
    // type that does not exist is treated like one without a finite set, not as an error.
    const Case cases[] = {
        { "test choice", { 3, 1 }, { 30, 10, 20 } },
        { "test gappy choice", { 3, 1 }, { 5, none, 6 } },
        { "double scalar", { 0, 0 }, {} },
        { "no such type", { 0, 0 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ArrayPtr cell = kept(buildCellOfPossibleValues(COSDataTypePtr(c.type)));
        EXPECT_EQ(cell->classID(), vqCellClass);
        EXPECT_EQ(dimsOf(cell.get()), c.dims);
        const std::vector<double> values = numbersIn(cell.get());
        // The loop indexes both vectors by the size of the first, so a difference in length has to
        // end the test here.
        ASSERT_EQ(values.size(), c.values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(values[i] == c.values[i] || (std::isnan(values[i]) && std::isnan(c.values[i]))) << i;
    }
    // The comparison above sees NaN for an empty slot and for other contents alike; this looks at
    // the slot itself. Index 1 is the place of the word 0.
    EXPECT_EQ(vqGetCell(ArrayPtr(buildCellOfPossibleValues(COSDataTypePtr("test gappy choice"))).get(), 1),
        nullptr);
    // Called on a finite type that cannot be converted, it names the type.
    expectError<fl::except::IUserException>("DOVRIK:class:MissingType",
        "Missing data type for property 'test bare choice'.",
        [] { ArrayPtr(buildCellOfPossibleValues(COSDataTypePtr("test bare choice"))); });
}

TEST_F(PropertyQueriesTest, TheListingsRunningOutOfMemoryRaiseItAndLoseNothing)
{
    const ArrayPtr array = arrayOf("Q", 2);
    COSClass* cls = classOf("Q");
    // Pick has values to convert, so the third query builds a filled cell during the sweep and not
    // just an empty one.
    const ArrayPtr name = text("Pick");
    // The array, the class and the name are made beforehand, leaving the three queries as the body
    // under test. Each result is freed at once by its temporary ArrayPtr.
    testsupport::sweepAllocationFailures({ "property queries", [] {},
        [&] {
            ArrayPtr(getAllGetVisibleProperties(array.get(), nullptr, cls));
            ArrayPtr(getAllSetVisibleProperties(array.get(), nullptr, cls));
            ArrayPtr(getAllPossibleValuesForProperty(array.get(), nullptr, cls, name.get()));
        },
        [](bool) { return std::string(); } });
}

// P is the plain one; each of the others deviates in a single respect. RO keeps its public read
// access, so it separates the gettable collector from the settable one.
void addV(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(traced("P"));
    TracedProp* abstract = traced("Abs");
    abstract->setAbstract(true);
    cls->addProperty(abstract);
    TracedProp* grandfathered = traced("Old");
    grandfathered->setGrandfathered(true);
    cls->addProperty(grandfathered);
    TracedProp* readOnly = traced("RO");
    readOnly->setMemberSetAccess(kPrivateAccess);
    cls->addProperty(readOnly);
}

TEST_F(PropertyQueriesTest, TheCollectorsLeaveOutAbstractGrandfatheredAndInaccessibleProperties)
{
    // Defined here rather than in SetUp, but removed by the list in TearDown.
    define("V", &addV);
    COSClassI* cls = classOf("V");
    // The collectors hold properties as plain object interfaces, so each has to be turned back
    // into a property before it can be asked for its name.
    auto names = [](const std::vector<COSInterface*>& properties) {
        std::vector<std::string> kept;
        for (COSInterface* property : properties)
            kept.emplace_back(cosiToProp(property)->getName());
        return kept;
    };
    GetVisitor gettable(nullptr, COSNameID("V"));
    cls->applyToAllProperties(&gettable);
    EXPECT_EQ(names(gettable.getProperties()), (std::vector<std::string> { "P", "RO" }));
    SetVisitor settable(nullptr, COSNameID("V"));
    cls->applyToAllProperties(&settable);
    EXPECT_EQ(names(settable.getProperties()), (std::vector<std::string> { "P" }));
    const COSClient own(COSNameID("V"), false);
    SetVisitor settableInside(&own, COSNameID("V"));
    cls->applyToAllProperties(&settableInside);
    // The class's own code gains RO, which was refused for its access. Abs and Old stay out, so no
    // change of client brings them in.
    EXPECT_EQ(names(settableInside.getProperties()), (std::vector<std::string> { "P", "RO" }));
    EXPECT_FALSE(propIsSetDisplayable(COSGetSystemClient(), COSNameID("V"), nullptr));
}

/// A class deriving from the unknown-property handler class, whose setUnknownPropValue answers a
/// 2-by-1 cell and notes the name it was asked about.
class UnknownNamesTest : public calltest::MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        // The package is added before the class whose qualified name lies in it, and that class
        // before Taker, which names it as its superclass.
        COSPackageI::iaddPackage(new NamedPackageInfo("internal.dovrik.class"));
        COSGenericClass::createNewGenericClass(
            COSString("internal.dovrik.class.UnknownPropHandler"), &calltest::addMembers)
            ->setHandleClass(true);
        calltest::Shape method;
        method.name = "setUnknownPropValue";
        method.inputs = { "any", "any" };
        method.variableInputs = true;
        // Stands in for the class's handler: it stores the text of the second input, the name
        // asked about, and answers one output. It captures the fixture to be able to write to
        // asked.
        method.body
            = [this](const COSClient*, int& outputCount, COSValue* outputs, int, const COSValue* inputs) {
                  asked = vqArrayToStdString(pointerValue<const vqArray_tag*>(inputs[1]));
                  outputs[0] = COSValue(vqCreateCellMatrix(2, 1));
                  outputCount = 1;
              };
        calltest::shapes()["Taker"] = { { "internal.dovrik.class.UnknownPropHandler" }, { method } };
        COSGenericClass::createNewGenericClass(COSString("Taker"), &calltest::addMembers)
            ->setHandleClass(true);
        array.reset(omConstructObjectWithClient(COSNameID("Taker"), 0, nullptr, COSGetPublicClient()));
        vqSetArrayScope(array.get(), 0);
    }
    void TearDown() override
    {
        // The object is released while its class is still registered, before the base fixture is
        // torn down.
        array.reset();
        MethodCallTestBase::TearDown();
    }

    ArrayPtr array;
    // Stays empty if the handler is not called, so comparing it with the name proves that the
    // query went through the method.
    std::string asked;
};

TEST_F(UnknownNamesTest, AClassTakingUnknownNamesAnswersTheirPossibleValues)
{
    COSClassI* cls = COSClassI::igetClass(COSNameID("Taker"), false);
    // Deriving from the handler class is the precondition for the rest; without it an unknown name
    // is refused, as "Nope" is on Q.
    ASSERT_TRUE(cls->isDerivedFrom(COSNameID("internal.dovrik.class.UnknownPropHandler")));
    // The query passes on the handler's own cell: 2-by-1 matches what setUnknownPropValue made,
    // not the 3-by-1 of a choice or the 0-by-0 of an open type.
    const ArrayPtr values(getAllPossibleValuesForProperty(array.get(), nullptr, cls, text("Nope").get()));
    EXPECT_EQ(asked, "Nope");
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->classID(), vqCellClass);
    EXPECT_EQ(dimsOf(values.get()), (std::vector<std::size_t> { 2, 1 }));
}

} // namespace
} // namespace tesk
