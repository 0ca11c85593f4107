// The editor's pattern dialect, translated to PCRE2: compile once, run with or without case.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nw {

// Group 0 is the whole match, groups 1..9 the dialect's "(...)" groups in the dialect's own
// numbering. A group that did not take part has start == end == npos.
struct PatternMatch {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr int kGroups = 10;
    std::array<std::size_t, kGroups> start{};
    std::array<std::size_t, kGroups> end{};
    [[nodiscard]] bool HasGroup(int g) const noexcept { return g >= 0 && g < kGroups && start[g] != npos; }
};

// Translates the dialect to PCRE2 syntax; nothing when the pattern is malformed.
[[nodiscard]] std::optional<std::u16string> TranslatePatternDialect(std::u16string_view dialect);

// A compiled pattern over UTF-16 text. Cheap to move; not copyable. Thread-safe for matching
// (each call uses its own match data).
class Pattern {
public:
    // Nothing when the dialect text is invalid.
    [[nodiscard]] static std::optional<Pattern> Compile(std::u16string_view dialect);

    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;
    ~Pattern();

    // First match starting at or after `from` and ending at or before `limit` (npos: the text's end).
    // "^" and "$" see the text's own line starts and ends; the text before `from` is context for
    // look-behind and "\b"-like rules. False when none, or when the match or depth limit is hit.
    [[nodiscard]] bool FindFirst(std::u16string_view text, std::size_t from, std::size_t limit, bool matchCase,
                                 PatternMatch& match) const;
    // The match with the greatest start that ends at or before `before`.
    [[nodiscard]] bool FindLast(std::u16string_view text, std::size_t before, bool matchCase,
                                PatternMatch& match) const;
    // True when the whole of `text` matches.
    [[nodiscard]] bool MatchesWhole(std::u16string_view text, bool matchCase) const;
    // Replaces every match; "\1".."\9" in the replacement insert groups, "\0" the whole match and
    // "\\" a backslash. An empty match copies one character and moves on. `count` gets the number
    // of replacements when given.
    [[nodiscard]] std::u16string ReplaceAll(std::u16string_view text, std::u16string_view replacement, bool matchCase,
                                            std::size_t* count = nullptr) const;

private:
    struct Impl;
    explicit Pattern(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Expands "\0".."\9" and "\\" of a replacement template for one match of `text`.
[[nodiscard]] std::u16string ExpandReplacement(std::u16string_view replacement, std::u16string_view text,
                                               const PatternMatch& match);

// The same dialect over bytes (no UTF; each byte is one character), for searching raw files.
class BytePattern {
public:
    [[nodiscard]] static std::optional<BytePattern> Compile(std::string_view dialect);
    BytePattern(BytePattern&&) noexcept;
    BytePattern& operator=(BytePattern&&) noexcept;
    ~BytePattern();
    [[nodiscard]] bool FindFirst(std::string_view text, std::size_t from, std::size_t limit, bool matchCase,
                                 PatternMatch& match) const;

private:
    struct Impl;
    explicit BytePattern(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace nw
