// The output pane's text window, its keys and menu, and navigation through the core.
#include "app/ui/OutputPane.h"

#include "base/ui/AppServices.h"
#include "base/ui/OptionChange.h"

#include "base/core/Utf16.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditDoc.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

namespace nw::app::ui
{
namespace
{

// The ID starts above wxID_HIGHEST so it cannot clash with the stock IDs used in the same menu.
enum MenuId { kGoToLocation = wxID_HIGHEST + 1 };

// The value is read as 0xRRGGBB. For example, 0x336699 becomes red 51, green 102 and blue 153.
wxColour ColourOf(std::uint32_t rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

COutputPane::COutputPane(wxWindow* parent, IOutputNavigationHost& host, wxWindowID id)
    : wxPanel(parent, id)
    , m_host(host)
{
    // The pane is read-only with no undo history or margins. Its built-in popup is off because
    // OnContextMenu supplies its own menu.
    m_text = new wxStyledTextCtrl(this, wxID_ANY);
    m_text->SetReadOnly(true);
    m_text->SetUndoCollection(false);
    m_text->SetWrapMode(wxSTC_WRAP_NONE);
    m_text->SetMarginWidth(0, 0);
    m_text->SetMarginWidth(1, 0);
    m_text->SetMarginWidth(2, 0);
    m_text->SetCaretLineVisible(true);
    m_text->UsePopUp(wxSTC_POPUP_NEVER);
    // The control starts with the default style in m_style until LoadState reads the settings.
    SetPaneStyle(m_style);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 1, wxEXPAND);
    SetSizer(sizer);

    // The handlers are bound on the text control, since it is the control that receives keys,
    // clicks and menu requests.
    m_text->Bind(wxEVT_KEY_DOWN, &COutputPane::OnKeyDown, this);
    m_text->Bind(wxEVT_STC_DOUBLECLICK, &COutputPane::OnDoubleClick, this);
    m_text->Bind(wxEVT_CONTEXT_MENU, &COutputPane::OnContextMenu, this);
    // The options sheet changed the font or the colours.
    Bind(EVT_NW_OPTION_CHANGE, [this](wxCommandEvent& event) {
        LoadState(nw::ui::AppSettings());
        event.Skip();
    });
}

void COutputPane::Append(std::u16string_view text)
{
    if (text.empty()) return;
    const auto bytes = Utf16ToUtf8(text);
    // Read-only is lifted only for the insertion, so the user can never type into the pane.
    m_text->SetReadOnly(false);
    const int end = m_text->GetLength();
    // Collapsing the selection at the end makes the insertion go after all existing text.
    m_text->SetSelection(end, end);
    // AddTextRaw takes a length, so a NUL in a tool's output doesn't cut the text short.
    m_text->AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
    m_text->SetReadOnly(true);
    m_text->EnsureCaretVisible();
}

void COutputPane::Clear()
{
    m_text->SetReadOnly(false);
    m_text->ClearAll();
    m_text->SetReadOnly(true);
}

std::u16string COutputPane::Text() const
{
    // The control's buffer is UTF-8 and GetLength counts bytes, so the raw pointer and length give
    // the whole text.
    return Utf8ToUtf16(
        std::string_view(m_text->GetCharacterPointer(), static_cast<std::size_t>(m_text->GetLength())));
}

void COutputPane::BeginVirtualOutput(OutputTool tool)
{
    Clear();
    m_tools.SetVirtualTool(std::move(tool));
}

std::u16string COutputPane::CurrentLine() const
{
    // Only up to kMaxOutputLineLength characters of the caret's line are used. For example, with a
    // limit of 100 at most 400 bytes are read before conversion and the final cut.
    const int line = m_text->LineFromPosition(m_text->GetCurrentPos());
    const int start = m_text->PositionFromLine(line);
    const int end = m_text->GetLineEndPosition(line);
    // Converting a whole long line only to cut it is wasted work: four bytes per character at most.
    const int stop = std::min(end, start + static_cast<int>(kMaxOutputLineLength) * 4);
    const auto bytes = m_text->GetTextRangeRaw(start, stop);
    auto text = Utf8ToUtf16(std::string_view(bytes.data(), bytes.length()));
    if (text.size() > kMaxOutputLineLength) text.resize(kMaxOutputLineLength);
    return text;
}

bool COutputPane::NavigateCurrentLine()
{
    // The result is false when no tool pattern applies, the line matches no location, or the host
    // opens nothing.
    const auto* tool = m_tools.NavigationTool();
    if (!tool) return false;
    const auto target = ResolveOutputLine(CurrentLine(), *tool);
    if (!target) return false;
    if (!m_host.OpenDocumentAt(target->file, target->line, target->column)) return false;
    m_host.ShowStatusMessage(nw::ui::ToWx(target->statusText));
    // The caret's line is fully selected so the followed line stands out.
    const int line = m_text->LineFromPosition(m_text->GetCurrentPos());
    m_text->SetSelection(m_text->PositionFromLine(line), m_text->GetLineEndPosition(line));
    return true;
}

void COutputPane::SetPaneStyle(const OutputPaneStyle& style)
{
    m_style = style;
    // The font family is teletype. Weight and face are set only when positive and non-empty, and
    // otherwise the family's defaults are used.
    wxFontInfo info(style.fontSize);
    info.Family(wxFONTFAMILY_TELETYPE);
    if (style.fontWeight > 0) info.Weight(style.fontWeight);
    if (!style.fontFace.empty()) info.FaceName(nw::ui::ToWx(style.fontFace));
    m_text->StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(info));
    m_text->StyleSetForeground(wxSTC_STYLE_DEFAULT, ColourOf(style.textColour));
    m_text->StyleSetBackground(wxSTC_STYLE_DEFAULT, ColourOf(style.backColour));
    // StyleClearAll copies the default style to every style, so all text takes the new font and
    // colours.
    m_text->StyleClearAll();
    m_text->SetCaretForeground(ColourOf(style.textColour));
}

void COutputPane::LoadState(const ISettingsStore& store)
{
    SetPaneStyle(ReadOutputPaneStyle(store));
}

void COutputPane::SaveState(ISettingsStore& store) const
{
    WriteOutputPaneStyle(store, m_style);
}

void COutputPane::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // An unmodified Enter, on the main keyboard or the keypad, follows the line. Other keys pass
    // on to the control.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) {
        NavigateCurrentLine();
        return;
    }
    event.Skip();
}

