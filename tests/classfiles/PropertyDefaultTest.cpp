// The default of a class file's property: evaluated once at its first use, refused by its type
// on every ask, guarded against needing itself; and the abstract rule for properties with code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/teskHostHooks.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MPropInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

/// The texts the expression hook was asked for, and what it answers.
struct Evaluations {
    std::vector<std::string> texts;
    std::function<vqArray_tag*(const std::string&)> answer
        = [](const std::string& text) { return vqCreateString(("value of " + text).c_str()); };
};
Evaluations* evaluations = nullptr;

vqArray_tag* evaluateForTest(const char* text, Mfh_DOVRIK_fn*)
{
    evaluations->texts.emplace_back(text);
    return evaluations->answer(text);
}

/// Whole numbers; 13 is refused by the type's own check.
class CheckedType : public sim::TestDataType {
public:
    CheckedType()
        : TestDataType("checked")
    {
    }
    bool isValueValid(COSValue value, COSMsgException& reason) const override
    {
        if (value.asInt() != 13)
            return true;
        reason = makeError<RequireScalarMsgException>();
        return false;
    }
};

class DigitsConversion : public COSTypeConversion {
public:
    COSValue to(COSValue value) const override { return value; }
    COSValue from(COSValue value) const override
    {
        return COSValue::fromInt(std::stoll(vqArrayToStdString(pointerValue<const vqArray_tag*>(value))));
    }
};

std::string text(COSValue value)
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    return array ? vqArrayToStdString(array) : "<none>";
}

class PropertyDefaultTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        evaluations = &seen;
        teskSetExprToArrayFcn(evaluateForTest);
        COSTypeRepository::addGlobalType(new CheckedType());
        COSTypeRepository::addGlobalType(new sim::TestDataType("unconverted"));
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("checked"), &digits);
        record = MDefinedClassInfo::create(COSString("C"), false, "/x/C.m");
    }
    void TearDown() override
    {
        COSTypeRepository::removeConversion(COSNameID("any"), COSNameID("checked"));
        teskSetExprToArrayFcn(nullptr);
        evaluations = nullptr;
        RegistryTest::TearDown();
    }

    void addProperty(const char* name, const char* type, const char* defaultText, const char* get = nullptr,
        const char* set = nullptr)
    {
        record->addProperty(COSNameID(name), type, defaultText, get, set);
    }
    void flag(const char* attribute)
    {
        vq::TemporaryScope temporaries;
        record->properties().back().attributes.addPair(attribute, vqCreateLogicalScalar(true));
    }
    COSClassI* build()
    {
        record->setBeingDefined(false);
        COSClassI* cls = COSClassI::igetClass(COSNameID("C"), false);
        EXPECT_NE(cls, nullptr);
        cls->checkClass(true);
        return cls;
    }
    static MPropInfo* property(COSClassI* cls, const char* name)
    {
        return dynamic_cast<MPropInfo*>(cosiToProp(cls->getProperty(COSNameID(name))));
    }
    static std::string read(const COSInterfacePtr& object, COSClassI* cls, const char* name)
    {
        return text(COSInterfaceI::from(object)->igetDirect(nullptr, cls->getProperty(COSNameID(name))));
    }

    Evaluations seen;
    DigitsConversion digits;
    MDefinedClassInfo* record = nullptr;
};

TEST_F(PropertyDefaultTest, ADefaultIsEvaluatedOnceAtItsFirstUse)
{
    addProperty("P", nullptr, "f()");
    addProperty("Q", nullptr, nullptr);
    COSClassI* cls = build();
    EXPECT_TRUE(seen.texts.empty()) << "building the class evaluates no default";

    const COSInterfacePtr first = cls->createInstance();
    const COSInterfacePtr second = cls->createInstance();
    EXPECT_EQ(seen.texts, std::vector<std::string> { "f()" }) << "once for both objects, nothing for Q";
    EXPECT_EQ(read(first, cls, "P"), "value of f()");
    EXPECT_EQ(read(second, cls, "P"), "value of f()");
    EXPECT_TRUE(property(cls, "P")->isDefaultEvaluated());
    EXPECT_TRUE(property(cls, "Q")->getFactoryDefault().isZero());

    // Marked uninitialised, the default is evaluated again at the next use.
    property(cls, "P")->setUninitialized();
    EXPECT_EQ(text(property(cls, "P")->getFactoryDefault()), "value of f()");
    EXPECT_EQ(seen.texts.size(), 2u);
}

TEST_F(PropertyDefaultTest, ADefaultItsTypeRefusesRaisesTheTypesErrorOnEveryAsk)
{
    addProperty("P", "checked", "thirteen");
    seen.answer = [](const std::string&) { return vqCreateString("13"); };
    MPropInfo* p = property(build(), "P");
    for (int ask = 0; ask < 2; ++ask)
        expectError<COSMsgException>(
            "DOVRIK:class:RequireScalar", "Value must be a scalar.", [&] { p->getFactoryDefault(); });
    EXPECT_EQ(seen.texts.size(), 2u) << "a refused default is not taken as evaluated";
    EXPECT_FALSE(p->isDefaultEvaluated());
    EXPECT_FALSE(p->isEvaluatingDefault());

    seen.answer = [](const std::string&) { return vqCreateString("12"); };
    EXPECT_EQ(p->getFactoryDefault().asInt(), 12);
}

