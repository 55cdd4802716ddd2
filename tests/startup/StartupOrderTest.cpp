// The order in which the context's start-up runs the start-up routines. This
// program defines the routines itself, as recorders, so the library's own are
// not linked in; nothing else of the class system starts here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <services/Feature.h>
#include <tesk/omInitOpaqueTESKInterface.h>

#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/StartupRoutines.h"
#include "tests/support/NewProcess.h"

namespace {

std::vector<std::string>& ran()
{
    static std::vector<std::string> log;
    return log;
}

/// What the first routine saw of the context.
tesk::COSContextI* contextSeenInside = nullptr;
std::string metaClassSeenInside;
/// Whether a start-up routine asks for the host's start-up, as a host callback reached from inside
/// start-up may.
bool startHostFromInside = false;

void record(const char* routine)
{
    ran().push_back(routine);
}

} // namespace

namespace tesk {

void teskInitSchemaPackage()
{
    record("teskInitSchemaPackage");
    contextSeenInside = COSContextI::igetThreadContext();
    const char* name = getSchemaClassClassID().getText();
    metaClassSeenInside = name ? name : "";
}
bool teskRegisterTESKOpaqueInterface()
{
    record("teskRegisterTESKOpaqueInterface");
    return true;
}
void teskInitSchemaClasses()
{
    record("teskInitSchemaClasses");
    if (startHostFromInside)
        omInitOpaqueTESKInterface();
}
void registerHeterogeneousClass()
{
    record("registerHeterogeneousClass");
}
void teskInitQAFFileSubSystem()
{
    record("teskInitQAFFileSubSystem");
}
void registerBuiltinClasses()
{
    record("registerBuiltinClasses");
}
void registerCopyableClass()
{
    record("registerCopyableClass");
}
void registerSetGetClass()
{
    record("registerSetGetClass");
}
void registerUnknownPropHandlerClass()
{
    record("registerUnknownPropHandlerClass");
}

} // namespace tesk

namespace {

TEST(StartupOrder, FirstFetchRunsEachRoutineOnceInItsOrder)
{
    tesk::COSContextI* context = tesk::COSContextI::igetThreadContext();
    const std::vector<std::string> expected
        = { "teskInitSchemaPackage", "teskRegisterTESKOpaqueInterface", "teskInitSchemaClasses",
              "registerHeterogeneousClass", "teskInitQAFFileSubSystem", "registerBuiltinClasses",
              "registerCopyableClass", "registerSetGetClass", "registerUnknownPropHandlerClass" };
    EXPECT_EQ(expected, ran());
    // A fetch from inside start-up gets the context being started, and the
    // meta-class names are interned before the first routine runs.
    EXPECT_EQ(context, contextSeenInside);
    EXPECT_EQ("meta.class", metaClassSeenInside);

    EXPECT_EQ(context, tesk::COSContextI::igetThreadContext());
    context->init();
    EXPECT_EQ(expected, ran());
}

TEST(StartupOrder, HostStartUpStartsTheContextAndACallFromInsideDoesNothing)
{
    testsupport::inNewProcess([] {
        startHostFromInside = true;
        omInitOpaqueTESKInterface();
        EXPECT_TRUE(tesk::COSContextI::igetThreadContext()->isInitialized());
        EXPECT_EQ(1, std::count(ran().begin(), ran().end(), "teskInitSchemaClasses"));
        EXPECT_EQ(1, svsim::featureRegistrations("TreeConnect"));
    });
}

} // namespace
