// The account drop-down (`COFNFTPServerCombo`) and the Create Directory dialog of the remote list.
#pragma once

#include "inet/core/FtpServer.h"

#include <wx/dialog.h>
#include <wx/odcombo.h>

#include <vector>

class wxCheckBox;
class wxTextCtrl;

namespace nw::inet::ui
{

// A read-only list of accounts; every item shows the network icon and the account's name.
class COFNFTPServerCombo final : public wxOwnerDrawnComboBox
{
public:
    COFNFTPServerCombo(wxWindow* parent, wxWindowID id);
    // Fills the list with the accounts in collection order.
    void Fill(const std::vector<CFTPServerColl::Ptr>& accounts);
    // Selects the account of that name (ignoring case); false when there is none.
    bool SelectName(std::u16string_view name);
    // The selected account, or none.
    [[nodiscard]] CFTPServerColl::Ptr SelectedAccount() const;

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

    std::vector<CFTPServerColl::Ptr> m_accounts;
    wxBitmap m_icon;
};

// "Create Directory": the new folder's name and "Open after creation", both kept under "FTP Client".
class CreateDirectoryDialog final : public wxDialog
{
public:
    static constexpr int kNameId = 1010;
    static constexpr int kOpenId = 1003;

    explicit CreateDirectoryDialog(wxWindow* parent);
    [[nodiscard]] std::u16string Name() const;
    [[nodiscard]] bool OpenAfterCreation() const;
    // Keeps the name (not empty, without '/', '\', CR, LF or NUL) and the check box in the settings.
    bool TransferDataFromWindow() override;

private:
    wxTextCtrl* m_name = nullptr;
    wxCheckBox* m_open = nullptr;
};

} // namespace nw::inet::ui
