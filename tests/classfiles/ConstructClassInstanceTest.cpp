// Constructing an instance of a class around an object that exists, as loading saved objects
// does: the object comes back constructed, and the construction record before is current again.
#include <string>

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>

#include "classes/ConstructorInstance.h"
#include "classfiles/omConstructClassInstance.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

// K is a handle class with a delete method, so an instance that is dropped shows.
constexpr const char* kClassK = R"(classdef K < handle
    methods
        function obj = K(a)
        end
        function delete(obj)
        end
    end
end
)";

class ConstructClassInstanceTest : public testsupport::ScratchClassFileTest {
protected:
    void SetUp() override
    {
        ScratchClassFileTest::SetUp();
        writeClass("K", kClassK);
        simclassfile::registerBody("K/K", [this](int, vqArray_tag**, int nrhs, vqArray_tag** prhs) {
            ++constructions;
            input = nrhs > 0 ? vqGetScalar(prhs[0]) : -1;
            const ConstructorInstanceData* record = ConstructorInstanceData::current();
            vqArray_tag* array
                = record ? const_cast<ConstructorInstanceData*>(record)->getObjectArray() : nullptr;
            constructed = array && vqGetNumberOfElements(array) == 1
                ? static_cast<COSInterface*>(omGetArrayElement(array, 0))
                : nullptr;
            if (fails)
                vqErrMsgIdAndTxt("t:boom", "%s", "It failed.");
        });
        simclassfile::registerBody("K/delete", [this](int, vqArray_tag**, int, vqArray_tag**) { ++deletes; });
        cls = load("K");
        ASSERT_NE(cls, nullptr);
        outer.makeCurrent();
    }
    void TearDown() override
    {
        outer.restorePrevious();
        ScratchClassFileTest::TearDown();
    }

    /// An object of K as the loader makes one: allocated and initialised, not constructed.
    COSInterfacePtr loadedObject()
    {
        COSInterfacePtr object = cls->getInstanceInterface();
        cls->allocateInstance(object);
        object->init();
        return object;
    }

    ConstructorInstanceData outer { COSNameID("Outer") };
    COSClassI* cls = nullptr;
    int constructions = 0;
    int deletes = 0;
    double input = 0;
    bool fails = false;
    // Only compared: a reference held here would outlive the class.
    const COSInterface* constructed = nullptr;
};

TEST_F(ConstructClassInstanceTest, TheSameObjectComesBackConstructed)
{
    vq::TemporaryScope temporaries;
    const COSInterfacePtr object = loadedObject();
    const vqArray_tag* args[] = { number(7) };
    const COSInterfacePtr result = omConstructClassInstance(COSNameID("K"), object, 1, args);

    EXPECT_EQ(result, object);
    EXPECT_EQ(constructed, object) << "the constructor worked on the object";
    EXPECT_EQ(constructions, 1);
    EXPECT_EQ(input, 7);
    EXPECT_TRUE(object->isConstructed());
    EXPECT_EQ(deletes, 0) << "no other instance ran its delete method";
    EXPECT_EQ(cls->getInstanceCount(), 1u);
    EXPECT_EQ(ConstructorInstanceData::current(), &outer);
}

TEST_F(ConstructClassInstanceTest, AConstructorErrorPassesWithThePreviousRecordCurrent)
{
    fails = true;
    vq::TemporaryScope temporaries;
    const COSInterfacePtr object = loadedObject();
    const vqArray_tag* args[] = { number(1) };
    expectError<fl::except::IUserException>(
        "t:boom", "It failed.", [&] { omConstructClassInstance(COSNameID("K"), object, 1, args); });
    EXPECT_EQ(ConstructorInstanceData::current(), &outer);
    EXPECT_FALSE(object->isConstructed());
}

TEST_F(ConstructClassInstanceTest, AnUnknownClassGivesNull)
{
    vq::TemporaryScope temporaries;
    EXPECT_EQ(omConstructClassInstance(COSNameID("NoSuchClass"), loadedObject(), 0, nullptr), nullptr);
    EXPECT_EQ(constructions, 0);
    EXPECT_EQ(ConstructorInstanceData::current(), &outer);
}

} // namespace
} // namespace tesk
