// The file-pairs table (an extension and the extensions of its companion files), its stored form, its
// use counter, and the lookup of Open Pair File.
#pragma once

#include "base/core/Archive.h"
#include "base/core/Settings.h"
#include "base/core/StringTable.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

namespace keys
{
// The archive of the table; missing until the table is first written.
inline const SettingKey<Bytes> FilePairsEntries { u"File Pairs", u"Entries", {} };
} // namespace keys

// The name an archive error of the stored table is reported under.
inline constexpr std::u16string_view kFilePairsArchiveName = u"File Pairs\\Entries";

// The stored schema is not fixed by earlier writers: we write 1 and read any.
inline constexpr ClassInfo kFilePairEntryClass { "CFilePairEntry", 1, true };

// One entry: the paired extensions in order of preference (without dots), then the single-value flag
// that it was added with. Stored as a string array followed by the 32-bit flag.
class CFilePairEntry final : public Serializable
{
public:
    std::vector<std::u16string> extensions;
    std::int32_t singleValue = 0;

    [[nodiscard]] const ClassInfo& Class() const noexcept override { return kFilePairEntryClass; }
    void Store(ArchiveWriter& ar) const override;
    void Load(ArchiveReader& ar, std::uint16_t schema) override;

    friend bool operator==(const CFilePairEntry& a, const CFilePairEntry& b)
    {
        return a.extensions == b.extensions && a.singleValue == b.singleValue;
    }
};

// The paired extensions joined with ";" in their order, as the options page shows them.
[[nodiscard]] std::u16string JoinPairExtensions(const CFilePairEntry& entry);

// Keys are extensions without the dot, in lower case. Entries are enumerated in key order.
class FilePairsTable
{
public:
    using Entries = std::map<std::u16string, CFilePairEntry, std::less<>>;

    // Leading characters up to the blank (control characters included) and dots dropped, lower case.
    [[nodiscard]] static std::u16string NormalizeKey(std::u16string_view key);

    // The add rule. With `singleValue` the whole text is the only extension; otherwise the text is split
    // at ';', ',' and '.', each piece loses its leading blanks and tabs, and pieces that are empty or
    // equal (without regard to case) to an earlier one are left out; a text of separators only gives an
    // entry without extensions. An empty text adds nothing. An entry with the same key is replaced.
    // An empty key is kept: it is the mapping for files without an extension, which the options page
    // allows once. True when an entry was stored.
    bool Add(std::u16string_view key, std::u16string_view text, bool singleValue);

    // The entry for an extension, with or without case; nullptr when there is none.
    [[nodiscard]] const CFilePairEntry* Find(std::u16string_view extension) const;

    void Clear() noexcept { m_entries.clear(); }
    [[nodiscard]] bool Empty() const noexcept { return m_entries.empty(); }
    [[nodiscard]] const Entries& AllEntries() const noexcept { return m_entries; }

    // The seven default entries (cpp, h, hxx, hpp, cxx, cs, aspx), added to what is there.
    void FillDefaults();
    [[nodiscard]] static FilePairsTable Defaults();

    // The platform archive of a map of strings to objects.
    [[nodiscard]] Bytes Store() const;
    struct LoadResult;
    // No bytes is an empty table. A damaged image gives an empty table and the error.
    [[nodiscard]] static LoadResult Load(std::span<const std::uint8_t> bytes);

    friend bool operator==(const FilePairsTable&, const FilePairsTable&) = default;

private:
    Entries m_entries;
};

struct FilePairsTable::LoadResult {
    FilePairsTable table;
    std::optional<ArchiveError> error;
};

// The process-wide table as the program keeps it: loaded from the settings on first use, counted, and
// written back when the program ends. Used from the UI thread only.
class FilePairsStore
{
public:
    // A request for the table. With `load`, an unloaded table is read first (the use count becomes 1;
    // when it is empty on the first run it gets the defaults); each request of a loaded table raises the
    // count. Without `load` an unloaded table stays unloaded and nullptr comes back.
    FilePairsTable* Request(bool load, const ISettingsStore& settings, bool firstRun);
    // The archive error of the load, once, for the platform's report under kFilePairsArchiveName.
    [[nodiscard]] std::optional<ArchiveError> TakeLoadError() noexcept;
    // The end of the run: the last request, then the table is written when it was loaded during the run
    // (use count above 1). An empty table is written too: skipping it would bring back the entries the
    // user deleted at the next start.
    void WriteAtEnd(ISettingsStore& settings);

    [[nodiscard]] std::int32_t UseCount() const noexcept { return m_useCount; }
    [[nodiscard]] bool Loaded() const noexcept { return m_table.has_value(); }

private:
    std::optional<FilePairsTable> m_table;
    std::optional<ArchiveError> m_loadError;
    std::int32_t m_useCount = 0;
};

// Open Pair File (27030) for a document's local path.
struct PairFileResult {
    enum class Kind {
        Nothing, // an untitled document: the command does nothing
        Open, // open `file` through the document-open routine
        NotFound, // show `message` as a temporary status message and beep
    };
    Kind kind = Kind::Nothing;
    std::filesystem::path file;
    StrId message;
};

// The path without its extension, a dot and each paired extension, in the entry's order.
[[nodiscard]] std::vector<std::filesystem::path> PairFileCandidates(
    const std::filesystem::path& documentPath, const FilePairsTable& table);
// The first candidate that exists; string 354 when none does or the extension has no entry.
[[nodiscard]] PairFileResult FindPairFile(
    const std::filesystem::path& documentPath, const FilePairsTable& table);

} // namespace nw::documents
