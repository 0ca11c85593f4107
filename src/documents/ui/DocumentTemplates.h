// Document types: one document template per language template, the default type, and their colouring.
#pragma once

#include "documents/core/LanguageTemplate.h"
#include "documents/ui/DocumentEnvironment.h"

#include <wx/docview.h>

class wxStyledTextCtrl;

#include <filesystem>
#include <functional>
#include <vector>

namespace nw::documents::ui
{

class RecentFileHistory;

// Where the language templates come from: the shipped ones, then the user's copies that replace them
// (the user's folder is seeded from the shipped one).
struct LanguageFolders {
    std::filesystem::path shipped;
    std::filesystem::path user;
};

// A document template that knows its language template.
class CLexDocTemplate : public wxDocTemplate
{
public:
    CLexDocTemplate(wxDocManager* manager, const nw::documents::LanguageTemplate& language,
        const wxString& filter, wxClassInfo* docClass, wxClassInfo* viewClass);
    [[nodiscard]] const nw::documents::LanguageTemplate& Language() const noexcept { return m_language; }
    // The templates were read again: documents of this type keep their template and take the new text.
    void SetLanguage(const nw::documents::LanguageTemplate& language);

private:
    nw::documents::LanguageTemplate m_language;
};

// The document manager: picks templates by extension without regard to case, never asks which
// type a new document should have (the default type is a setting), and keeps a recent-file list of
// the configured length.
class CLexDocManager : public CDocumentManager
{
public:
    CLexDocManager(size_t recentCount, LanguageFolders folders);
    wxFileHistory* OnCreateFileHistory() override;
    // The recent-file list (the manager's file history).
    [[nodiscard]] RecentFileHistory* RecentFiles() const;
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    wxDocTemplate* SelectDocumentType(wxDocTemplate** templates, int count, bool sort = false) override;
    wxDocTemplate* SelectDocumentPath(
        wxDocTemplate** templates, int count, wxString& path, long flags, bool save = false) override;

    // Every opening by path (File > Open, the recent list) goes through the program's open routine.
    using OpenRoutine = std::function<wxDocument*(const wxString& path)>;
    void SetOpenRoutine(OpenRoutine routine) { m_openRoutine = std::move(routine); }
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    // Asks which files File > Open opens, starting in the given folder; none when cancelled. The platform's
    // file dialog, with several files chosen at once, unless replaced (tests script it).
    using FileChooser = std::function<wxArrayString(const wxString& folder)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }
    // The open document of that path: the same path name, or for an "ftp://" address the remote
    // document of that address, whichever local copy it has. Null when there is none.
    [[nodiscard]] wxDocument* FindOpenDocument(const wxString& path);
    // Opens through the templates without the routine: for the routine itself.
    wxDocument* OpenWithTemplate(const wxString& path);

    // Seeds the user's "Lex" folder, loads the templates and registers one document template each.
    void RegisterDocumentTemplates();
    // Reads the language template files again ("Recompile Lexer Templates"): types of the same name take
    // the new definitions, new types are added; a type whose file went stays for the documents that have it.
    // The files that failed to load, for the caller to report.
    std::vector<nw::documents::LanguageTemplateSet::LoadProblem> ReloadTemplates();
    [[nodiscard]] wxDocTemplate* DefaultTemplate() const;
    [[nodiscard]] const nw::documents::LanguageTemplateSet& Languages() const noexcept { return m_languages; }
    [[nodiscard]] const LanguageFolders& Folders() const noexcept { return m_folders; }

private:
    size_t m_recentCount;
    LanguageFolders m_folders;
    nw::documents::LanguageTemplateSet m_languages;
    wxDocTemplate* m_catchAll = nullptr;
    OpenRoutine m_openRoutine;
    FileChooser m_chooseFiles;
    wxString m_lastOpenFolder;
};

// Colours an editor by its document's language template. Without `colourText` (a large file, or one with a
// huge line) the editor takes the template's fonts and default colours and plain styling instead of a lexer.
void ApplyLanguageStyle(
    wxStyledTextCtrl& editor, const nw::documents::LanguageTemplate* language, bool colourText = true);

} // namespace nw::documents::ui
