// Java conversions: a type's own, the shared ones of handle scalars and vectors, and the one of
// "any" for the other array types.
#include <string>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/JavaTypeConversion.h>

#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

// The Java library's conversion, standing only for itself.
class TestJavaConversion final : public JavaTypeConversion {
public:
    COSValue to(COSValue value) const override { return value; }
    COSValue from(COSValue value) const override { return value; }
};

// A conversion of another kind registered under the Java name: it is not the Java library's.
class ForeignConversion final : public COSTypeConversion {
public:
    COSValue to(COSValue value) const override { return value; }
    COSValue from(COSValue value) const override { return value; }
};

// A test class deriving from handle.
class HandleInfo final : public classtest::TestClassInfo {
public:
    HandleInfo(const char* name, classtest::ClassRecord* record, const char* super = "handle")
        : TestClassInfo(name, record)
        , super_(super)
    {
        handle = true;
    }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        TestClassInfo::initializeClass(cls, client);
        cls->addSuperclass(COSNameID(super_.c_str()), true, 0, true);
    }

private:
    std::string super_;
};

class JavaTypeConversionTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        addGlobal(new classtest::TestClassInfo("Pt", &record_))->checkClass(true);
        addGlobal(new classtest::TestClassInfo("V", &record_))->checkClass(true);
        addGlobal(new HandleInfo("H", &record_))->checkClass(true);
        addGlobal(new HandleInfo("H2", &record_, "H"))->checkClass(true);
    }
    void TearDown() override
    {
        for (const char* name : { "Pt scalar", "handle scalar", "handle vector", "any", "V scalar" })
            COSTypeRepository::removeConversion(COSNameID(JavaTypeConversion::javaTypeName), COSNameID(name));
        ClassTestBase::TearDown();
    }

    classtest::ClassRecord record_;
    TestJavaConversion pt_, handleScalar_, handleVector_, any_;
};

TEST_F(JavaTypeConversionTest, ATypeFindsItsOwnThenTheSharedOnes)
{
    EXPECT_STREQ(JavaTypeConversion::javaTypeName, "JavaObject__");
    JavaTypeConversion::addConversion(COSNameID("Pt scalar"), &pt_);
    JavaTypeConversion::addConversion(COSNameID("handle scalar"), &handleScalar_);
    JavaTypeConversion::addConversion(COSNameID("handle vector"), &handleVector_);
    EXPECT_EQ(COSTypeRepository::getConversion(COSNameID("JavaObject__"), COSNameID("Pt scalar")), &pt_)
        << "kept by the repository under the Java name";

    const struct {
        const char* type;
        const JavaTypeConversion* withoutAny;
        const JavaTypeConversion* withAny;
    } cases[] = {
        { "Pt scalar", &pt_, &pt_ },
        { "H scalar", &handleScalar_, &handleScalar_ },
        { "H vector", &handleVector_, &handleVector_ },
        { "H2 scalar", &handleScalar_, &handleScalar_ },
        { "handle scalar", &handleScalar_, &handleScalar_ },
        // Neither scalar nor vector: an array type like any other.
        { "H matrix", nullptr, &any_ },
        { "H", nullptr, &any_ },
        { "V scalar", nullptr, &any_ },
        { "Pt vector", nullptr, &any_ },
        { "any", nullptr, &any_ },
        { "double scalar", nullptr, nullptr },
        { "Nowhere scalar", nullptr, nullptr },
        { "", nullptr, nullptr },
    };
    for (bool withAny : { false, true }) {
        if (withAny)
            JavaTypeConversion::addConversion(COSNameID("any"), &any_);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.type) + (withAny ? " with any" : ""));
            EXPECT_EQ(
                JavaTypeConversion::getConversion(COSNameID(c.type)), withAny ? c.withAny : c.withoutAny);
        }
    }
}

TEST_F(JavaTypeConversionTest, AConversionThatIsNotTheJavaLibrarysIsPassedOver)
{
    ForeignConversion foreign;
    COSTypeRepository::addConversion(COSNameID("JavaObject__"), COSNameID("V scalar"), &foreign);
    COSTypeRepository::addConversion(COSNameID("JavaObject__"), COSNameID("handle scalar"), &foreign);
    EXPECT_EQ(JavaTypeConversion::getConversion(COSNameID("V scalar")), nullptr);
    EXPECT_EQ(JavaTypeConversion::getConversion(COSNameID("H scalar")), nullptr);
    JavaTypeConversion::addConversion(COSNameID("any"), &any_);
    EXPECT_EQ(JavaTypeConversion::getConversion(COSNameID("V scalar")), &any_);
    EXPECT_EQ(JavaTypeConversion::getConversion(COSNameID("H scalar")), &any_)
        << "without a Java one for handles, an array type like the others";
}

} // namespace
} // namespace tesk
