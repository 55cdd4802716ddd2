// Get and set functions of a class file's properties: called for every read and write from
// outside them, with the object (none for a Constant property), and bypassed from inside; what a
// set function gives back; dependent properties without usable functions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <rulo/rusim.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/MPropInfoClosure.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ClientTracker.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MPropInfo.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

constexpr const char* kValueClass = R"(classdef C
    properties (GetObservable, SetObservable)
        P
    end
    properties (Dependent)
        Bare
        Self
    end
    properties (Constant)
        K = 1
    end
    properties
        U : unconverted
    end
    methods
        function v = get.P(obj)
        end
        function obj = set.P(obj, v)
        end
        function v = get.Self(obj)
        end
        function obj = set.Self(obj, v)
        end
        function v = get.K
        end
        function v = get.U(obj)
        end
        function v = helper(obj)
        end
    end
end
)";

constexpr const char* kHandleClass = R"(classdef H < handle
    properties
        P
    end
    methods
        function set.P(obj, v)
        end
    end
end
)";

using testsupport::number;

double numberIn(COSValue value)
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    return array && array->isNumeric() ? vqGetScalar(array) : -1;
}

class PropertyFunctionsTest : public testsupport::ClassFileTest {
protected:
    PropertyFunctionsTest()
        : ClassFileTest("props")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("unconverted"));
        write("C.m", kValueClass);
        write("H.m", kHandleClass);
        // The class's start-up reads its Constant properties.
        simclassfile::registerBody("C/get.K", [this](int, vqArray_tag** outs, int nin, vqArray_tag**) {
            constantInputs = nin;
            outs[0] = number(9);
        });
        rusim::addpath(root);
        c = load("C");
        h = load("H");
    }
    void TearDown() override
    {
        object = nullptr;
        COSClassI::removeClass(COSNameID("C"));
        COSClassI::removeClass(COSNameID("H"));
        ClassFileTest::TearDown();
    }
    static COSClassI* load(const char* name)
    {
        EXPECT_TRUE(omIsTESKClass(name, true));
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        if (cls)
            omInitClass(cls, true);
        return cls;
    }
    static MPropInfo* property(COSClassI* cls, const char* name)
    {
        return dynamic_cast<MPropInfo*>(cosiToProp(cls->getProperty(COSNameID(name))));
    }
    /// Reads as the object layer does for any caller: the access gate, then the description;
    /// a value the read made is given back.
    static double read(COSInterface* target, const char* name)
    {
        COSInterfaceI* instance = COSInterfaceI::from(target);
        const COSInterfacePtr p = instance->getClass()->getProperty(COSNameID(name));
        const COSValue value = instance->get(nullptr, p);
        const double result = numberIn(value);
        instance->release(nullptr, p, value);
        return result;
    }
    static void write(COSInterface* target, const char* name, double value)
    {
        vq::TemporaryScope temporaries;
        COSInterfaceI* instance = COSInterfaceI::from(target);
        instance->set(nullptr, instance->getClass()->getProperty(COSNameID(name)), COSValue(number(value)));
    }
    using ClassFileTest::write;
    /// Runs the class file's local function "helper" as code of the file would call it.
    void callHelper(vqArray_tag* objectArray)
    {
        Mlm_DOVRIK_fn* module = omGetMDefinedClassInfo(c)->getLookupEnv().getClassDefFcn()->get_lm();
        Mfh_DOVRIK_fn* helper
            = module->find_local_function(scope.dispatcher().set_hfuncname_to_funcidx("helper"));
        ASSERT_NE(helper, nullptr);
        vqArray_tag* outs[1] = {};
        helper->dispatch_fh(1, outs, 1, &objectArray);
        vqDestroyArray(outs[0]);
    }

    COSClassI* c = nullptr;
    COSClassI* h = nullptr;
    COSInterfacePtr object;
    int constantInputs = -1;
};

TEST_F(PropertyFunctionsTest, AReadFromOutsideRunsTheGetFunctionWithTheObjectAndReadsInsideAreStored)
{
    object = c->createInstance();
    property(c, "P")->setRawValue(object, COSValue(number(4)));
    int runs = 0;
    int inputs = -1;
    double insideValue = 0;
    bool listenersInside = true;
    bool viaHelper = false;
    simclassfile::registerBody("C/get.P", [&](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
        ++runs;
        inputs = nin;
        EXPECT_EQ(omOpaqueArrayToCOSInterface(ins[0]), static_cast<COSInterface*>(object));
        insideValue = read(object, "P");
        listenersInside = property(c, "P")->isListenerGetAllowed();
        if (viaHelper) {
            viaHelper = false;
            callHelper(ins[0]);
        }
        outs[0] = number(insideValue * 10);
    });
    double helperValue = 0;
    simclassfile::registerBody("C/helper", [&](int, vqArray_tag** outs, int, vqArray_tag**) {
        helperValue = read(object, "P");
        outs[0] = number(0);
    });

    EXPECT_TRUE(property(c, "P")->isListenerGetAllowed()) << "outside its get function";
    EXPECT_EQ(read(object, "P"), 40);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(insideValue, 4) << "inside its get function the property reads the stored value";
    EXPECT_FALSE(listenersInside);

    // A function the get function calls is outside it: its read runs the get function again.
    viaHelper = true;
    EXPECT_EQ(read(object, "P"), 40);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(helperValue, 40);
}

