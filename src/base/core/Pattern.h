// The editor's pattern dialect, translated to PCRE2: compile once, run with or without case.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw
{

// Group 0 is the whole match, groups 1..9 the dialect's "(...)" groups in the dialect's own
// numbering. A group that did not take part has start == end == npos.
struct PatternMatch {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr int kGroups = 10;
    std::array<std::size_t, kGroups> start {};
    std::array<std::size_t, kGroups> end {};
    // Set by FindFirst when the search gave up at the engine's match or depth limit rather than
    // finding no match.
    bool limitHit = false;
    [[nodiscard]] bool HasGroup(int g) const noexcept { return g >= 0 && g < kGroups && start[g] != npos; }
};

// The dialect:
//   \ before a character that is not an ASCII letter or digit makes it literal; \s \S \w \W \d \D,
//   \t \n \r \e and \xHH (two hex digits) are the only letter escapes, any other is an error.
//   .  any character, line breaks included      [...] [^...]  a class ("]" first in it is literal)
//   (...)  a group captured from 1, numbered by its "("    {...}  a group without capture
//   ?  optional    * +  longest repetition    @ #  shortest repetition (zero / one or more)
//   ^ $  start and end of a line
//   |  alternates only the single items beside it (an item is an atom with its repetitions), so it
//      binds tighter than a sequence: "a{b}|{c}d" matches "abd" and "acd"; "a|b|c" is one choice of
//      three. A bar needs an item on both sides inside the same group.
// Every other character stands for itself. Unbalanced brackets, a dangling bar or a repetition
// without an item make the pattern invalid.
// Translates the dialect to PCRE2 syntax; nothing when the pattern is malformed.
[[nodiscard]] std::optional<std::u16string> TranslatePatternDialect(std::u16string_view dialect);

// Literals of a valid dialect pattern, as written (case and all), such that every match contains at
// least one of them: a search may look for these first and try the pattern only where one occurs.
// A literal never holds a line break. Empty when the parse shows no such set (a literal that could
// be empty counts as none), or for an invalid pattern. The byte form reads the dialect as
// BytePattern does ("\xHH" is one byte).
[[nodiscard]] std::vector<std::u16string> RequiredLiterals(std::u16string_view dialect);
[[nodiscard]] std::vector<std::string> RequiredLiterals(std::string_view dialect);

// The characters beyond ASCII that a caseless Pattern takes as the same letter as the ASCII letter
// `c` (the Kelvin sign for "k", the long s for "s"); empty for every other unit. A search that folds
// ASCII letters alone is exact for a caseless Pattern on text without these.
[[nodiscard]] std::u16string_view CaselessNonAsciiForms(char16_t c) noexcept;

// A compiled pattern over UTF-16 text. Cheap to move; not copyable. Thread-safe for matching
// (each thread matches with its own scratch data). A lone surrogate in the text matches nothing but
// does not stop the search. A pattern that runs into the engine's match or depth limit (catastrophic
// backtracking) reports "no match" instead of freezing the caller.
class Pattern
{
public:
    // Nothing when the dialect text is invalid.
    [[nodiscard]] static std::optional<Pattern> Compile(std::u16string_view dialect);

    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;
    ~Pattern();

    // First match starting at or after `from` and ending at or before `limit` (npos: the text's end).
    // "^" and "$" see the text's own line starts and ends: the text before `from` is context, so "^"
    // at `from` needs a real line start, and "$" at `limit` a real line end. False when none, or when
    // the match or depth limit is hit (`match.limitHit` tells which).
    [[nodiscard]] bool FindFirst(std::u16string_view text, std::size_t from, std::size_t limit,
        bool matchCase, PatternMatch& match) const;
    // The match with the greatest start that ends at or before `before` (npos: the text's end); at
    // that start it is the match FindFirst(text, start, before) gives. A pattern that can match empty
    // finds the empty match at `before` itself.
    [[nodiscard]] bool FindLast(
        std::u16string_view text, std::size_t before, bool matchCase, PatternMatch& match) const;
    // True when the whole of `text` matches.
    [[nodiscard]] bool MatchesWhole(std::u16string_view text, bool matchCase) const;
    // Replaces every match; "\1".."\9" in the replacement insert groups, "\0" the whole match and
    // "\\" a backslash. An empty match copies one character and moves on. `count` gets the number
    // of replacements when given. When the match limit is hit the rest of the text is copied as it is.
    [[nodiscard]] std::u16string ReplaceAll(std::u16string_view text, std::u16string_view replacement,
        bool matchCase, std::size_t* count = nullptr) const;

private:
    struct Impl;
    explicit Pattern(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Expands "\0".."\9" and "\\" of a replacement template for one match of `text`; a group that did
// not take part inserts nothing, and a backslash before any other character stays as written.
[[nodiscard]] std::u16string ExpandReplacement(
    std::u16string_view replacement, std::u16string_view text, const PatternMatch& match);

// The same dialect over bytes (no UTF; each byte is one character, "\w" and letter case know ASCII
// only), for searching raw files.
class BytePattern
{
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
