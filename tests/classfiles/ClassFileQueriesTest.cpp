// What other subsystems ask of the members of classes built from class files: destructors,
// methods in files of the class folder, their files, class functions, and the class a method
// call runs against.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MFunctionInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

class ClassFileQueriesTest : public testsupport::RegistryTest {
protected:
    /// A class file's record with methods as the parser gives them: "delete" with one input
    /// and no output, an external method "ext" and a local one "m".
    static MDefinedClassInfo* define(const char* name, bool handle)
    {
        MDefinedClassInfo* record = MDefinedClassInfo::create(COSString(name), false, nullptr);
        if (handle)
            record->superclassNames().emplace_back("handle");
        const char* objectName[] = { "obj" };
        record->addMethod(
            COSNameID("delete"), "delete", false, 0, nullptr, 1, nullptr, nullptr, objectName, false);
        record->addMethod(COSNameID("ext"), "ext", true, 0, nullptr, 0, nullptr, nullptr, nullptr, false);
        record->addMethod(COSNameID("m"), "m", false, 0, nullptr, 0, nullptr, nullptr, nullptr, false);
        return record;
    }
    static COSClassI* build(MDefinedClassInfo* record, const char* name)
    {
        record->setBeingDefined(false);
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        EXPECT_NE(cls, nullptr);
        cls->checkClass(true);
        return cls;
    }
    /// The first description of the name the class can call, its own or inherited.
    static COSMethodInfo* method(COSClassI* cls, const char* name)
    {
        COSMethodList* list = cls->getAnyMethod(COSNameID(name));
        COSIterator it = list ? list->getMethods() : COSIterator();
        return it.hasMoreElements() ? cosiToMethod(it.nextElement()) : nullptr;
    }
};

TEST_F(ClassFileQueriesTest, MethodPredicatesTellTheKindsOfClassFileMethodsApart)
{
    COSClassI* handle = build(define("H", true), "H");
    COSClassI* value = build(define("V", false), "V");
    struct Row {
        const char* what;
        COSMethodInfo* method;
        bool destructor;
        bool external;
        // No dispatcher: a class-file method's file is found nowhere.
        const char* fullPath;
    };
    const char* const nowhere = "Not on DOVRIK path";
    const Row rows[] = {
        { "a handle class file's delete", method(handle, "delete"), true, false, nowhere },
        { "a value class's ordinary delete", method(value, "delete"), false, false, nowhere },
        { "a method in a file of the class folder", method(handle, "ext"), false, true, nowhere },
        { "a local function of the class file", method(handle, "m"), false, false, nowhere },
        { "a method of a class built in the library", method(handle, "isvalid"), false, false, nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.method, nullptr);
        EXPECT_EQ(omIsDestructorMethod(row.method), row.destructor);
        EXPECT_EQ(omIsMethodExternal(row.method), row.external);
        const char* const path = omGetScopedMethodFullPath(row.method);
        EXPECT_EQ(path ? std::string(path) : "<null>", row.fullPath ? std::string(row.fullPath) : "<null>");
    }
    EXPECT_FALSE(omIsDestructorMethod(nullptr));
    EXPECT_FALSE(omIsMethodExternal(nullptr));
    EXPECT_EQ(omGetScopedMethodFullPath(nullptr), nullptr);
}

TEST_F(ClassFileQueriesTest, ClassFunctionsAreTheFunctionsOfOtherClassFoldersOfTheName)
{
    MDefinedClassInfo* record = define("C", false);
    EXPECT_FALSE(omIsClassFunction(record, "m")) << "before the class is built";
    COSClassI* cls = build(record, "C");
    // What a class folder elsewhere on the path contributes, taking and giving anything.
    for (const char* name : { "f", "m" }) {
        auto* classFunction = new MFunctionInfo(COSString(name), name, record);
        classFunction->createSignature({ COSNameID("varargout") }, {}, { COSNameID("varargin") }, {});
        cls->addMethod(classFunction);
    }
    cls->updateClass();
    struct Row {
        const char* name;
        bool classFunction;
    };
    for (const Row& row : { Row { "f", true }, Row { "m", true }, Row { "ext", false },
             Row { "delete", false }, Row { "neverNamedAnywhere", false } }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(omIsClassFunction(record, row.name), row.classFunction);
    }
    EXPECT_FALSE(omIsClassFunction(record, nullptr));
    EXPECT_FALSE(omIsClassFunction(nullptr, "f"));
}

TEST_F(ClassFileQueriesTest, TheClassOfAMethodCallIsBuiltAndNeverOneStillBeingRead)
{
    MDefinedClassInfo* record = define("C", false);
    expectError<RecursiveDefinitionMsgException>("DOVRIK:class:RecursiveDefinition",
        "The definition of class 'C' refers to itself.", [&] { getMethodClass(COSNameID("C"), nullptr); });
    record->setBeingDefined(false);
    COSClassI* cls = getMethodClass(COSNameID("C"), nullptr);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(record->getClassObject(), cls);
    EXPECT_EQ(getMethodClass(COSNameID("NoSuchClass"), nullptr), nullptr);
}

} // namespace
} // namespace tesk
