// Sorting lines by keys; the stored SortText form.
#include "documents/core/SortText.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_set>

namespace nw::documents
{
namespace
{

// Reads "N(a:b:c:d)" or "(a:b)" as numbers; false when the piece is not exactly of that form.
bool ReadNumbers(std::u16string_view piece, bool withLead, std::vector<std::int64_t>& out)
{
    // Any non-ASCII unit rejects the piece; from_chars works only on narrow characters.
    std::string ascii;
    for (const char16_t c : piece) {
        if (c > 0x7F) return false;
        ascii.push_back(static_cast<char>(c));
    }
    std::size_t i = 0;
    auto number = [&](std::int64_t& value) {
        const char* first = ascii.data() + i;
        // from_chars accepts a leading '-' but no '+' or blank. A value beyond int64 reports an
        // error and fails the piece.
        const auto [ptr, ec] = std::from_chars(first, ascii.data() + ascii.size(), value);
        if (ec != std::errc {} || ptr == first) return false;
        i = static_cast<std::size_t>(ptr - ascii.data());
        return true;
    };
    auto expect = [&](char c) {
        if (i >= ascii.size() || ascii[i] != c) return false;
        ++i;
        return true;
    };
    out.clear();
    std::int64_t value = 0;
    if (withLead) {
        if (!number(value)) return false;
        out.push_back(value);
    }
    if (!expect('(')) return false;
    // At least one number must sit inside the parentheses, so "()" fails. Example: "2(0:0:0:0)"
    // reads as {2,0,0,0,0}.
    for (;;) {
        if (!number(value)) return false;
        out.push_back(value);
        if (expect(')')) break;
        if (!expect(':')) return false;
    }
    // Anything after the closing ')' fails the piece, including a trailing blank.
    return i == ascii.size();
}

std::u16string KeyOf(const std::u16string& line, const SortKey& key)
{
    // A column below 1 is read as 1. Example: column 3, length 2 on "abcdef" gives "cd".
    const auto start = static_cast<std::size_t>(std::max(key.column, 1) - 1);
    // A line shorter than the key's start gives an empty key, which sorts before any non-empty one
    // in every mode.
    if (start >= line.size()) return {};
    return key.length > 0 ? line.substr(start, static_cast<std::size_t>(key.length)) : line.substr(start);
}

int CompareCodeUnits(std::u16string_view a, std::u16string_view b) noexcept
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IsAsciiDigit(char16_t c) noexcept
{
    return c >= u'0' && c <= u'9';
}

// Digits compared as numbers: leading zeros do not count, then the longer run is the larger.
int CompareLogical(std::u16string_view a, std::u16string_view b) noexcept
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
            // Zeros are stripped only while both sides stand at a digit, so "007" equals "7" and
            // the rest of the text decides.
            while (i < a.size() && a[i] == u'0')
                ++i;
            while (j < b.size() && b[j] == u'0')
                ++j;
            std::size_t ei = i, ej = j;
            while (ei < a.size() && IsAsciiDigit(a[ei]))
                ++ei;
            while (ej < b.size() && IsAsciiDigit(b[ej]))
                ++ej;
            if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
            // Runs of equal length compare as text, which for ASCII digits gives numeric order.
            if (const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j)); c != 0) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        // Letters compare without case, one code unit at a time.
        const char16_t x = ToLower(a[i]), y = ToLower(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

int CompareKey(std::u16string_view a, std::u16string_view b, std::int32_t mode, bool locale)
{
    switch (static_cast<SortMode>(mode)) {
    case SortMode::CaseSensitive:
        if (locale) {
            // Letters first by their folded value, so "a" and "A" sort together, lower case first.
            if (const int c = CompareNoCase(a, b); c != 0) return c < 0 ? -1 : 1;
            // The negation makes a higher code unit come first. ASCII lower-case letters lie above
            // upper-case ones, so "a" precedes "A".
            return -CompareCodeUnits(a, b);
        }
        return CompareCodeUnits(a, b);
    case SortMode::Logical:
        return CompareLogical(a, b);
    case SortMode::CaseInsensitive:
    // Modes outside 0..2 are compared without case as well.
    default: {
        const int c = CompareNoCase(a, b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace

SortTextSettings ParseSortText(std::u16string_view text)
{
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(u',', start);
        // Every comma splits, and only leading blanks and tabs are trimmed. A trailing blank later
        // fails ReadNumbers.
        auto piece = text.substr(
            start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start);
        while (!piece.empty() && (piece.front() == u' ' || piece.front() == u'\t'))
            piece.remove_prefix(1);
        pieces.push_back(piece);
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    const SortTextSettings defaults;
    // A trailing comma makes a fifth piece and so gives the defaults.
    if (pieces.size() != 4) return defaults;
    SortTextSettings out;
    std::vector<std::int64_t> n;
    for (std::size_t k = 0; k < 3; ++k) {
        if (!ReadNumbers(pieces[k], true, n) || n.size() != 5) return defaults;
        // The stored order is column, length, mode, order, while SortKey holds order before mode.
        // The constructor below maps them across.
        const auto column = n[1], length = n[2], mode = n[3], order = n[4];
        // The lead number must be 1, 2 and 3 in turn, so the pieces can't be reordered.
        if (n[0] != static_cast<std::int64_t>(k + 1) || column < 0 || column > INT32_MAX || order < 0
            || order > 1 || mode < 0 || mode > 2 || length > INT32_MAX || length < INT32_MIN)
            return defaults;
        out.keys[k] = SortKey { static_cast<std::int32_t>(column),
            static_cast<std::int32_t>(std::max<std::int64_t>(length, 0)), static_cast<std::int32_t>(order),
            static_cast<std::int32_t>(mode) };
    }
    if (!ReadNumbers(pieces[3], false, n) || n.size() != 2) return defaults;
    // Any non-zero flag is stored as 1.
    out.respectLocale = n[0] != 0 ? 1 : 0;
    out.removeDuplicates = n[1] != 0 ? 1 : 0;
    return out;
}

std::u16string FormatSortText(const SortTextSettings& s)
{
    // Writes the same field order ParseSortText reads. Anything ParseSortText returns formats back
    // to text that parses equal. The defaults give exactly kDefaultSortText.
    std::u16string out;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& key = s.keys[k];
        out.append(ToU16(static_cast<std::int64_t>(k + 1)))
            .append(u"(")
            .append(ToU16(key.column))
            .append(u":");
        out.append(ToU16(key.length))
            .append(u":")
            .append(ToU16(key.mode))
            .append(u":")
            .append(ToU16(key.order));
        out.append(u"),");
    }
    out.append(u"(")
        .append(ToU16(s.respectLocale))
        .append(u":")
        .append(ToU16(s.removeDuplicates))
        .append(u")");
    return out;
}

int ActiveSortKeys(const SortTextSettings& s) noexcept
{
    // Key 1 always takes part. Example: key 1 of length 5 and key 2 at column 10 with length 0
    // gives 2 active keys.
    if (s.keys[0].length <= 0 || s.keys[1].column < 1) return 1;
    if (s.keys[1].length <= 0 || s.keys[2].column < 1) return 2;
    return 3;
}

std::vector<std::u16string> SortLines(std::vector<std::u16string> lines, const SortTextSettings& s)
{
    const int active = ActiveSortKeys(s);
    const bool locale = s.respectLocale != 0;
    // stable_sort keeps input order whenever all active keys tie, because the comparison then
    // returns false.
    std::stable_sort(lines.begin(), lines.end(), [&](const std::u16string& a, const std::u16string& b) {
        for (int k = 0; k < active; ++k) {
            const auto& key = s.keys[static_cast<std::size_t>(k)];
            int c = CompareKey(KeyOf(a, key), KeyOf(b, key), key.mode, locale);
            // Descending order negates the comparison, so a tie stays a tie.
            if (key.order == 1) c = -c;
            if (c != 0) return c < 0;
        }
        return false;
    });
    // Duplicates are judged on whole lines, not keys, and across the whole list, not just
    // neighbours. The first one in sorted order is kept.
    if (s.removeDuplicates != 0) {
        const auto mode = s.keys[0].mode;
        std::vector<std::u16string> kept;
        std::unordered_set<std::u16string> seen;
        for (auto& line : lines) {
            // Modes 0 and 2 both fold with ToLower; only mode 1 compares exactly.
            auto folded = mode == static_cast<std::int32_t>(SortMode::CaseSensitive) ? line : ToLower(line);
            if (seen.insert(std::move(folded)).second) kept.push_back(std::move(line));
        }
        return kept;
    }
    return lines;
}

} // namespace nw::documents
