// What the array library asks of object arrays: their byte count, their conversion to a
// struct, their class name, isa, exact class and dispatcher type index.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <services/Feature.h>
#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueClassMetaData.h"
#include "classes/omObjectArrayI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/RecordingObjectSystem.h"
#include "sim/TestDataType.h"
#include "sim/vqsim.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

struct Prop {
    const char* name;
    const char* type = "double scalar";
    bool dependent = false;
    bool getFails = false;
    bool abstract = false;
};

struct Shape {
    std::vector<Prop> properties;
    const char* superclass = nullptr;
};

std::map<std::string, Shape>& shapes()
{
    static std::map<std::string, Shape> all;
    return all;
}

[[noreturn]] void raise(int, vqArray_tag**, int, vqArray_tag**)
{
    vqErrMsgIdAndTxt("test:getFails", "%s", "The value cannot be read.");
}

/// A stored property whose value cannot be read, as when its get method raises.
class UnreadableProp : public COSGenericPropI {
public:
    using COSGenericPropI::COSGenericPropI;
    COSValue getValue(COSInterface*) override { raise(0, nullptr, 0, nullptr); }
};

void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    const Shape& shape = shapes()[cls->getClassID().getText()];
    if (shape.superclass)
        cls->addSuperclass(COSNameID(shape.superclass), false, 0, true);
    for (const Prop& p : shape.properties) {
        COSGenericProp* prop = p.getFails
            ? new UnreadableProp(COSString(p.name), COSNameID(p.type), COSNameID())
            : COSGenericProp::createNewGenericProp(COSString(p.name), COSNameID(p.type), COSNameID());
        prop->setDependent(p.dependent);
        prop->setAbstract(p.abstract);
        cls->addProperty(prop);
    }
}

/// "any" for a double scalar: the number 7, whatever the value.
class SevenConversion : public COSTypeConversion {
public:
    COSValue to(COSValue) const override { return COSValue(vqsim::dbl(7)); }
    COSValue from(COSValue value) const override { return value; }
};

/// "any" for the type "holder": an object array holding the held object as an internal reference.
class HolderConversion : public COSTypeConversion {
public:
    COSValue to(COSValue) const override
    {
        vqArray_tag* array = omCreateTESKMatrix(1, 1, COSNameID());
        omSetArrayElement(array, 0, COSInterfacePtr(held, kInternalReference));
        return COSValue(array);
    }
    COSValue from(COSValue value) const override { return value; }
    COSInterface* held = nullptr;
};

const vqOpaqueInterface& table(const vqArray_tag* array)
{
    return *vqOpaqueKindTable(vqGetSubclass(array));
}

class ObjectArrayQueryTest : public classtest::ClassTestBase {
protected:
    void TearDown() override
    {
        mdsim::setObjectSystem(nullptr);
        for (vqArray_tag* array : arrays_)
            vqDestroyArray(array);
        ClassTestBase::TearDown();
    }

    static COSClassI* define(const char* name, Shape shape, bool handle = false)
    {
        shapes()[name] = std::move(shape);
        COSGenericClass* description = COSGenericClass::createNewGenericClass(COSString(name), &addMembers);
        description->setHandleClass(handle);
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        cls->checkClass(true);
        return cls;
    }

    /// A 1-by-n array of the first class with new objects, one per class (null leaves the element
    /// empty); the test destroys it.
    vqArray_tag* objects(std::vector<COSClassI*> classes)
    {
        COSNameID classID = !classes.empty() && classes[0] ? classes[0]->getClassID() : COSNameID();
        vqArray_tag* array = keep(omCreateTESKMatrix(1, classes.size(), classID));
        for (std::size_t i = 0; i < classes.size(); ++i)
            if (classes[i])
                omSetArrayElement(array, i, classes[i]->createInstance());
        return array;
    }

    vqArray_tag* keep(vqArray_tag* array)
    {
        vqSetArrayScope(array, 0);
        arrays_.push_back(array);
        return array;
    }

    static std::size_t bytes(const vqArray_tag* array)
    {
        std::size_t n = 0;
        EXPECT_TRUE(vqGetNumberOfBytes(array, &n));
        return n;
    }

private:
    std::vector<vqArray_tag*> arrays_;
};

TEST_F(ObjectArrayQueryTest, ByteCountAddsStoredValuesOfValueObjectsAndAWordPerHandle)
{
    COSClassI* value = define("Measured", { { { "a" }, { "b" }, { "derived", "double scalar", true } } });
    COSClassI* handle = define("MeasuredHandle", { { { "a" } } }, true);
    COSClassI* failing
        = define("HalfMeasured", { { { "a" }, { "unreadable", "double scalar", false, true } } });

    struct Case {
        const char* name;
        const vqArray_tag* array;
        std::size_t bytes;
    };
    const Case cases[] = {
        { "empty object array", keep(omCreateTESKEmpty(value->getClassID())), 104 },
        { "class array", keep(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(value->getClassID()))), 8 },
        { "two handles", objects({ handle, handle }), 120 },
        { "value, empty, handle", objects({ value, nullptr, handle }), 128 },
        { "a get that raises adds nothing", objects({ failing }), 112 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytes(c.array), c.bytes) << c.name;
}

