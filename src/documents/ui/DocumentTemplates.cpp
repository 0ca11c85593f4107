// Language templates become wx document templates; the view colours its editor from its template.
#include "documents/ui/DocumentTemplates.h"

#include "base/ui/AppServices.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/Shell.h"
#include "base/ui/StcPlainStyling.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/EditorOptions.h"
#include "documents/ui/EditorOptionsPage.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/RecentFileHistory.h"

#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/stc/stc.h>

namespace nw::documents::ui
{

using nw::documents::LanguageTemplate;
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// Extensions htm and html give "*.htm;*.html". A language with no extensions matches every file
// with "*".
wxString FilterOf(const LanguageTemplate& language)
{
    wxString filter;
    for (const auto& ext : language.extensions) {
        if (!filter.empty()) filter += ";";
        filter += "*." + ToWx(ext);
    }
    return filter.empty() ? wxString("*") : filter;
}

wxColour ColourOf(std::uint32_t rgb)
{
    // Takes the low three bytes as red, green and blue, so 0x336699 gives (0x33, 0x66, 0x99). The
    // top byte is ignored.
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A colour that is absent leaves the style's current colour in place. Bold and italic are always
// set, so the template's false values clear them.
void ApplyStyle(wxStyledTextCtrl& editor, const nw::documents::StyleColours& style)
{
    if (style.fore) editor.StyleSetForeground(style.style, ColourOf(*style.fore));
    if (style.back) editor.StyleSetBackground(style.style, ColourOf(*style.back));
    editor.StyleSetBold(style.style, style.bold);
    editor.StyleSetItalic(style.style, style.italic);
}

} // namespace

// The directory is left empty. includeInList decides whether the type appears in the toolkit's
// type lists.
CLexDocTemplate::CLexDocTemplate(wxDocManager* manager, const LanguageTemplate& language,
    const wxString& filter, wxClassInfo* docClass, wxClassInfo* viewClass)
    : wxDocTemplate(manager, ToWx(language.name), filter, "", ToWx(language.defaultExtension),
        ToWx(language.name) + " document", ToWx(language.name) + " view", docClass, viewClass,
        language.includeInList ? wxTEMPLATE_VISIBLE : wxTEMPLATE_INVISIBLE)
    , m_language(language)
{
}

// Updates a registered template in place: its filter, default extension and visibility follow the
// new language. The document and view names it was made with stay as they were.
void CLexDocTemplate::SetLanguage(const LanguageTemplate& language)
{
    m_language = language;
    SetFileFilter(FilterOf(language));
    SetDefaultExtension(ToWx(language.defaultExtension));
    SetFlags(language.includeInList ? wxTEMPLATE_VISIBLE : wxTEMPLATE_INVISIBLE);
}

CLexDocManager::CLexDocManager(size_t recentCount, LanguageFolders folders)
    : CDocumentManager(0, false)
    , m_recentCount(recentCount)
    , m_folders(std::move(folders))
{
    // The base constructor would create the recent-file list before this class exists.
    Initialize();
    // The toolkit answers the first nine recent files; the list may be longer.
    if (recentCount > 9)
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& event) {
                // With twelve recent files this handler covers wxID_FILE1+9 to wxID_FILE1+11, so n
                // is 9 to 11. An id beyond the list's current count does nothing.
                const auto n = static_cast<unsigned>(event.GetId() - wxID_FILE1);
                if (GetFileHistory() && n < GetFileHistory()->GetCount()) DoOpenMRUFile(n);
            },
            wxID_FILE9 + 1, wxID_FILE1 + static_cast<int>(recentCount) - 1);
    // A remote entry opens its address through the open routine (which downloads it, or shows the
    // document already open). The toolkit's own handler would look for a local file of that name and,
    // finding none, drop the entry.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            // Covers the first sixteen entries. Only entries whose text is a remote address are
            // handled here; every other entry is skipped to the toolkit.
            const auto n = static_cast<size_t>(event.GetId() - wxID_FILE1);
            const auto* history = GetFileHistory();
            const auto address = history && n < history->GetCount()
                ? FtpAddressToOpen(FromWx(history->GetHistoryFile(n)))
                : std::nullopt;
            if (!address) {
                event.Skip();
                return;
            }
            (void)CreateDocument(ToWx(*address), wxDOC_SILENT);
        },
        wxID_FILE1, wxID_FILE1 + 15);
}

