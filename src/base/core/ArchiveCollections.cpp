// The archive forms of string lists, 32-bit arrays and maps.
#include "base/core/ArchiveCollections.h"

namespace nw
{

// Writes the count first and then each string in span order; ReadStringList reads back exactly
// this layout.
void WriteStringList(ArchiveWriter& ar, std::span<const std::u16string> strings)
{
    ar.WriteCount(strings.size());
    for (const auto& s : strings)
        ar.WriteString(s);
}

std::vector<std::u16string> ReadStringList(ArchiveReader& ar)
{
    std::vector<std::u16string> strings;
    // The argument is the fewest bytes one entry can take, which lets ReadCount reject a count
    // that the remaining input cannot hold.
    const std::size_t count = ar.ReadCount(1); // the empty legacy string is one byte
    // The loop stops at the first failed read, so a damaged count does not drive further reads
    // past the error.
    for (std::size_t i = 0; i < count && ar.Ok(); ++i)
        strings.push_back(ar.ReadString());
    // On any failure the caller gets an empty list, never a partial one.
    if (!ar.Ok()) strings.clear();
    return strings;
}

void WriteDWordArray(ArchiveWriter& ar, std::span<const std::uint32_t> values)
{
    ar.WriteCount(values.size());
    for (const auto v : values)
        ar.WriteDWord(v);
}

std::vector<std::uint32_t> ReadDWordArray(ArchiveReader& ar)
{
    // Each value takes four bytes, so a count of 10 needs 40 bytes still unread.
    const std::size_t count = ar.ReadCount(4);
    if (!ar.Ok()) return {};
    std::vector<std::uint32_t> values(count); // ReadCount has checked that the bytes exist
    for (auto& v : values)
        v = ar.ReadDWord();
    return values;
}

void WriteStringMap(ArchiveWriter& ar, std::span<const std::pair<std::u16string, std::u16string>> pairs)
{
    ar.WriteCount(pairs.size());
    for (const auto& [key, value] : pairs) {
        ar.WriteString(key);
        ar.WriteString(value);
    }
}

StringPairs ReadStringMap(ArchiveReader& ar)
{
    StringPairs pairs;
    // A pair is two strings of at least one byte each, hence 2 bytes per entry.
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count && ar.Ok(); ++i) {
        auto key = ar.ReadString();
        auto value = ar.ReadString();
        // A pair is added only when both of its strings were read, so a half-read pair never
        // appears.
        if (ar.Ok()) pairs.emplace_back(std::move(key), std::move(value));
    }
    if (!ar.Ok()) pairs.clear();
    return pairs;
}

void WriteObjectArray(ArchiveWriter& ar, std::span<const Serializable* const> objects)
{
    ar.WriteCount(objects.size());
    // Objects go out in span order after the count, in the layout ReadObjectArray expects.
    for (const auto* object : objects)
        ar.WriteObject(object);
}

void WriteStringObjectMap(
    ArchiveWriter& ar, std::span<const std::pair<std::u16string, const Serializable*>> pairs)
{
    ar.WriteCount(pairs.size());
    for (const auto& [key, object] : pairs) {
        ar.WriteString(key);
        // Each entry is its key string followed by its tagged object, in the order
        // ReadStringObjectMap reads them.
        ar.WriteObject(object);
    }
}

} // namespace nw
