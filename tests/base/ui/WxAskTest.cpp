// The window's ask port: an answer remembered under "AskAgain" is given without showing the box, and a
// stored value that is no answer is ignored.
#include "base/ui/WxAsk.h"

#include "support/WxTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;

struct StoredCase {
    const char* name;
    std::optional<std::int32_t> stored;
    std::optional<AskAnswer> expected;
};
const StoredCase kStoredCases[] = {
    { "NothingStored", std::nullopt, std::nullopt },
    { "ZeroMeansAsk", 0, std::nullopt },
    { "Ok", 1, AskAnswer::Ok },
    { "Yes", 2, AskAnswer::Yes },
    { "No", 3, AskAnswer::No },
    { "Cancel", 4, AskAnswer::Cancel },
    { "PastTheLastAnswer", 5, std::nullopt },
    { "Negative", -2, std::nullopt },
};
class StoredAnswerTest : public testing::TestWithParam<StoredCase>
{
};
TEST_P(StoredAnswerTest, ReadsTheAskAgainValue)
{
    MemorySettingsStore store;
    if (GetParam().stored)
        store.Set(ui::kAskAgainSection, u"ReplaceAll", SettingValue { *GetParam().stored });
    EXPECT_EQ(ui::StoredAnswer(store, u"ReplaceAll"), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Values, StoredAnswerTest, testing::ValuesIn(kStoredCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WxAsk, RememberedAnswerIsGivenWithoutAsking)
{
    MemorySettingsStore store;
    store.Set(ui::kAskAgainSection, u"ReplaceAll", SettingValue { std::int32_t { 3 } });
    ui::WxAsk ask(nullptr, store);
    Question question;
    question.text = u"Replace all?";
    question.buttons = AskButtons::YesNo;
    question.dontAskAgainKey = u"ReplaceAll";
    // A shown box would wait for a click that never comes: the test would hang, not pass.
    EXPECT_EQ(ask.Ask(question), AskAnswer::No);
}

} // namespace
