// The File Pairs page of the options sheet without its window: a list of rows edited in place, which
// becomes the file-pairs table only when the sheet is confirmed.
#pragma once

#include "base/core/StringTable.h"
#include "documents/core/FilePairs.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw::documents
{

namespace str
{
inline constexpr StrId PairsExtensionColumn { 349 };
inline constexpr StrId PairsFilesColumn { 350 };
inline constexpr StrId PairsCueBanners { 351 };
inline constexpr StrId PairsManyEmptyKeys { 352 };
inline constexpr StrId PairsResetQuestion { 353 };
inline constexpr StrId PairsDescription { 1487 };
} // namespace str

// The page's caption in the options sheet.
inline constexpr std::u16string_view kFilePairsPageCaption = u"File Pairs";

// The page's texts, to be registered with the string table.
[[nodiscard]] StringTableView FilePairsPageStrings();
// A text of FilePairsPageStrings(), found without the shared table.
[[nodiscard]] std::u16string_view FilePairsPageText(StrId id) noexcept;
// The grey hints of the key and lookup edits (string 351 split at "|").
[[nodiscard]] std::pair<std::u16string, std::u16string> FilePairsCueBanners();

struct FilePairRow {
    std::u16string key; // as the list shows it
    std::u16string lookup; // the paired extensions joined with ";"
    friend bool operator==(const FilePairRow&, const FilePairRow&) = default;
};

class FilePairsPageModel
{
public:
    // The rows of a table in its order; the first row is selected (none when there are none).
    void Open(const FilePairsTable& table);

    [[nodiscard]] const std::vector<FilePairRow>& Rows() const noexcept { return m_rows; }
    [[nodiscard]] int Selected() const noexcept { return m_selected; }
    // The edits (and their labels and Delete) are enabled while a row is selected.
    [[nodiscard]] bool EditsEnabled() const noexcept { return m_selected >= 0; }
    [[nodiscard]] const std::u16string& KeyText() const noexcept { return m_keyText; }
    [[nodiscard]] const std::u16string& LookupText() const noexcept { return m_lookupText; }

    // Loads a row into the edits, or empties them for -1 (or a row that does not exist).
    void Select(int row);
    // The user typed in the key edit: the selected row takes the text without its leading blanks; the
    // edit keeps it as typed.
    void KeyEdited(std::u16string_view text);
    // The user typed in the lookup edit: the selected row takes the text as typed.
    void LookupEdited(std::u16string_view text);
    // An empty row at the end, selected.
    void Add();
    // Removes the selected row; the row now at its index is selected, or the new last row.
    void Delete();
    // The default rows in place of the list (the caller has asked first). The table stays as it was.
    void ResetAll();

    // Message 352 when two or more rows have an empty key: the sheet must not close.
    [[nodiscard]] std::optional<StrId> Check() const;
    // Clears `table` and adds every row by the table's add rule (rows without lookup text add nothing,
    // a later equal key replaces an earlier one).
    void Store(FilePairsTable& table) const;

private:
    std::vector<FilePairRow> m_rows;
    int m_selected = -1;
    std::u16string m_keyText;
    std::u16string m_lookupText;
};

} // namespace nw::documents
