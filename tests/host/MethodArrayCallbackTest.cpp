// Method arrays made for object arrays, and calls through them as the current caller, with
// errors named for the dispatcher.
#include "tests/classes/MethodCallSupport.h"

#include <stdexcept>

#include <dispatcher/TranslatedException.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSDictionary.h>

#include "classes/ClientTracker.h"
#include "classes/OpaqueMetaData.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/host/OpaqueTable.h"
#include "tests/support/ExecutionFrames.h"

namespace calltest {
namespace {

using testsupport::classArray;
using testsupport::Held;
using testsupport::table;

namespace keys = component_DOVRIK::catalog_class;

using Brennick::Dispatcher::INamedFuncException;

/// "C" with the instance method "scale" (object and factor in) and "D" with "open", each running
/// the test's body;
/// a class file "Bad" that does not read.
class MethodArrayCallbackTest : public testsupport::ClassFileTest {
protected:
    MethodArrayCallbackTest()
        : ClassFileTest("methodarrays")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        calls().clear();
        Shape scale { "scale" };
        scale.inputs = { "any", "any" };
        scale.body = [this](const COSClient*, int&, COSValue*, int, const COSValue*) {
            if (body)
                body();
        };
        Shape open { "open" };
        open.body = [this](const COSClient*, int&, COSValue*, int, const COSValue*) {
            if (openBody)
                openBody();
        };
        c = defineClass("C", { {}, { scale } });
        d = defineClass("D", { {}, { open } });
        write("Bad.m", "classdef Bad\n  properties\n    1x\n  end\nend\n");
        rusim::addpath(root);
    }
    void TearDown() override
    {
        COSClassI::removeClass(COSNameID("Bad"));
        ClassFileTest::TearDown();
    }
    COSClassI* c = nullptr;
    COSClassI* d = nullptr;
    std::function<void()> body;
    std::function<void()> openBody;
};

TEST_F(MethodArrayCallbackTest, MethodArraysNameTheMethodOfTheElementsClass)
{
    Held objects { omCreateCOSInterfaceScalar(c->getInstanceInterface()) };
    const int depth = vqsim::arrayListDepth();
    Held made { table().createMethodArray(objects.array, "scale") };
    COSNameID cls;
    EXPECT_EQ(omGetMethodAndClassIDFromArray(made.array, cls), COSNameID("scale"));
    EXPECT_EQ(cls, COSNameID("C"));
    // It outlives the contexts of its making, a temporary of the caller's.
    EXPECT_NE(made.array->scope(), 0);
    EXPECT_EQ(vqsim::arrayListDepth(), depth);

    Held byClass { classArray("C") };
    Held throughClass { omCreateMethodArray(byClass.array, "scale") };
    EXPECT_EQ(omGetMethodAndClassIDFromArray(throughClass.array, cls), COSNameID("scale"));
}

TEST_F(MethodArrayCallbackTest, WhatNamesNoMethodGivesNullAndNoError)
{
    Held objects { omCreateCOSInterfaceScalar(c->getInstanceInterface()) };
    Held other { omCreateCOSInterfaceScalar(d->getInstanceInterface()) };
    Held badClass { classArray("Bad") };
    Held number { vqsim::dbl(1) };

    const char* neverInterned = "scaleByAFactorNoClassEverDeclared";
    ASSERT_TRUE(COSDictionary::queryNameID(neverInterned).isEmpty());
    struct Case {
        const char* name;
        const vqArray_tag* array;
        const char* method;
    };
    const Case cases[] = {
        { "never interned", objects.array, neverInterned },
        { "another class's method", other.array, "scale" },
        { "class file that does not read", badClass.array, "scale" },
        { "no object array", number.array, "scale" },
        { "no array", nullptr, "scale" },
        { "no name", objects.array, nullptr },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int depth = vqsim::arrayListDepth();
        const long live = vqsim::liveArrays();
        EXPECT_EQ(table().createMethodArray(k.array, k.method), nullptr);
        EXPECT_EQ(vqsim::arrayListDepth(), depth);
        EXPECT_EQ(vqsim::liveArrays(), live);
    }
    EXPECT_TRUE(COSDictionary::queryNameID(neverInterned).isEmpty());
    // The class file's error was there to swallow.
    EXPECT_THROW(omGetHomogeneousClass(badClass.array, true), fl::except::IUserException);
}

TEST_F(MethodArrayCallbackTest, ObjectCallsRefuseAClassAndRunAsTheCurrentCaller)
{
    Held byClass { classArray("C") };
    Held method { omCreateMethodArray(byClass.array, "scale") };
    Held objects { omCreateCOSInterfaceScalar(c->getInstanceInterface()) };
    Held factor { vqsim::dbl(2) };
    const vqArray_tag* inputs[] = { factor.array };
    vqArray_tag* output = nullptr;
    // The method first, then its class, as in every other use of the message.
    expectError<fl::except::IUserException>(keys::key_InvalidStaticMethod().getName(),
        "The method 'scale' of class 'C' is not static and cannot be called through the class.",
        [&] { table().callOpaqueMethod(method.array, byClass.array, 0, &output, 1, inputs); });
    EXPECT_TRUE(calls().empty());

    testsupport::inFrames(1, [&] {
        ClientTracker asD(d->getClient(), 0);
        ASSERT_EQ(omGetClient(), d->getClient());
        EXPECT_TRUE(table().callOpaqueMethod(method.array, objects.array, 0, &output, 1, inputs));
    });
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].client, d->getClient());
    EXPECT_EQ(calls()[0].inputCount, 2);
}

TEST_F(MethodArrayCallbackTest, ErrorsOfCallsWithTheInputsAloneNameTheMethodForTheDispatcher)
{
    Held objects { omCreateCOSInterfaceScalar(c->getInstanceInterface()) };
    Held others { omCreateCOSInterfaceScalar(d->getInstanceInterface()) };
    Held factor { vqsim::dbl(2) };
    Held method { omCreateMethodArray(objects.array, "scale") };
    Held open { omCreateMethodArray(others.array, "open") };
    const vqArray_tag* inputs[] = { objects.array, factor.array };
    vqArray_tag* output = nullptr;
    auto call = [&] { return table().callMethodWithClient(method.array, 0, &output, 2, inputs); };

    EXPECT_TRUE(call());
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].current, omGetClient());

    body = [] { vqErrMsgIdAndTxt("t:boom", "Boom."); };
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const INamedFuncException& error) {
        EXPECT_EQ(error.GetFunctionName(), "C.scale");
        EXPECT_EQ(error.GetID(), "t:boom");
        EXPECT_EQ(error.GetMessageTxt(), "Boom.");
    }

    // An error already named for an inner call keeps the inner name.
    openBody = [] { vqErrMsgIdAndTxt("t:inner", "Inner."); };
    body = [&] {
        const vqArray_tag* openInputs[] = { others.array };
        vqArray_tag* none = nullptr;
        table().callMethodWithClient(open.array, 0, &none, 1, openInputs);
    };
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const INamedFuncException& error) {
        EXPECT_EQ(error.GetFunctionName(), "D.open");
        EXPECT_EQ(error.GetID(), "t:inner");
    }

    // What is no user error is no error of the dispatcher's to name.
    body = [] { throw std::runtime_error("not a user error"); };
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const fl::except::IUserException&) {
        ADD_FAILURE() << "translated";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "not a user error");
    }
}

} // namespace
} // namespace calltest
