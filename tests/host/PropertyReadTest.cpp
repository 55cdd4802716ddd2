// Reading properties by dot-indexing: which property a name means for the calling code, class
// references, inexact names and the object under construction.
#include <gtest/gtest.h>

#include <tesk/COSEnumInfo.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "classfiles/MPropInfo.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "host/OpaqueInterfaceCallbacks.h"
#include "host/findPropertyOfObject.h"
#include "host/omLookupPropertyMetaData.h"
#include "tests/host/IndexingFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Listening.h"

namespace tesk {
namespace {

using testsupport::ArrayPtr;
using testsupport::expectError;
using testsupport::number;
using testsupport::scalarOf;

// Checks which property a name reaches when an object or class reference is read by dot-indexing,
// and what the read does to objects still under construction. SetUp writes the class definitions
// below as class files, and each test loads the classes it needs. Reads from outside go through
// readByName; reads from inside a class are made by registering a body for one of its methods and
// calling that method. Where two properties share a name, each is given a different number, so the
// result tells which one was read.
constexpr const char* kAbstractSuperclass = R"(classdef D < handle
    properties (Abstract)
        P
    end
end
)";

// Gives the abstract P of D a concrete counterpart, so an F object has a P to find even when the
// calling code belongs to D.
constexpr const char* kConcreteSubclass = R"(classdef F < D
    properties
        P
    end
end
)";

constexpr const char* kEnumeration = R"(classdef E
    properties (GetAccess = private)
        V
    end
    enumeration
        Red
        Green
    end
end
)";

/// A private P read through its get function and heard, and a subclass's public P read directly.
constexpr const char* kGotPrivateSuperclass = R"(classdef G < handle
    properties (Access = private, GetObservable)
        P
    end
    methods
        function v = get.P(obj)
        end
        function v = readP(obj)
        end
    end
end
)";

// P in G is private, so this P does not replace it: an H object carries both, and the calling code
// decides which one the name means.
constexpr const char* kPlainSubclass = R"(classdef H < G
    properties
        P
    end
end
)";

/// Width and Weight, which "W" begins both, in a class that takes unique leading parts.
void addWidthAndWeight(COSGenericClass*, COSClass* cls, const COSClient*)
{
    for (const char* name : { "Width", "Weight" }) {
        cls->addProperty(
            COSGenericProp::createNewGenericProp(COSString(name), COSNameID("any"), COSNameID()));
    }
}

class PropertyReadTest : public testsupport::IndexingTest {
protected:
    void SetUp() override
    {
        IndexingTest::SetUp();
        write("D.m", kAbstractSuperclass);
        write("F.m", kConcreteSubclass);
        write("E.m", kEnumeration);
        write("G.m", kGotPrivateSuperclass);
        write("H.m", kPlainSubclass);
    }
    void TearDown() override
    {
        // Subclasses come before their superclasses, F before D and H before G. The list covers
        // the whole fixture, so a test that loaded only some of these classes also passes names
        // that are not loaded.
        for (const char* name : { "F", "D", "E", "T", "Q", "H", "G" })
            COSClassI::removeClass(COSNameID(name));
        IndexingTest::TearDown();
    }
    static COSPropInfo* property(COSClassI* cls, const char* name)
    {
        return cosiToProp(cls->getProperty(COSNameID(name)));
    }
    /// The value of A's method readP, whose body reads P of its input through the by-name slot.
    double readPInsideA(vqArray_tag* objectArray)
    {
        // The body captures nothing, so it takes the object from its first input. Because it runs
        // as a method of A, the read inside it is made with A as the calling class.
        simclassfile::registerBody("A/readP", [](int, vqArray_tag** outs, int, vqArray_tag** ins) {
            outs[0] = omGetPropertyByName(ins[0], 0, "P");
        });
        // Has to stay open until scalarOf has taken the number out of the result, since nothing
        // here destroys outs[0] by hand.
        vq::TemporaryScope temporaries;
        vqArray_tag* outs[1] = {};
        const vqArray_tag* ins[1] = { objectArray };
        EXPECT_TRUE(omCallMethod(COSNameID("A"), COSNameID("readP"), nullptr, 1, outs, 1, ins, false));
        return scalarOf(outs[0]);
    }
};

TEST_F(PropertyReadTest, TheCallingClassesPrivatePropertyComesBeforeTheSubclasses)
{
    COSClassI* a = load("A");
    COSClassI* b = load("B");
    ArrayPtr object = scalarOfNew("B");
    COSInterfacePtr instance = omGetArrayElement(object.get(), 0);
    // setRawValue is reached through MPropInfo, so the property is cast down and the cast is
    // checked before use.
    MPropInfo* own = dynamic_cast<MPropInfo*>(property(a, "P"));
    ASSERT_NE(own, nullptr);
    // The object now holds 1 in A's P and, after the next line, 2 in B's P, so the number read
    // back names the property.
    own->setRawValue(instance, COSValue(number(1)));
    property(b, "P")->setValue(instance, COSValue(number(2)));

    EXPECT_EQ(readPInsideA(object.get()), 1) << "a method of A reads A's P";
    EXPECT_EQ(scalarOf(readByName(object.get(), 0, "P").get()), 2) << "code outside reads B's P";
}

