// meta.DynamicProperty: a property of meta.property whose private properties show the name,
// type and value of the dynamic-property description behind the object; how a new object
// gets its description, and when it may go.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaMemberClasses.h"
#include "sim/vqsim.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

COSClassI* dynamicPropertyClass()
{
    return COSClassI::igetClass(getSchemaDynamicPropertyClassID(), false);
}

/// An object made by the class, with the description allocateInstance gives it.
COSInterfacePtr newDynamicPropertyObject()
{
    COSClassI* cls = dynamicPropertyClass();
    COSInterfacePtr object = cls->getInstanceInterface();
    cls->allocateInstance(object);
    return object;
}

COSGenericDynamicPropI* descriptionOf(COSInterface* object)
{
    return static_cast<COSGenericDynamicPropI*>(object->getData(getSchemaDynamicPropertyClassID()));
}

/// One of the class's own private properties, read and written as the system does.
COSPropInfo* row(const char* name)
{
    return cosiToProp(dynamicPropertyClass()->getProperty(COSNameID(name)));
}

void setText(COSInterface* object, const char* property, const char* text)
{
    row(property)->setValue(object, COSValue(text));
}

vqArray_tag* doubleScalar(double value)
{
    vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
    *static_cast<double*>(vqGetData(array)) = value;
    return array;
}

std::string textOf(COSValue value)
{
    const char* text = pointerValue<const char*>(value);
    return text ? text : "<null>";
}

class MetaDynamicPropertyClassTest : public metatest::MetaObjectTest { };

TEST_F(MetaDynamicPropertyClassTest, IsAPropertyWithThreePrivateRowsAndAConstructor)
{
    COSClassI* cls = dynamicPropertyClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isDerivedFrom(getSchemaPropertyClassID()));
    EXPECT_EQ(test::texts(cls->getSuperclasses()), (std::vector<std::string> { "meta.property" }));
    // The description is the one data word, also for meta.property's own rows.
    EXPECT_EQ(cls->getNumberOfDataClasses(), 1u);
    EXPECT_EQ(cls->getSuperclassDataSpec(getSchemaPropertyClassID()).blockIndex, 0);
    EXPECT_EQ(cls->getSuperclassDataSpec(getSchemaPropertyClassID()).offset, 0);

    const struct {
        const char* name;
        const char* type;
    } rows[] = { { "DynamicName_", "string" }, { "DynamicType_", "string" }, { "DynamicValue_", "any" } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const COSPropInfo* p = row(r.name);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->getDataType().getID().getText(), r.type);
        EXPECT_EQ(p->getMemberGetAccess(), kPrivateAccess);
        EXPECT_EQ(p->getMemberSetAccess(), kPrivateAccess);
        EXPECT_EQ(metatest::attributeAnswers(*p), metatest::bitsOf(0));
    }
    // What meta.property shows is there too.
    EXPECT_NE(cls->getProperty(COSNameID("DefaultValue")), nullptr);

    COSInterfacePtr constructor = metatest::methodMeta(cls, "DynamicProperty");
    ASSERT_TRUE(constructor);
    const COSMethodInfo* method = cosiToMethod(constructor);
    EXPECT_EQ(method->getMemberAccess(), kPublicAccess);
    const COSMethodSignature* signature = method->getMethodSignature();
    EXPECT_EQ(signature, method->getMethodSignature()) << "built once";
    ASSERT_EQ(signature->getNumberOfInputs(), 1);
    EXPECT_STREQ(signature->getInputType(0).getText(), "any");
    EXPECT_TRUE(signature->isVariableInputs());
    ASSERT_EQ(signature->getNumberOfOutputs(), 1);
    EXPECT_STREQ(signature->getOutputType(0).getText(), "meta.DynamicProperty");
}

TEST_F(MetaDynamicPropertyClassTest, ANewObjectHoldsAnEmptyDescriptionRootedAtIt)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    COSGenericDynamicPropI* description = descriptionOf(object);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(cosiToProp(object), description);
    EXPECT_EQ(description->getRootingObject(), static_cast<COSInterface*>(object));
    EXPECT_EQ(description->getOwningObject(), nullptr);
    EXPECT_STREQ(description->getName(), "");
    EXPECT_TRUE(description->getTypeName().isEmpty());
    EXPECT_TRUE(description->getRawValue(nullptr).isZero());
    EXPECT_FALSE(description->isInitAllowed());
    EXPECT_FALSE(metatest::readFlag(object, "HasDefault"));
    // Nothing to read through a type it does not have.
    EXPECT_TRUE(row("DynamicValue_")->getValue(object).isZero());
}

