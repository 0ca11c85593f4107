// The "HTML Elements" options page: the tag definitions' open and close texts, and a dialog hosting it.
#pragma once

#include "html/core/HtmlElementsPage.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <string>
#include <system_error>

class wxListBox;
class wxTextCtrl;

namespace nw::html::ui
{

// One line per definition key, in file order; the two fields show the selected key's texts as stored,
// escapes visible. Edits go into the store when a field loses the focus, and the commands use them at
// once; Apply writes the file.
class CHTMLElementFmtPage final : public wxPanel
{
public:
    static constexpr int kElementsId = 1333;
    static constexpr int kOpenTagId = 1335;
    static constexpr int kCloseTagId = 1337;
    static constexpr int kTipId = 1342;

    // `preselection` is "key" + a definition key when the help system opens the page at one element.
    CHTMLElementFmtPage(wxWindow* parent, TagDefinitionStore& store, std::u16string preselection = {});

    // Takes the fields as they stand, then writes the definitions.
    bool Apply(std::error_code& error);

    [[nodiscard]] wxListBox* Elements() const noexcept { return m_elements; }
    [[nodiscard]] wxTextCtrl* OpenTag() const noexcept { return m_open; }
    [[nodiscard]] wxTextCtrl* CloseTag() const noexcept { return m_close; }
    // Shows a line as selecting it in the list does (after keeping what the fields hold).
    void SelectLine(int line);

private:
    void ShowLine(int line);
    void StoreFields();
    void OnSelect(wxCommandEvent& event);
    void OnFieldLeft(wxFocusEvent& event);

    HtmlElementsPage m_page;
    wxListBox* m_elements = nullptr;
    wxTextCtrl* m_open = nullptr;
    wxTextCtrl* m_close = nullptr;
    int m_line = -1;
};

// Until the options sheet hosts the page: the page in a dialog with OK (the default button), Cancel and
// Apply, over the shared tag definitions. OK and Apply write the file; a failed write keeps it open.
class HtmlElementsDialog final : public wxDialog
{
public:
    explicit HtmlElementsDialog(wxWindow* parent, std::u16string preselection = {});
    [[nodiscard]] CHTMLElementFmtPage* Page() const noexcept { return m_page; }

private:
    bool Apply();

    CHTMLElementFmtPage* m_page = nullptr;
};

// Shows the dialog; returns wxID_OK or wxID_CANCEL.
int ShowHtmlElementsDialog(wxWindow* parent, std::u16string preselection = {});

// Registers the page in the options sheet (place HtmlElements): OK and Apply write the definitions.
void RegisterHtmlOptionsPages();

} // namespace nw::html::ui