// One name, two properties under one record: in the superclass's code, meta data made there and
// the direct-read answer kept for the subclass's property must not lead to the subclass's
// property or past the superclass's events.
TEST_F(PropertyReadTest, ASuperclassesReadsLeaveTheSubclassesPropertyItsOwn)
{
    COSClassI* g = load("G");
    COSClassI* h = load("H");
    // Three numbers tell the ways of reading apart: 5 comes from G's get function, 1 would be G's
    // stored value read past that function, and 2 is H's property.
    simclassfile::registerBody(
        "G/get.P", [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = number(5); });
    ArrayPtr object = scalarOfNew("H");
    COSInterfacePtr instance = omGetArrayElement(object.get(), 0);
    MPropInfo* own = dynamic_cast<MPropInfo*>(property(g, "P"));
    ASSERT_NE(own, nullptr);
    own->setRawValue(instance, COSValue(number(1)));
    property(h, "P")->setValue(instance, COSValue(number(2)));
    // Attached to G's P only, so the reads of H's P from outside add nothing to the count.
    testsupport::Listening heard(instance, g->getProperty(COSNameID("P")), COSInterface::getPostGetEvent());
    // This read comes first on purpose: it leaves the direct-read answer for H's P in place before
    // G's method asks for the same name.
    EXPECT_EQ(scalarOf(readByName(object.get(), 0, "P").get()), 2) << "outside, H's P read directly";

    simclassfile::registerBody("G/readP", [](int, vqArray_tag** outs, int, vqArray_tag** ins) {
        vqArray_tag* metaData = omLookupPropertyMetaData(ins[0], "P");
        vqArray_tag* byMetaData = omGetPropertyByMetaData(ins[0], metaData);
        vqArray_tag* byName = omGetPropertyByName(ins[0], 0, "P");
        // Packs both results into one number: 5 * 10 + 5 = 55 when both go through G's get
        // function. A read by meta data that reached H's P would give 25, and such a read by name
        // 52.
        outs[0] = number(scalarOf(byMetaData) * 10 + scalarOf(byName));
        // The numbers have been copied out by now, so the three arrays made in the body can be
        // destroyed.
        for (vqArray_tag* made : { metaData, byMetaData, byName })
            vqDestroyArray(made);
    });
    vq::TemporaryScope temporaries;
    vqArray_tag* outs[1] = {};
    const vqArray_tag* ins[1] = { object.get() };
    ASSERT_TRUE(omCallMethod(COSNameID("G"), COSNameID("readP"), nullptr, 1, outs, 1, ins, false));
    EXPECT_EQ(scalarOf(outs[0]), 55) << "G's method reads G's P through its get function, both ways";
    EXPECT_EQ(heard.heard, 2) << "each of G's reads is heard";
    // Reading from outside once more shows that G's own reads did not leave an answer behind that
    // turns this one to G's P.
    EXPECT_EQ(scalarOf(readByName(object.get(), 0, "P").get()), 2) << "outside, H's P again";
}

TEST_F(PropertyReadTest, AnAbstractPropertyOfTheCallingClassIsPassedOver)
{
    COSClassI* d = load("D");
    COSClassI* f = load("F");
    ArrayPtr object = scalarOfNew("F");
    COSInterfacePtr instance = omGetArrayElement(object.get(), 0);
    // Stands for code of class D, so the lookup first has D's own P to consider.
    const COSClient* client = d->getClient();
    COSInterfacePtr found = findPropertyOfObject(instance, f, COSNameID("P"), client, nullptr);
    // Makes sure D really has a P, so the result below comes from passing it over and not from its
    // absence.
    ASSERT_NE(property(d, "P"), nullptr);
    EXPECT_EQ(cosiToProp(found), property(f, "P"));
}

TEST_F(PropertyReadTest, AClassReferenceReadsConstantsAndEnumerationMembersButNoInstanceProperty)
{
    load("C");
    ArrayPtr classArray(omCreateClassArray("C"));
    ASSERT_NE(classArray, nullptr);
    EXPECT_EQ(scalarOf(readByName(classArray.get(), 0, "K").get()), 7);
    // The temporary object array lives until the end of the whole expression, so it is still there
    // while the value is read.
    EXPECT_EQ(scalarOf(readByName(scalarOfNew("C").get(), 0, "K").get()), 7) << "and so does an object";
    expectError<fl::except::IUserException>("DOVRIK:class:InvalidStaticProperty",
        "In class 'C', 'X' is not a constant property and cannot be read through the class.",
        [&] { readByName(classArray.get(), 0, "X"); });

    COSClassI* e = load("E");
    ASSERT_NE(e, nullptr);
    ArrayPtr enumArray(omCreateClassArray("E"));
    ArrayPtr red = readByName(enumArray.get(), 0, "Red");
    COSEnumInfo* member = cosiToEnum(e->getEnumeration(COSNameID("Red")));
    ASSERT_NE(member, nullptr);
    ASSERT_NE(red, nullptr);
    // The same member can sit in two different arrays, so the interfaces inside them are compared
    // and not the array pointers.
    EXPECT_EQ(omOpaqueArrayToCOSInterface(red.get()), omOpaqueArrayToCOSInterface(member->getValue()));
}

