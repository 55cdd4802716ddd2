// The repository's table of conversions: exact pairs, replacement and removal without deletion.
#include <gtest/gtest.h>

#include <tesk/COSNameID.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>

namespace tesk {
namespace {

/// Marks its own deletion, so a repository that deleted a conversion shows.
class MarkedConversion : public COSTypeConversion {
public:
    explicit MarkedConversion(bool* deleted)
        : deleted_(deleted)
    {
    }
    ~MarkedConversion() override { *deleted_ = true; }
    COSValue to(COSValue value) const override { return value; }
    COSValue from(COSValue value) const override { return value; }

private:
    bool* deleted_;
};

TEST(TypeConversionTest, PairsAreExactAndTheLastRegistrationWins)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    MarkedConversion first(&firstDeleted);
    MarkedConversion second(&secondDeleted);
    const COSNameID any("any");
    // Names start-up gives no conversion, so that the test's own are the only ones.
    const COSNameID type("marked number");

    COSTypeRepository::addConversion(any, type, &first);
    COSTypeRepository::addConversion(any, type, &second);
    EXPECT_EQ(COSTypeRepository::getConversion(any, type), &second);
    EXPECT_FALSE(firstDeleted) << "a replaced conversion stays its owner's";
    EXPECT_EQ(COSTypeRepository::getConversion(type, any), nullptr) << "no fallback to the swapped pair";
    EXPECT_EQ(COSTypeRepository::getConversion(any, COSNameID("other marked number")), nullptr);

    COSTypeRepository::removeConversion(type, any);
    COSTypeRepository::removeConversion(COSNameID("string"), type);
    EXPECT_EQ(COSTypeRepository::getConversion(any, type), &second)
        << "removing unknown pairs changes nothing";

    COSTypeRepository::removeConversion(any, type);
    EXPECT_EQ(COSTypeRepository::getConversion(any, type), nullptr);
    EXPECT_FALSE(secondDeleted) << "a removed conversion stays its owner's";
    COSTypeRepository::addConversion(any, type, &first);
    EXPECT_EQ(COSTypeRepository::getConversion(any, type), &first);
    COSTypeRepository::removeConversion(any, type);
}

} // namespace
} // namespace tesk
