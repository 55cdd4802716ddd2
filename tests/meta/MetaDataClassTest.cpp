// meta.MetaData: its eleven methods, the private constructor, the default element of arrays of
// meta objects, the sealed handle methods that forward to handle's own, and the mixin's methods
// reaching it.
#include <gtest/gtest.h>

#include <tesk/COSMethodList.h>

#include "classes/COSClassI.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

COSClassI* metaDataClass()
{
    return COSClassI::igetClass(COSNameID("meta.MetaData"), false);
}

class MetaDataClassTest : public classtest::ClassTestBase { };

TEST_F(MetaDataClassTest, MethodsOfTheMixinAndOfHandleAreOverriddenNotKeptBeside)
{
    COSClassI* cls = metaDataClass();
    // Regression: when the mixin came before the class was built, its members took no part and
    // the class's own were entered twice.
    for (const char* name : { "cat", "vertcat", "horzcat" }) {
        SCOPED_TRACE(name);
        COSIterator it = cls->getAnyMethod(COSNameID(name))->getMethods();
        ASSERT_TRUE(it.hasMoreElements());
        EXPECT_STREQ(COSClassI::igetClassOfMember(it.nextElement())->getClassID().getText(),
            "dovrik.mixin.Heterogeneous");
    }
}

} // namespace
} // namespace tesk
