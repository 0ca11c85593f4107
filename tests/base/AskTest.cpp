// A question nobody can see takes its default, else the most careful of its buttons.
#include "base/core/Ask.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace nw;

struct CarefulCase {
    const char* name;
    AskButtons buttons;
    std::optional<AskAnswer> defaultAnswer;
    AskAnswer expected;
};
// Without a default, Cancel is chosen over No and No over Yes, and Ok-only can only give Ok. The
// last row sets Yes as the default, and it wins over the Cancel that YesNoCancel would otherwise
// yield.
const CarefulCase kCarefulCases[] = {
    { "OkOnlyIsOk", AskButtons::Ok, std::nullopt, AskAnswer::Ok },
    { "YesNoIsNo", AskButtons::YesNo, std::nullopt, AskAnswer::No },
    { "YesNoCancelIsCancel", AskButtons::YesNoCancel, std::nullopt, AskAnswer::Cancel },
    { "OkCancelIsCancel", AskButtons::OkCancel, std::nullopt, AskAnswer::Cancel },
    { "TheDefaultWins", AskButtons::YesNoCancel, AskAnswer::Yes, AskAnswer::Yes },
};
class CarefulAnswerTest : public testing::TestWithParam<CarefulCase>
{
};
TEST_P(CarefulAnswerTest, Answers)
{
    Question question;
    question.buttons = GetParam().buttons;
    question.defaultAnswer = GetParam().defaultAnswer;
    EXPECT_EQ(CarefulAnswer(question), GetParam().expected);
}
// The lambda makes each row's name the test name, so names must stay unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, CarefulAnswerTest, testing::ValuesIn(kCarefulCases),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