void COutputPane::OnDoubleClick(wxStyledTextEvent& event)
{
    NavigateCurrentLine();
    event.Skip();
}

void COutputPane::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.Append(kGoToLocation, _("&Go To Location\tEnter"));
    menu.AppendSeparator();
    // Copy is enabled only when the selection is not empty.
    menu.Append(wxID_COPY, _("&Copy"))->Enable(m_text->GetSelectionStart() != m_text->GetSelectionEnd());
    menu.Append(wxID_SELECTALL, _("Select &All"));
    menu.Append(wxID_CLEAR, _("C&lear"));
    menu.AppendSeparator();
    // Stop Tool is enabled only while SetToolRunning has marked a tool as running.
    menu.Append(wxID_STOP, _("&Stop Tool"))->Enable(m_toolRunning);

    // A dismissed menu returns an ID matched by no case and falls to the default case.
    switch (GetPopupMenuSelectionFromUser(menu)) {
    case kGoToLocation:
        NavigateCurrentLine();
        break;
    case wxID_COPY:
        m_text->Copy();
        break;
    case wxID_SELECTALL:
        m_text->SelectAll();
        break;
    case wxID_CLEAR:
        Clear();
        break;
    case wxID_STOP:
        m_host.StopActiveTool();
        break;
    default:
        break;
    }
}

bool OpenDocumentAt(const std::filesystem::path& file, int line, int column)
{
    // Only documents of CHtmEditDoc type with an editor count, so anything else gives false.
    auto* doc = dynamic_cast<CHtmEditDoc*>(nw::ui::Shell().OpenDocument(file));
    auto* editor = doc ? doc->GetEditor() : nullptr;
    if (!editor) return false;
    const nw::TextPos pos { std::max(line - 1, 0), std::max(column - 1, 0) };
    nw::ui::StcTextBuffer(*editor).SetSel(pos, pos);
    editor->EnsureCaretVisible();
    editor->SetFocus();
    return true;
}

} // namespace nw::app::ui