wxDocument* CLexDocManager::FindOpenDocument(const wxString& path)
{
    // Matches by path first. Only a path that reads as a remote address is then compared with the
    // addresses of open remote documents.
    if (auto* doc = FindDocumentByPath(path)) return doc;
    const auto address = FtpAddressToOpen(FromWx(path));
    if (!address) return nullptr;
    // A remote document's file name is its local copy; the address is kept beside it.
    for (auto* doc : GetDocumentsVector()) {
        const auto* remote = dynamic_cast<const CHtmEditDoc*>(doc);
        if (remote && remote->IsRemote() && SameFtpAddress(*address, remote->Address())) return doc;
    }
    return nullptr;
}

wxFileHistory* CLexDocManager::OnCreateFileHistory()
{
    // Called from Initialize in the constructor. This is why m_recentCount has to be set before
    // that call.
    return new RecentFileHistory(static_cast<std::int32_t>(m_recentCount));
}

RecentFileHistory* CLexDocManager::RecentFiles() const
{
    // Null when the manager's history is not a RecentFileHistory.
    return dynamic_cast<RecentFileHistory*>(GetFileHistory());
}

namespace
{
// Errors from seeding the user folder are ignored. Only the problems from loading the shipped and
// user folders are returned, in that order. When the two folders are the same, the folder is
// loaded once.
std::vector<nw::documents::LanguageTemplateSet::LoadProblem> LoadLanguages(
    nw::documents::LanguageTemplateSet& set, const LanguageFolders& folders)
{
    std::error_code error;
    const auto& shipped = folders.shipped;
    const auto& userFolder = folders.user;
    (void)nw::documents::SeedLanguageTemplates(shipped, userFolder, error);
    auto problems = set.LoadFolder(shipped);
    // The user's copies replace the shipped ones of the same name.
    if (userFolder != shipped) {
        auto more = set.LoadFolder(userFolder);
        problems.insert(problems.end(), more.begin(), more.end());
    }
    return problems;
}
} // namespace

// The load problems are discarded here. Each CLexDocTemplate is made on this manager for each
// loaded language, and the invisible catch-all follows them. The language hook answers only for
// CLexDocTemplate documents, so a catch-all document has no language.
void CLexDocManager::RegisterDocumentTemplates()
{
    (void)LoadLanguages(m_languages, m_folders);
    for (const auto& language : m_languages.Templates())
        new CLexDocTemplate(
            this, language, FilterOf(language), CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
    // Files of no known type open as plain text.
    m_catchAll = new wxDocTemplate(this, _("All files"), "*", "", "", "Text document", "Text view",
        CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView), wxTEMPLATE_INVISIBLE);
    Environment().language = [](const wxDocument& doc) -> const LanguageTemplate* {
        const auto* lex = dynamic_cast<const CLexDocTemplate*>(doc.GetDocumentTemplate());
        return lex ? &lex->Language() : nullptr;
    };
}

