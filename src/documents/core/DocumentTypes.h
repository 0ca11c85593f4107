// Document types: the type a new document takes, the type commands 30421-30499, titles of untitled
// documents, and what closing a document sets off.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "documents/core/LanguageTemplate.h"
#include "documents/core/LifecycleCommands.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

namespace keys
{
inline constexpr SettingKey<std::int32_t> DefDocType { u"Settings", u"DefDocType", 0 };
} // namespace keys

// The document-type table is the listed language templates in list order followed by one entry for
// "no type" (plain text, string 358). A new document takes entry DefDocType of it: a negative number
// counts as 0 and a number beyond the second-to-last entry takes the second-to-last, so the "no type"
// entry is never chosen. With fewer than two entries the result is 0 rather than -1, which would name
// no entry at all.
[[nodiscard]] constexpr std::int32_t ClampDefDocType(std::int32_t defDocType, std::int32_t tableSize) noexcept
{
    const std::int32_t last = tableSize - 2;
    if (defDocType > last) defDocType = last;
    return defDocType < 0 ? 0 : defDocType;
}

// The command ids 30421.. run to 30498 for templates; 30499 is the "no type" entry.
inline constexpr std::size_t kMaxDocumentTypeCommands = 78;
inline constexpr const auto& kPlainDocumentTypeCommand = cmd::DocumentTypeLast;

// The templates that have a type command, in list order (those with INCLUDE_IN_LIST, at most 78). The
// pointers live as long as the set is unchanged: rebuild after the templates are loaded again.
[[nodiscard]] std::vector<const LanguageTemplate*> ListedDocumentTypes(const LanguageTemplateSet& set);

// The type of a new document for Settings/DefDocType; nullptr for "no type" (only when nothing is listed).
[[nodiscard]] const LanguageTemplate* NewDocumentType(
    const LanguageTemplateSet& set, std::int32_t defDocType);

// What a type command chooses: the template, or nullptr for "no type". Nothing for an id outside the
// range or one that names no template of the list.
struct DocumentTypeChoice {
    const LanguageTemplate* type = nullptr;
};
[[nodiscard]] std::optional<DocumentTypeChoice> DocumentTypeForCommand(
    CmdId id, const LanguageTemplateSet& set);

// The items of the document-type list: one per listed template under its name, then "no type" under
// string 358; the current type is checked (the last item when the document has none).
struct DocumentTypeMenuItem {
    CmdId id;
    std::u16string text;
    bool checked = false;
    friend bool operator==(const DocumentTypeMenuItem&, const DocumentTypeMenuItem&) = default;
};
[[nodiscard]] std::vector<DocumentTypeMenuItem> DocumentTypeMenu(
    const LanguageTemplateSet& set, const LanguageTemplate* current);

// The platform's name for a document without a file when the type gives none.
inline constexpr std::u16string_view kUntitledTitle = u"Untitled";

// The title of a new untitled document: its type's DEF_DOC_NAME, else the platform's "Untitled".
[[nodiscard]] std::u16string NewDocumentTitle(const LanguageTemplate* type);
// After a type change an untitled document takes the new type's DEF_DOC_NAME when there is one;
// nothing when the title stays as it is.
[[nodiscard]] std::optional<std::u16string> TitleAfterTypeChange(
    bool untitled, const LanguageTemplate* newType);

// What closing a document sets off besides detaching it from the outline pane and deleting its preview
// copy, which happen always.
struct CloseDocumentPlan {
    bool markWorkspaceChanged = false; // a titled document leaves the workspace
    bool recompileLexerTemplates = false; // post 30257 to the main window
    friend bool operator==(const CloseDocumentPlan&, const CloseDocumentPlan&) = default;
};
// `localPath` is empty for an untitled document. An edited language template (DF_MODIFIED_SINCE_OPEN)
// lying in the user's "Lex" folder itself has the templates loaded again, so the edit takes effect.
[[nodiscard]] CloseDocumentPlan PlanCloseDocument(
    const std::filesystem::path& localPath, std::uint32_t flags, const std::filesystem::path& userLexFolder);

} // namespace nw::documents