TEST_F(PropertyFunctionsTest, AConstantPropertysGetFunctionGetsNoInput)
{
    object = c->createInstance();
    constantInputs = -1;
    EXPECT_EQ(read(object, "K"), 9);
    EXPECT_EQ(constantInputs, 0);
}

TEST_F(PropertyFunctionsTest, ADependentPropertyNeedsAUsableFunction)
{
    simclassfile::registerBody("C/get.Self",
        [&](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = number(read(object, "Self")); });
    simclassfile::registerBody(
        "C/set.Self", [&](int, vqArray_tag**, int, vqArray_tag**) { write(object, "Self", 1); });
    object = c->createInstance();
    struct Row {
        const char* name;
        bool reading;
        const char* id;
        const char* message;
    };
    const Row rows[] = {
        { "Bare", true, "DOVRIK:class:noGetMethod",
            "In class 'C', the dependent property 'Bare' has no get method." },
        { "Bare", false, "DOVRIK:class:noSetMethod",
            "In class 'C', the dependent property 'Bare' has no set method." },
        { "Self", true, "DOVRIK:class:DependentGet",
            "In class 'C', the dependent property 'Self' cannot be read: the class has no get method for "
            "it." },
        { "Self", false, "DOVRIK:class:DependentSet",
            "In class 'C', the dependent property 'Self' cannot be set: the class has no set method for "
            "it." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.reading ? " read" : " written"));
        expectError<fl::except::IUserException>(row.id, row.message, [&] {
            if (row.reading)
                read(object, row.name);
            else
                write(object, row.name, 2);
        });
    }
}

TEST_F(PropertyFunctionsTest, AValueClassesSetFunctionMustGiveBackTheChangedObject)
{
    std::function<vqArray_tag*(vqArray_tag * objectArray, double value)> answer;
    int inputs = -1;
    bool listenersInside = true;
    simclassfile::registerBody("C/set.P", [&](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
        inputs = nin;
        listenersInside = property(c, "P")->isListenerSetAllowed();
        outs[0] = answer(ins[0], vqGetScalar(ins[1]));
    });
    simclassfile::registerBody(
        "C/get.P", [&](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = number(read(object, "P")); });
    object = c->createInstance();

    // The changed copy's state becomes the object's.
    answer = [&](vqArray_tag*, double value) {
        COSInterfacePtr copy = c->createInstance();
        write(copy, "P", value * 2);
        return omCreateCOSInterfaceScalar(copy);
    };
    EXPECT_TRUE(property(c, "P")->isListenerSetAllowed()) << "outside its set function";
    write(object, "P", 3);
    EXPECT_EQ(inputs, 2);
    EXPECT_FALSE(listenersInside);
    EXPECT_EQ(read(object, "P"), 6);

    // The object itself: it keeps what the set function stored in it.
    answer = [&](vqArray_tag* objectArray, double value) {
        write(object, "P", value + 1);
        return vqCreateSharedDataCopy(objectArray);
    };
    write(object, "P", 3);
    EXPECT_EQ(read(object, "P"), 4);

    answer = [](vqArray_tag*, double) { return static_cast<vqArray_tag*>(nullptr); };
    expectError<SetFunctionReturnNoneMsgException>("DOVRIK:class:SetFunctionNoReturn",
        "The set method of property 'P' of class 'C' must return the object.",
        [&] { write(object, "P", 5); });
    answer = [](vqArray_tag*, double) { return number(5); };
    expectError<SetFunctionReturnWrongClassMsgException>("DOVRIK:class:SetFunctionReturnWrongClass",
        "The set method of property 'P' returned an object of class 'double' instead of class 'C'.",
        [&] { write(object, "P", 5); });
    EXPECT_EQ(read(object, "P"), 4) << "a refused result changes nothing";
}

