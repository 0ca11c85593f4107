// One update-UI handler for every command whose row states a generic enable rule.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/EnableContext.h"

#include <wx/event.h>

#include <functional>
#include <span>
#include <unordered_map>

namespace nw::ui
{

// Binds one wxEVT_UPDATE_UI handler to `handler` (usually the main frame) that enables each command
// of the tables as its row's rule says, asking `context` for the state of the active document. Rows
// with EnableRule::Custom are left to their own handlers, rows with Always need none. It is the last
// word: handlers bound later on `handler`, and the active document and view (which a document frame
// asks first), decide before it; other ids are skipped. Unbinds when destroyed.
class EnableRuleBinder
{
public:
    using ContextSource = std::function<EnableContext()>;
    EnableRuleBinder(wxEvtHandler& handler, std::span<const NamedCommandTable> tables, ContextSource context);
    ~EnableRuleBinder();
    EnableRuleBinder(const EnableRuleBinder&) = delete;
    EnableRuleBinder& operator=(const EnableRuleBinder&) = delete;

    // The rule the handler applies to a toolkit id; nothing for an id it leaves alone.
    [[nodiscard]] const EnableRule* RuleOf(int toolkitId) const;

private:
    void OnUpdate(wxUpdateUIEvent& event);

    wxEvtHandler* m_handler;
    ContextSource m_context;
    std::unordered_map<int, EnableRule> m_rules; // toolkit id → rule
};

} // namespace nw::ui