// Loads into a fresh set. Templates whose language name appears again are updated, and new names
// get new templates. A template whose language is gone stays registered with its old language, and
// if two templates share a name the last one listed is updated. The fresh set replaces the old one
// only at the end.
std::vector<nw::documents::LanguageTemplateSet::LoadProblem> CLexDocManager::ReloadTemplates()
{
    nw::documents::LanguageTemplateSet fresh;
    auto problems = LoadLanguages(fresh, m_folders);
    for (const auto& language : fresh.Templates()) {
        CLexDocTemplate* existing = nullptr;
        for (auto* templ : GetTemplatesVector()) {
            auto* lex = dynamic_cast<CLexDocTemplate*>(templ);
            if (lex && lex->Language().name == language.name) existing = lex;
        }
        if (existing)
            existing->SetLanguage(language);
        else
            new CLexDocTemplate(
                this, language, FilterOf(language), CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
    }
    m_languages = std::move(fresh);
    return problems;
}

namespace
{

wxArrayString ChooseFilesToOpen(const wxString& folder)
{
    // The dialog's parent is the application's top window, and it offers the single filter "All
    // files (*)".
    const auto chosen
        = nw::ui::ChooseFilesToOpen({ wxTheApp->GetTopWindow(), folder, _("All files") + " (*)|*" });
    wxArrayString files;
    for (const auto& file : chosen)
        files.Add(file);
    return files;
}

} // namespace

wxDocument* CLexDocManager::CreateDocument(const wxString& path, long flags)
{
    // New documents, and every call made before an open routine is set, go through the toolkit. A
    // given path goes straight to the open routine.
    if ((flags & wxDOC_NEW) || !m_openRoutine) return wxDocManager::CreateDocument(path, flags);
    if (!path.empty()) return m_openRoutine(path);
    // File > Open: several files at once, each through the open routine.
    const wxArrayString files
        = m_chooseFiles ? m_chooseFiles(m_lastOpenFolder) : ChooseFilesToOpen(m_lastOpenFolder);
    if (files.empty()) return nullptr;
    // A remote address says nothing about the local folder to start in next time.
    if (!files.front().StartsWith("ftp:")) m_lastOpenFolder = wxFileName(files.front()).GetPath();
    wxDocument* last = nullptr;
    for (const auto& file : files)
        if (auto* doc = m_openRoutine(file)) last = doc;
    return last;
}

wxDocument* CLexDocManager::OpenWithTemplate(const wxString& path)
{
    // Goes around the open routine to the toolkit's own silent open, which chooses the template
    // through FindTemplateForPath.
    return wxDocManager::CreateDocument(path, wxDOC_SILENT);
}

wxDocTemplate* CLexDocManager::DefaultTemplate() const
{
    // The type named in the DefDocType setting picks a template by language name. If no template
    // matches, the catch-all is returned, which is null before RegisterDocumentTemplates has run.
    const auto* language
        = m_languages.Default(nw::Read(nw::ui::AppSettings(), nw::documents::keys::DefDocType));
    for (auto* node = m_templates.GetFirst(); node; node = node->GetNext()) {
        auto* lex = dynamic_cast<CLexDocTemplate*>(static_cast<wxDocTemplate*>(node->GetData()));
        if (lex && language && lex->Language().name == language->name) return lex;
    }
    return m_catchAll;
}

wxDocTemplate* CLexDocManager::FindTemplateForPath(const wxString& path)
{
    // The file's language chooses the template. An unknown file gets the catch-all; the toolkit's
    // own choice is used only while there is no catch-all yet.
    const auto* language = m_languages.FindForFile(std::filesystem::path(path.fn_str().data()));
    if (language) {
        for (auto* node = m_templates.GetFirst(); node; node = node->GetNext()) {
            auto* lex = dynamic_cast<CLexDocTemplate*>(static_cast<wxDocTemplate*>(node->GetData()));
            if (lex && lex->Language().name == language->name) return lex;
        }
    }
    return m_catchAll ? m_catchAll : wxDocManager::FindTemplateForPath(path);
}

wxDocTemplate* CLexDocManager::SelectDocumentType(wxDocTemplate**, int, bool)
{
    // The list passed in is ignored, so the default document type is always chosen without asking.
    return DefaultTemplate();
}

wxDocTemplate* CLexDocManager::SelectDocumentPath(
    wxDocTemplate** templates, int count, wxString& path, long flags, bool save)
{
    // The file dialog's filter list offers every type; the type of the chosen file decides, not the filter.
    wxDocTemplate* chosen = wxDocManager::SelectDocumentPath(templates, count, path, flags, save);
    // A chosen file is matched by its own type, so a "*.htm" file picked with another type's
    // filter still opens as HTML.
    return chosen && !path.empty() ? FindTemplateForPath(path) : chosen;
}

void ApplyLanguageStyle(wxStyledTextCtrl& editor, const LanguageTemplate* language, bool colourText)
{
    // The order matters: the font and the base style are set on the default style, and
    // StyleClearAll then copies them to every style. The per-style colours therefore have to come
    // after that call.
    editor.StyleResetDefault();
    editor.StyleSetFont(wxSTC_STYLE_DEFAULT, EditorFontOf(ReadEditorOptions(nw::ui::Shell().Settings())));
    if (language)
        if (const auto* base = language->Style(nw::documents::kDefaultStyle)) ApplyStyle(editor, *base);
    editor.StyleClearAll();
    if (!language || !colourText) {
        nw::ui::UsePlainStyling(editor);
        return;
    }
    editor.SetLexerLanguage(wxString(language->lexer));
    // Keyword lists run from 0 up to kKeywordListCount minus 1. An empty list is not sent to the
    // lexer.
    for (int list = 0; list < nw::documents::kKeywordListCount; ++list) {
        const auto words = language->KeywordText(list);
        if (!words.empty()) editor.SetKeyWords(list, ToWx(words));
    }
    for (const auto& style : language->styles)
        if (style.style != nw::documents::kDefaultStyle) ApplyStyle(editor, style);
    // Colours the whole text at once; an end of -1 means the end of the document.
    editor.Colourise(0, -1);
}

} // namespace nw::documents::ui
