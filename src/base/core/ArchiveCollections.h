// The archive forms of the platform's collections: string lists, 32-bit arrays, string maps, object maps.
#pragma once

#include "base/core/Archive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace nw
{

// Maps keep the order of the image; a key may occur twice in a damaged or hand-made image, and the
// caller decides (inserting in order lets the later entry win, as the platform's map does).
using StringPairs = std::vector<std::pair<std::u16string, std::u16string>>;
template <class T> using StringObjectPairs = std::vector<std::pair<std::u16string, std::shared_ptr<T>>>;

// String arrays and string lists have the same form: count, then strings.
void WriteStringList(ArchiveWriter& ar, std::span<const std::u16string> strings);
[[nodiscard]] std::vector<std::u16string> ReadStringList(ArchiveReader& ar);

// Count, then 32-bit values.
void WriteDWordArray(ArchiveWriter& ar, std::span<const std::uint32_t> values);
[[nodiscard]] std::vector<std::uint32_t> ReadDWordArray(ArchiveReader& ar);

// Count, then key and value strings.
void WriteStringMap(ArchiveWriter& ar, std::span<const std::pair<std::u16string, std::u16string>> pairs);
[[nodiscard]] StringPairs ReadStringMap(ArchiveReader& ar);

// Count, then tagged objects.
void WriteObjectArray(ArchiveWriter& ar, std::span<const Serializable* const> objects);
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> ReadObjectArray(ArchiveReader& ar, NullObject nulls)
{
    std::vector<std::shared_ptr<T>> objects;
    const std::size_t count = ar.ReadCount(2); // an object is at least its tag
    for (std::size_t i = 0; i < count && ar.Ok(); ++i) {
        auto object = ar.ReadObjectAs<T>(nulls);
        if (ar.Ok()) objects.push_back(std::move(object));
    }
    return ar.Ok() ? std::move(objects) : std::vector<std::shared_ptr<T>> {};
}

// Count, then a key string and a tagged object for each entry.
void WriteStringObjectMap(
    ArchiveWriter& ar, std::span<const std::pair<std::u16string, const Serializable*>> pairs);
template <class T> [[nodiscard]] StringObjectPairs<T> ReadStringObjectMap(ArchiveReader& ar, NullObject nulls)
{
    StringObjectPairs<T> pairs;
    const std::size_t count = ar.ReadCount(3); // a key is at least one byte, an object its tag
    for (std::size_t i = 0; i < count && ar.Ok(); ++i) {
        auto key = ar.ReadString();
        auto object = ar.ReadObjectAs<T>(nulls);
        if (ar.Ok()) pairs.emplace_back(std::move(key), std::move(object));
    }
    return ar.Ok() ? std::move(pairs) : StringObjectPairs<T> {};
}

} // namespace nw
