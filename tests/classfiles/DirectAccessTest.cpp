// Which properties of a class file indexing and compiled code may read or write in place.
#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MPropInfo.h"
#include "classfiles/omIsDirectAccess.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestDataType.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

/// A class whose objects' properties a custom meta class serves.
class CustomServed : public COSClassInfo, public COSUseCustomMetaData {
public:
    const char* getName() const override { return "CustomServed"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    COSNameID getMetaClassClassID() const override { return COSNameID("NoSuchMeta"); }
};

class DirectAccessTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("typed"));
        record = MDefinedClassInfo::create(COSString("C"), false, "/x/C.m");
    }

    void addProperty(const char* name, const char* type, const char* get, const char* set, const char* flag)
    {
        record->addProperty(COSNameID(name), type, nullptr, get, set);
        if (flag) {
            vq::TemporaryScope temporaries;
            record->properties().back().attributes.addPair(flag, vqCreateLogicalScalar(true));
        }
    }

    MDefinedClassInfo* record = nullptr;
};

TEST_F(DirectAccessTest, OnlyAPlainPropertyIsReadInPlaceAndOnlyOneWithoutSetCodeIsWritten)
{
    struct Row {
        const char* name;
        const char* type;
        const char* get;
        const char* set;
        const char* flag;
        bool read;
        bool write;
    };
    const Row rows[] = {
        { "Plain", nullptr, nullptr, nullptr, nullptr, true, true },
        { "Typed", "typed", nullptr, nullptr, nullptr, false, true },
        { "Dependent", nullptr, nullptr, nullptr, "Dependent", false, true },
        { "Got", nullptr, "get.Got", nullptr, nullptr, false, true },
        { "Heard", nullptr, nullptr, nullptr, "GetObservable", false, true },
        { "Put", nullptr, nullptr, "set.Put", nullptr, true, false },
        { "Watched", nullptr, nullptr, nullptr, "SetObservable", true, false },
    };
    for (const Row& row : rows)
        addProperty(row.name, row.type, row.get, row.set, row.flag);
    record->setBeingDefined(false);
    COSClassI* cls = COSClassI::igetClass(COSNameID("C"), false);
    ASSERT_NE(cls, nullptr);
    cls->checkClass(true);

    COSClass::addGlobalClass(new CustomServed);
    COSClassI* custom = COSClassI::igetClass(COSNameID("CustomServed"), false);
    ASSERT_NE(custom, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        COSPropInfo* p = cosiToProp(cls->getProperty(COSNameID(row.name)));
        ASSERT_NE(dynamic_cast<MPropInfo*>(p), nullptr);
        EXPECT_EQ(omIsDirectReadAccess(p, cls), row.read);
        EXPECT_EQ(omIsDirectReadAccess(p, nullptr), row.read);
        EXPECT_EQ(omIsDirectWriteAccess(p, cls), row.write);
        EXPECT_FALSE(omIsDirectReadAccess(p, custom))
            << "a class with custom meta-data reads nothing in place";
        EXPECT_EQ(omIsDirectWriteAccess(p, custom), row.write) << "the class is not asked for writing";
    }

    // Only descriptions of class files answer.
    COSGenericProp* generic
        = COSGenericProp::createNewGenericProp(COSString("G"), COSNameID("any"), COSNameID());
    EXPECT_FALSE(omIsDirectReadAccess(generic, nullptr));
    EXPECT_FALSE(omIsDirectWriteAccess(generic, nullptr));
    delete generic;
    EXPECT_FALSE(omIsDirectReadAccess(nullptr, nullptr));
    EXPECT_FALSE(omIsDirectWriteAccess(nullptr, nullptr));
}

} // namespace
} // namespace tesk