TEST_F(PropertyFunctionsTest, AHandleClassesSetFunctionMayGiveBackNothing)
{
    object = h->createInstance();
    int runs = 0;
    simclassfile::registerBody("H/set.P", [&](int, vqArray_tag**, int, vqArray_tag** ins) {
        ++runs;
        write(object, "P", vqGetScalar(ins[1]) + 1);
    });
    write(object, "P", 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(read(object, "P"), 2);
}

TEST_F(PropertyFunctionsTest, AFunctionOnATypeWithoutConversionFromAnyIsAMissingType)
{
    object = c->createInstance();
    int runs = 0;
    simclassfile::registerBody("C/get.U", [&](int, vqArray_tag** outs, int, vqArray_tag**) {
        ++runs;
        outs[0] = number(1);
    });
    expectError<fl::except::IUserException>(
        "DOVRIK:class:MissingType", "Missing data type for property 'U'.", [&] { read(object, "U"); });
    EXPECT_EQ(runs, 1);
}

TEST_F(PropertyFunctionsTest, TheFunctionsRunWithTheClassAsCallerAndTheirErrorsPassThrough)
{
    const ClientData before = COSContextI::igetThreadContext()->getTopClient();
    const std::int32_t outerDepth = ClientTracker::currentExecutionDepth();
    ClientData inside {};
    simclassfile::registerBody("C/get.P", [&](int, vqArray_tag**, int, vqArray_tag**) {
        inside = COSContextI::igetThreadContext()->getTopClient();
        vqErrMsgIdAndTxt("test:body", "The body fails.");
    });
    object = c->createInstance();
    expectError<fl::except::IUserException>("test:body", "The body fails.", [&] { read(object, "P"); });
    EXPECT_EQ(inside.client, c->getClient());
    EXPECT_EQ(inside.depth, outerDepth + 1) << "for the depth the called function runs at";
    EXPECT_EQ(COSContextI::igetThreadContext()->getTopClient().client, before.client)
        << "removed after the error";
}

TEST_F(PropertyFunctionsTest, TheFunctionsAreFoundAgainOnceAfterThePathMoves)
{
    simclassfile::registerBody(
        "C/get.P", [&](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = number(1); });
    object = c->createInstance();
    MPropInfo* p = property(c, "P");
    read(object, "P");
    const vqArray_tag* const first = p->getGetFunction();
    const vqArray_tag* const firstSet = p->getSetFunction();
    ASSERT_NE(first, nullptr);
    read(object, "P");
    EXPECT_EQ(p->getGetFunction(), first) << "the same search path keeps the handles";

    const testsupport::ScratchFolder other("props-other");
    rusim::addpath(other.path());
    EXPECT_EQ(read(object, "P"), 1);
    const vqArray_tag* const second = p->getGetFunction();
    EXPECT_NE(second, first) << "made anew for the new path";
    EXPECT_NE(p->getSetFunction(), firstSet);
    EXPECT_EQ(p->getPathGeneration(), getDispatcherPathGeneration());
    read(object, "P");
    EXPECT_EQ(p->getGetFunction(), second);
    EXPECT_TRUE(omDoesPropHaveGetFunction(p));
    EXPECT_FALSE(omDoesPropHaveGetFunction(property(c, "Bare")));
}

TEST_F(PropertyFunctionsTest, TheClosureOfADefaultIsAskedOfTheClassDefinitionFunction)
{
    Mfh_DOVRIK_fn* const definition = omGetMDefinedClassInfo(c)->getLookupEnv().getClassDefFcn();
    ASSERT_NE(definition, nullptr);
    std::vector<int> indices;
    std::vector<const char*> names;
    Mfh_DOVRIK_fn* asked = nullptr;
    MPropInfo_Compute_Closure(cosiToProp(c->getProperty(COSNameID("K"))), indices, &names, &asked);
    EXPECT_EQ(asked, definition);
    EXPECT_EQ(definition->last_closure_text(), "1");

    // Without a default nothing is asked; a property not of a class file is left alone.
    MPropInfo_Compute_Closure(cosiToProp(c->getProperty(COSNameID("P"))), indices, nullptr, &asked);
    EXPECT_EQ(asked, nullptr);
    asked = definition;
    COSGenericProp* generic
        = COSGenericProp::createNewGenericProp(COSString("G"), COSNameID("any"), COSNameID());
    MPropInfo_Compute_Closure(generic, indices, nullptr, &asked);
    delete generic;
    EXPECT_EQ(asked, definition);
    MPropInfo_Compute_Closure(nullptr, indices, nullptr, nullptr);
}

TEST_F(PropertyFunctionsTest, EveryFailedAllocationOfTheFunctionRoadsRaisesOutOfMemory)
{
    simclassfile::registerBody("C/get.P",
        [&](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = number(read(object, "P") + 1); });
    simclassfile::registerBody("C/set.P", [&](int, vqArray_tag** outs, int, vqArray_tag** ins) {
        const COSInterfacePtr copy = c->createInstance();
        write(copy, "P", vqGetScalar(ins[1]));
        outs[0] = omCreateCOSInterfaceScalar(copy);
    });
    double seen = 0;
    testsupport::sweepAllocationFailures({ "get and set functions",
        [&] {
            object = c->createInstance();
            read(object, "P");
        },
        [&] {
            write(object, "P", 2);
            seen = read(object, "P");
        },
        [&](bool raised) -> std::string { return raised || seen == 3 ? "" : "the read missed the write"; } });
}

} // namespace
} // namespace tesk
