// The table of built-in class functions as the dispatcher loads it.
#include <gtest/gtest.h>

#include <dispatcher/ClassBuiltins.h>
#include <dispatcher/Mdispatcher.h>
#include <tesk/QueryDVFcnTable_tesk.h>
#include <tesk/teskClassListings.h>
#include <tesk/teskConstructionHandlers.h>
#include <tesk/teskMetaClassHandlers.h>
#include <tesk/teskParentFunction.h>
#include <vq/vq.h>

#include <stdexcept>
#include <vector>

#include "tests/support/GlobalRegistrations.h"

namespace {

const mdBuiltinTable* asLoaded(const teskBuiltinTable* table)
{
    // The dispatcher reads the table through its own declaration of the same layout.
    return reinterpret_cast<const mdBuiltinTable*>(table);
}

Mfunction_handle* builtinNamed(Mdispatcher& dispatcher, const char* name)
{
    return dispatcher.lookup_builtin(dispatcher.set_hfuncname_to_funcidx(name), 0, nullptr);
}

class BuiltinTableTest : public testsupport::RegistryTest {
protected:
    vq::TemporaryScope temporaries;
    mdsim::DispatcherScope scope;
};

TEST_F(BuiltinTableTest, RowsComeInTheDispatchersOrderAndEndWithANull)
{
    const teskBuiltinTable* table = QueryDVFcnTable_tesk();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->handlers, QueryDVFcns_tesk());
    EXPECT_EQ(table->count, 23);
    const teskBuiltinHandler* rows = QueryDVFcns_tesk();
    EXPECT_EQ(rows[0], &teskInstance);
    EXPECT_EQ(rows[1], &teskParentFunction);
    EXPECT_EQ(rows[2], &teskMetaClass);
    EXPECT_EQ(rows[3], &teskMetaClassUser);
    EXPECT_EQ(rows[4], &teskSuperclassConstruct);
    EXPECT_EQ(rows[5], &teskSuperclassConstruct);
    EXPECT_EQ(rows[6], &teskConstructorDone);
    EXPECT_EQ(rows[7], &teskIsObject);
    EXPECT_EQ(rows[8], &teskProperties);
    EXPECT_EQ(rows[9], &teskEvents);
    EXPECT_EQ(rows[10], &teskSuperclasses);
    EXPECT_EQ(rows[11], &teskEnumeration);
    EXPECT_EQ(rows[12], &teskMetaClassWithoutInit);
    for (int row = 0; row < 23; ++row)
        EXPECT_NE(rows[row], nullptr) << row;
    EXPECT_EQ(rows[23], nullptr);
}

TEST_F(BuiltinTableTest, TheDispatcherLoadsTheTableUnderItsNames)
{
    ASSERT_TRUE(mdsim::loadClassBuiltins(scope.dispatcher(), asLoaded(QueryDVFcnTable_tesk())));
    Mfunction_handle* isObject = builtinNamed(scope.dispatcher(), "tesk_is_object_");
    ASSERT_NE(isObject, nullptr);
    vqArray_tag* input = vqCreateString("text");
    vqArray_tag* output = nullptr;
    isObject->dispatch_fh(1, &output, 1, &input);
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(vqGetLogicals(output)[0]);

    // A row still to come says which.
    Mfunction_handle* classFunction = builtinNamed(scope.dispatcher(), "tesk_class_");
    ASSERT_NE(classFunction, nullptr);
    try {
        classFunction->dispatch_fh(1, &output, 1, &input);
        ADD_FAILURE() << "the row ran";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "mdClassFcn is not available yet");
    }
}

TEST_F(BuiltinTableTest, TheDispatcherRefusesATableThatDoesNotMatchItsList)
{
    const teskBuiltinTable* shipped = QueryDVFcnTable_tesk();
    std::vector<teskBuiltinHandler> unclosed(shipped->handlers, shipped->handlers + 23);
    unclosed.push_back(&teskIsObject);
    std::vector<teskBuiltinHandler> gap(shipped->handlers, shipped->handlers + 24);
    gap[8] = nullptr;
    struct Case {
        const char* name;
        teskBuiltinTable table;
    };
    const Case cases[] = {
        { "another signature", { shipped->handlers, shipped->signature + 1, 23 } },
        { "22 rows", { shipped->handlers, shipped->signature, 22 } },
        { "no rows", { nullptr, shipped->signature, 23 } },
        { "no closing null", { unclosed.data(), shipped->signature, 23 } },
        { "an empty row", { gap.data(), shipped->signature, 23 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(mdsim::loadClassBuiltins(scope.dispatcher(), asLoaded(&c.table)));
        EXPECT_EQ(builtinNamed(scope.dispatcher(), "tesk_instance_"), nullptr);
    }
    EXPECT_FALSE(mdsim::loadClassBuiltins(scope.dispatcher(), nullptr));
}

} // namespace
