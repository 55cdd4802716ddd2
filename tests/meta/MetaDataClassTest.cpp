// meta.MetaData: its eleven methods, the private constructor, the default element of arrays of
// meta objects, the sealed handle methods that forward to handle's own, and the mixin's methods
// reaching it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaMemberClasses.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/classes/NameTexts.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

namespace keys = component_DOVRIK::catalog_class;
using tesk::test::texts;
using testsupport::expectError;
using Texts = std::vector<std::string>;

COSClassI* metaDataClass()
{
    return COSClassI::igetClass(COSNameID("meta.MetaData"), false);
}

/// A handle class whose definition is the function given.
class DefinedClassInfo : public COSClassInfo {
public:
    using Members = void (*)(COSClass*, const COSClient*);

    DefinedClassInfo(const char* name, Members members)
        : name_(name)
        , members_(members)
    {
    }
    const char* getName() const override { return name_.c_str(); }
    void initializeClass(COSClass* cls, const COSClient* client) override { members_(cls, client); }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }

private:
    std::string name_;
    Members members_;
};

struct DestroyArray {
    void operator()(vqArray_tag* array) const { vqDestroyArray(array); }
};

class MetaDataClassTest : public classtest::ClassTestBase {
protected:
    /// The array, destroyed with the test.
    vqArray_tag* keep(vqArray_tag* array)
    {
        arrays_.emplace_back(array);
        return array;
    }

    /// getDefaultScalarElement called as the protected static method it is, by the client given.
    vqArray_tag* defaultElement(const COSClient* client)
    {
        vqArray_tag* element = nullptr;
        EXPECT_TRUE(omCallMethod(COSNameID("meta.MetaData"), COSNameID("getDefaultScalarElement"), client, 1,
            &element, 0, nullptr, true));
        return keep(element);
    }

    /// isvalid called through meta.MetaData by a public caller: its one logical answer.
    bool isvalid(const vqArray_tag* objects)
    {
        vqArray_tag* answer = nullptr;
        EXPECT_TRUE(omCallMethod(COSNameID("meta.MetaData"), COSNameID("isvalid"), COSGetPublicClient(), 1,
            &answer, 1, &objects, false));
        keep(answer);
        if (!answer || answer->classID() != vqLogicalClass || vqGetNumberOfElements(answer) != 1) {
            ADD_FAILURE() << "no scalar logical answer";
            return false;
        }
        return vqGetLogicals(answer)[0];
    }

private:
    std::vector<std::unique_ptr<vqArray_tag, DestroyArray>> arrays_;
};

