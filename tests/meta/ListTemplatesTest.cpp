// The read-only list properties of meta objects: members of a class as an object array or a
// cell of 1-by-1 arrays, which members show, and the lists of an enumeration of objects.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/Enumeration.h>
#include <tesk/omObjectArray.h>
#include <vq/vqArray.h>
#include <vq/vqContext.h>

#include "meta/COSPropReadOnlyTempArray.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;
using metatest::addGenericProperty;
using metatest::defineClass;
using metatest::metaClassWithoutData;
using metatest::propertyMeta;

using PropertyObjects = COSPropReadOnlyTempObjectArrayFromVisitor<COSPropInfo>;
using PropertyCells = COSPropReadOnlyTempArrayFromVisitor<COSPropInfo>;
using EnumerationObjects = COSPropReadOnlyTempObjectArray<COSClassI, COSEnumInfo>;
using EnumerationCells = COSPropReadOnlyTempArray<COSClassI, COSEnumInfo>;

COSDataTypePtr anyType()
{
    return COSDataTypePtr(COSTypeRepository::getType(COSNameID("any")));
}

template <class List>
std::unique_ptr<COSPropInfo> makeList(
    const char* name, typename List::Accessor accessor, unsigned word = kMemberListWord)
{
    return std::make_unique<List>(getSchemaClassClassID(), COSNameID(name), anyType(), kPublicAccess,
        kPrivateAccess, word, nullptr, accessor);
}

std::unique_ptr<COSPropInfo> propertyObjects()
{
    return makeList<PropertyObjects>("PropertyList", &COSClassI::applyToAllVisibleProperties);
}
std::unique_ptr<COSPropInfo> propertyCells()
{
    return makeList<PropertyCells>("Properties", &COSClassI::applyToAllVisibleProperties, 996);
}

/// A value read from a list, given back when the test is done with it.
class ReadList {
public:
    ReadList(COSPropInfo& list, COSInterface* object)
        : list_(list)
        , object_(object)
        , array_(pointerValue<vqArray_tag*>(list.getValue(object)))
    {
    }
    ~ReadList() { list_.releaseValue(object_, COSValue(array_)); }
    ReadList(const ReadList&) = delete;
    ReadList& operator=(const ReadList&) = delete;

    vqArray_tag* get() const { return array_; }

private:
    COSPropInfo& list_;
    COSInterface* object_;
    vqArray_tag* array_;
};

std::vector<COSInterface*> objectsOf(const vqArray_tag* array)
{
    std::vector<COSInterface*> objects;
    for (std::size_t i = 0; i < vqGetNumberOfElements(array); ++i)
        objects.push_back(omGetArrayElement(array, i));
    return objects;
}

/// The object each 1-by-1 array of the cell holds.
std::vector<COSInterface*> objectsOfCells(const vqArray_tag* cell)
{
    std::vector<COSInterface*> objects;
    for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i) {
        const vqArray_tag* scalar = vqGetCell(cell, i);
        EXPECT_EQ(vqGetNumberOfElements(scalar), 1u) << "cell " << i;
        objects.push_back(omGetArrayElement(scalar, 0));
    }
    return objects;
}

std::vector<std::string> propertyNamesOf(const std::vector<COSInterface*>& objects)
{
    std::vector<std::string> names;
    for (COSInterface* object : objects)
        names.emplace_back(cosiToProp(object)->getName());
    std::sort(names.begin(), names.end());
    return names;
}

/// A property description the meta-class layer never lists.
class InvisibleProperty : public COSPropT, public InvisibleMetaData {
public:
    explicit InvisibleProperty(COSNameID classID)
        : COSPropT(std::move(classID), COSNameID("invisible"), COSDataTypePtr(), kPublicAccess, kPublicAccess,
            COSPropT::kVisible, nullptr)
    {
    }
    COSValue getValue(COSInterface*) override { return COSValue(); }
    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface*, COSValue) override { }
};

class ListTemplatesTest : public metatest::MetaObjectTest {
protected:
    /// A package-less class with two visible properties and a hidden one.
    static COSClassI* userClass()
    {
        return defineClass("ListUser", [](COSClass* cls) {
            addGenericProperty(cls, "a");
            addGenericProperty(cls, "b");
            addGenericProperty(cls, "h")->setVisible(false);
        });
    }
};