TEST_F(MetaDynamicPropertyClassTest, TheTypeNameSetsTheAnyTypeFlag)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    const COSGenericDynamicPropI* description = descriptionOf(object);
    for (const char* type : { "any", "double", "any", "double scalar" }) {
        SCOPED_TRACE(type);
        setText(object, "DynamicType_", type);
        EXPECT_EQ(description->isAnyType(), std::string(type) == "any");
        EXPECT_EQ(textOf(row("DynamicType_")->getValue(object)), type);
        EXPECT_STREQ(description->getDataType().getID().getText(), type);
    }
}

TEST_F(MetaDynamicPropertyClassTest, TheNameRenamesTheDescriptionAndNullLeavesNone)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    setText(object, "DynamicName_", "Speed");
    EXPECT_EQ(textOf(row("DynamicName_")->getValue(object)), "Speed");
    EXPECT_EQ(textOf(metatest::get(object, "Name")), "Speed");

    setText(object, "DynamicName_", nullptr);
    EXPECT_EQ(textOf(row("DynamicName_")->getValue(object)), "<null>");
    EXPECT_EQ(textOf(metatest::get(object, "Name")), "<null>");
}

TEST_F(MetaDynamicPropertyClassTest, AnArrayTypesValueIsTheArrayHeld)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    setText(object, "DynamicType_", "double");
    COSPropInfo* value = row("DynamicValue_");
    vqArray_tag* given = vqCreateDoubleMatrix(1, 3, vqReal);
    value->setValue(object, COSValue(given));
    vqDestroyArray(given);

    const long arrays = vqsim::liveArrays();
    const COSValue read = value->getValue(object);
    EXPECT_EQ(read, descriptionOf(object)->getRawValue(nullptr)) << "the very array, not a copy";
    EXPECT_EQ(vqGetN(pointerValue<vqArray_tag*>(read)), 3u);
    value->releaseValue(object, read);
    EXPECT_EQ(vqsim::liveArrays(), arrays) << "giving it back destroys nothing";
    EXPECT_EQ(vqGetN(pointerValue<vqArray_tag*>(descriptionOf(object)->getRawValue(nullptr))), 3u);
}

TEST_F(MetaDynamicPropertyClassTest, AScalarTypesValueIsANewArrayThatReleaseDestroys)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    setText(object, "DynamicType_", "double scalar");
    COSPropInfo* value = row("DynamicValue_");
    vqArray_tag* given = doubleScalar(2.5);
    value->setValue(object, COSValue(given));
    vqDestroyArray(given);
    EXPECT_EQ(descriptionOf(object)->getRawValue(nullptr).asDouble(), 2.5);

    const long arrays = vqsim::liveArrays();
    const COSValue read = value->getValue(object);
    EXPECT_EQ(vqsim::liveArrays(), arrays + 1);
    EXPECT_EQ(vqGetScalar(pointerValue<vqArray_tag*>(read)), 2.5);
    value->releaseValue(object, read);
    EXPECT_EQ(vqsim::liveArrays(), arrays);
}

TEST_F(MetaDynamicPropertyClassTest, AWriteForATypeWithoutAConversionIsDropped)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    // The fixture's word type converts to nothing.
    setText(object, "DynamicType_", metatest::kWordType);
    vqArray_tag* given = doubleScalar(1);
    EXPECT_NO_THROW(row("DynamicValue_")->setValue(object, COSValue(given)));
    vqDestroyArray(given);
    EXPECT_TRUE(descriptionOf(object)->getRawValue(nullptr).isZero());
    EXPECT_TRUE(row("DynamicValue_")->getValue(object).isZero());
}

TEST_F(MetaDynamicPropertyClassTest, AConvertedValueIsGivenBackWhetherOrNotItIsStored)
{
    COSInterfacePtr stored = newDynamicPropertyObject();
    setText(stored, "DynamicType_", "string");
    vqArray_tag* text = vqCreateString("slow");
    row("DynamicValue_")->setValue(stored, COSValue(text));
    const long blocks = utsim::liveBlocks();
    row("DynamicValue_")->setValue(stored, COSValue(text));
    EXPECT_EQ(utsim::liveBlocks(), blocks) << "only the description's own copy stays";
    vqDestroyArray(text);

    // The leak checker of each child sees a converted string that is not given back.
    COSInterfacePtr object;
    vqArray_tag* given = nullptr;
    testsupport::sweepAllocationFailures({ "DynamicValue_ of a string",
        [&] {
            object = newDynamicPropertyObject();
            setText(object, "DynamicType_", "string");
            given = vqCreateString("fast");
        },
        [&] { row("DynamicValue_")->setValue(object, COSValue(given)); },
        [&](bool raised) -> std::string {
            const char* held = pointerValue<const char*>(descriptionOf(object)->getRawValue(nullptr));
            vqDestroyArray(given);
            object = nullptr;
            if (raised)
                return held ? "a failed store left a value" : "";
            return held && std::string(held) == "fast" ? "" : "the string is not stored";
        } });
}

