// The account drop-down and the Create Directory dialog.
#include "inet/ui/FtpBrowseControls.h"

#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "inet/core/FtpListing.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace nw::inet::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// The dialog's two remembered values: the last directory name, defaulting to "Directory", and the
// "Open after creation" box, stored as 1 or 0 and defaulting to 1 (checked).
const SettingKey<std::u16string_view> kNewDirName { kSection, u"NewDirName", u"Directory" };
const SettingKey<std::int32_t> kOpenAfterCreation { kSection, u"OpenAfterCreation", 1 };

} // namespace

COFNFTPServerCombo::COFNFTPServerCombo(wxWindow* parent, wxWindowID id)
    : wxOwnerDrawnComboBox(
        parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY)
    , m_icon(wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_MENU, wxSize(16, 16)))
{
}

// Keeps its own copy of the account pointers so that item i of the combo and m_accounts[i] stay
// the same account. SelectName, SelectedAccount and OnDrawItem all rely on that index match. The
// list is cleared first, so calling Fill again replaces the items rather than adding to them.
void COFNFTPServerCombo::Fill(const std::vector<CFTPServerColl::Ptr>& accounts)
{
    m_accounts = accounts;
    Clear();
    for (const auto& account : m_accounts)
        Append(ToWx(account->m_strName));
}

// The first account whose name matches without regard to case is selected. When nothing matches,
// the current selection is left as it was.
bool COFNFTPServerCombo::SelectName(std::u16string_view name)
{
    for (std::size_t i = 0; i < m_accounts.size(); ++i)
        if (EqualsNoCase(m_accounts[i]->m_strName, name)) {
            SetSelection(static_cast<int>(i));
            return true;
        }
    return false;
}

// Returns null when nothing is selected (GetSelection gives -1) or when the index is outside the
// account copy.
CFTPServerColl::Ptr COFNFTPServerCombo::SelectedAccount() const
{
    const int selected = GetSelection();
    if (selected < 0 || static_cast<std::size_t>(selected) >= m_accounts.size()) return nullptr;
    return m_accounts[static_cast<std::size_t>(selected)];
}

// The icon is centred vertically, so a 20-pixel row with a 16-pixel icon puts it at rect.y + 2.
// The text starts 20 DIP in, just past the icon drawn at 3 DIP. The text colour follows the system
// highlight colour when the row is painted as selected.
void COFNFTPServerCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= m_accounts.size()) return;
    const int iconY = rect.y + (rect.height - m_icon.GetLogicalHeight()) / 2;
    dc.DrawBitmap(m_icon, rect.x + FromDIP(3), iconY, true);
    const wxString text = ToWx(m_accounts[static_cast<std::size_t>(item)]->m_strName);
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    dc.SetTextForeground(
        wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawText(text, rect.x + FromDIP(18) + FromDIP(2), rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

// Each row is as tall as the 16-DIP icon or the text plus 2 pixels, whichever is larger.
wxCoord COFNFTPServerCombo::OnMeasureItem(size_t) const
{
    return std::max(FromDIP(16), GetCharHeight() + 2);
}

// The field starts with the last accepted name and is fully selected, so the first keystroke
// replaces it.
CreateDirectoryDialog::CreateDirectoryDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Create Directory"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(
        new wxStaticText(this, wxID_ANY, _("New directory name:")), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    m_name = new wxTextCtrl(this, kNameId, ToWx(Read(nw::ui::AppSettings(), kNewDirName)));
    m_name->SetMinSize(FromDIP(wxSize(280, -1)));
    top->Add(m_name, 0, wxEXPAND | wxALL, FromDIP(10));
    m_open = new wxCheckBox(this, kOpenId, _("Open after creation"));
    m_open->SetValue(Read(nw::ui::AppSettings(), kOpenAfterCreation) != 0);
    top->Add(m_open, 0, wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    m_name->SelectAll();
    m_name->SetFocus();
    CentreOnParent();
}

std::u16string CreateDirectoryDialog::Name() const
{
    return FromWx(m_name->GetValue());
}

bool CreateDirectoryDialog::OpenAfterCreation() const
{
    return m_open->GetValue();
}

// Returning false keeps the dialog open on OK. In that case the field gets the focus back and
// nothing is written, so the settings only ever hold a name that passed this check.
// IsUsableRemoteName makes the general test, and the backslash is rejected here on top of it.
bool CreateDirectoryDialog::TransferDataFromWindow()
{
    const auto name = Name();
    const auto utf8 = Utf16ToUtf8(name);
    // The name becomes one part of a remote path; a slash would make it several.
    if (!IsUsableRemoteName(utf8) || utf8.find('\\') != std::string::npos) {
        wxBell();
        m_name->SetFocus();
        return false;
    }
    Write(nw::ui::AppSettings(), kNewDirName, name);
    Write(nw::ui::AppSettings(), kOpenAfterCreation, m_open->GetValue() ? 1 : 0);
    return true;
}

} // namespace nw::inet::ui
