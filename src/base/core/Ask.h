// The one way the program asks the user something: a message box with buttons, or a name prompt.
// The window shows them (base/ui WxAsk); tests and the command line answer them from a script.
#pragma once

#include "base/core/StringTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw
{

enum class AskButtons : std::int32_t { Ok = 0, YesNo = 1, YesNoCancel = 2, OkCancel = 3 };
enum class AskIcon : std::int32_t { Information = 0, Question = 1, Warning = 2, Error = 3 };
enum class AskAnswer : std::int32_t { Ok = 0, Yes = 1, No = 2, Cancel = 3 };

struct Question {
    std::u16string text;
    AskButtons buttons = AskButtons::Ok;
    AskIcon icon = AskIcon::Information;
    // Which question this is, so that a script can tell them apart; StrId{} when the text says it all.
    StrId id {};
    // The button that Enter presses; none: the toolkit's own (Yes, or OK).
    std::optional<AskAnswer> defaultAnswer;
    // A value under the "AskAgain" section: once the user ticks "Don't ask again", the answer given is
    // stored there and returned from then on without asking. Empty: always asked.
    std::u16string_view dontAskAgainKey;
    // A check box under the text that is not about asking again; `checked` goes in as its state and
    // comes back as the user left it. Shown only when the text is not empty.
    std::u16string_view checkBoxText;
    bool* checked = nullptr;
    // Texts of the Yes and No buttons when they mean more than yes and no ("Save As UTF-8"); empty:
    // the toolkit's own.
    std::u16string yesLabel;
    std::u16string noLabel;
};

// A single-line name: the caption and label of the prompt, the starting text, the characters it
// refuses and its longest length (0: no limit).
struct NamePrompt {
    std::u16string caption;
    std::u16string label;
    std::u16string initial;
    std::u16string_view excludedChars;
    std::size_t maxLength = 0;
    // A password: the window hides what is typed.
    bool secret = false;
};

class IAsk
{
public:
    virtual ~IAsk() = default;
    virtual AskAnswer Ask(const Question& question) = 0;
    // The text entered, or nothing for Cancel.
    [[nodiscard]] virtual std::optional<std::u16string> AskName(const NamePrompt& prompt) = 0;
};

// Shorthands for the common forms.
inline void Tell(IAsk& ask, std::u16string_view text, AskIcon icon = AskIcon::Warning)
{
    Question q;
    q.text = std::u16string(text);
    q.icon = icon;
    (void)ask.Ask(q);
}
[[nodiscard]] inline bool AskYes(IAsk& ask, std::u16string_view text, AskIcon icon = AskIcon::Question)
{
    Question q;
    q.text = std::u16string(text);
    q.buttons = AskButtons::YesNo;
    q.icon = icon;
    return ask.Ask(q) == AskAnswer::Yes;
}

// The answer a question without a window takes: its default, else the most careful button (Cancel,
// then No, then OK).
[[nodiscard]] AskAnswer CarefulAnswer(const Question& question) noexcept;

} // namespace nw
