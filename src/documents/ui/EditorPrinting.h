// Printing the editor's text: the printout with header and footer, Print, Print Direct, Print Preview
// and the Page Setup dialog.
#pragma once

#include "documents/core/PrintSettings.h"

#include <wx/dialog.h>
#include <wx/print.h>

#include <vector>

class wxStyledTextCtrl;
class wxTextCtrl;
class wxSpinCtrl;

namespace nw::documents::ui
{

class EditorPrintout final : public wxPrintout
{
public:
    EditorPrintout(wxStyledTextCtrl& editor, const wxString& fileName, const PageSetup& setup);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
    bool OnPrintPage(int page) override;
    [[nodiscard]] int PageCount() const noexcept { return static_cast<int>(m_pageStarts.size()); }

private:
    // Scales the DC to screen-like units and gives the text, header and footer rectangles.
    void Prepare(wxDC& dc, wxRect& text, wxRect& page, wxRect& header, wxRect& footer);
    void DrawLine(wxDC& dc, const wxRect& where, const wxString& codes, int page);

    wxStyledTextCtrl& m_editor;
    wxString m_fileName;
    PageSetup m_setup;
    std::vector<int> m_pageStarts;
};

enum class PrintHow { Dialog, Direct, Preview };
// Prints the editor's text; the setup comes from the settings.
void PrintEditor(wxStyledTextCtrl& editor, const wxString& fileName, PrintHow how);

// Prints to a PDF file without asking (for tests and batch use); false when printing failed.
bool PrintEditorToFile(wxStyledTextCtrl& editor, const wxString& fileName, const wxString& pdfPath);

class PageSetupDialog final : public wxDialog
{
public:
    PageSetupDialog(wxWindow* parent, const PageSetup& setup);
    [[nodiscard]] const PageSetup& Setup() const noexcept { return m_setup; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void InsertCode(wxTextCtrl& target, wxWindow& button);

    PageSetup m_setup;
    wxTextCtrl* m_header = nullptr;
    wxTextCtrl* m_footer = nullptr;
    wxSpinCtrl* m_top = nullptr;
    wxSpinCtrl* m_left = nullptr;
    wxSpinCtrl* m_right = nullptr;
    wxSpinCtrl* m_bottom = nullptr;
};

// Page Setup from the menu: edits the stored setup.
void ShowPageSetup(wxWindow* parent);

} // namespace nw::documents::ui