TEST_F(MetaDynamicPropertyClassTest, ATypeChangeGivesBackTheValueOfTheOldType)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    setText(object, "DynamicType_", "double scalar");
    vqArray_tag* given = doubleScalar(7.25);
    row("DynamicValue_")->setValue(object, COSValue(given));
    vqDestroyArray(given);

    // The bits of 7.25 are no string to free.
    setText(object, "DynamicType_", "string");
    EXPECT_TRUE(descriptionOf(object)->getRawValue(nullptr).isZero());
    object = nullptr;
}

TEST_F(MetaDynamicPropertyClassTest, ItPermitsNoDefault)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    setText(object, "DynamicName_", "Speed");
    setText(object, "DynamicType_", "double scalar");
    expectError<NoDefaultPermittedMsgException>("DOVRIK:class:NoDefaultPermitted",
        "The property 'Speed' cannot have a default value: it is dynamic.",
        [&] { metatest::get(object, "DefaultValue"); });
}

TEST_F(MetaDynamicPropertyClassTest, WithoutADescriptionReadsGiveNothingAndWritesAreDropped)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    std::unique_ptr<COSGenericDynamicPropI> taken(descriptionOf(object));
    object->setData(getSchemaDynamicPropertyClassID(), nullptr);
    for (const char* name : { "DynamicName_", "DynamicType_", "DynamicValue_" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(row(name)->getValue(object).isZero());
        EXPECT_NO_THROW(row(name)->setValue(object, COSValue("double")));
        EXPECT_NO_THROW(row(name)->releaseValue(object, COSValue()));
    }
    EXPECT_FALSE(row("DynamicValue_")->getInterfaces(COSGetSystemClient(), object).hasMoreElements());
    EXPECT_EQ(object->getData(getSchemaDynamicPropertyClassID()), nullptr);
}

/// Runs the constructor on the object as the construction road hands it over.
int construct(COSInterface* object)
{
    const COSMethodInfo* constructor
        = cosiToMethod(metatest::methodMeta(dynamicPropertyClass(), "DynamicProperty"));
    vqArray_tag* array = object ? omCreateCOSInterfaceScalar(object) : nullptr;
    COSValue outputs[] = { COSValue(array) };
    int outputCount = 0;
    try {
        constructor->invoke(COSGetSystemClient(), outputCount, outputs, 0, nullptr);
    } catch (...) {
        vqDestroyArray(array);
        throw;
    }
    vqDestroyArray(array);
    return outputCount;
}

TEST_F(MetaDynamicPropertyClassTest, TheConstructorKeepsTheDescriptionTheObjectHolds)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    COSGenericDynamicPropI* made = descriptionOf(object);
    EXPECT_EQ(construct(object), 1);
    EXPECT_EQ(descriptionOf(object), made);
    EXPECT_EQ(made->getRootingObject(), static_cast<COSInterface*>(object));
    EXPECT_STREQ(made->getName(), "");
    EXPECT_FALSE(metatest::readFlag(object, "HasDefault"));
}

TEST_F(MetaDynamicPropertyClassTest, TheConstructorGivesAnObjectWithoutOneAnEmptyDescription)
{
    COSInterfacePtr object = newDynamicPropertyObject();
    std::unique_ptr<COSGenericDynamicPropI> taken(descriptionOf(object));
    object->setData(getSchemaDynamicPropertyClassID(), nullptr);
    EXPECT_EQ(construct(object), 1);
    const COSGenericDynamicPropI* made = descriptionOf(object);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, taken.get());
    EXPECT_EQ(made->getRootingObject(), static_cast<COSInterface*>(object));
    EXPECT_FALSE(made->isInitAllowed());

    expectError<InvalidHandleMsgException>(
        "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [] { construct(nullptr); });
}

TEST_F(MetaDynamicPropertyClassTest, MayGoUnlessItHangsUnderAClass)
{
    COSClassInfo* info = dynamicPropertyClass()->getInfo();
    COSInterfacePtr loose = newDynamicPropertyObject();
    EXPECT_TRUE(info->isOkToDestroy(COSGetSystemClient(), loose));

    COSClassI* owner = metatest::defineClass("Owner", [](COSClass*) {});
    ASSERT_NE(owner, nullptr);
    COSInterface* list = owner->getPropertyList();
    COSInterfacePtr member = newDynamicPropertyObject();
    list->addChild(COSClassI::igetClass(getSchemaPropertyListClassID(), false)->getClient(), member);
    ASSERT_EQ(member->getUp(), list);
    EXPECT_FALSE(info->isOkToDestroy(COSGetSystemClient(), member));
}

} // namespace
} // namespace tesk