class StructConversionTest : public ObjectArrayQueryTest {
protected:
    void SetUp() override
    {
        ObjectArrayQueryTest::SetUp();
        svRegisterFeature("ObjectToStructConversion", 1, nullptr, nullptr);
        COSTypeRepository::addGlobalType(new sim::TestDataType("holder"));
        COSTypeRepository::addGlobalType(new sim::TestDataType("unconvertible"));
        standardDouble = COSTypeRepository::getConversion(COSNameID("any"), COSNameID("double scalar"));
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("double scalar"), &seven);
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("holder"), &holder);
        vqsim::clearWarnings();
    }
    void TearDown() override
    {
        // The standard conversion is the repository's: put back, not dropped.
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("double scalar"), standardDouble);
        COSTypeRepository::removeConversion(COSNameID("any"), COSNameID("holder"));
        ObjectArrayQueryTest::TearDown();
    }

    static vqArray_tag* convert(const vqArray_tag* array, int target)
    {
        return table(array).createConvertedCopy(array, target);
    }

    static std::vector<std::string> fieldNames(const vqArray_tag* s)
    {
        std::vector<std::string> names;
        for (int f = 0; f < vqGetNumberOfFields(s); ++f)
            names.emplace_back(vqGetFieldNameByNumber(s, f));
        return names;
    }

    static std::vector<std::string> warningIds()
    {
        std::vector<std::string> ids;
        for (const vqsim::Warning& w : vqsim::warnings())
            ids.push_back(w.id);
        return ids;
    }

    SevenConversion seven;
    COSTypeConversion* standardDouble = nullptr;
    HolderConversion holder;
};

TEST_F(StructConversionTest, AStructHasAFieldPerPropertyThatReadsAndConverts)
{
    COSClassI* cls = define("Exposed",
        { { { "x" }, { "held", "holder" }, { "hidden", "unconvertible" },
            { "unreadable", "double scalar", false, true },
            { "open", "double scalar", false, false, true } } });
    COSClassI* heldClass = define("Held", {}, true);
    COSInterfacePtr held = heldClass->createInstance();
    holder.held = held;
    vqArray_tag* array = objects({ cls, cls });

    vqArray_tag* s = keep(convert(array, vqStructClass));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(warningIds(), (std::vector<std::string> { "DOVRIK:class:structOnObject" }));
    EXPECT_EQ(vqGetM(s), 1u);
    EXPECT_EQ(vqGetNumberOfElements(s), 1u) << "element 0 alone is converted";
    EXPECT_EQ(fieldNames(s), (std::vector<std::string> { "x", "held" }));
    EXPECT_EQ(
        *static_cast<const double*>(vqGetData(vqGetFieldByNumber(static_cast<const vqArray_tag*>(s), 0, 0))),
        7);

    const vqArray_tag* heldField = vqGetFieldByNumber(static_cast<const vqArray_tag*>(s), 0, 1);
    ASSERT_TRUE(teskIsTESK(heldField));
    const COSInterfacePtr& reference = *asReference(static_cast<const vqOpaqueWord*>(vqGetData(heldField)));
    EXPECT_EQ(reference, held);
    EXPECT_EQ(reference.getReferenceType(), kExternalReference);
}

TEST_F(StructConversionTest, NoConversionWhenSwitchedOffToCellOrWithoutAnObject)
{
    COSClassI* cls = define("Closed", { { { "x" } } });
    vqArray_tag* array = objects({ cls });

    EXPECT_EQ(convert(array, vqCellClass), nullptr);
    svsim::setFeature("ObjectToStructConversion", 0);
    EXPECT_EQ(convert(array, vqStructClass), nullptr);
    EXPECT_TRUE(vqsim::warnings().empty()) << "no warning while the feature is off";

    svsim::setFeature("ObjectToStructConversion", 1);
    vqArray_tag* classArray = keep(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(cls->getClassID())));
    EXPECT_EQ(convert(classArray, vqStructClass), nullptr);
    EXPECT_EQ(convert(objects({ nullptr }), vqStructClass), nullptr);
    EXPECT_EQ(warningIds().size(), 2u) << "the warning comes before the checks";
}

TEST_F(StructConversionTest, ADestroyedHandleIsRefused)
{
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    COSClassI* cls = define("Deleted", { { { "x" } } }, true);
    vqArray_tag* array = objects({ cls });
    omGetArrayElement(array, 0)->destroy(COSGetSystemClient());

    try {
        convert(array, vqStructClass);
        ADD_FAILURE() << "no error";
    } catch (const fl::except::IUserException& error) {
        EXPECT_EQ(error.GetID(), "DOVRIK:class:InvalidHandle");
    }
}

