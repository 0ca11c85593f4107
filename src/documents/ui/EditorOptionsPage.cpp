// The editor page of the options sheet, and how an editor takes the options.
#include "documents/ui/EditorOptionsPage.h"

#include "base/core/Ask.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/LanguageOptionsPage.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

namespace nw::documents::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// Splits a packed 0xRRGGBB value into its three channels; bits above the low 24 are dropped. For
// example, 0x336699 gives red 0x33, green 0x66 and blue 0x99.
wxColour ColourOf(std::uint32_t rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Inverse of ColourOf. Alpha is not stored, so a colour round-trips only by its red, green and
// blue.
std::uint32_t RgbOf(const wxColour& colour)
{
    return (static_cast<std::uint32_t>(colour.Red()) << 16)
        | (static_cast<std::uint32_t>(colour.Green()) << 8) | colour.Blue();
}

// Scintilla's own caret and selection colours, which "default" brings back.
const wxColour kDefaultCaret(0, 0, 0);
const wxColour kDefaultSelection(0xC0, 0xC0, 0xC0);

} // namespace

// The teletype family means an empty face still yields a fixed-width font; a named face is only
// requested when one is set.
wxFont EditorFontOf(const EditorOptions& options)
{
    wxFontInfo info(options.fontSize);
    info.Family(wxFONTFAMILY_TELETYPE);
    if (!options.fontFace.empty()) info.FaceName(ToWx(options.fontFace));
    return wxFont(info);
}

// Wrap is on only when the option asks for it and the document is not large. A caret or selection
// colour left unset restores Scintilla's default, so turning a custom colour off undoes one
// applied earlier.
void ApplyEditorOptions(wxStyledTextCtrl& editor, const EditorOptions& options, bool largeDocument)
{
    editor.SetTabWidth(options.tabWidth);
    editor.SetUseTabs(options.useTabs);
    editor.SetIndent(options.indentSize);
    editor.SetWrapMode(options.wordWrap && !largeDocument ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE);
    CHtmEditView::ShowLineNumbers(editor, options.lineNumbers);
    editor.SetViewWhiteSpace(options.showWhitespace ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    editor.SetCaretForeground(options.caretColour ? ColourOf(*options.caretColour) : kDefaultCaret);
    // The first argument makes Scintilla use this colour rather than its own selection background.
    editor.SetSelBackground(
        true, options.selectionColour ? ColourOf(*options.selectionColour) : kDefaultSelection);
}

CEditorOptionsPage::CEditorOptionsPage(wxWindow* parent)
    : OptionsPage(parent, wxID_ANY)
{
    const int gap = FromDIP(4);
    // Only fixed-width faces are listed (the second argument). The placeholder is inserted after
    // sorting so it stays at index 0, which Values reads as "no face".
    auto faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
    faces.Sort();
    faces.Insert(_("(fixed-width default)"), 0);
    m_face = new wxComboBox(
        this, wxID_ANY, {}, wxDefaultPosition, FromDIP(wxSize(220, -1)), faces, wxCB_READONLY);
    // Not read-only, so any size can be typed; the list only offers common sizes, and CheckValues
    // rejects bad input.
    m_size = new wxComboBox(this, wxID_ANY, {}, wxDefaultPosition, FromDIP(wxSize(70, -1)));
    for (int size : { 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72 })
        m_size->Append(wxString::Format("%d", size));
    m_tabWidth = new wxSpinCtrl(
        this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, kMaxTabWidth, 4);
    // Indentation may be 0, which the label shows as "use the tab width"; the tab width itself
    // starts at 1.
    m_indent = new wxSpinCtrl(
        this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, kMaxTabWidth, 0);
    m_useTabs = new wxCheckBox(this, wxID_ANY, _("Indent with tab characters"));
    m_wordWrap = new wxCheckBox(this, wxID_ANY, _("Word wrap"));
    m_lineNumbers = new wxCheckBox(this, wxID_ANY, _("Line numbers"));
    m_whitespace = new wxCheckBox(this, wxID_ANY, _("Show white space"));
    m_customCaret = new wxCheckBox(this, wxID_ANY, _("Caret colour:"));
    m_caret = new wxColourPickerCtrl(this, wxID_ANY, kDefaultCaret);
    m_customSelection = new wxCheckBox(this, wxID_ANY, _("Selection colour:"));
    m_selection = new wxColourPickerCtrl(this, wxID_ANY, kDefaultSelection);

    auto* grid = new wxFlexGridSizer(2, gap, gap * 2);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label(_("Font:"));
    grid->Add(m_face, 0, wxEXPAND);
    label(_("Size:"));
    grid->Add(m_size);
    label(_("Tab width:"));
    grid->Add(m_tabWidth);
    label(_("Indentation (0: the tab width):"));
    grid->Add(m_indent);
    grid->Add(m_customCaret, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_caret);
    grid->Add(m_customSelection, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_selection);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, gap * 2);
    for (auto* box : { m_useTabs, m_wordWrap, m_lineNumbers, m_whitespace })
        sizer->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap * 2);
    SetSizerAndFit(sizer);

    // A picker is usable only while its checkbox is ticked. LoadValues sets the initial state
    // itself, because SetValue sends no checkbox event.
    m_customCaret->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_caret->Enable(e.IsChecked()); });
    m_customSelection->Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_selection->Enable(e.IsChecked()); });
}

