// The "New list style" dialog of the bullet and numbered lists.
#pragma once

#include "html/core/ListCommands.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxStaticText;

namespace nw::html::ui
{

class ListStyleDialog final : public wxDialog
{
public:
    // Fixed window ids, given to the controls in the constructor.
    static constexpr int kTypeId = 1194;
    static constexpr int kStartId = 1195;
    static constexpr int kStartLabelId = 1196;
    static constexpr int kCompactId = 1197;
    static constexpr int kAskAgainId = 1048;

    ListStyleDialog(wxWindow* parent, ListKind kind, const ListOptions& options);

    [[nodiscard]] ListOptions Options() const;
    // These controls are children of the dialog, which owns them; the pointers are valid for as
    // long as the dialog lives.
    [[nodiscard]] wxChoice* Type() const noexcept { return m_type; }
    [[nodiscard]] wxChoice* Start() const noexcept { return m_start; }
    [[nodiscard]] wxCheckBox* Compact() const noexcept { return m_compact; }
    [[nodiscard]] wxCheckBox* AskAgain() const noexcept { return m_askAgain; }

private:
    void FillStart(int selection);
    void OnType(wxCommandEvent& event);

    // Decides which controls are hidden and whether Options reads the start choice.
    ListKind m_kind;
    std::int32_t m_hiddenStart = 0; // a bullet list's stored start, kept as it was
    wxChoice* m_type = nullptr;
    wxChoice* m_start = nullptr;
    wxStaticText* m_startLabel = nullptr;
    wxCheckBox* m_compact = nullptr;
    wxCheckBox* m_askAgain = nullptr;
};

} // namespace nw::html::ui