TEST_F(PropertyDefaultTest, ADefaultWithoutAConversionOfItsTypeCountsAsEvaluated)
{
    addProperty("P", "unconverted", "g()");
    MPropInfo* p = property(build(), "P");
    EXPECT_TRUE(p->getFactoryDefault().isZero());
    EXPECT_TRUE(p->getFactoryDefault().isZero());
    EXPECT_EQ(seen.texts, std::vector<std::string> { "g()" });
    EXPECT_TRUE(p->isDefaultEvaluated());
}

TEST_F(PropertyDefaultTest, ADefaultThatNeedsItselfIsARecursiveDefinition)
{
    addProperty("P", nullptr, "C()");
    COSClassI* cls = build();
    // Making a C asks for P's default, which makes a C.
    seen.answer = [cls](const std::string&) {
        const COSInterfacePtr object = cls->createInstance();
        return vqCreateString("made");
    };
    MPropInfo* p = property(cls, "P");
    // The inner making reports the default it could not give, with the recursion as the reason.
    expectError<IllegalInitialValueMsgException>("DOVRIK:class:IllegalInitialValue",
        "Invalid default value for property 'P' in class 'C':\nThe definition of class 'C' refers to itself.",
        [&] { p->getFactoryDefault(); });
    EXPECT_FALSE(p->isEvaluatingDefault());
    EXPECT_FALSE(p->isDefaultEvaluated());

    seen.answer = [](const std::string&) { return vqCreateString("plain"); };
    EXPECT_EQ(read(cls->createInstance(), cls, "P"), "plain") << "the next use tries again";
}

TEST_F(PropertyDefaultTest, AConstantPropertyHoldsItsDefaultAfterTheFirstInit)
{
    addProperty("K", nullptr, "k()");
    flag("Constant");
    MPropInfo* k = property(build(), "K");
    ASSERT_TRUE(k->isStatic());
    k->init();
    EXPECT_EQ(text(k->getRawValue(nullptr)), "value of k()");
    k->init();
    EXPECT_EQ(seen.texts.size(), 1u);

    k->destroyData();
    EXPECT_TRUE(k->getRawValue(nullptr).isZero());
    EXPECT_TRUE(k->COSGenericPropI::getFactoryDefault().isZero());
    k->setUninitialized();
    k->init();
    EXPECT_EQ(text(k->getRawValue(nullptr)), "value of k()") << "stored again after the reset";
    EXPECT_EQ(seen.texts.size(), 2u);
}

TEST_F(PropertyDefaultTest, APropertyWithCodeOrADefaultCannotBeAbstract)
{
    struct Row {
        const char* name;
        const char* defaultText;
        const char* get;
        const char* set;
        const char* id; // null: accepted
        const char* message;
    };
    const Row rows[] = {
        { "G", nullptr, "get.G", nullptr, "DOVRIK:class:AbstractPropertyGet",
            "The abstract property 'G' of class 'C' cannot have a get method." },
        { "S", nullptr, nullptr, "set.S", "DOVRIK:class:AbstractPropertySet",
            "The abstract property 'S' of class 'C' cannot have a set method." },
        { "D", "1", nullptr, nullptr, "DOVRIK:class:AbstractPropertyInitialValue",
            "The abstract property 'D' of class 'C' cannot have an initial value." },
        // The get function is named first.
        { "A", "1", "get.A", "set.A", "DOVRIK:class:AbstractPropertyGet",
            "The abstract property 'A' of class 'C' cannot have a get method." },
        { "E", "", nullptr, nullptr, nullptr, nullptr },
        { "N", nullptr, nullptr, nullptr, nullptr, nullptr },
    };
    for (const Row& row : rows)
        addProperty(row.name, nullptr, row.defaultText, row.get, row.set);
    COSClassI* cls = build();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MPropInfo* p = property(cls, row.name);
        if (row.id) {
            expectError<AbstractPropertyException>(row.id, row.message, [&] { p->setAbstract(true); });
            EXPECT_FALSE(p->isAbstract());
        } else {
            p->setAbstract(true);
            EXPECT_TRUE(p->isAbstract());
        }
        p->setAbstract(false);
        EXPECT_FALSE(p->isAbstract());
    }
}

TEST_F(PropertyDefaultTest, AnAbstractBlockWithADefaultFailsWithTheAbstractError)
{
    addProperty("D", nullptr, "1");
    flag("Abstract");
    record->setBeingDefined(false);
    COSClassI* cls = COSClassI::igetClass(COSNameID("C"), false);
    ASSERT_NE(cls, nullptr);
    expectError<InitialValueAbstractPropMsgException>("DOVRIK:class:AbstractPropertyInitialValue",
        "The abstract property 'D' of class 'C' cannot have an initial value.",
        [&] { cls->checkClass(true); });
}

} // namespace
} // namespace tesk
