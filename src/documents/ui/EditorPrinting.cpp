// Printing through wx's printing framework over the editor component's own page rendering.
#include "documents/ui/EditorPrinting.h"

#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <algorithm>

#ifdef __WXGTK__
#include <cairo-pdf.h>
#include <cairo.h>
#endif

namespace nw::documents::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// Rounds half up: 25 mm at 96 ppi is 25 × 96 / 25.4 = 94.49, plus 0.5 is 94.99, truncated to 94.
int MmToScreen(double mm, int ppi)
{
    return static_cast<int>(mm * ppi / 25.4 + 0.5);
}

// A function-local static, so the printer and its settings persist across print jobs for the whole
// session. PrintEditor copies the dialog's choice back after each successful print.
wxPrintData& SharedPrintData()
{
    static wxPrintData data;
    return data;
}

} // namespace

EditorPrintout::EditorPrintout(wxStyledTextCtrl& editor, const wxString& fileName, const PageSetup& setup)
    : wxPrintout(fileName)
    , m_editor(editor)
    , m_fileName(fileName)
    , m_setup(setup)
{
}

void EditorPrintout::Prepare(wxDC& dc, wxRect& text, wxRect& page, wxRect& header, wxRect& footer)
{
    int scrX = 0, scrY = 0, prtX = 0, prtY = 0;
    GetPPIScreen(&scrX, &scrY);
    // With no screen resolution, 96 ppi is assumed on both axes.
    if (scrX <= 0) scrX = scrY = 96;
    GetPPIPrinter(&prtX, &prtY);
    // With no printer resolution the printer is treated as the screen, so that factor of the scale
    // is 1.
    if (prtX <= 0) {
        prtX = scrX;
        prtY = scrY;
    }
    // The user scale below maps one logical unit to one screen pixel. In the PDF case (printer 72,
    // screen 96, page and DC both 595 wide) it is 72 × 595 / (96 × 595) = 0.75.
    int pagePxW = 0, pagePxH = 0;
    GetPageSizePixels(&pagePxW, &pagePxH);
    wxSize dcSize = dc.GetSize();
    if (pagePxW <= 0 || pagePxH <= 0) {
        pagePxW = dcSize.x;
        pagePxH = dcSize.y;
    }
    // A DC over a graphics context (the PDF file) may not know its size: it is the page.
    if (dcSize.x <= 0 || dcSize.y <= 0) dcSize = wxSize(pagePxW, pagePxH);
    // Logical units are screen pixels, so the editor lays the page out as it would draw it.
    dc.SetUserScale(static_cast<double>(prtX) * dcSize.x / (static_cast<double>(scrX) * pagePxW),
        static_cast<double>(prtY) * dcSize.y / (static_cast<double>(scrY) * pagePxH));
    int mmW = 0, mmH = 0;
    GetPageSizeMM(&mmW, &mmH);
    // With no paper size, A4 (210 × 297 mm) is assumed.
    if (mmW <= 0 || mmH <= 0) {
        mmW = 210;
        mmH = 297;
    }
    // The page in screen pixels; A4 at 96 ppi gives 794 × 1123.
    page = wxRect(0, 0, MmToScreen(mmW, scrX), MmToScreen(mmH, scrY));
    // Margins are kept in hundredths of a millimetre (the dialog stores mm × 100), hence the
    // division by 100.
    const int top = MmToScreen(m_setup.top / 100.0, scrY), bottom = MmToScreen(m_setup.bottom / 100.0, scrY);
    const int left = MmToScreen(m_setup.left / 100.0, scrX), right = MmToScreen(m_setup.right / 100.0, scrX);
    // The header and footer each get one 6 mm line: 6 × 96 / 25.4 = 22.7, rounded to 23 pixels.
    const int lineHeight = MmToScreen(6, scrY);
    header = wxRect(left, top, page.width - left - right, lineHeight);
    footer = wxRect(left, page.height - bottom - lineHeight, header.width, lineHeight);
    // The text area fills the space between header and footer, with half a line of gap on each
    // side.
    text = wxRect(left, header.GetBottom() + lineHeight / 2, header.width,
        footer.GetTop() - lineHeight / 2 - (header.GetBottom() + lineHeight / 2));
}

