// Arrays of objects of classes that want their objects scalar.
#include <gtest/gtest.h>

#include <resource/BaseMsgID.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConstructionHandlers.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "platform/sim/vqsim.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

namespace keys = component_DOVRIK::catalog_class;

class NaturedClassInfo : public classtest::TestClassInfo {
public:
    NaturedClassInfo(const char* name, classtest::ClassRecord* record, std::int32_t nature)
        : TestClassInfo(name, record)
        , nature_(nature)
    {
    }
    std::int32_t getArrayNature() const override { return nature_; }

private:
    std::int32_t nature_;
};

class ArrayNatureTest : public classtest::ClassTestBase {
protected:
    /// A 1-by-2 array of objects of the class.
    static vqArray_tag* pairOf(const char* name, std::int32_t nature, classtest::ClassRecord& record)
    {
        COSClassI* cls = addGlobal(new NaturedClassInfo(name, &record, nature));
        cls->checkClass(true);
        vqArray_tag* pair = omCreateTESKMatrix(1, 2, cls->getClassID());
        vqSetArrayScope(pair, 0);
        for (std::size_t i = 0; i < 2; ++i)
            omSetArrayElement(pair, i, cls->createInstance());
        return pair;
    }
};

TEST_F(ArrayNatureTest, TheClassChoosesNothingAWarningOrAnError)
{
    classtest::ClassRecord free, warned, refused;
    vqArray_tag* anyShape = pairOf("AnyShape", 0, free);
    vqArray_tag* rather = pairOf("RatherScalar", 1, warned);
    vqArray_tag* only = pairOf("OnlyScalar", 2, refused);
    vqsim::clearWarnings();

    omCheckArrayNature(anyShape);
    omCheckArrayNature(nullptr);
    vqArray_tag* numbers = vqsim::dbl(1);
    omCheckArrayNature(numbers);
    EXPECT_TRUE(vqsim::warnings().empty());

    omCheckArrayNature(rather);
    EXPECT_EQ(vqsim::warnings(),
        (std::vector<vqsim::Warning> { { keys::key_WarnObjectMustBeScalar().getName(),
            "Objects of class 'RatherScalar' should be scalar; arrays of them may not work as "
            "expected." } }));

    testsupport::expectError<vq::ArrayException>(keys::key_ObjectMustBeScalar().getName(),
        "Objects of class 'OnlyScalar' must be scalar; arrays of them are not allowed.",
        [&] { omCheckArrayNature(only); });
    EXPECT_EQ(vqsim::warnings().size(), 1u);

    for (vqArray_tag* array : { anyShape, rather, only, numbers })
        vqDestroyArray(array);
}

} // namespace
} // namespace tesk
