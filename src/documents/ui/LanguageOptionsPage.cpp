// The language templates' page: edits copies of the templates and writes the changed ones.
#include "documents/ui/LanguageOptionsPage.h"

#include "base/core/Ask.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/core/LanguageTemplateWriter.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/ui/DocumentTemplates.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace nw::documents::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// Unpacks a colour stored as 0xRRGGBB into its three channels; for example 0x2A5AA0 becomes red
// 42, green 90, blue 160.
wxColour ColourOf(std::uint32_t rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Packs a colour back into 0xRRGGBB, the inverse of ColourOf; the alpha channel is dropped and the
// top byte stays zero.
std::uint32_t RgbOf(const wxColour& colour)
{
    return (static_cast<std::uint32_t>(colour.Red()) << 16)
        | (static_cast<std::uint32_t>(colour.Green()) << 8) | colour.Blue();
}

// Puts a single space between words, with none before the first; an empty list gives an empty
// string, and {"if", "else"} gives "if else".
wxString JoinWords(const std::vector<std::u16string>& words)
{
    std::u16string text;
    for (const auto& word : words)
        text.append(text.empty() ? u"" : u" ").append(word);
    return ToWx(text);
}

// Only the style whose number equals kDefaultStyle is labelled "(default)"; every other style is
// labelled with its bare number.
wxString StyleLabel(const StyleColours& style)
{
    return style.style == kDefaultStyle ? wxString::Format(_("%d (default)"), style.style)
                                        : wxString::Format("%d", style.style);
}

} // namespace

// m_languages is the copy the page edits; m_loaded starts as a copy of the same templates, and
// CheckValues and StoreValues compare the two to find the templates that changed.
CLanguageOptionsPage::CLanguageOptionsPage(wxWindow* parent, std::vector<LanguageTemplate> languages,
    std::filesystem::path userFolder, std::function<void()> reload)
    : OptionsPage(parent, wxID_ANY)
    , m_languages(std::move(languages))
    , m_loaded(m_languages)
    , m_userFolder(std::move(userFolder))
    , m_reload(std::move(reload))
{
    BuildControls();
}

void CLanguageOptionsPage::BuildControls()
{
    const int gap = FromDIP(4);
    m_names = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(130, 200)));
    for (const auto& language : m_languages)
        m_names->Append(ToWx(language.name));
    m_extensions = new wxTextCtrl(this, wxID_ANY);
    m_keywordList = new wxChoice(this, wxID_ANY);
    // One entry for each of the kKeywordListCount lists, numbered from 0, so the choice's index is
    // the list's index.
    for (int list = 0; list < kKeywordListCount; ++list)
        m_keywordList->Append(wxString::Format(_("Keywords %d"), list));
    m_keywords = new wxTextCtrl(
        this, wxID_ANY, {}, wxDefaultPosition, FromDIP(wxSize(300, 110)), wxTE_MULTILINE | wxTE_DONTWRAP);
    m_styles = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(100, 100)));
    m_hasFore = new wxCheckBox(this, wxID_ANY, _("Text:"));
    m_fore = new wxColourPickerCtrl(this, wxID_ANY);
    m_hasBack = new wxCheckBox(this, wxID_ANY, _("Background:"));
    m_back = new wxColourPickerCtrl(this, wxID_ANY);
    m_bold = new wxCheckBox(this, wxID_ANY, _("Bold"));
    m_italic = new wxCheckBox(this, wxID_ANY, _("Italic"));

    auto* fields = new wxBoxSizer(wxVERTICAL);
    fields->Add(new wxStaticText(this, wxID_ANY, _("File extensions:")));
    fields->Add(m_extensions, 0, wxEXPAND | wxBOTTOM, gap);
    fields->Add(m_keywordList, 0, wxBOTTOM, gap);
    fields->Add(m_keywords, 1, wxEXPAND | wxBOTTOM, gap);
    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    auto* styleLeft = new wxBoxSizer(wxVERTICAL);
    styleLeft->Add(new wxStaticText(this, wxID_ANY, _("Styles:")));
    styleLeft->Add(m_styles, 1, wxEXPAND);
    styleRow->Add(styleLeft, 0, wxEXPAND | wxRIGHT, gap * 2);
    auto* colours = new wxFlexGridSizer(2, gap, gap);
    colours->Add(m_hasFore, 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(m_fore);
    colours->Add(m_hasBack, 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(m_back);
    colours->Add(m_bold);
    colours->Add(m_italic);
    styleRow->Add(colours);
    fields->Add(styleRow, 0, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_names, 0, wxEXPAND | wxALL, gap * 2);
    sizer->Add(fields, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, gap * 2);
    SetSizerAndFit(sizer);

    // Each handler goes through a Select method, and each of those calls Keep first: the fields
    // are written back to the item they showed before they show another.
    m_names->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { SelectLanguage(e.GetSelection()); });
    m_keywordList->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { SelectKeywordList(e.GetSelection()); });
    m_styles->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { SelectStyle(e.GetSelection()); });
    // The check boxes only enable their pickers; whether a colour is set at all is read from the
    // check box in Keep.
    m_hasFore->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_fore->Enable(e.IsChecked()); });
    m_hasBack->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_back->Enable(e.IsChecked()); });
}