void EditorPrintout::OnPreparePrinting()
{
    // Pages are found by formatting without drawing: each FormatRange call returns the first
    // position that did not fit, and that position becomes the next page's start.
    m_pageStarts.clear();
    wxDC* dc = GetDC();
    if (!dc) return;
    wxRect text, page, header, footer;
    Prepare(*dc, text, page, header, footer);
    // These set the editor's own print modes, which stay set after printing.
    m_editor.SetPrintColourMode(wxSTC_PRINT_BLACKONWHITE);
    m_editor.SetPrintWrapMode(wxSTC_WRAP_WORD);
    const int length = m_editor.GetLength();
    int pos = 0;
    // A do-while loop, so an empty document still records a start at 0 and prints one page.
    do {
        m_pageStarts.push_back(pos);
        const int next = m_editor.FormatRange(false, pos, length, dc, dc, text, page);
        if (next <= pos) break; // a page that takes nothing would never end
        pos = next;
    } while (pos < length);
}

bool EditorPrintout::HasPage(int page)
{
    return page >= 1 && page <= PageCount();
}

void EditorPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo)
{
    *minPage = 1;
    *maxPage = std::max(1, PageCount());
    *selFrom = 1;
    *selTo = *maxPage;
}

void EditorPrintout::DrawLine(wxDC& dc, const wxRect& where, const wxString& codes, int page)
{
    // Codes are expanded for each page, with the current date and time read at drawing time. The
    // three parts share one rectangle and differ only in alignment.
    PrintFacts facts;
    facts.fileName = FromWx(m_fileName);
    const auto now = wxDateTime::Now();
    facts.date = FromWx(now.FormatDate());
    facts.time = FromWx(now.FormatTime());
    facts.page = page;
    const auto line = ExpandPrintCodes(FromWx(codes), facts);
    dc.DrawLabel(ToWx(line.left), where, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    dc.DrawLabel(ToWx(line.centre), where, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
    dc.DrawLabel(ToWx(line.right), where, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
}

bool EditorPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page)) return false;
    wxRect text, pageRect, header, footer;
    // Prepare runs again here because the DC's scale and rectangles are needed for each page
    // drawn.
    Prepare(*dc, text, pageRect, header, footer);
    dc->SetFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    dc->SetTextForeground(*wxBLACK);
    DrawLine(*dc, header, ToWx(m_setup.header), page);
    DrawLine(*dc, footer, ToWx(m_setup.footer), page);
    dc->SetPen(*wxBLACK_PEN);
    // A rule along the header's bottom edge and one along the footer's top edge.
    dc->DrawLine(header.GetLeft(), header.GetBottom(), header.GetRight(), header.GetBottom());
    dc->DrawLine(footer.GetLeft(), footer.GetTop(), footer.GetRight(), footer.GetTop());
    // Drawing starts at the stored page start; FormatRange draws only as much as fits in the text
    // rectangle.
    const int start = m_pageStarts[static_cast<std::size_t>(page - 1)];
    (void)m_editor.FormatRange(true, start, m_editor.GetLength(), dc, dc, text, pageRect);
    return true;
}

