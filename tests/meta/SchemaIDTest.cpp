// The meta-class IDs, what a meta object describes, and the class behind a member's meta object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClient.h>

#include "classes/COSClassI.h"
#include "classes/COSInterfaceLayouts.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

/// Which conversions give the object's data word back.
struct Kinds {
    bool cls = false, package = false, prop = false, method = false, event = false, enumeration = false,
         type = false;
    friend bool operator==(const Kinds&, const Kinds&) = default;
};

std::ostream& operator<<(std::ostream& out, const Kinds& k)
{
    return out << "class " << k.cls << ", package " << k.package << ", prop " << k.prop << ", method "
               << k.method << ", event " << k.event << ", enum " << k.enumeration << ", type " << k.type;
}

Kinds convertible(COSInterface* object)
{
    return { cosiToClass(object) != nullptr, cosiToPackage(object) != nullptr, cosiToProp(object) != nullptr,
        cosiToMethod(object) != nullptr, cosiToEvent(object) != nullptr, cosiToEnum(object) != nullptr,
        cosiToType(object) != nullptr };
}

class SchemaIDTest : public classtest::ClassTestBase {
protected:
    // The objects go before their classes.
    void TearDown() override
    {
        held.clear();
        ClassTestBase::TearDown();
    }

    /// A bare object of the class holding the word, made without building the class.
    static COSInterfacePtr objectOf(COSClassI* cls, void* word)
    {
        COSInterfacePtr object(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(cls));
        object->setData(cls->getClassID(), word);
        return object;
    }
    COSClassI* makeClassFor(const char* name)
    {
        return addGlobal(new classtest::TestClassInfo(name, &record));
    }
    /// A new instance of the class, held until the test ends.
    COSInterface* instanceOf(COSClassI* cls)
    {
        held.push_back(cls->getInstanceInterface());
        return held.back();
    }

    int word = 0;
    classtest::ClassRecord record;
    std::vector<COSInterfacePtr> held;
};

TEST_F(SchemaIDTest, GettersHandOutTheInternedNames)
{
    struct Row {
        COSNameID (*getter)();
        const char* name;
    };
    const Row rows[] = {
        { getSchemaPackageClassID, "meta.package" },
        { getSchemaClassClassID, "meta.class" },
        { getSchemaPropertyClassID, "meta.property" },
        { getSchemaDynamicPropertyClassID, "meta.DynamicProperty" },
        { getSchemaMethodClassID, "meta.method" },
        { getSchemaEventClassID, "meta.event" },
        { getSchemaTypeClassID, "meta.type" },
        { getSchemaEnumerationClassID, "meta.EnumeratedValue" },
        { getSchemaPackageListClassID, "meta.PackageList" },
        { getSchemaClassListClassID, "meta.ClassList" },
        { getSchemaPropertyListClassID, "meta.PropertyList" },
        { getSchemaMethodListClassID, "meta.MethodList" },
        { getSchemaFunctionListClassID, "meta.FunctionList" },
        { getSchemaEventListClassID, "meta.EventList" },
        { getSchemaTypeListClassID, "meta.TypeList" },
        { getSchemaEnumerationListClassID, "meta.EnumeratedValueList" },
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(row.name, row.getter().getText());
        EXPECT_EQ(COSNameID(row.name), row.getter()) << row.name;
    }
}

TEST_F(SchemaIDTest, ConversionsAnswerOnlyForTheirOwnMetaClass)
{
    COSClassI* someClass = makeClassFor("Described");
    struct Row {
        const char* name;
        COSInterface* object;
        Kinds kinds;
    };
    const Row rows[] = {
        { "null", nullptr, {} },
        { "class meta object", someClass->getMetaObject(), { .cls = true } },
        { "package meta object", COSPackageI::igetPackageInterface(COSNameID("meta"), false),
            { .package = true } },
        { "instance of a user class", instanceOf(someClass), {} },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.kinds, convertible(row.object)) << row.name;
    EXPECT_EQ(someClass, cosiToClass(someClass->getMetaObject()));
}