TEST_F(PropertyReadTest, AClassArrayOfAClassNotLoadedNamesItAndLoadsNothing)
{
    write("Q.m", "classdef Q\n    properties (Constant)\n        K = 1\n    end\nend\n");
    load("Q");
    ArrayPtr classArray(omCreateClassArray("Q"));
    ASSERT_NE(classArray, nullptr);
    // The class array was made while Q was loaded and outlives it. The class file is still in
    // place, so a read that tried to load Q could succeed, which the last check rules out.
    COSClassI::removeClass(COSNameID("Q"));
    expectError<fl::except::IUserException>("DOVRIK:class:InvalidProperty",
        "No public property 'K' exists for class 'Q'.", [&] { readByName(classArray.get(), 0, "K"); });
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Q"), false), nullptr);
}

TEST_F(PropertyReadTest, AUniqueLeadingPartNamesThePropertyAndAnAmbiguousOneNamesNone)
{
    auto* description = new COSGenericClassI(COSString("T"), &addWidthAndWeight);
    // Set before the description is registered and the class looked up, so T has the setting from
    // the start. Without it "Wid" would not be accepted for Width.
    description->setPropertyTruncationAllowed(true);
    COSGenericClassI::registerClass(description);
    COSClassI* t = COSClassI::igetClass(COSNameID("T"), false);
    ASSERT_NE(t, nullptr);
    omInitClass(t, true);
    ArrayPtr object(omCreateTESKScalar(t->createInstance()));
    vqSetArrayScope(object.get(), 0);
    property(t, "Width")->setValue(omGetArrayElement(object.get(), 0), COSValue(number(3)));

    // "Wid" begins Width alone and so reads 3, while "W" begins both Width and Weight and is
    // refused as an unknown name.
    EXPECT_EQ(scalarOf(readByName(object.get(), 0, "Wid").get()), 3);
    expectError<fl::except::IUserException>("DOVRIK:class:InvalidProperty",
        "No public property 'W' exists for class 'T'.", [&] { readByName(object.get(), 0, "W"); });
}

TEST_F(PropertyReadTest, ReadingAPropertyOfTheObjectsUnderConstructionFinishesTheirActivation)
{
    COSClassI* c = load("C");
    ConstructorInstanceData record(c->getClassID());
    record.setObjectArray(omCreateTESKEmpty(c->getClassID()));
    record.makeCurrent();
    const std::size_t dims[] = { 1, 2 };
    // Two dimensions, 1 by 2, so the record's array grows from empty to two objects.
    record.setCurrentSize(2, dims);
    // The caller's own copy: the record's array goes during the read.
    ArrayPtr array(vqCreateSharedDataCopy(record.getObjectArray()));
    vqSetArrayScope(array.get(), 0);
    const COSInterfacePtr first = omGetArrayElement(array.get(), 0);
    const COSInterfacePtr second = omGetArrayElement(array.get(), 1);
    // Confirms that the objects start out not constructed; otherwise the checks after the read
    // would pass without it doing anything.
    ASSERT_FALSE(second->isConstructed());

    // Only element 1 is read, yet element 0 must be activated as well, because the read finishes
    // the whole record and not just the element it names.
    readByName(array.get(), 1, "X");
    EXPECT_TRUE(first->isConstructed()) << "every object of the record is activated";
    EXPECT_TRUE(second->isConstructed());
    EXPECT_EQ(record.getObjectArray(), nullptr) << "the record's array is given up";
    // Undoes makeCurrent, so the second half of the test does not run with this record still
    // current.
    record.restorePrevious();

    // A record holding its one object in place of an array gives that up too.
    const COSInterfacePtr alone = c->getInstanceInterface();
    c->allocateInstance(alone);
    ASSERT_FALSE(alone->isConstructed());
    // Here the record is built from the handle itself and has no object array, so the pending
    // object is what the read must clear.
    ConstructorInstance single(alone);
    ArrayPtr scalar(omCreateTESKScalar(alone));
    vqSetArrayScope(scalar.get(), 0);
    readByName(scalar.get(), 0, "X");
    EXPECT_TRUE(alone->isConstructed());
    EXPECT_FALSE(single.getData().getPendingObject());
}

} // namespace
} // namespace tesk
