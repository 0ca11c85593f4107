// The generic update handler over the command tables' enable rules.
#include "base/ui/EnableRules.h"

namespace nw::ui
{

EnableRuleBinder::EnableRuleBinder(
    wxEvtHandler& handler, std::span<const NamedCommandTable> tables, ContextSource context)
    : m_handler(&handler)
    , m_context(std::move(context))
{
    for (const auto& table : tables)
        for (const auto& row : table.rows)
            if (IsGenericRule(row.enable) && row.enable != EnableRule::Always)
                if (const int id = ToolkitIdOf(row); id != 0) m_rules.emplace(id, row.enable);
    m_handler->Bind(wxEVT_UPDATE_UI, &EnableRuleBinder::OnUpdate, this);
}

EnableRuleBinder::~EnableRuleBinder()
{
    m_handler->Unbind(wxEVT_UPDATE_UI, &EnableRuleBinder::OnUpdate, this);
}

const EnableRule* EnableRuleBinder::RuleOf(int toolkitId) const
{
    const auto it = m_rules.find(toolkitId);
    return it == m_rules.end() ? nullptr : &it->second;
}

void EnableRuleBinder::OnUpdate(wxUpdateUIEvent& event)
{
    const auto* rule = RuleOf(event.GetId());
    if (!rule || !m_context) {
        event.Skip();
        return;
    }
    // Handled, not skipped: a menu takes the state only from an update event that was processed. The
    // active document and view saw the event before the frame did.
    event.Enable(IsEnabled(*rule, m_context()));
}

} // namespace nw::ui