// The settings store is not read: the templates came with the constructor. This selects the first
// language, or none (-1) when there are no templates, which disables the fields.
void CLanguageOptionsPage::LoadValues(ISettingsStore&)
{
    SelectLanguage(m_languages.empty() ? -1 : 0);
}

// Writes the fields back into the editing copy of the selected language: its extensions, the
// keyword list shown, and the shown style when m_style is in range. Because callers run it before
// changing m_language, m_list or m_style, it always writes to the item the fields still show.
void CLanguageOptionsPage::Keep()
{
    if (m_language < 0) return;
    auto& t = m_languages[static_cast<std::size_t>(m_language)];
    t.extensions = SplitWordList(FromWx(m_extensions->GetValue()), true);
    t.keywords[static_cast<std::size_t>(m_list)] = SplitWordList(FromWx(m_keywords->GetValue()));
    if (m_style >= 0 && m_style < static_cast<int>(t.styles.size())) {
        auto& style = t.styles[static_cast<std::size_t>(m_style)];
        // An unchecked box stores no colour at all, not the colour the picker holds.
        style.fore = m_hasFore->GetValue() ? std::optional(RgbOf(m_fore->GetColour())) : std::nullopt;
        style.back = m_hasBack->GetValue() ? std::optional(RgbOf(m_back->GetColour())) : std::nullopt;
        style.bold = m_bold->GetValue();
        style.italic = m_italic->GetValue();
    }
}

// An index outside the list, such as -1 for no selection, leaves no language selected. Keyword
// list 0 is shown again, and ShowLanguage picks the first style.
void CLanguageOptionsPage::SelectLanguage(int index)
{
    Keep();
    m_language = index >= 0 && index < static_cast<int>(m_languages.size()) ? index : -1;
    if (m_language >= 0 && m_names->GetSelection() != m_language) m_names->SetSelection(m_language);
    m_list = 0;
    m_style = -1;
    ShowLanguage();
}

void CLanguageOptionsPage::SelectKeywordList(int list)
{
    Keep();
    // A list index of -1 (no choice made) becomes 0, and one past the end becomes the last list.
    m_list = std::clamp(list, 0, kKeywordListCount - 1);
    m_keywordList->SetSelection(m_list);
    if (m_language >= 0)
        m_keywords->ChangeValue(
            JoinWords(m_languages[static_cast<std::size_t>(m_language)].keywords[m_list]));
}

// The index is not checked here; Keep and ShowStyle check it against the style count before using
// it.
void CLanguageOptionsPage::SelectStyle(int index)
{
    Keep();
    m_style = index;
    if (m_styles->GetSelection() != index) m_styles->SetSelection(index);
    ShowStyle();
}

// Rebuilds the style list for the selected language. With no language, the fields are cleared and
// disabled, and ShowStyle then disables the style controls too.
void CLanguageOptionsPage::ShowLanguage()
{
    const bool have = m_language >= 0;
    for (wxWindow* control :
        std::initializer_list<wxWindow*> { m_extensions, m_keywordList, m_keywords, m_styles })
        control->Enable(have);
    m_styles->Clear();
    if (!have) {
        m_extensions->ChangeValue({});
        m_keywords->ChangeValue({});
        ShowStyle();
        return;
    }
    const auto& t = m_languages[static_cast<std::size_t>(m_language)];
    m_extensions->ChangeValue(JoinWords(t.extensions));
    m_keywordList->SetSelection(m_list);
    m_keywords->ChangeValue(JoinWords(t.keywords[static_cast<std::size_t>(m_list)]));
    for (const auto& style : t.styles)
        m_styles->Append(StyleLabel(style));
    // The first style is shown after each change of language; a language without styles leaves
    // m_style at -1.
    m_style = t.styles.empty() ? -1 : 0;
    if (m_style >= 0) m_styles->SetSelection(0);
    ShowStyle();
}

