// The file-pairs table: the add rule, the defaults, the archive, the use counter and the pair lookup.
#include "documents/core/FilePairs.h"

#include "base/core/ArchiveCollections.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/LifecycleCommands.h"

#include <algorithm>
#include <system_error>

namespace nw::documents
{
namespace
{

struct DefaultPair {
    std::u16string_view key, text;
};
// Keys here are already lower case and without dots, so NormalizeKey leaves them unchanged; each
// text is split at ';' by the add rule, so "h;hpp;hxx" becomes h, hpp, hxx in that order.
constexpr DefaultPair kDefaultPairs[] = {
    { u"cpp", u"h;hpp;hxx" },
    { u"h", u"cpp;c;cxx" },
    { u"hxx", u"cpp;cxx" },
    { u"hpp", u"cpp;cxx" },
    { u"cxx", u"hxx;hpp;h" },
    { u"cs", u"aspx" },
    { u"aspx", u"cs" },
};

// Built once on the first call as a function-local static and then shared; it lets the archive
// reader create a CFilePairEntry for each stored object of kFilePairEntryClass.
const ClassRegistry& PairRegistry()
{
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.Add<CFilePairEntry>(kFilePairEntryClass);
        return r;
    }();
    return registry;
}

// Each piece ends at the next ';', ',' or '.', or at the end of the text. Example: " h;,HPP;hpp"
// gives "h", then an empty piece that is left out, then "HPP"; "hpp" is left out as equal to "HPP"
// without regard to case.
std::vector<std::u16string> SplitPairText(std::u16string_view text)
{
    std::vector<std::u16string> pieces;
    std::size_t start = 0;
    // The bound is inclusive so that the last piece, which ends at text.size(), is taken; start
    // then becomes size + 1 and the loop stops.
    while (start <= text.size()) {
        const auto end = std::min(text.find_first_of(u";,.", start), text.size());
        auto piece = text.substr(start, end - start);
        // A piece of blanks only has no non-blank character (npos), so the min drops the whole
        // piece and it becomes empty.
        piece.remove_prefix(std::min(piece.find_first_not_of(u" \t"), piece.size()));
        const bool known = std::any_of(pieces.begin(), pieces.end(),
            [piece](const std::u16string& p) { return EqualsNoCase(p, piece); });
        if (!piece.empty() && !known) pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

} // namespace

void CFilePairEntry::Store(ArchiveWriter& ar) const
{
    WriteStringList(ar, extensions);
    ar.WriteInt32(singleValue);
}

void CFilePairEntry::Load(ArchiveReader& ar, std::uint16_t)
{
    extensions = ReadStringList(ar);
    singleValue = ar.ReadInt32();
}

std::u16string JoinPairExtensions(const CFilePairEntry& entry)
{
    std::u16string joined;
    for (const auto& extension : entry.extensions) {
        if (!joined.empty()) joined += u';';
        joined += extension;
    }
    return joined;
}

std::u16string FilePairsTable::NormalizeKey(std::u16string_view key)
{
    // Skips everything before the first character above the blank that is not a dot, so " .CPP"
    // becomes "cpp"; a key made only of such characters becomes the empty key.
    const auto* first
        = std::find_if(key.begin(), key.end(), [](char16_t c) { return c > u' ' && c != u'.'; });
    return ToLower(key.substr(static_cast<std::size_t>(first - key.begin())));
}

bool FilePairsTable::Add(std::u16string_view key, std::u16string_view text, bool singleValue)
{
    if (text.empty()) return false;
    CFilePairEntry entry;
    entry.singleValue = singleValue ? 1 : 0;
    if (singleValue)
        entry.extensions.emplace_back(text);
    else
        entry.extensions = SplitPairText(text);
    m_entries.insert_or_assign(NormalizeKey(key), std::move(entry));
    return true;
}

const CFilePairEntry* FilePairsTable::Find(std::u16string_view extension) const
{
    // Only the case is folded here and leading dots are not removed, so callers pass the extension
    // without its dot, as PairFileCandidates does.
    const auto it = m_entries.find(ToLower(extension));
    return it == m_entries.end() ? nullptr : &it->second;
}

void FilePairsTable::FillDefaults()
{
    for (const auto& pair : kDefaultPairs)
        Add(pair.key, pair.text, false);
}

FilePairsTable FilePairsTable::Defaults()
{
    FilePairsTable table;
    table.FillDefaults();
    return table;
}

Bytes FilePairsTable::Store() const
{
    // The map's order gives the stored order; the pointers point into m_entries and are used only
    // while this call writes them.
    std::vector<std::pair<std::u16string, const Serializable*>> pairs;
    pairs.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries)
        pairs.emplace_back(key, &entry);
    ArchiveWriter ar;
    WriteStringObjectMap(ar, pairs);
    return ar.TakeBytes();
}

FilePairsTable::LoadResult FilePairsTable::Load(std::span<const std::uint8_t> bytes)
{
    LoadResult result;
    if (bytes.empty()) return result;
    ArchiveReader ar(bytes, &PairRegistry());
    auto pairs = ReadStringObjectMap<CFilePairEntry>(ar, NullObject::Rejected);
    // On a damaged image nothing read so far is kept: the table stays empty and only the error is
    // returned.
    if (!ar.Ok()) {
        result.error = ar.Error();
        return result;
    }
    // Stored keys are taken as they are; a key that occurs twice keeps its later entry, as the map did.
    for (auto& [key, entry] : pairs)
        result.table.m_entries.insert_or_assign(std::move(key), std::move(*entry));
    return result;
}

FilePairsTable* FilePairsStore::Request(bool load, const ISettingsStore& settings, bool firstRun)
{
    if (m_table) {
        ++m_useCount;
        return &*m_table;
    }
    if (!load) return nullptr;
    const auto stored = settings.GetBinary(keys::FilePairsEntries.section, keys::FilePairsEntries.name);
    auto loaded = FilePairsTable::Load(
        stored ? std::span<const std::uint8_t>(*stored) : std::span<const std::uint8_t> {});
    m_loadError = loaded.error;
    m_table = std::move(loaded.table);
    // A damaged image also leaves the table empty, so on the first run it gets the defaults too;
    // on later runs an empty table stays empty.
    if (m_table->Empty() && firstRun) m_table->FillDefaults();
    m_useCount = 1;
    return &*m_table;
}

std::optional<ArchiveError> FilePairsStore::TakeLoadError() noexcept
{
    // The stored error is cleared as it is returned, so a second call gives nullopt.
    return std::exchange(m_loadError, std::nullopt);
}

void FilePairsStore::WriteAtEnd(ISettingsStore& settings)
{
    // This request raises the count of a loaded table: a table loaded once (count 1) reaches 2
    // here and is written; a table never loaded gives nullptr and nothing is written.
    const auto* table = Request(false, settings, false);
    if (table && m_useCount > 1) Write(settings, keys::FilePairsEntries, table->Store());
}

std::vector<std::filesystem::path> PairFileCandidates(
    const std::filesystem::path& documentPath, const FilePairsTable& table)
{
    std::vector<std::filesystem::path> candidates;
    if (documentPath.empty()) return candidates;
    // extension() keeps its dot (".CPP"); the dot is removed so that Find, after lower-casing,
    // looks up "cpp". A name without an extension looks up the empty key.
    auto extension = PathToText(documentPath.extension());
    if (!extension.empty()) extension.erase(0, 1);
    const auto* entry = table.Find(extension);
    if (!entry) return candidates;
    auto stem = documentPath;
    // With no argument only the last extension goes: for "src/a.b.cpp" and the defaults the
    // candidates are src/a.b.h, src/a.b.hpp and src/a.b.hxx.
    stem.replace_extension();
    for (const auto& paired : entry->extensions) {
        auto candidate = stem;
        candidate += PathFromText(u"." + paired);
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

PairFileResult FindPairFile(const std::filesystem::path& documentPath, const FilePairsTable& table)
{
    if (documentPath.empty()) return {};
    for (const auto& candidate : PairFileCandidates(documentPath, table)) {
        // The error_code overload does not throw: a path whose status cannot be read counts as
        // missing and the next candidate is tried.
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) return { PairFileResult::Kind::Open, candidate, {} };
    }
    return { PairFileResult::Kind::NotFound, {}, str::NoPairFile };
}

} // namespace nw::documents