TEST_F(ListTemplatesTest, AUserClassListsItsHiddenMembersTooInBothForms)
{
    COSClassI* cls = userClass();
    ASSERT_TRUE(cls);
    COSInterface* meta = cls->getMetaObject();
    const long arraysBefore = vqsim::liveArrays();
    {
        auto objectList = propertyObjects();
        auto cellList = propertyCells();
        ReadList objects(*objectList, meta);
        ReadList cells(*cellList, meta);

        EXPECT_EQ(vqGetM(objects.get()), 3u);
        EXPECT_EQ(vqGetN(objects.get()), 1u);
        EXPECT_TRUE(vqIsA(objects.get(), "meta.property"));
        const std::vector<COSInterface*> listed = objectsOf(objects.get());
        const std::vector<COSInterface*> expected
            = { propertyMeta(cls, "a"), propertyMeta(cls, "b"), propertyMeta(cls, "h") };
        EXPECT_TRUE(std::is_permutation(listed.begin(), listed.end(), expected.begin(), expected.end()));

        EXPECT_TRUE(vqIsA(cells.get(), "cell"));
        EXPECT_EQ(vqGetM(cells.get()), 3u);
        EXPECT_EQ(vqGetN(cells.get()), 1u);
        // The same objects, in the same order.
        EXPECT_EQ(objectsOfCells(cells.get()), listed);
    }
    EXPECT_EQ(vqsim::liveArrays(), arraysBefore) << "a released list leaves arrays behind";
}

TEST_F(ListTemplatesTest, AMetaClassListsOnlyItsVisibleMembers)
{
    // meta.property has hidden rows: the old attribute names.
    COSClassI* cls = COSClassI::igetClass(getSchemaPropertyClassID(), false);
    ASSERT_TRUE(cls);
    struct Collect : COSVisitor<COSPropInfo*> {
        void visit(COSPropInfo* property) override
        {
            if (property->isVisible())
                visible.emplace_back(property->getName());
            else
                ++hidden;
        }
        std::vector<std::string> visible;
        int hidden = 0;
    } collect;
    cls->applyToAllVisibleProperties(&collect);
    ASSERT_GT(collect.hidden, 0);
    std::sort(collect.visible.begin(), collect.visible.end());

    auto objectList = propertyObjects();
    auto cellList = propertyCells();
    ReadList objects(*objectList, cls->getMetaObject());
    ReadList cells(*cellList, cls->getMetaObject());
    EXPECT_EQ(propertyNamesOf(objectsOf(objects.get())), collect.visible);
    EXPECT_EQ(propertyNamesOf(objectsOfCells(cells.get())), collect.visible);
}

TEST_F(ListTemplatesTest, InvisibleMetaDataNeverShowsWhileHiddenMembersDo)
{
    COSClassI* cls = defineClass("ListInvisible", [](COSClass* defined) {
        addGenericProperty(defined, "shown");
        defined->addProperty(static_cast<COSPropInfo*>(new InvisibleProperty(defined->getClassID())));
        COSGenericMethod* hidden = COSGenericMethod::createNewGenericMethod(
            COSString("hiddenMethod"), COSMethodSignature::createMethodSignature(), nullptr);
        hidden->setVisible(false);
        defined->addMethod(hidden);
    });
    ASSERT_TRUE(cls);
    ASSERT_TRUE(propertyMeta(cls, "invisible")) << "the marked property is a member all the same";

    auto objectList = propertyObjects();
    ReadList objects(*objectList, cls->getMetaObject());
    EXPECT_EQ(propertyNamesOf(objectsOf(objects.get())), std::vector<std::string> { "shown" });

    // Of the hidden implicit methods every class gets, only "empty" is unmarked.
    for (const bool includeHidden : { true, false }) {
        SCOPED_TRACE(includeHidden ? "hidden shown" : "hidden left out");
        MemberCountVisitor<COSMethodInfo> counter(getSchemaMethodClassID(), includeHidden);
        cls->applyToAllVisibleMethods(&counter);
        vqArray_tag* methods = omCreateTESKMatrix(counter.getCount(), 1, getSchemaMethodClassID());
        FillArrayWithMembersVisitor<COSMethodInfo> filler(methods, getSchemaMethodClassID(), includeHidden);
        cls->applyToAllVisibleMethods(&filler);
        EXPECT_EQ(filler.getNext(), counter.getCount());
        std::vector<std::string> names;
        for (COSInterface* method : objectsOf(methods))
            names.emplace_back(cosiToMethod(method)->getName());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected = includeHidden
            ? std::vector<std::string> { "empty", "hiddenMethod" }
            : std::vector<std::string> {};
        EXPECT_EQ(names, expected);
        vqDestroyArray(methods);
    }
}

TEST_F(ListTemplatesTest, AnEmptyMemberSetGivesZeroByOneArrays)
{
    COSClassI* cls = defineClass("ListEmpty", [](COSClass*) {});
    ASSERT_TRUE(cls);
    const struct {
        const char* form;
        std::unique_ptr<COSPropInfo> list;
        bool cell;
    } forms[] = {
        { "property objects", propertyObjects(), false },
        { "property cells", propertyCells(), true },
        { "enumeration objects",
            makeList<EnumerationObjects>("EnumerationMemberList", &COSClassI::getEnumerations), false },
        { "enumeration cells",
            makeList<EnumerationCells>("EnumeratedValues", &COSClassI::getEnumerations, kEnumerationListWord),
            true },
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        ReadList value(*form.list, cls->getMetaObject());
        EXPECT_EQ(vqIsA(value.get(), "cell"), form.cell);
        EXPECT_EQ(teskIsTESK(value.get()), !form.cell);
        EXPECT_EQ(vqGetM(value.get()), 0u);
        EXPECT_EQ(vqGetN(value.get()), 1u);
    }
}

