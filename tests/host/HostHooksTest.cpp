// The environment's services handed in as hooks, and the class-file test built on two of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <rulo/ruClassFile.h>
#include <rulo/ruDir.h>
#include <rulo/rusim.h>
#include <tesk/teskHostHooks.h>
#include <ut/ut.h>
#include <vq/vq.h>
#include <vq/vqError.h>

namespace fs = std::filesystem;

namespace {

struct HookRecord {
    int reads = 0;
    int asks = 0;
    int modeDuringAsk = 99;
    std::string text;
    bool raise = false;
};

HookRecord record;

void readFile(ut_memory_context*, char** text, std::size_t* length, const char* fileName)
{
    ++record.reads;
    std::ifstream in(fileName, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *text = static_cast<char*>(utMalloc(content.size() + 1));
    std::memcpy(*text, content.c_str(), content.size() + 1);
    *length = content.size();
}

bool startsWithClassdef(const char* text, std::size_t length, const char*)
{
    ++record.asks;
    record.modeDuringAsk = vqSetErrorMode(0);
    vqSetErrorMode(record.modeDuringAsk);
    record.text.assign(text, length);
    if (record.raise)
        vqErrMsgIdAndTxt("test:parse", "cannot parse");
    return record.text.rfind("classdef", 0) == 0;
}

class HostHooksTest : public testing::Test {
protected:
    void SetUp() override
    {
        record = {};
        rusim::reset();
        std::string pattern = (fs::temp_directory_path() / "hooks-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        write("C.m", "classdef C\nend\n");
        write("f.m", "function f\nend\n");
        write("empty.m", "");
    }
    void TearDown() override
    {
        teskSetMfileReadFcn(nullptr);
        teskSetIsClassFcn(nullptr);
        rusim::reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void write(const char* name, const std::string& text) const { std::ofstream(root / name) << text; }
    std::string pathOf(const char* name) const { return (root / name).string(); }

    fs::path root;
};

TEST_F(HostHooksTest, WithoutBothFileHooksOrForAnEmptyFileNoFileIsAClassFile)
{
    struct Case {
        teskMfileReadFcn read;
        teskIsClassFcn isClass;
        const char* file;
    };
    const Case cases[] = {
        { nullptr, nullptr, "C.m" },
        { readFile, nullptr, "C.m" },
        { nullptr, startsWithClassdef, "C.m" },
        { readFile, startsWithClassdef, "empty.m" },
        { readFile, startsWithClassdef, "missing.m" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        record = {};
        teskSetMfileReadFcn(c.read);
        teskSetIsClassFcn(c.isClass);
        EXPECT_FALSE(isFileClassdefFcnWrapper(pathOf(c.file).c_str()));
        EXPECT_EQ(record.reads, 0);
        EXPECT_EQ(record.asks, 0);
    }
    EXPECT_FALSE(isFileClassdefFcnWrapper(nullptr));
}

TEST_F(HostHooksTest, TheIsClassHookAnswersUnderErrorModeZeroAndTheTextIsAlwaysFreed)
{
    teskSetMfileReadFcn(readFile);
    teskSetIsClassFcn(startsWithClassdef);
    const int mode = vqSetErrorMode(-1);
    const long blocks = utsim::liveBlocks();
    EXPECT_TRUE(isFileClassdefFcnWrapper(pathOf("C.m").c_str()));
    EXPECT_EQ(record.text, "classdef C\nend\n");
    EXPECT_EQ(record.modeDuringAsk, 0);
    EXPECT_FALSE(isFileClassdefFcnWrapper(pathOf("f.m").c_str()));
    EXPECT_EQ(record.asks, 2);
    EXPECT_EQ(utsim::liveBlocks(), blocks);

    record.raise = true;
    EXPECT_ANY_THROW(isFileClassdefFcnWrapper(pathOf("C.m").c_str()));
    EXPECT_EQ(utsim::liveBlocks(), blocks) << "the text of a failed ask";
    EXPECT_EQ(vqSetErrorMode(mode), -1) << "the mode comes back";
}

TEST_F(HostHooksTest, TheSearchPathAsksTheClassFileTest)
{
    const char* const extensions[] = { ".m", nullptr };
    teskSetMfileReadFcn(readFile);
    rusim::addpath(root);
    EXPECT_FALSE(ruDoesClassFileExist(ruGetEnvironmentPath(), "C", extensions));
    teskSetIsClassFcn(startsWithClassdef);
    EXPECT_TRUE(ruDoesClassFileExist(ruGetEnvironmentPath(), "C", extensions));
    EXPECT_FALSE(ruDoesClassFileExist(ruGetEnvironmentPath(), "f", extensions));
}

vqArray_tag* gEvaluated = nullptr;
Mfh_DOVRIK_fn* gScope = nullptr;

vqArray_tag* evaluate(const char*, Mfh_DOVRIK_fn* function)
{
    gScope = function;
    return gEvaluated;
}

vqArray_tag* first(vqArray_tag*)
{
    return gEvaluated;
}

vqArray_tag* second(vqArray_tag* array)
{
    return array;
}

TEST_F(HostHooksTest, TheOtherHooksAnswerTheirDefaultsUntilSetAndTheLastSettingHolds)
{
    vqArray_tag* value = vqCreateDoubleMatrix(1, 1, vqReal);
    gEvaluated = vqCreateDoubleMatrix(1, 1, vqReal);
    EXPECT_EQ(omExprToArray("1+1", nullptr), nullptr) << "no hook";
    EXPECT_EQ(teskPreLoadObject(value), value);
    EXPECT_EQ(teskPostSaveObject(value), value);
    EXPECT_EQ(omMakeZUVRefsExternal(value), nullptr);
    EXPECT_EQ(omMakeZUVRefsInternal(value), nullptr);
    EXPECT_FALSE(teskIsHandle(value));

    teskSetExprToArrayFcn(evaluate);
    EXPECT_EQ(omExprToArray(nullptr, nullptr), nullptr) << "a null text";
    auto* scope = reinterpret_cast<Mfh_DOVRIK_fn*>(&record);
    EXPECT_EQ(omExprToArray("1+1", scope), gEvaluated);
    EXPECT_EQ(gScope, scope);

    teskSetPreLoadObjectFcn(first);
    teskSetPostLoadObjectFcn(first);
    teskSetExtIntConvFcns(first, second);
    EXPECT_EQ(teskPreLoadObject(value), gEvaluated);
    EXPECT_EQ(teskPostSaveObject(value), gEvaluated);
    EXPECT_EQ(omMakeZUVRefsExternal(value), gEvaluated);
    EXPECT_EQ(omMakeZUVRefsInternal(value), value);
    teskSetPreLoadObjectFcn(second);
    EXPECT_EQ(teskPreLoadObject(value), value) << "the second setting";
    teskSetIsHandleFcn([](const vqArray_tag*) { return true; });
    EXPECT_TRUE(teskIsHandle(value));

    for (auto reset : { teskSetPreLoadObjectFcn, teskSetPostLoadObjectFcn })
        reset(nullptr);
    teskSetExtIntConvFcns(nullptr, nullptr);
    teskSetExprToArrayFcn(nullptr);
    teskSetIsHandleFcn(nullptr);
    teskDefineClass();
    vqDestroyArray(value);
    vqDestroyArray(gEvaluated);
}

} // namespace
