// Classes represented by an object of a custom meta class, and the errors of
// naming one that is missing or is no meta class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSCustomMetaClass.h>
#include <vq/vqError.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace {

using testsupport::expectError;

using namespace tesk;
namespace keys = component_DOVRIK::catalog_class;

std::vector<std::string> validated;

class CustomMeta : public COSCustomMetaClass {
public:
    const char* getName() const override { return "CustomMeta"; }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        cls->addSuperclass(getSchemaClassClassID(), false, 0, true);
    }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    void validateClass(COSClass* cls) override { validated.emplace_back(cls->getName()); }

private:
    int block_ = 0;
};

/// A class definition that is no meta class at all.
class Plain : public COSClassInfo {
public:
    const char* getName() const override { return "Plain"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }

private:
    int block_ = 0;
};

class User : public Plain, public COSUseCustomMetaData {
public:
    User(const char* name, const char* metaClass)
        : name_(name)
        , metaClass_(metaClass)
    {
    }
    const char* getName() const override { return name_.c_str(); }
    COSNameID getMetaClassClassID() const override { return COSNameID(metaClass_.c_str()); }

private:
    std::string name_;
    std::string metaClass_;
};

class CustomMetaDataTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        COSClass::addGlobalClass(new CustomMeta);
        COSClass::addGlobalClass(new Plain);
    }
};

TEST_F(CustomMetaDataTest, MetaObjectIsAnInstanceOfTheCustomMetaClass)
{
    COSClassI* user = addGlobal(new User("Custom", "CustomMeta"));
    user->checkClass(true);
    COSClassI* meta = COSClassI::igetClass(COSNameID("CustomMeta"), false);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(user->getMetaObject()->getClass(), static_cast<COSClass*>(meta));
    EXPECT_EQ(cosiToClass(user->getMetaObject()), user);
    EXPECT_EQ(validated, (std::vector<std::string> { "Custom" }));
    EXPECT_TRUE(meta->isLocked());
}

TEST_F(CustomMetaDataTest, MissingOrOrdinaryMetaClassFailsTheBuild)
{
    struct Case {
        const char* user;
        const char* metaClass;
        std::string id;
        std::string message;
    };
    const Case cases[] = {
        { "Lost", "NoSuchMeta", keys::key_UndefinedCustomMetaClass().getName(),
            "The custom meta class 'NoSuchMeta' is not defined." },
        { "Misled", "Plain", keys::key_InvalidCustomMetaClass().getName(),
            "The custom meta class 'Plain' must derive from 'meta.class'." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        COSClassI* user = addGlobal(new User(c.user, c.metaClass));
        expectError<vq::ArrayException>(c.id, c.message, [&] { user->checkClass(true); });
    }
}

} // namespace