TEST_F(ListTemplatesTest, WithoutItsClassAGetIsAnInvalidHandleAndEverySetIsRefused)
{
    COSClassI* cls = userClass();
    ASSERT_TRUE(cls);
    COSInterfacePtr orphan = metaClassWithoutData();
    const struct {
        const char* name;
        std::unique_ptr<COSPropInfo> list;
    } forms[] = {
        { "PropertyList",
            makeList<PropertyObjects>("PropertyList", &COSClassI::applyToAllVisibleProperties) },
        { "Properties", makeList<PropertyCells>("Properties", &COSClassI::applyToAllVisibleProperties) },
        { "EnumerationMemberList",
            makeList<EnumerationObjects>("EnumerationMemberList", &COSClassI::getEnumerations) },
        { "EnumeratedValues", makeList<EnumerationCells>("EnumeratedValues", &COSClassI::getEnumerations) },
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        testsupport::expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle",
            "Invalid or deleted object.", [&] { (void)form.list->getValue(orphan); });
        const std::string refusal = std::string("Setting the '") + form.name
            + "' property of the 'meta.class' class is not allowed.";
        for (COSInterface* object : std::vector<COSInterface*> { orphan, cls->getMetaObject() })
            testsupport::expectError<SetDeniedMsgException>(
                "DOVRIK:class:SetProhibited", refusal, [&] { form.list->setValue(object, COSValue()); });
    }
}

/// Objects handed out by an enumeration, as a list's getter walks them.
struct ObjectSource {
    COSIterator members() { return COSIterator(new VectorEnum<COSInterface*>(items)); }
    std::vector<COSInterface*> items;
};

TEST_F(ListTemplatesTest, AnEnumerationListKeepsOnlyPresentObjectsThatAreNotDestroyed)
{
    COSInterfacePtr kept[] = { metatest::metaPropertyWithoutData(), metatest::metaPropertyWithoutData() };
    COSClassI* handleClass = defineClass(
        "ListHandle", [](COSClass* cls) { cls->addSuperclass(COSNameID("handle"), true, 0, true); });
    ASSERT_TRUE(handleClass);
    COSInterfacePtr destroyed = handleClass->createInstance();
    destroyed->destroy(nullptr);
    ASSERT_TRUE(destroyed->isDestroyed());
    ObjectSource source;
    source.items = { kept[0], nullptr, destroyed, kept[1] };
    metatest::DataNode holder;
    holder.data = &source;

    COSPropReadOnlyTempObjectArray<ObjectSource, COSPropInfo> objectList(getSchemaClassClassID(),
        COSNameID("Members"), anyType(), kPublicAccess, kPrivateAccess, kEnumerationListWord, nullptr,
        &ObjectSource::members);
    COSPropReadOnlyTempArray<ObjectSource, COSPropInfo> cellList(getSchemaClassClassID(), COSNameID("Cells"),
        anyType(), kPublicAccess, kPrivateAccess, kEnumerationListWord, nullptr, &ObjectSource::members);
    const std::vector<COSInterface*> expected = { kept[0], kept[1] };
    {
        ReadList objects(objectList, &holder);
        EXPECT_EQ(vqGetM(objects.get()), 2u);
        EXPECT_EQ(objectsOf(objects.get()), expected);
        EXPECT_TRUE(vqIsA(objects.get(), "meta.property"));
        EXPECT_FALSE(vqIsHeterogeneousArray(objects.get()));
    }
    ReadList cells(cellList, &holder);
    EXPECT_EQ(objectsOfCells(cells.get()), expected);

    holder.data = nullptr;
    testsupport::expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle",
        "Invalid or deleted object.", [&] { (void)objectList.getValue(&holder); });
}

TEST_F(ListTemplatesTest, RunningOutOfMemoryWhileReadingAListLeavesNothingBehind)
{
    COSClassI* cls = nullptr;
    auto objectList = propertyObjects();
    auto cellList = propertyCells();
    long arraysBefore = 0;
    testsupport::sweepAllocationFailures({ "reading member lists",
        [&] {
            if (!cls)
                cls = userClass();
            arraysBefore = vqsim::liveArrays();
        },
        [&] {
            ReadList objects(*objectList, cls->getMetaObject());
            ReadList cells(*cellList, cls->getMetaObject());
        },
        [&](bool) -> std::string {
            return vqsim::liveArrays() == arraysBefore ? std::string() : "arrays are left behind";
        } });
}

} // namespace