// Without a valid style, every style control is disabled and shows unchecked boxes with black text
// on white.
void CLanguageOptionsPage::ShowStyle()
{
    const StyleColours* style = nullptr;
    if (m_language >= 0 && m_style >= 0) {
        const auto& styles = m_languages[static_cast<std::size_t>(m_language)].styles;
        if (m_style < static_cast<int>(styles.size())) style = &styles[static_cast<std::size_t>(m_style)];
    }
    for (wxWindow* control : std::initializer_list<wxWindow*> { m_hasFore, m_hasBack, m_bold, m_italic })
        control->Enable(style != nullptr);
    m_hasFore->SetValue(style && style->fore);
    m_hasBack->SetValue(style && style->back);
    m_fore->SetColour(style && style->fore ? ColourOf(*style->fore) : *wxBLACK);
    m_back->SetColour(style && style->back ? ColourOf(*style->back) : *wxWHITE);
    m_fore->Enable(style && style->fore);
    m_back->Enable(style && style->back);
    m_bold->SetValue(style && style->bold);
    m_italic->SetValue(style && style->italic);
}

// Checks only the templates that differ from their loaded state, by formatting each one and
// parsing the text again. At the first one that fails to parse, the page selects it, warns, puts
// the focus on its extensions and returns false.
bool CLanguageOptionsPage::CheckValues()
{
    Keep();
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i] == m_loaded[i]) continue;
        const auto parsed = ParseLanguageTemplate(FormatLanguageTemplate(m_languages[i]));
        if (parsed.value) continue;
        SelectLanguage(static_cast<int>(i));
        Tell(nw::ui::Shell().Ask(),
            FromWx(wxString::Format(_("The file extensions of \"%s\" are not valid: an extension may not "
                                      "hold '/', '\\', '*', '?', ':' or '.'."),
                ToWx(m_languages[i].name))),
            AskIcon::Warning);
        m_extensions->SetFocus();
        return false;
    }
    return true;
}

// Writes each changed template to its user copy. On success, the template's source points at that
// file and m_loaded takes the new state, so the next store does not write it again. A failure is
// reported and the remaining templates are still tried; the reload runs once, and only if
// something was written.
void CLanguageOptionsPage::StoreValues(ISettingsStore&)
{
    Keep();
    bool written = false;
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i] == m_loaded[i]) continue;
        const auto file = UserCopyPath(m_languages[i], m_userFolder);
        std::error_code error;
        if (!SaveLanguageTemplate(m_languages[i], file, error)) {
            Tell(nw::ui::Shell().Ask(),
                FromWx(wxString::Format(_("The language template could not be saved to \"%s\": %s"),
                    wxString(file.native()), wxString(error.message()))),
                AskIcon::Error);
            continue;
        }
        m_languages[i].source = file;
        m_loaded[i] = m_languages[i];
        written = true;
    }
    if (written && m_reload) m_reload();
}

// No page is made when the document manager is not a CLexDocManager or knows no templates.
nw::ui::OptionsPage* MakeLanguageOptionsPage(wxWindow* parent)
{
    auto* manager = dynamic_cast<CLexDocManager*>(nw::ui::Shell().Documents());
    if (!manager || manager->Languages().Empty()) return nullptr;
    // The event is queued rather than sent, so the reload command runs after the options sheet's
    // handler has returned; without a main window nothing is reloaded.
    return new CLanguageOptionsPage(parent, manager->Languages().Templates(), manager->Folders().user, [] {
        // The program reads the templates again and colours the open documents as its command does.
        if (auto* window = nw::ui::Shell().MainWindow())
            wxQueueEvent(window, new wxCommandEvent(wxEVT_MENU, cmd::RecompileLexerTemplates.value));
    });
}

} // namespace nw::documents::ui
