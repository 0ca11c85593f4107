// The Missing FTP Account dialog.
#include "inet/ui/MissingAccountDialog.h"

#include "base/ui/WxString.h"
#include "inet/core/FtpServer.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/ZelInetApi.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace nw::inet::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// The dialog keeps its own copy of the missing name; the address is used only to build the message
// text.
CMissingAccountDlg::CMissingAccountDlg(wxWindow* parent, std::u16string missingName, std::u16string address)
    : wxDialog(parent, wxID_ANY, ToWx(InetStr(str::MissingAccountCaption)))
    , m_missing(std::move(missingName))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The template's text has "\r\n" between its two sentences; a static text wants a plain line feed.
    auto text = FormatInet(str::MissingAccountText, m_missing, address);
    // Only the '\r' of the first "\r\n" is erased and the '\n' stays, so the two sentences remain
    // on separate lines; e.g. "A.\r\nB." becomes "A.\nB.".
    if (const auto crlf = text.find(u"\r\n"); crlf != std::u16string::npos) text.erase(crlf, 1);
    auto* message = new wxStaticText(this, kMessageId, ToWx(text));
    // The text is wrapped at 420 DIPs before SetSizerAndFit, so the fitted size follows the
    // wrapped height rather than one long line.
    message->Wrap(FromDIP(420));
    top->Add(message, 0, wxALL | wxEXPAND, FromDIP(10));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxChoice(this, kListId);
    row->Add(m_list, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    row->Add(new wxButton(this, kCreateId, ToWx(InetStr(str::CreateMissingAccount))), 0);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, FromDIP(10));

    auto* buttons = new wxStdDialogButtonSizer;
    m_continue = new wxButton(this, wxID_OK, ToWx(InetStr(str::ContinueButton)));
    m_continue->SetDefault();
    buttons->AddButton(m_continue);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    top->Add(buttons, 0, wxALL | wxEXPAND, FromDIP(10));
    SetSizerAndFit(top);
    CentreOnParent();

    // Each pick in the list re-evaluates whether Continue may be pressed.
    m_list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateContinue(); });
    Bind(wxEVT_BUTTON, &CMissingAccountDlg::OnCreate, this, kCreateId);
    Bind(wxEVT_BUTTON, &CMissingAccountDlg::OnContinue, this, wxID_OK);
    // Refill runs last because it ends in UpdateContinue, which needs both m_list and m_continue
    // built above.
    Refill();
}

void CMissingAccountDlg::Refill()
{
    m_list->Clear();
    for (const auto& account : ZELInetGetServerCollection().Accounts()) {
        const int at = m_list->Append(ToWx(account->m_strName));
        // Only an exact, case-sensitive name match is preselected (e.g. once Create has made the
        // account); otherwise nothing is selected and Continue stays disabled.
        if (account->m_strName == m_missing) m_list->SetSelection(at);
    }
    UpdateContinue();
}

void CMissingAccountDlg::UpdateContinue()
{
    m_continue->Enable(m_list->GetSelection() != wxNOT_FOUND);
}

void CMissingAccountDlg::OnCreate(wxCommandEvent&)
{
    // The list is rebuilt only when the configuration dialog returns 1; any other result leaves
    // the list and its selection as they were.
    if (ShowFTPConfigDialog(this, nullptr) == 1) Refill();
}

void CMissingAccountDlg::OnContinue(wxCommandEvent&)
{
    // With no selection m_chosen stays empty and the dialog stays open.
    if (m_list->GetSelection() == wxNOT_FOUND) return;
    m_chosen = FromWx(m_list->GetStringSelection());
    EndModal(wxID_OK);
}

} // namespace nw::inet::ui
