#include <gtest/gtest.h>

#include "fl/i18n.h"
#include "resource/BaseMsgID.h"
#include "ut/ut.h"
#include "vq/vq.h"

#include <memory>
#include <string>
#include <utility>

namespace {

using component_DOVRIK::catalog_class::key_SetProhibited;

std::string catalogText(const resource_core::BaseMsgID& key)
{
    return fl::i18n::to_string(fl::i18n::MessageCatalog::get_message(key, fl::i18n::QzLocale::global()));
}

} // namespace

TEST(VqError, KeyErrorIsCaughtAsUserErrorAndAsStandardException)
{
    const key_SetProhibited key("Balance", "Account");
    try {
        vqErrMsgId(key);
    } catch (const fl::except::IUserException& e) {
        EXPECT_EQ(e.GetID(), key.getName());
        EXPECT_EQ(e.GetMessageTxt(), catalogText(key));
        EXPECT_NE(e.GetMessageTxt().find("Balance"), std::string::npos);
    }
    try {
        vqErrMsgId(key);
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), catalogText(key));
    }
}

TEST(VqError, CloneAndRethrowKeepIdentifierAndText)
{
    const char* const id = "DOVRIK:UndefinedFunction";
    std::unique_ptr<fl::except::IException> copy;
    try {
        vqErrMsgIdAndTxt(id, "%s", "Undefined function 'f'.");
    } catch (const fl::except::IException& e) {
        copy.reset(e.clone());
    }
    ASSERT_TRUE(copy);
    try {
        copy->rethrow();
    } catch (const fl::except::IUserException& e) {
        EXPECT_EQ(e.GetID(), id);
        EXPECT_EQ(e.GetMessageTxt(), "Undefined function 'f'.");
    }
}

TEST(VqError, FormattedAndNumberedErrors)
{
    struct Case {
        void (*raise)();
        std::string id;
        std::string text;
    } cases[] = {
        { [] { vqErrMsgIdAndTxt("T:x", "%d of %s", 3, "four"); }, "T:x", "3 of four" },
        { [] { vqErrMsgIdAndTxt(nullptr, nullptr); }, "", "" },
        { [] { vqErrMsg(10); }, vq::numberedErrorId(10), "" },
        { [] { vqErrMsg(39); }, vq::numberedErrorId(39), "" },
        { matrix::detail::error_minrhs, vq::kErrMinrhs, "" },
        { matrix::detail::error_maxrhs, vq::kErrMaxrhs, "" },
        { matrix::detail::error_maxlhs, vq::kErrMaxlhs, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        try {
            c.raise();
            ADD_FAILURE() << "no error";
        } catch (const fl::except::IUserException& e) {
            EXPECT_EQ(e.GetID(), c.id);
            if (!c.text.empty() || c.id.empty())
                EXPECT_EQ(e.GetMessageTxt(), c.text);
            else
                EXPECT_FALSE(e.GetMessageTxt().empty());
        }
    }
    EXPECT_NE(vq::numberedErrorId(10), vq::numberedErrorId(39));
}

TEST(VqError, TheLastErrorRaisedIsKeptUntilTheNext)
{
    const auto last = [] {
        const char* id = nullptr;
        const char* msg = nullptr;
        vqGetLastErrIdAndMsg(&id, &msg);
        return std::make_pair(std::string(id), std::string(msg));
    };
    vqsim::clearLastError();
    EXPECT_EQ(last(), std::make_pair(std::string(), std::string()));
    const key_SetProhibited key("Balance", "Account");
    const struct {
        void (*raise)();
        std::pair<std::string, std::string> expected;
    } cases[] = {
        { [] { vqErrMsgIdAndTxt("T:x", "%d of %s", 3, "four"); }, { "T:x", "3 of four" } },
        { [] { vqErrMsgId(key_SetProhibited("Balance", "Account")); }, { key.getName(), catalogText(key) } },
        { [] { vqErrMsg(10); }, { vq::numberedErrorId(10), "Matrix dimensions must agree." } },
        { matrix::detail::error_minrhs, { vq::kErrMinrhs, "Not enough input arguments." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.first);
        try {
            c.raise();
        } catch (const vq::ArrayException&) {
        }
        EXPECT_EQ(last(), c.expected);
        EXPECT_EQ(last(), c.expected) << "reading does not forget it";
    }
    vqsim::clearLastError();
    EXPECT_EQ(last(), std::make_pair(std::string(), std::string()));
}

TEST(VqWarning, LoggedInOrderAndPrintedOnlyWhenSwitchedOn)
{
    vqsim::clearWarnings();
    const key_SetProhibited first("a", "A");
    const key_SetProhibited second("b", "B");
    {
        utsim::OutputCapture quiet;
        vqWarningMsgId(first);
        EXPECT_EQ(quiet.text(), "");
    }
    vqsim::setPrintWarnings(true);
    {
        utsim::OutputCapture loud;
        vqWarningMsgId(second);
        EXPECT_EQ(loud.text(), "Warning: " + catalogText(second) + "\n");
    }
    vqsim::setPrintWarnings(false);
    const std::vector<vqsim::Warning> expected
        = { { first.getName(), catalogText(first) }, { second.getName(), catalogText(second) } };
    EXPECT_EQ(vqsim::warnings(), expected);
    vqsim::clearWarnings();
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST(VqError, ErrorModeIsSwitchedAndTheOldOneGivenBack)
{
    EXPECT_EQ(vqsim::errorMode(), 1);
    EXPECT_EQ(vqSetErrorMode(0), 1);
    EXPECT_EQ(vqSetErrorMode(-1), 0);
    EXPECT_EQ(vqsim::errorMode(), -1);
    EXPECT_EQ(vqSetErrorMode(1), -1);
}