class ClassQueryTest : public ObjectArrayQueryTest {
protected:
    void SetUp() override
    {
        ObjectArrayQueryTest::SetUp();
        base = define("A", {});
        derived = define("B", { {}, "A" });
        define("Unrelated", {});
    }

    COSClassI* base = nullptr;
    COSClassI* derived = nullptr;
};

TEST_F(ClassQueryTest, IsaFollowsTheSuperclassesAndExactClassDoesNot)
{
    vqArray_tag* array = objects({ derived, derived });
    for (const char* name : { "B", "A", "TESK" })
        EXPECT_TRUE(vqIsA(array, name)) << name;
    for (const char* name : { "Unrelated", "double", "handle.handle", "NoSuchClass" })
        EXPECT_FALSE(vqIsA(array, name)) << name;
    EXPECT_TRUE(table(array).isArrayOfClass(array, "B"));
    EXPECT_FALSE(table(array).isArrayOfClass(array, "A"));
    EXPECT_FALSE(table(array).isArrayOfClass(array, "NoSuchClass"));

    vqArray_tag* classArray
        = keep(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(derived->getClassID())));
    EXPECT_TRUE(vqIsA(classArray, "A"));
    EXPECT_TRUE(vqIsA(classArray, "TESK"));
    EXPECT_FALSE(vqIsA(classArray, "handle.handle"));
}

TEST_F(ClassQueryTest, AnObjectThatImportsAnotherAnswersIsaForIt)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("imported"));
    COSClassI* wrapper = define("Wrapper", { { { "ImportedClassObject_", "imported" } } });
    vqArray_tag* array = objects({ wrapper });
    COSInterfacePtr object = omGetArrayElement(array, 0);
    vqArray_tag* number = keep(vqsim::dbl(1));
    auto* stored
        = dynamic_cast<COSGenericPropI*>(cosiToProp(wrapper->getProperty(COSNameID("ImportedClassObject_"))));
    ASSERT_NE(stored, nullptr);
    stored->setRawValue(object, COSValue(number));

    EXPECT_TRUE(vqIsA(array, "double"));
    EXPECT_FALSE(vqIsA(array, "char"));
    EXPECT_FALSE(vqIsA(array, "handle.handle"));
    EXPECT_FALSE(vqIsA(objects({ wrapper, nullptr }), "double")) << "elements of mixed classes have no class";
}

TEST_F(ClassQueryTest, ClassNameIsTheClassArraysTheCommonClassOrOpaque)
{
    vqArray_tag* classArray = keep(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(base->getClassID())));
    EXPECT_STREQ(vqGetClassName(classArray), "A");
    EXPECT_STREQ(vqGetClassName(objects({ derived, derived })), "B");
    vqArray_tag* mixed = objects({ derived, base });
    vqArray_tag* classless = keep(omCreateTESKEmpty(COSNameID()));
    // Without an object system there is no type name to give.
    EXPECT_STREQ(vqGetClassName(mixed), "opaque");
    EXPECT_STREQ(vqGetClassName(classless), "opaque");
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    EXPECT_STREQ(vqGetClassName(classless), "opaque");
}

TEST_F(ClassQueryTest, AnEmptyArrayKnowsItsClassByTheIndexItCaches)
{
    vqArray_tag* without = keep(omCreateTESKEmpty(derived->getClassID()));
    EXPECT_FALSE(vqIsA(without, "B")) << "an empty array made without a dispatcher has no class";

    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    vqArray_tag* made = keep(omCreateTESKEmpty(derived->getClassID()));
    const int index = derived->getDispatcherClassID();
    EXPECT_GE(index, sim::RecordingObjectSystem::kFirstClassIndex);
    EXPECT_TRUE(vqIsA(made, "B"));
    EXPECT_EQ(omGetHomogeneousClass(made, false), derived);
    EXPECT_EQ(table(made).getDispatcherTypeIndex(made), index);

    vqArray_tag* classless = keep(omCreateTESKEmpty(COSNameID()));
    EXPECT_EQ(table(classless).getDispatcherTypeIndex(classless), 17);
    EXPECT_EQ(vqGetCachedTypeIndex(classless), 0) << "the opaque index is not cached";
}

TEST_F(ClassQueryTest, TheTypeIndexOfAClassFoundByItsElementsIsCached)
{
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    vqArray_tag* array = objects({ base, base });
    vqSetCachedTypeIndex(array, 0);
    const int index = table(array).getDispatcherTypeIndex(array);
    EXPECT_EQ(index, base->getDispatcherClassID());
    EXPECT_EQ(vqGetCachedTypeIndex(array), index);
}

} // namespace
} // namespace tesk