void PrintEditor(wxStyledTextCtrl& editor, const wxString& fileName, PrintHow how)
{
    const auto setup = ReadPageSetup(nw::ui::Shell().Settings());
    // Seeded from the shared data, so the last chosen printer is preselected.
    wxPrintDialogData dialogData(SharedPrintData());
    auto* parent = nw::ui::Shell().MainWindow();
    if (how == PrintHow::Preview) {
        // The preview takes two printouts: one to show and one to print from the preview frame.
        // Both are owned by the preview, so deleting it on failure frees them.
        auto* preview = new wxPrintPreview(new EditorPrintout(editor, fileName, setup),
            new EditorPrintout(editor, fileName, setup), &dialogData);
        if (!preview->IsOk()) {
            delete preview;
            nw::ui::Shell().ShowStatusMessage(_("The print preview could not be prepared."));
            return;
        }
        auto* frame
            = new wxPreviewFrame(preview, parent, _("Print Preview"), wxDefaultPosition, wxSize(800, 700));
        frame->Centre();
        // Initialize must run before Show so the frame has its preview canvas and controls.
        frame->Initialize();
        frame->Show();
        return;
    }
    // Printing without the dialog needs a printer chosen before: with none, the toolkit can wait for a
    // print service that never answers. The first Print Direct of a session asks like Print does.
    if (how == PrintHow::Direct && dialogData.GetPrintData().GetPrinterName().empty()) how = PrintHow::Dialog;
    wxPrinter printer(&dialogData);
    EditorPrintout printout(editor, fileName, setup);
    // The printer dialog is shown only in Dialog mode. Only success stores the chosen settings,
    // which gives later Print Direct calls a printer name. A cancel is silent; only a real error
    // is reported.
    if (printer.Print(parent, &printout, how == PrintHow::Dialog)) {
        SharedPrintData() = printer.GetPrintDialogData().GetPrintData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        nw::ui::Shell().ShowStatusMessage(_("The document could not be printed."));
    }
}