TEST_F(MetaDataClassTest, ElevenMethodsInTheirOrderWithTheirSignaturesAndAttributes)
{
    const std::string self = "meta.MetaData";
    const struct {
        const char* name;
        Texts inputNames;
        Texts inputTypes;
        bool variableInputs;
        Texts outputNames;
        Texts outputTypes;
        MemberAccess access;
        bool isStatic;
        bool sealed;
    } expected[] = {
        { "MetaData", {}, {}, false, { "lhs0" }, { self }, kPrivateAccess, false, false },
        { "getDefaultScalarElement", {}, {}, false, { "lhs0" }, { self }, kProtectedAccess, true, true },
        { "findobj", { "H", "varargin" }, { self, "any" }, true, { "HM" }, { self }, kPublicAccess, false,
            true },
        { "findprop", { "object", "propname" }, { self + " scalar", "any" }, false, { "prop" },
            { "meta.property" }, kPublicAccess, false, true },
        { "isvalid", { "obj" }, { self }, false, { "validity" }, { "logical" }, kPublicAccess, false, true },
        { "notify", { "sources", "eventname" }, { self, "any" }, false, {}, {}, kPublicAccess, false, true },
        { "notify", { "sources", "eventname", "eventdata" }, { self, "any", "event.EventData scalar" }, false,
            {}, {}, kPublicAccess, false, true },
        { "addlistener", { "sources", "eventname", "callback" },
            { self, "char vector", "function_handle scalar" }, false, { "L" }, { "event.listener" },
            kPublicAccess, false, true },
        { "addlistener", { "sources", "properties", "eventname", "callback" },
            { self, "meta.property", "char vector", "function_handle scalar" }, false, { "L" },
            { "event.proplistener" }, kPublicAccess, false, true },
        { "addlistener", { "sources", "propertyname", "eventname", "callback" },
            { self, "any", "char vector", "function_handle scalar" }, false, { "L" },
            { "event.proplistener" }, kPublicAccess, false, true },
        { "addlistener", { "sources", "propertynames", "eventname", "callback" },
            { self, "cell", "char vector", "function_handle scalar" }, false, { "L" },
            { "event.proplistener" }, kPublicAccess, false, true },
    };

    COSIterator own = metaDataClass()->getMethods();
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(own.hasMoreElements());
        const COSMethodInfo* method = cosiToMethod(own.nextElement());
        ASSERT_NE(method, nullptr);
        EXPECT_STREQ(method->getName(), entry.name);
        EXPECT_EQ(method->getMemberAccess(), entry.access);
        EXPECT_EQ(method->isStatic(), entry.isStatic);
        EXPECT_EQ(method->isSealed(), entry.sealed);
        EXPECT_FALSE(method->isAbstract());
        EXPECT_TRUE(method->isVisible());
        // The default element is asked of the class, never dispatched on an argument.
        EXPECT_EQ(method->isFirstArgDispatch(), !entry.isStatic);
        const COSMethodSignature* signature = method->getMethodSignature();
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(texts(signature->getInputNames()), entry.inputNames);
        EXPECT_EQ(texts(signature->getInputTypes()), entry.inputTypes);
        EXPECT_EQ(signature->isVariableInputs(), entry.variableInputs);
        EXPECT_FALSE(signature->isVariableOutputs());
        EXPECT_EQ(texts(signature->getOutputNames()), entry.outputNames);
        EXPECT_EQ(texts(signature->getOutputTypes()), entry.outputTypes);
        if (std::string(entry.name) == "getDefaultScalarElement") {
            EXPECT_STREQ(method->getDescription(), "Return default scalar element for array expansion");
            EXPECT_STREQ(method->getDetailedDescription(), "Override of default method in Heterogeneous");
        } else {
            EXPECT_EQ(method->getDescription(), nullptr);
            EXPECT_EQ(method->getDetailedDescription(), nullptr);
        }
    }
    // The implicit methods every class gets follow them.
    EXPECT_FALSE(metaDataClass()->getProperties().hasMoreElements());
}

TEST_F(MetaDataClassTest, ThePrivateConstructorRefusesCallersFromOutsideTheClass)
{
    expectError<MethodAccessMsgException>(keys::key_MethodRestricted().getName(),
        "Cannot access the method 'MetaData' of class 'meta.MetaData'.",
        [] { omConstructObjectWithClient(COSNameID("meta.MetaData"), 0, nullptr, COSGetPublicClient()); });
    // The default element is protected as well: a public caller does not reach it.
    expectError<MethodAccessMsgException>(keys::key_MethodRestricted().getName(),
        "Cannot access the method 'getDefaultScalarElement' of class 'meta.MetaData'.", [] {
            vqArray_tag* element = nullptr;
            omCallMethod(COSNameID("meta.MetaData"), COSNameID("getDefaultScalarElement"),
                COSGetPublicClient(), 1, &element, 0, nullptr, true);
        });
}

TEST_F(MetaDataClassTest, TheDefaultElementIsANewMetaDataObjectEachTime)
{
    COSClassI* cls = metaDataClass();
    const vqArray_tag* first = defaultElement(cls->getClient());
    const vqArray_tag* second = defaultElement(cls->getClient());
    for (const vqArray_tag* element : { first, second }) {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(teskIsTESK(element));
        EXPECT_EQ(vqGetM(element), 1u);
        EXPECT_EQ(vqGetN(element), 1u);
        const COSInterfacePtr object = omGetArrayElement(element, 0);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getClass(), cls);
        EXPECT_TRUE(object->isConstructed());
    }
    EXPECT_NE(static_cast<COSInterface*>(omGetArrayElement(first, 0)),
        static_cast<COSInterface*>(omGetArrayElement(second, 0)));
}

