// The meta-classes' second start-up phase: the four bootstrap meta-classes are completed in
// order and become handle classes with their tables, meta.DynamicProperty is built in full, and
// a class under meta.MetaData joins the heterogeneous hierarchy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSContext.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodList.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/NameTexts.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/NewProcess.h"

namespace tesk {
namespace {

using Calls = std::vector<std::string>;
using tesk::test::texts;

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// meta.MetaData among them: meta.property's definition builds it as its superclass.
const char* const kSecondPhase[]
    = { "meta.MetaData", "meta.property", "meta.method", "meta.event", "meta.class", "meta.DynamicProperty" };

/// The calls of one operation whose first argument is a class of the second phase, in order.
Calls secondPhaseCallsOf(const sim::RecordingObjectSystem& os, const std::string& operation)
{
    Calls found;
    for (const std::string& call : os.callsOf(operation))
        for (const char* name : kSecondPhase)
            if (call.rfind(operation + "(" + name + ",", 0) == 0)
                found.push_back(call);
    return found;
}

TEST(MetaStartup, TheMetaClassesAreCompletedInOrderEachUnderItsSuperclass)
{
    testsupport::inNewProcess([] {
        // In place before the first fetch, so that it hears every registration of start-up.
        sim::RecordingObjectSystem os;
        mdsim::setObjectSystem(&os);
        COSContext::getThreadContext();

        // Each registers as its build ends, with its direct superclass among its parents by then:
        // meta.MetaData, built inside meta.property's build, ends first.
        EXPECT_EQ((Calls { "addOpaqueClass(meta.MetaData,1)", "addOpaqueClass(meta.property,1)",
                      "addOpaqueClass(meta.method,1)", "addOpaqueClass(meta.event,1)",
                      "addOpaqueClass(meta.class,1)", "addOpaqueClass(meta.DynamicProperty,1)" }),
            secondPhaseCallsOf(os, "addOpaqueClass"));
        EXPECT_EQ(
            (Calls { "addOpaqueParent(meta.MetaData,handle)", "addOpaqueParent(meta.property,meta.MetaData)",
                "addOpaqueParent(meta.method,meta.MetaData)", "addOpaqueParent(meta.event,meta.MetaData)",
                "addOpaqueParent(meta.class,meta.MetaData)",
                "addOpaqueParent(meta.DynamicProperty,meta.property)" }),
            secondPhaseCallsOf(os, "addOpaqueParent"));
    });
}

class MetaStartupTest : public testsupport::RegistryTest { };

TEST_F(MetaStartupTest, BootstrapMetaClassesAreHandleClassesWithTheirTables)
{
    const COSNameID handle("handle");
    struct Row {
        COSNameID id;
        // handle itself while a definition names no superclass of its own.
        const char* directSuperclass;
    };
    for (const Row& row : { Row { getSchemaPropertyClassID(), "meta.MetaData" },
             Row { getSchemaMethodClassID(), "meta.MetaData" },
             Row { getSchemaEventClassID(), "meta.MetaData" },
             Row { getSchemaClassClassID(), "meta.MetaData" },
             Row { getSchemaDynamicPropertyClassID(), "meta.property" } }) {
        const COSNameID& id = row.id;
        SCOPED_TRACE(id.getText());
        COSClassI* cls = COSClassI::igetClass(id, false);
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(cls->isInitialized());
        EXPECT_TRUE(cls->isDerivedFrom(handle));
        EXPECT_TRUE(contains(texts(cls->getSuperclasses()), row.directSuperclass));
        // handle holds no data: the instances keep the one block they were made with.
        EXPECT_EQ(cls->getNumberOfDataClasses(), 1u);
        EXPECT_EQ(cls->getSuperclassDataSpec(handle).blockIndex, 0);
        EXPECT_EQ(cls->getSuperclassDataSpec(handle).offset, 0);
        // Their member tables are built after handle came in: its isvalid beside the standard methods.
        for (const char* name : { "isvalid", "disp", "empty", "sort" })
            EXPECT_TRUE(cls->getAnyMethod(COSNameID(name))->getMethods().hasMoreElements()) << name;
        EXPECT_NE(cls->getPropertyList(), nullptr);
    }
}

void underMetaData(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

TEST_F(MetaStartupTest, AClassUnderMetaDataJoinsItsHeterogeneousHierarchy)
{
    COSGenericClass* description
        = COSGenericClass::createNewGenericClass(COSString("MetaDataChild"), &underMetaData);
    description->setHandleClass(true);
    COSClassI* cls = COSClassI::igetClass(COSNameID("MetaDataChild"), false);
    ASSERT_NE(cls, nullptr);
    cls->checkClass(true);
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID("dovrik.mixin.Heterogeneous")));
    EXPECT_EQ((std::vector<std::string> { "meta.MetaData", "MetaDataChild" }),
        texts(cls->getHeterogeneousSuperclasses()));
}

} // namespace
} // namespace tesk
