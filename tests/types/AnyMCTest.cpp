// Arrays held as values: shared copies in and out, and the empty array of a type's class,
// found once through the dispatcher's object system or this system's classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"
#include "types/AnyMC.h"

namespace tesk {
namespace {

// Pointers do not convert to std::size_t, so the braces pick the vector's iterator-range
// constructor and copy the dimensions: a 0-by-0 array gives { 0, 0 }.
std::vector<std::size_t> dimsOf(const vqArray_tag* a)
{
    return { vqGetDims(a), vqGetDims(a) + vqGetNumberOfDimensions(a) };
}

const std::vector<std::size_t> kEmpty = { 0, 0 };

/// A type's conversion before its class is known.
AnyMC unresolved(const char* typeName)
{
    // The -1 takes the place of a class identifier, so createEmpty() has to look the name up; the
    // last test passes vqDoubleClass instead and sees no query.
    return AnyMC(COSNameID(typeName), -1, false);
}

// Sends the dispatcher's questions about class names to a recording object system, so that a test
// can check both the array it gets and how often, and under which name, a class was asked for.
class AnyMCTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        mdsim::setObjectSystem(&os);
    }

    COSClassI* addClass(const char* name)
    {
        COSClassI* cls = addGlobal(new classtest::TestClassInfo(name, &record));
        cls->checkClass(true);
        return cls;
    }

    // Gives the getTypeIdx calls since the log was last cleared, then clears the whole log, so
    // that each check sees just the queries of its own step. Calling it and dropping the result
    // serves as a reset.
    std::vector<std::string> typeQueries()
    {
        std::vector<std::string> queries = os.callsOf("getTypeIdx");
        os.clearCalls();
        return queries;
    }

    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    classtest::ClassRecord record;
};

TEST_F(AnyMCTest, BuiltinClassNamesGiveEmptyArraysOfTheirClassAskingOnce)
{
    struct Case {
        const char* name;
        vqClassID id;
    } cases[] = {
        { "int8", vqInt8Class },
        { "uint64", vqUint64Class },
        { "double", vqDoubleClass },
        { "single", vqSingleClass },
        { "char", vqCharClass },
        { "cell", vqCellClass },
        { "logical", vqLogicalClass },
        { "struct", vqStructClass },
        // No empty handle or class-folder object: an empty double stands for them.
        { "function_handle", vqDoubleClass },
        { "object", vqDoubleClass },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnyMC conversion = unresolved(c.name);
        // The second round must give the same kind of array without a new query: after both, the
        // log holds one entry for the name.
        for (int call = 0; call < 2; ++call) {
            vqArray_tag* empty = conversion.createEmpty();
            ASSERT_NE(empty, nullptr);
            EXPECT_EQ(empty->classID(), c.id);
            EXPECT_EQ(dimsOf(empty), kEmpty);
            EXPECT_FALSE(empty->isComplex());
            if (c.id == vqStructClass) {
                EXPECT_EQ(vqGetNumberOfFields(empty), 0);
            }
            vqDestroyArray(empty);
        }
        EXPECT_EQ(typeQueries(), std::vector<std::string> { "getTypeIdx(" + std::string(c.name) + ")" });
    }
    // The opaque type has no empty array the array library can make by class.
    EXPECT_EQ(unresolved("opaque").createEmpty(), nullptr);
}

TEST_F(AnyMCTest, ClassOfThisSystemGivesAnEmptyObjectArrayOfIt)
{
    COSClassI* cls = addClass("AnyMCValue");
    const AnyMC conversion = unresolved("AnyMCValue");
    // Object arrays ask for their class's index themselves; the conversion asks once more, the
    // first time only.
    std::vector<std::size_t> questions;
    // If making an object array takes n queries by itself, the three rounds count n + 1, n and n.
    // The checks compare rounds with each other, so they hold whatever n is.
    for (int call = 0; call < 3; ++call) {
        // Drops what adding the class or the checks of the round before have logged, so that the
        // count covers createEmpty() alone.
        typeQueries();
        vqArray_tag* empty = conversion.createEmpty();
        questions.push_back(typeQueries().size());
        ASSERT_TRUE(teskIsTESK(empty));
        EXPECT_EQ(dimsOf(empty), kEmpty);
        EXPECT_EQ(omGetHomogeneousClass(empty, false), cls);
        vqDestroyArray(empty);
    }
    EXPECT_EQ(questions[0], questions[1] + 1);
    EXPECT_EQ(questions[2], questions[1]);
}