void CEditorOptionsPage::LoadValues(ISettingsStore& settings)
{
    const auto o = ReadEditorOptions(settings);
    if (o.fontFace.empty())
        m_face->SetSelection(0);
    else {
        // A stored face that is not among the listed fixed-width faces is appended, so the
        // selection can still show it instead of selecting nothing.
        if (m_face->FindString(ToWx(o.fontFace)) == wxNOT_FOUND) m_face->Append(ToWx(o.fontFace));
        m_face->SetStringSelection(ToWx(o.fontFace));
    }
    // ChangeValue rather than SetValue, so loading sends no text-changed event.
    m_size->ChangeValue(wxString::Format("%d", o.fontSize));
    m_tabWidth->SetValue(o.tabWidth);
    m_indent->SetValue(o.indentSize);
    m_useTabs->SetValue(o.useTabs);
    m_wordWrap->SetValue(o.wordWrap);
    m_lineNumbers->SetValue(o.lineNumbers);
    m_whitespace->SetValue(o.showWhitespace);
    m_customCaret->SetValue(o.caretColour.has_value());
    // With no custom colour the picker still shows the default, so ticking the box starts from
    // Scintilla's colour.
    m_caret->SetColour(o.caretColour ? ColourOf(*o.caretColour) : kDefaultCaret);
    m_caret->Enable(o.caretColour.has_value());
    m_customSelection->SetValue(o.selectionColour.has_value());
    m_selection->SetColour(o.selectionColour ? ColourOf(*o.selectionColour) : kDefaultSelection);
    m_selection->Enable(o.selectionColour.has_value());
}

EditorOptions CEditorOptionsPage::Values() const
{
    EditorOptions o;
    // Selection 0 is the placeholder and -1 means nothing is chosen; both store an empty face.
    o.fontFace = m_face->GetSelection() <= 0 ? std::u16string() : FromWx(m_face->GetStringSelection());
    long size = 0;
    // The text is trimmed at both ends before parsing, so " 12 " gives 12. Text that is not a
    // number, such as "12pt", gives -1, which CheckValues rejects.
    o.fontSize = m_size->GetValue().Trim().Trim(false).ToLong(&size) ? static_cast<std::int32_t>(size) : -1;
    o.tabWidth = m_tabWidth->GetValue();
    o.indentSize = m_indent->GetValue();
    o.useTabs = m_useTabs->GetValue();
    o.wordWrap = m_wordWrap->GetValue();
    o.lineNumbers = m_lineNumbers->GetValue();
    o.showWhitespace = m_whitespace->GetValue();
    // A colour is stored only while its box is ticked; otherwise the optional stays empty and
    // ApplyEditorOptions uses the default.
    if (m_customCaret->GetValue()) o.caretColour = RgbOf(m_caret->GetColour());
    if (m_customSelection->GetValue()) o.selectionColour = RgbOf(m_selection->GetColour());
    return o;
}

bool CEditorOptionsPage::CheckValues()
{
    const auto size = Values().fontSize;
    // Accepts sizes within kMinEditorFontSize..kMaxEditorFontSize. Otherwise it warns and moves
    // focus to the size box, so the sheet keeps the page open.
    if (size >= kMinEditorFontSize && size <= kMaxEditorFontSize) return true;
    Tell(nw::ui::Shell().Ask(), u"Please enter a font size between 6 and 72.", AskIcon::Warning);
    m_size->SetFocus();
    return false;
}

void CEditorOptionsPage::StoreValues(ISettingsStore& settings)
{
    // Writes whatever the controls hold; the font size is not validated here.
    WriteEditorOptions(settings, Values());
}

void RegisterDocumentOptionsPages()
{
    namespace place = nw::ui::options_place;
    // Each entry gives the page's place, a function returning its title and a factory that builds
    // the page on the sheet's parent window.
    nw::ui::RegisterOptionsPage({ place::Editor, [] { return std::u16string(u"Editor"); },
        [](wxWindow* parent) -> nw::ui::OptionsPage* { return new CEditorOptionsPage(parent); } });
    nw::ui::RegisterOptionsPage({ place::Languages, [] { return std::u16string(u"Languages"); },
        [](wxWindow* parent) -> nw::ui::OptionsPage* { return MakeLanguageOptionsPage(parent); } });
}

} // namespace nw::documents::ui
