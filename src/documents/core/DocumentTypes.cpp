// The document-type table, its commands and menu, titles of untitled documents and the closing rules.
#include "documents/core/DocumentTypes.h"

#include "base/core/Paths.h"
#include "documents/core/DocumentState.h"
#include "documents/core/LifecycleCommands.h"

namespace nw::documents
{

// Walks the templates in the set's order and keeps only those with includeInList. The position in
// the result is what ties a template to its command id and its menu item, so every caller must
// rebuild from the same unchanged set.
std::vector<const LanguageTemplate*> ListedDocumentTypes(const LanguageTemplateSet& set)
{
    std::vector<const LanguageTemplate*> listed;
    for (const auto& t : set.Templates()) {
        if (!t.includeInList) continue;
        // The count is tested before the push, so the list stops at exactly 78 (ids 30421..30498).
        // A 79th listed template gets no command and no menu item.
        if (listed.size() == kMaxDocumentTypeCommands) break;
        listed.push_back(&t);
    }
    return listed;
}

// The table is the listed templates plus one "no type" entry, so ClampDefDocType never selects
// that last entry. Example: with 3 listed, tableSize is 4; DefDocType 7 clamps to 2 and -1 to 0.
// With nothing listed, tableSize is 1, the index is 0, and that is not below 0, so the result is
// nullptr.
const LanguageTemplate* NewDocumentType(const LanguageTemplateSet& set, std::int32_t defDocType)
{
    const auto listed = ListedDocumentTypes(set);
    const auto tableSize = static_cast<std::int32_t>(listed.size()) + 1;
    const auto index = static_cast<std::size_t>(ClampDefDocType(defDocType, tableSize));
    return index < listed.size() ? listed[index] : nullptr;
}

std::optional<DocumentTypeChoice> DocumentTypeForCommand(CmdId id, const LanguageTemplateSet& set)
{
    // The plain id is DocumentTypeLast and so lies inside the range. Without this early return it
    // would map to index 78, which is never below the list's size, and would give nothing instead
    // of the plain choice.
    if (id == kPlainDocumentTypeCommand) return DocumentTypeChoice {};
    if (id < cmd::DocumentTypeFirst || id > cmd::DocumentTypeLast) return std::nullopt;
    const auto listed = ListedDocumentTypes(set);
    // Example: the third id of the range gives index 2, the third listed template. If only two
    // templates are listed, the result is nothing.
    const auto index = static_cast<std::size_t>(id.value - cmd::DocumentTypeFirst.value);
    if (index >= listed.size()) return std::nullopt;
    return DocumentTypeChoice { listed[index] };
}

std::vector<DocumentTypeMenuItem> DocumentTypeMenu(
    const LanguageTemplateSet& set, const LanguageTemplate* current)
{
    std::vector<DocumentTypeMenuItem> items;
    // Ids are handed out in the same order as ListedDocumentTypes. This lets
    // DocumentTypeForCommand map a clicked item back to the same template.
    std::int32_t id = cmd::DocumentTypeFirst.value;
    for (const auto* t : ListedDocumentTypes(set))
        items.push_back({ CmdId { id++ }, t->name, t == current });
    // The "no type" item always comes last and is checked only when there is no current type. A
    // current template outside the list leaves every item unchecked.
    items.push_back({ kPlainDocumentTypeCommand, std::u16string(LifecycleText(str::AbsolutelyPlainText)),
        current == nullptr });
    return items;
}

std::u16string NewDocumentTitle(const LanguageTemplate* type)
{
    if (type && !type->defDocName.empty()) return type->defDocName;
    return std::u16string(kUntitledTitle);
}

std::optional<std::u16string> TitleAfterTypeChange(bool untitled, const LanguageTemplate* newType)
{
    // Only untitled documents are retitled. A missing type, or a type with an empty DEF_DOC_NAME,
    // leaves the title as it is.
    if (!untitled || !newType || newType->defDocName.empty()) return std::nullopt;
    return newType->defDocName;
}

CloseDocumentPlan PlanCloseDocument(
    const std::filesystem::path& localPath, std::uint32_t flags, const std::filesystem::path& userLexFolder)
{
    CloseDocumentPlan plan;
    // An untitled document leaves both flags false.
    if (localPath.empty()) return plan;
    plan.markWorkspaceChanged = true;
    // "…/Lex/" names the same folder as "…/Lex".
    const auto lexFolder = userLexFolder.has_filename() ? userLexFolder : userLexFolder.parent_path();
    // Only the file's own parent folder is compared, so templates in subfolders of Lex do not
    // count. An empty Lex folder setting never matches.
    plan.recompileLexerTemplates = HasFlag(flags, DF_MODIFIED_SINCE_OPEN) && !lexFolder.empty()
        && PathsEqual(localPath.parent_path(), lexFolder);
    return plan;
}

} // namespace nw::documents