// Until a name is found to name a class, each call asks again: the class may be loaded later.
TEST_F(AnyMCTest, UnknownNameIsAnEmptyDoubleAndResolvedAnewEachCall)
{
    // One conversion serves the whole test. Its two failed lookups must not be remembered, or the
    // class added below would not be found by the third call.
    const AnyMC conversion = unresolved("AnyMCLater");
    for (int call = 0; call < 2; ++call) {
        vqArray_tag* empty = conversion.createEmpty();
        EXPECT_EQ(empty->classID(), vqDoubleClass);
        EXPECT_EQ(dimsOf(empty), kEmpty);
        vqDestroyArray(empty);
    }
    EXPECT_EQ(
        typeQueries(), (std::vector<std::string> { "getTypeIdx(AnyMCLater)", "getTypeIdx(AnyMCLater)" }));

    // The conversion is older than this class, yet its next call has to give an object array of
    // it.
    COSClassI* cls = addClass("AnyMCLater");
    vqArray_tag* objects = conversion.createEmpty();
    ASSERT_TRUE(teskIsTESK(objects));
    EXPECT_EQ(omGetHomogeneousClass(objects, false), cls);
    vqDestroyArray(objects);
}

TEST_F(AnyMCTest, WithoutAnObjectSystemBuiltinNamesWaitForOne)
{
    const AnyMC conversion = unresolved("int8");
    mdsim::setObjectSystem(nullptr);
    vqArray_tag* unknown = conversion.createEmpty();
    EXPECT_EQ(unknown->classID(), vqDoubleClass);
    mdsim::setObjectSystem(&os);
    vqArray_tag* resolved = conversion.createEmpty();
    EXPECT_EQ(resolved->classID(), vqInt8Class);
    vqDestroyArray(unknown);
    vqDestroyArray(resolved);
}

// While the caller runs, its import of pkg.Thing turns the query for Thing into pkg.Thing; the
// wildcard import other.* leaves no query of its own. After the caller returns, the plain name is
// asked for, so the imported name has not stuck to the conversion.
TEST_F(AnyMCTest, NameIsAskedForAsTheRunningCodeImportsIt)
{
    const AnyMC conversion = unresolved("Thing");
    // The body runs at dispatch_fh below, after both imports are added, so createEmpty() sees them
    // as those of the running function.
    mdsim::LanguageFunction caller(MfunctionFacts { "caller", kFileFunctionType, {}, true, {} },
        [&](int, vqArray_tag**, int, vqArray_tag**) { vqDestroyArray(conversion.createEmpty()); });
    caller.add_import(ut_namehash_add(dispatcher.dispatcher().get_namehash(kFunctionNameHash), "other.*"));
    caller.add_import(ut_namehash_add(dispatcher.dispatcher().get_namehash(kFunctionNameHash), "pkg.Thing"));
    vqArray_tag* out = nullptr;
    caller.dispatch_fh(1, &out, 0, nullptr);
    EXPECT_EQ(typeQueries(), std::vector<std::string> { "getTypeIdx(pkg.Thing)" });
    vqDestroyArray(conversion.createEmpty());
    EXPECT_EQ(typeQueries(), std::vector<std::string> { "getTypeIdx(Thing)" }) << "outside the caller";
}

TEST_F(AnyMCTest, ArraysGoInAndOutAsSharedCopies)
{
    // The class is given from the start, so the empty name is never looked up.
    const AnyMC any(COSNameID(), vqDoubleClass, false);
    // A null value stays null on the way in but becomes an empty double on the way out, so the
    // language receives an array in either case.
    EXPECT_TRUE(any.from(COSValue()).isZero());
    vqArray_tag* empty = pointerValue<vqArray_tag*>(any.to(COSValue()));
    EXPECT_EQ(empty->classID(), vqDoubleClass);
    EXPECT_EQ(dimsOf(empty), kEmpty);
    EXPECT_TRUE(typeQueries().empty()) << "\"any\" knows its class";

    vqArray_tag* held = nullptr;
    {
        // The text belongs to this inner scope and ends with it. The value from() gives must be a
        // copy with a life of its own, sharing the data while both exist.
        vq::TemporaryScope call;
        vqArray_tag* text = vqCreateString("abc");
        held = pointerValue<vqArray_tag*>(any.from(COSValue(text)));
        EXPECT_TRUE(vqIsShared(text));
    }
    ASSERT_EQ(vqArrayToStdString(held), "abc") << "outlives the caller's context";
    vqArray_tag* out = pointerValue<vqArray_tag*>(any.to(COSValue(held)));
    // A different array header over the same data: out and held are each destroyed on their own
    // below.
    EXPECT_NE(out, held);
    EXPECT_TRUE(vqIsShared(out));
    EXPECT_EQ(vqArrayToStdString(out), "abc");
    vqDestroyArray(out);
    vqDestroyArray(held);
    vqDestroyArray(empty);
}

} // namespace
} // namespace tesk
