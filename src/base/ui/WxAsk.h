// The ask port as the window shows it: message boxes (with "Don't ask again" where a question has a
// key for it) and a name prompt.
#pragma once

#include "base/core/Ask.h"
#include "base/core/Settings.h"

class wxWindow;

namespace nw::ui
{

class WxAsk final : public IAsk
{
public:
    // `parent` may be null (the top window is used); `settings` keeps the "AskAgain" answers.
    WxAsk(wxWindow* parent, ISettingsStore& settings)
        : m_parent(parent)
        , m_settings(settings)
    {
    }

    AskAnswer Ask(const Question& question) override;
    [[nodiscard]] std::optional<std::u16string> AskName(const NamePrompt& prompt) override;

private:
    wxWindow* m_parent;
    ISettingsStore& m_settings;
};

// The section the remembered answers live in; a value is the answer's number plus one (0: ask).
inline constexpr std::u16string_view kAskAgainSection = u"AskAgain";

// The answer a ticked "Don't ask again" stored for the key, if any.
[[nodiscard]] std::optional<AskAnswer> StoredAnswer(const ISettingsStore& settings, std::u16string_view key);

} // namespace nw::ui