TEST_F(SchemaIDTest, MemberMetaClassesAndTheirSubclassesPass)
{
    struct Row {
        COSNameID (*classID)();
        Kinds kinds;
    };
    const Row rows[] = {
        { getSchemaPropertyClassID, { .prop = true } },
        { getSchemaDynamicPropertyClassID, { .prop = true } },
        { getSchemaMethodClassID, { .method = true } },
        { getSchemaEventClassID, { .event = true } },
        { getSchemaEnumerationClassID, { .enumeration = true } },
        { getSchemaTypeClassID, { .type = true } },
        { getSchemaMethodListClassID, {} },
    };
    for (const Row& row : rows) {
        COSClassI* metaClass = COSClassI::igetClass(row.classID(), false);
        ASSERT_NE(nullptr, metaClass) << row.classID().getText();
        COSInterfacePtr object = objectOf(metaClass, &word);
        EXPECT_EQ(row.kinds, convertible(object)) << row.classID().getText();
        object->setData(metaClass->getClassID(), nullptr);
    }

    // A class that takes meta.class among its superclasses, as a custom meta class does.
    COSClassI* custom = makeClassFor("CustomMeta");
    custom->checkClass(true);
    custom->addSuperclassDataInfo(getSchemaClassClassID(), true, 0, 0, true, true);
    COSInterfacePtr object = objectOf(custom, &word);
    EXPECT_EQ(static_cast<void*>(&word), cosiToClass(object));
    EXPECT_EQ(nullptr, cosiToProp(object));
    object->setData(custom->getClassID(), nullptr);
}

TEST_F(SchemaIDTest, TheKindCheckBuildsNoClassAndRefusesDeletedObjects)
{
    COSClassI* unbuilt = makeClassFor("NotBuilt");
    COSInterfacePtr object = objectOf(unbuilt, &word);
    EXPECT_EQ(Kinds {}, convertible(object));
    EXPECT_EQ(0, record.initializeCalls);

    COSClassI* propertyClass = COSClassI::igetClass(getSchemaPropertyClassID(), false);
    COSInterfacePtr deleted = objectOf(propertyClass, &word);
    COSInterfaceI::from(deleted)->makeDeleted();
    EXPECT_EQ(nullptr, cosiToProp(deleted));
    object->setData(unbuilt->getClassID(), nullptr);
}

TEST_F(SchemaIDTest, MemberBelongsToTheClassTwoLevelsUp)
{
    COSClassI* owner = makeClassFor("Owner");
    owner->checkClass(true);
    COSInterfacePtr list = owner->getMetaObject()->getFirstDown();
    ASSERT_TRUE(list);
    COSInterfacePtr member(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(nullptr));
    list->addChild(COSGetSystemClient(), member);
    EXPECT_EQ(owner, cosiClassOfMember(member));

    list->removeChild(COSGetSystemClient(), member);
    EXPECT_EQ(nullptr, cosiClassOfMember(member));
    EXPECT_EQ(nullptr, cosiClassOfMember(nullptr));
    EXPECT_EQ(nullptr, cosiClassOfMember(list)); // one level only: the class's meta object is no list

    // A class's own meta object hangs under its package's class list: its grandparent is no class.
    COSClassI* metaClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    ASSERT_TRUE(metaClass->getMetaObject()->getUp());
    EXPECT_EQ(nullptr, cosiClassOfMember(metaClass->getMetaObject()));
}

// The answer for a class meta object is kept between lookups: it must follow the data slot and the
// class of the meta object as a fresh lookup would.
TEST_F(SchemaIDTest, TheClassOfAMetaObjectFollowsItsDataAndItsClass)
{
    COSClassI* owner = makeClassFor("Described");
    owner->checkClass(true);
    COSInterface* metaObject = owner->getMetaObject();
    ASSERT_EQ(owner, cosiToClass(metaObject));
    ASSERT_EQ(owner, cosiToClass(metaObject));

    metaObject->setData(getSchemaClassClassID(), &word);
    EXPECT_EQ(static_cast<void*>(&word), cosiToClass(metaObject));
    metaObject->setData(getSchemaClassClassID(), nullptr);
    EXPECT_EQ(nullptr, cosiToClass(metaObject));
    metaObject->setData(getSchemaClassClassID(), owner);
    EXPECT_EQ(owner, cosiToClass(metaObject));

    // Moved to a class that keeps no class data, the meta object describes no class.
    auto* layout = static_cast<COSInterfaceDynamicData*>(metaObject);
    COSClassI* metaClass = layout->getClassI();
    COSClassI* plain = makeClassFor("NoMetaClass");
    plain->checkClass(true);
    layout->changeClass(plain, plain->getNumberOfDataClasses());
    EXPECT_EQ(nullptr, cosiToClass(metaObject));
    layout->changeClass(metaClass, metaClass->getNumberOfDataClasses());
    metaObject->setData(getSchemaClassClassID(), owner);
    EXPECT_EQ(owner, cosiToClass(metaObject));
}

} // namespace
} // namespace tesk