TEST_F(MetaDataClassTest, MethodsOfTheMixinAndOfHandleAreOverriddenNotKeptBeside)
{
    COSClassI* cls = metaDataClass();
    // The class's own definitions alone answer the names it re-declares.
    for (const char* name : { "getDefaultScalarElement", "isvalid" }) {
        SCOPED_TRACE(name);
        COSMethodList* definitions = cls->getAnyMethod(COSNameID(name));
        ASSERT_NE(definitions, nullptr);
        COSIterator it = definitions->getMethods();
        ASSERT_TRUE(it.hasMoreElements());
        EXPECT_EQ(COSClassI::igetClassOfMember(it.nextElement()), cls);
        EXPECT_FALSE(it.hasMoreElements());
    }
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

TEST_F(MetaDataClassTest, IsvalidThroughMetaDataReachesHandlesAndFollowsTheObject)
{
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    COSClassI* cls = metaDataClass();
    vqArray_tag* element = defaultElement(cls->getClient());
    ASSERT_NE(element, nullptr);
    // Kept by the index the array caches: its object's class is gone once it is destroyed.
    EXPECT_EQ(vqGetCachedTypeIndex(element), cls->getDispatcherClassID());
    EXPECT_EQ(omGetHomogeneousClass(element, false), cls);

    EXPECT_TRUE(isvalid(element));
    omGetArrayElement(element, 0)->destroy(COSGetPublicClient());
    EXPECT_EQ(omGetHomogeneousClass(element, false), cls);
    EXPECT_FALSE(isvalid(element));
    mdsim::setObjectSystem(nullptr);
}

TEST_F(MetaDataClassTest, NotifyThroughMetaDataGivesNoValue)
{
    const vqArray_tag* inputs[]
        = { defaultElement(metaDataClass()->getClient()), keep(vqCreateString("ObjectBeingDestroyed")) };
    vqArray_tag* output = nullptr;
    EXPECT_TRUE(omCallMethod(
        COSNameID("meta.MetaData"), COSNameID("notify"), COSGetPublicClient(), 0, &output, 2, inputs, false));
    EXPECT_EQ(output, nullptr);
}

void redefineIsvalid(COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("meta.MetaData"), false, 0, true);
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    signature->addInput(COSNameID("meta.MetaData"), COSString("obj"));
    signature->addOutput(COSNameID("logical"), COSString("validity"));
    cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("isvalid"), signature, nullptr));
}

void redefineDefaultElement(COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("meta.MetaData"), false, 0, true);
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    signature->addOutput(COSNameID("meta.MetaData"));
    COSGenericMethod* method
        = COSGenericMethod::createNewGenericMethod(COSString("getDefaultScalarElement"), signature, nullptr);
    method->setMemberAccess(kProtectedAccess);
    method->setStatic(true);
    cls->addMethod(method);
}

TEST_F(MetaDataClassTest, SubclassesCannotRedefineTheSealedMethods)
{
    const struct {
        const char* className;
        DefinedClassInfo::Members members;
        const char* message;
    } cases[] = {
        { "RedefinesIsvalid", redefineIsvalid,
            "The method 'isvalid' in class 'RedefinesIsvalid' overrides a sealed method of class "
            "'meta.MetaData'." },
        { "RedefinesDefaultElement", redefineDefaultElement,
            "The method 'getDefaultScalarElement' in class 'RedefinesDefaultElement' overrides a sealed "
            "method of class 'meta.MetaData'." },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.className);
        COSClassI* cls = addGlobal(new DefinedClassInfo(entry.className, entry.members));
        ASSERT_NE(cls, nullptr);
        expectError<MethodOverrideSealedMsgException>(
            keys::key_methodOverrideSealed().getName(), entry.message, [cls] { cls->checkClass(true); });
    }
}

void addMetaDataMethods(COSClass* cls, const COSClient* client)
{
    SchemaMetaDataClass().initializeClass(cls, client);
}

TEST_F(MetaDataClassTest, RunningOutOfMemoryWhileAddingTheMethodsLeavesNothingHalfMade)
{
    testsupport::sweepAllocationFailures({ "meta.MetaData methods",
        [] { COSClass::addGlobalClass(new DefinedClassInfo("MetaDataSweep", addMetaDataMethods)); },
        [] { COSClass::getClass(COSNameID("MetaDataSweep"))->checkClass(true); },
        [](bool raised) -> std::string {
            COSClassI* cls = classtest::classOf("MetaDataSweep");
            if (raised)
                return cls ? "the class stays after a failed build" : "";
            if (!cls)
                return "the class is gone after a build that got through";
            int count = 0;
            for (COSIterator it = cls->getMethods(); it.hasMoreElements(); it.nextElement())
                ++count;
            return count == 11 ? "" : "methods are missing";
        } });
}

} // namespace
} // namespace tesk
