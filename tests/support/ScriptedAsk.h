// The ask port answered by a test: every question is recorded, answers come from a queue and then
// from a fixed answer; name prompts likewise.
#pragma once

#include "base/core/Ask.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace nw::testsupport
{

class ScriptedAsk final : public IAsk
{
public:
    // The answer for every question once the queue is empty; nothing: the question's careful answer.
    std::optional<AskAnswer> answer;
    std::deque<AskAnswer> queued;
    std::deque<std::optional<std::u16string>> names;
    // When set, a check box shown with a question comes back in this state.
    std::optional<bool> checkBoxAnswer;

    std::vector<Question> asked;
    std::vector<NamePrompt> prompts;

    AskAnswer Ask(const Question& question) override
    {
        asked.push_back(question);
        if (question.checked && checkBoxAnswer) *question.checked = *checkBoxAnswer;
        if (!queued.empty()) {
            const auto next = queued.front();
            queued.pop_front();
            return next;
        }
        return answer ? *answer : CarefulAnswer(question);
    }
    std::optional<std::u16string> AskName(const NamePrompt& prompt) override
    {
        prompts.push_back(prompt);
        if (names.empty()) return std::nullopt;
        auto next = names.front();
        names.pop_front();
        return next;
    }
    // The texts asked so far, in order.
    [[nodiscard]] std::vector<std::u16string> Texts() const
    {
        std::vector<std::u16string> texts;
        for (const auto& q : asked)
            texts.push_back(q.text);
        return texts;
    }
};

} // namespace nw::testsupport
