// Rows and texts of the document's lifecycle commands.
#include "documents/core/LifecycleCommands.h"

#include <algorithm>

namespace nw::documents
{
namespace
{

// Menu rows for the lifecycle commands. ReloadNow and the DocumentTypeFirst..Last range have no
// row here, because the application's table and the per-list type menu supply those. Custom rows
// leave enabling to the window's own rule. DisplayCssList is the only row scoped to the view
// rather than the frame.
constexpr CommandInfo kLifecycleCommands[] = {
    // id                          menu text                                  key       enable scope
    { cmd::SaveAsTemplate, u"Save This File As Template...", u"", EnableRule::HasDocument, KeyScope::Frame },
    // HTML documents with a path: the window's own rule, since "HTML" is the view's judgement.
    { cmd::HtmlTidy, u"Clean with HTML Tidy", u"", EnableRule::Custom, KeyScope::Frame },
    { cmd::RecompileLexerTemplates, u"Recompile Lexer Templates", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::UpdateOutline, u"Update Outline", u"", EnableRule::HasDocument, KeyScope::Frame },
    // The pairs page tells the user to press Alt+O.
    { cmd::OpenPairFile, u"Open Pair File", u"Alt+O", EnableRule::HasDocument, KeyScope::Frame },
    { cmd::UploadCurrentFile, u"Upload Current File...", u"", EnableRule::HasDocument, KeyScope::Frame },
    { cmd::Upload, u"Upload...", u"", EnableRule::HasDocument, KeyScope::Frame },
    { cmd::BrowseFileFolder, u"Browse File Folder In Files Pane...", u"", EnableRule::HasDocument,
        KeyScope::Frame },
    // HTML and style-sheet documents; it has no handler of its own here.
    { cmd::DisplayCssList, u"Display CSS list", u"", EnableRule::Custom, KeyScope::View },
};

// Each command's text is a longer prompt and a short label, split by a line break. The messages
// carry '%1' where a file or template name is filled in. DocumentNotSaved has no row here because
// its text lives in the application's table.
constexpr StringEntry kLifecycleStrings[] = {
    { StrId { cmd::SaveAsTemplate.value },
        u"Save the active document as a new file template\nSave As Template" },
    { StrId { cmd::HtmlTidy.value }, u"Clean up the active HTML document with HTML Tidy\nHTML Tidy" },
    { StrId { cmd::RecompileLexerTemplates.value },
        u"Load the language template files again\nRecompile Lexer Templates" },
    { StrId { cmd::UpdateOutline.value }, u"Rebuild the outline of the active document\nUpdate Outline" },
    { StrId { cmd::OpenPairFile.value }, u"Open the file paired with the active document\nOpen Pair File" },
    { StrId { cmd::UploadCurrentFile.value },
        u"Upload the active document to a server\nUpload Current File" },
    { StrId { cmd::Upload.value }, u"Upload the active document to a server\nUpload" },
    { StrId { cmd::BrowseFileFolder.value },
        u"Show the folder of the active document in the Files pane\nBrowse File Folder" },
    { StrId { cmd::DisplayCssList.value }, u"Display the list of CSS properties\nDisplay CSS list" },
    { str::OutsideChange,
        u"The file '%1' has been modified outside the editor.\nDo you want to reload it and lose all "
        u"the changes made since the last save?" },
    { str::TemplateExists, u"The template '%1' already exists. Do you want to overwrite it?" },
    { str::DefaultTemplateName, u"My Template" },
    { str::NoPairFile, u"No matching pair file was found in the current file folder." },
    { str::TidyInitFailed, u"Could not initialise HTMLTidy COM object. Please report." },
    { str::TidyOutputTitle, u"HTML Tidy Output for \"%1\"" },
    { str::AbsolutelyPlainText, u"Absolutely Plain Text" },
};

} // namespace

// The view refers to a namespace-scope constexpr array with static storage, so it stays valid for
// the whole run of the program.
CommandTableView LifecycleCommands()
{
    return kLifecycleCommands;
}

StringTableView LifecycleStrings()
{
    return kLifecycleStrings;
}

// Looks only in this file's table, so it works with or without registration in the shared string
// table; ids whose text lives elsewhere are not among its rows.
std::u16string_view LifecycleText(StrId id) noexcept
{
    return TextIn(kLifecycleStrings, id);
}

} // namespace nw::documents
