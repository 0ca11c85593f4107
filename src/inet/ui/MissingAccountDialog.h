// The Missing FTP Account dialog (6008): a document names an account that does not exist; the user
// picks another one or creates the missing one.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

class wxButton;
class wxChoice;

namespace nw::inet::ui
{

class CMissingAccountDlg : public wxDialog
{
public:
    static constexpr int kMessageId = 6021;
    static constexpr int kCreateId = 6022;
    static constexpr int kListId = 6023;

    CMissingAccountDlg(wxWindow* parent, std::u16string missingName, std::u16string address);

    // The account chosen with Continue; nothing before that or after Cancel.
    [[nodiscard]] const std::optional<std::u16string>& Chosen() const noexcept { return m_chosen; }

    // Fills the list with the accounts in their order and selects the missing name when an account
    // carries it exactly; Continue follows the selection.
    void Refill();

private:
    void OnCreate(wxCommandEvent& event);
    void OnContinue(wxCommandEvent& event);
    void UpdateContinue();

    std::u16string m_missing;
    std::optional<std::u16string> m_chosen;
    wxChoice* m_list = nullptr;
    wxButton* m_continue = nullptr;
};

} // namespace nw::inet::ui