#ifndef __WXGTK__
// Always false on other platforms.
bool PrintEditorToFile(wxStyledTextCtrl&, const wxString&, const wxString&)
{
    // Elsewhere the system's own "print to PDF" printer does this through Print.
    return false;
}
#else
bool PrintEditorToFile(wxStyledTextCtrl& editor, const wxString& fileName, const wxString& pdfPath)
{
    // A4 in points: the PDF surface's unit is the "printer pixel" at 72 per inch.
    constexpr int kWidthPt = 595, kHeightPt = 842;
    cairo_surface_t* surface = cairo_pdf_surface_create(pdfPath.utf8_str(), kWidthPt, kHeightPt);
    // A failed create still returns a surface object that must be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    bool ok = true;
    {
        auto* renderer = wxGraphicsRenderer::GetCairoRenderer();
        // With no Cairo renderer, or no context made from cr, nothing is printed and the result is
        // false.
        wxGraphicsContext* gc = renderer ? renderer->CreateContextFromNativeContext(cr) : nullptr;
        if (!gc) {
            ok = false;
        } else {
            // The printout is set up by hand in place of wxPrinter. These values make Prepare's
            // scale 0.75 (96 logical units per inch become 72 points).
            wxGCDC dc(gc);
            EditorPrintout printout(editor, fileName, ReadPageSetup(nw::ui::Shell().Settings()));
            printout.SetDC(&dc);
            printout.SetPPIScreen(96, 96);
            printout.SetPPIPrinter(72, 72);
            printout.SetPageSizePixels(kWidthPt, kHeightPt);
            printout.SetPageSizeMM(210, 297);
            printout.SetPaperRectPixels(wxRect(0, 0, kWidthPt, kHeightPt));
            printout.OnPreparePrinting();
            // For each page: draw it, flush the graphics context so cairo receives the drawing,
            // then end the page. The loop stops at the first page that fails.
            for (int page = 1; ok && printout.HasPage(page); ++page) {
                ok = printout.OnPrintPage(page);
                gc->Flush();
                cairo_show_page(cr);
            }
            // The DC is detached before it goes out of scope at the end of the block.
            printout.SetDC(nullptr);
        }
    }
    // The context is destroyed before the surface is finished. Finishing writes the file, so the
    // status checked afterwards also catches write errors.
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
#endif

PageSetupDialog::PageSetupDialog(wxWindow* parent, const PageSetup& setup)
    : wxDialog(parent, wxID_ANY, _("Page setup"))
    , m_setup(setup)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Three columns: label, text field, and the button that inserts a code.
    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(6, 6)));
    grid->AddGrowableCol(1);
    auto addText = [&](const wxString& label, wxTextCtrl*& edit) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        edit = new wxTextCtrl(this, wxID_ANY, {}, wxDefaultPosition, FromDIP(wxSize(260, -1)));
        grid->Add(edit, 1, wxEXPAND);
        auto* button = new wxButton(this, wxID_ANY, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(_("Insert a code: date, time, page number, file name or alignment"));
        // edit already holds the new text control here, so the handler captures that pointer.
        button->Bind(wxEVT_BUTTON, [this, edit, button](wxCommandEvent&) { InsertCode(*edit, *button); });
        grid->Add(button);
    };
    addText(_("Header:"), m_header);
    addText(_("Footer:"), m_footer);
    top->Add(grid, 0, wxEXPAND | wxALL, FromDIP(8));
    auto* margins = new wxStaticBoxSizer(wxHORIZONTAL, this, _(" Margins, mm "));
    auto addMargin = [&](const wxString& label, wxSpinCtrl*& spin) {
        margins->Add(new wxStaticText(margins->GetStaticBox(), wxID_ANY, label), 0,
            wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
        // Margins range from 0 to 100 whole millimetres; the spins are parented to the static box
        // that frames them.
        spin = new wxSpinCtrl(
            margins->GetStaticBox(), wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100);
        margins->Add(spin, 0, wxLEFT, FromDIP(4));
    };
    addMargin(_("Top:"), m_top);
    addMargin(_("Left:"), m_left);
    addMargin(_("Right:"), m_right);
    addMargin(_("Bottom:"), m_bottom);
    top->Add(margins, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(top);
}

void PageSetupDialog::InsertCode(wxTextCtrl& target, wxWindow& button)
{
    wxMenu menu(_("Printed Page"));
    // Menu ids start at 1, so id i stands for kPrintCodes[i - 1]. A dismissed menu returns an id
    // below 1 and inserts nothing.
    int id = 1;
    for (const auto& code : kPrintCodes)
        menu.Append(id++, wxGetTranslation(ToWx(code.text)));
    const int chosen = button.GetPopupMenuSelectionFromUser(menu, wxPoint(button.GetSize().x, 0));
    if (chosen < 1 || chosen > static_cast<int>(std::size(kPrintCodes))) return;
    // Inserts at the caret, replacing any selection.
    target.WriteText(ToWx(kPrintCodes[chosen - 1].code));
    target.SetFocus();
}

bool PageSetupDialog::TransferDataToWindow()
{
    m_header->ChangeValue(ToWx(m_setup.header));
    m_footer->ChangeValue(ToWx(m_setup.footer));
    // The stored hundredths are shown as whole millimetres.
    m_top->SetValue(MarginToMillimetres(m_setup.top));
    m_left->SetValue(MarginToMillimetres(m_setup.left));
    m_right->SetValue(MarginToMillimetres(m_setup.right));
    m_bottom->SetValue(MarginToMillimetres(m_setup.bottom));
    return true;
}

bool PageSetupDialog::TransferDataFromWindow()
{
    m_setup.header = FromWx(m_header->GetValue());
    m_setup.footer = FromWx(m_footer->GetValue());
    // Whole millimetres go back into hundredths.
    m_setup.top = m_top->GetValue() * 100;
    m_setup.left = m_left->GetValue() * 100;
    m_setup.right = m_right->GetValue() * 100;
    m_setup.bottom = m_bottom->GetValue() * 100;
    return true;
}

void ShowPageSetup(wxWindow* parent)
{
    auto& settings = nw::ui::Shell().Settings();
    PageSetupDialog dialog(parent, ReadPageSetup(settings));
    // The setup is written only when the dialog closes with OK.
    if (dialog.ShowModal() == wxID_OK) WritePageSetup(settings, dialog.Setup());
}

} // namespace nw::documents::ui
