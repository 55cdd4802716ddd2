// The helpers that reach the class object or event description behind a meta object.
#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSContext.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSPackage.h>

#include "foundation/SchemaClassIDs.h"

namespace {

using namespace tesk;

TEST(PtrHelpers, ReachTheirOwnKindOfMetaObjectOnly)
{
    COSContext::getThreadContext();
    COSInterfacePtr classMeta = COSClass::getClassInterface(getSchemaClassClassID());
    ASSERT_TRUE(classMeta);
    COSInterfacePtr packageMeta = COSPackage::getPackageInterface(COSNameID("meta"));
    ASSERT_TRUE(packageMeta);

    EXPECT_EQ(COSClassPtrHelper().getObject(classMeta), COSClass::getClass(getSchemaClassClassID()));
    EXPECT_EQ(COSClassPtrHelper().getObject(packageMeta), nullptr);
    EXPECT_EQ(COSClassPtrHelper().getObject(COSInterfacePtr()), nullptr);

    EXPECT_EQ(COSEventInfoPtrHelper().getObject(classMeta), nullptr);
    EXPECT_EQ(COSEventInfoPtrHelper().getObject(COSInterfacePtr()), nullptr);
}

} // namespace
