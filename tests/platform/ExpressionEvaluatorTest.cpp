// The environment's evaluation of attribute texts and its "regexprep", as class files use them.
#include <gtest/gtest.h>

#include <tesk/teskHostHooks.h>

#include "dispatcher/Mdispatcher.h"
#include "platform/sim/ClassFileEnvironment.h"
#include "tests/support/ExpectError.h"
#include "vq/vq.h"

#include <memory>
#include <string>
#include <vector>

using testsupport::expectError;

namespace {

// What an array holds, written out: class, size and values.
std::string show(const vqArray_tag* a)
{
    std::string text
        = std::string(vqGetClassName(a)) + " " + std::to_string(vqGetM(a)) + "x" + std::to_string(vqGetN(a));
    const std::size_t n = vqGetNumberOfElements(a);
    if (a->classID() == vqCharClass)
        return text + " '" + vqArrayToStdString(a) + "'";
    text += " [";
    for (std::size_t i = 0; i < n; ++i) {
        if (i)
            text += " ";
        if (a->classID() == vqCellClass)
            text += "(" + show(vqGetCell(a, i)) + ")";
        else if (a->classID() == vqLogicalClass)
            text += vqGetLogicals(a)[i] ? "1" : "0";
        else
            text += std::to_string(static_cast<const double*>(vqGetData(a))[i]).substr(0, 4);
    }
    return text + "]";
}

class ExpressionEvaluatorTest : public testing::Test {
protected:
    // The value of the text through the host's hook, as the builder asks for it.
    std::string value(const char* text)
    {
        vqArray_tag* a = omExprToArray(text, nullptr);
        const std::string shown = show(a);
        vqDestroyArray(a);
        return shown;
    }

    mdsim::DispatcherScope scope;
    simclassfile::ClassFileEnvironment environment { scope.dispatcher() };
};

TEST_F(ExpressionEvaluatorTest, LiteralValues)
{
    struct Row {
        const char* text;
        const char* shown;
    };
    const Row rows[] = {
        { "1.5", "double 1x1 [1.50]" },
        { " -2 ", "double 1x1 [-2.0]" },
        { "'it''s'", "char 1x4 'it's'" },
        { "''", "char 1x0 ''" },
        { "true", "logical 1x1 [1]" },
        { "false", "logical 1x1 [0]" },
        { "[]", "double 0x0 []" },
        { "[1 2 3]", "double 1x3 [1.00 2.00 3.00]" },
        { "[1, -2]", "double 1x2 [1.00 -2.0]" },
        { "{}", "cell 0x0 []" },
        { "{1, 'a' {true, []}}",
            "cell 1x3 [(double 1x1 [1.00]) (char 1x1 'a') (cell 1x2 [(logical 1x1 [1]) "
            "(double 0x0 [])])]" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(value(row.text), row.shown) << row.text;
}

TEST_F(ExpressionEvaluatorTest, NamesReachLocalFunctionsThenRegisteredBodies)
{
    Mlm_DOVRIK_fn* module = scope.dispatcher().create_fh_DOVRIK_fn("/d/C.m", nullptr)->get_lm();
    std::vector<int> inputs;
    module->add_local_function(std::make_unique<mdsim::LanguageFunction>(
        MfunctionFacts { "f", kClassMethodFunctionType, {}, true, "/d/C.m" },
        [&](int, vqArray_tag** outs, int nin, vqArray_tag**) {
            inputs.push_back(nin);
            outs[0] = vqCreateString("local");
        },
        module));
    simclassfile::registerBody(
        "f", [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = vqCreateString("registered"); });
    simclassfile::registerBody("pkg.g", [](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
        outs[0] = vqCreateString(nin == 2 ? vqArrayToStdString(ins[1]).c_str() : "?");
    });

    EXPECT_EQ(value("f"), "char 1x10 'registered'") << "no context module";
    {
        simclassfile::ContextModule reading(module);
        EXPECT_EQ(value("f"), "char 1x5 'local'");
        EXPECT_EQ(value("{f(1, 2), pkg.g(1, 'x')}"), "cell 1x2 [(char 1x5 'local') (char 1x1 'x')]");
    }
    EXPECT_EQ(inputs, (std::vector<int> { 0, 2 }));
    // A class name constructs an object of the class.
    vqArray_tag* object = omExprToArray("RRTable()", nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(vqGetClassName(object), "RRTable");
    vqDestroyArray(object);
    // A function's own module is its context.
    vqArray_tag* a = simclassfile::evaluate("f()", module->get_first_function());
    EXPECT_EQ(show(a), "char 1x5 'local'");
    vqDestroyArray(a);
}

TEST_F(ExpressionEvaluatorTest, ErrorsLeaveNoTemporariesBehind)
{
    simclassfile::registerBody("nothing", [](int, vqArray_tag**, int, vqArray_tag**) {});
    const long arrays = vqsim::liveArrays();
    expectError<vq::ArrayException>(simclassfile::kUndefined, "Undefined function or variable 'pkg.X'.",
        [&] { omExprToArray("{1, [2 3], pkg.X}", nullptr); });
    expectError<vq::ArrayException>(simclassfile::kNoValue, "'nothing' gave no value.",
        [&] { omExprToArray("{1, nothing(2)}", nullptr); });
    for (const char* text : { "", "1 2", "[1 2", "'open", "f(1 2)", "{1,, 2}", "@x" })
        expectError<vq::ArrayException>(simclassfile::kParseError,
            std::string("Cannot read the expression '") + text + "'.", [&] { omExprToArray(text, nullptr); });
    EXPECT_EQ(vqsim::liveArrays(), arrays);
}

TEST_F(ExpressionEvaluatorTest, RegexprepQuotesWholeDottedMetaClassNames)
{
    // Found as the builder finds it: bound by name from the executing function.
    Mdispatcher& d = scope.dispatcher();
    Mfunction_handle* binding
        = d.get_binding(Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack(),
            d.set_hfuncname_to_funcidx("regexprep"));
    ASSERT_NE(binding, nullptr);
    const auto replace = [&](const char* text, const char* pattern, const char* replacement) {
        vqArray_tag* in[] = { vqCreateString(text), vqCreateString(pattern), vqCreateString(replacement) };
        vqArray_tag* out = nullptr;
        binding->lookup(3, in)->dispatch_fh(1, &out, 3, in);
        const std::string result = vqArrayToStdString(out);
        for (vqArray_tag* a : in)
            vqDestroyArray(a);
        vqDestroyArray(out);
        return result;
    };
    constexpr const char* kPattern = "?(\\.?\\w+)+";
    constexpr const char* kReplacement = "tesk_meta_class_without_init_('$1')";
    EXPECT_EQ(replace("{?A, ?pkg.sub.B}", kPattern, kReplacement),
        "{tesk_meta_class_without_init_('A'), tesk_meta_class_without_init_('pkg.sub.B')}");
    EXPECT_EQ(replace("?", kPattern, kReplacement), "?") << "no name after it";
    EXPECT_EQ(replace("a?b", kPattern, kReplacement), "atesk_meta_class_without_init_('b')");
    EXPECT_EQ(replace("abbc", "b+", "[$&]"), "a[bb]c");
    EXPECT_EQ(replace("x.y+z", "[.+]", "-"), "x-y-z") << "signs in brackets are plain";
    EXPECT_EQ(replace("abab-ab", "(ab)+", "<$1>"), "<abab>-<ab>") << "a repeated group's token";
    expectError<vq::ArrayException>(
        vq::kErrInvalidArgument, "regexprep: The pattern cannot be read.", [&] { replace("a", "(a", "b"); });
}

} // namespace
