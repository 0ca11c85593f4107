// The line tests of Find in Files over whole file buffers. A file is searched as one buffer in its
// own encoding; the search jumps from candidate to candidate and only then works out the line
// around it, so lines without a hit cost nothing but the scan. Only hit lines are converted.
#include "search/core/FileSearcher.h"

#include "base/core/EncodingDetection.h"
#include "base/core/Utf16.h"
#include "base/core/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nw::search
{
namespace
{

// How far one scan runs before the cancel flag is read again (and, for a pattern, how far a match
// may run past the line it starts in before we try that line alone).
constexpr std::size_t kLiteralStretch = 1 << 20;
constexpr std::size_t kPatternStretch = 1 << 18;
// A pattern whose matches keep running over line ends (".*" takes line breaks in our dialect) is
// then tried line by line for the rest of the file: a buffer-wide attempt would scan far for nothing.
constexpr int kSpansBeforeLineMode = 8;

template <class Ch> struct Line {
    std::size_t start; // first unit
    std::size_t end; // after the text: at the line feed, or at the carriage return before it
    std::size_t next; // start of the next line; past the text's end for the last line
};

// The lines of a buffer as the search sees them: a line ends at a line feed, and a carriage return
// right before the line feed is not part of the line (in ANSI and UTF-8 files that is what reading
// in text mode does; a UTF-16 file would otherwise print its hit lines ending in CR CR LF).
template <class Ch> class Lines
{
public:
    using View = std::basic_string_view<Ch>;
    explicit Lines(View text)
        : m_text(text)
    {
    }

    // The line holding position `s`, where `floor` (a line start at or before `s`) bounds the
    // backward look.
    [[nodiscard]] Line<Ch> Around(std::size_t s, std::size_t floor) const noexcept
    {
        Line<Ch> line;
        line.start = AfterLastUnit(m_text, floor, s, Ch('\n'));
        const std::size_t lf = FindUnit(m_text, s, Ch('\n'));
        line.end = lf == kNotFound ? m_text.size() : lf;
        line.next = lf == kNotFound ? m_text.size() + 1 : lf + 1;
        if (lf != kNotFound && line.end > line.start && m_text[line.end - 1] == Ch('\r')) --line.end;
        return line;
    }

    // The 1-based number of the line starting at `start`; calls come with growing positions.
    [[nodiscard]] std::size_t Number(std::size_t start) noexcept
    {
        m_lineFeeds += CountUnit(m_text, m_countedTo, start, Ch('\n'));
        m_countedTo = start;
        return m_lineFeeds + 1;
    }

    // The position of the first line feed at or after `from + stretch` (or the text's end): a stretch
    // of whole lines to search in one go.
    [[nodiscard]] std::size_t StretchEnd(std::size_t from, std::size_t stretch) const noexcept
    {
        if (m_text.size() - from <= stretch) return m_text.size();
        const std::size_t lf = FindUnit(m_text, from + stretch, Ch('\n'));
        return lf == kNotFound ? m_text.size() : lf;
    }

private:
    View m_text;
    std::size_t m_countedTo = 0;
    std::size_t m_lineFeeds = 0;
};

// Plain text: the first occurrence in a line decides, and it must lie inside the line text.
// `accept(s, line)` applies the whole-word rule; `emit(lineNumber, s, line)` reports a hit.
template <class Ch, class Accept, class Emit>
void ScanLiteral(std::basic_string_view<Ch> text, const LiteralFinder<Ch>& finder, Accept accept, Emit emit,
    const CancelCheck& cancelled)
{
    Lines<Ch> lines(text);
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (cancelled && cancelled()) return;
        // No occurrence can cross a line feed, so a stretch of whole lines is searched on its own.
        const std::size_t stretchEnd = lines.StretchEnd(pos, kLiteralStretch);
        const std::size_t s = finder.Find(text.substr(0, stretchEnd), pos);
        if (s == kNotFound) {
            pos = stretchEnd + 1;
            continue;
        }
        const Line<Ch> line = lines.Around(s, pos);
        if (s + finder.Size() <= line.end && accept(s, line)) emit(lines.Number(line.start), s, line);
        pos = line.next;
    }
}

// A pattern over a stretch of lines finds the leftmost start where any line could match; a match
// confined to its line is exactly what the line alone gives. One that runs past its line's end is
// retried within the line from where it started. The engine's match limit counts every start a
// search tries, so a stretch of many lines can run out of it where no line alone would: such a
// stretch is searched again line by line.
template <class Ch, class Find, class Emit>
void ScanPattern(std::basic_string_view<Ch> text, Find find, Emit emit, const CancelCheck& cancelled)
{
    Lines<Ch> lines(text);
    PatternMatch match;
    std::size_t pos = 0;
    int spans = 0;
    std::size_t sinceCheck = 0;
    std::size_t lineByLineUntil = 0; // the end of a stretch that ran out of the match limit
    while (pos < text.size()) {
        if (spans >= kSpansBeforeLineMode || pos < lineByLineUntil) {
            // A line near the match limit takes a while: then the flag is read before each one.
            const bool slow = pos < lineByLineUntil;
            if (cancelled && (slow || ++sinceCheck % 4096 == 0) && cancelled()) return;
            const Line<Ch> line = lines.Around(pos, pos);
            if (find(pos, line.end, match)) emit(lines.Number(line.start), match.start[0], line);
            pos = line.next;
            continue;
        }
        if (cancelled && cancelled()) return;
        const std::size_t stretchEnd = lines.StretchEnd(pos, kPatternStretch);
        if (!find(pos, stretchEnd, match)) {
            if (match.limitHit && lines.Around(pos, pos).next <= stretchEnd)
                lineByLineUntil = stretchEnd + 1;
            else
                pos = stretchEnd + 1;
            continue;
        }
        const std::size_t s = match.start[0];
        const Line<Ch> line = lines.Around(s, pos);
        if (line.start >= text.size()) break; // an empty match after the final line feed
        if (s <= line.end) {
            if (match.end[0] <= line.end) {
                emit(lines.Number(line.start), s, line);
            } else {
                ++spans;
                if (find(s, line.end, match)) emit(lines.Number(line.start), match.start[0], line);
            }
        }
        pos = line.next;
    }
}

// Literals one of which every hit holds, in one encoding, and the characters whose presence in a
// text makes the literals unsound for it (letters beyond ASCII that a caseless search folds onto
// ASCII ones).
template <class Ch> struct Prefilter {
    std::vector<LiteralFinder<Ch>> finders;
    std::vector<std::basic_string<Ch>> unsound;

    [[nodiscard]] bool UsableFor(std::basic_string_view<Ch> text) const noexcept
    {
        if (finders.empty()) return false;
        for (const auto& u : unsound)
            if (text.find(u) != std::basic_string_view<Ch>::npos) return false;
        return true;
    }
};

// Visits the lines that hold one of the literals, in order, each once: `visit(line, lines)` tests it.
// Each literal's next occurrence is kept until the scan passes it, so every literal scans the text
// once however many lines the others bring.
template <class Ch, class Visit>
void ScanCandidateLines(std::basic_string_view<Ch> text, const Prefilter<Ch>& prefilter, Visit visit,
    const CancelCheck& cancelled)
{
    struct Next {
        std::size_t at = kNotFound;
        std::size_t limit = 0; // the stretch end it was searched to
    };
    std::vector<Next> next(prefilter.finders.size());
    Lines<Ch> lines(text);
    std::size_t pos = 0;
    std::size_t visited = 0;
    while (pos < text.size()) {
        if (cancelled && cancelled()) return;
        const std::size_t stretchEnd = lines.StretchEnd(pos, kLiteralStretch);
        std::size_t candidate = kNotFound;
        for (std::size_t i = 0; i < next.size(); ++i) {
            Next& n = next[i];
            const bool known = n.at != kNotFound ? n.at >= pos : n.limit == stretchEnd;
            if (!known) n = { prefilter.finders[i].Find(text.substr(0, stretchEnd), pos), stretchEnd };
            candidate = std::min(candidate, n.at);
        }
        if (candidate == kNotFound) {
            pos = stretchEnd + 1;
            continue;
        }
        const Line<Ch> line = lines.Around(candidate, pos);
        visit(line, lines);
        pos = line.next;
        if (cancelled && ++visited % 4096 == 0 && cancelled()) return;
    }
}

template <class Ch> std::basic_string_view<Ch> TrimLeadingBlanks(std::basic_string_view<Ch> s) noexcept
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == Ch(' ') || s[i] == Ch('\t')))
        ++i;
    return s.substr(i);
}

constexpr std::size_t kKeepFrom = 256; // this many units or more are cut
constexpr std::size_t kKept = 251;

bool IsContinuation(unsigned char b) noexcept
{
    return (b & 0xC0) == 0x80;
}

// UTF-16 units of well-formed UTF-8: one per sequence, two for a four-byte one.
std::size_t Utf16Length(std::string_view utf8) noexcept
{
    std::size_t n = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        n += !IsContinuation(b) + (b >= 0xF0);
    }
    return n;
}

// The code point of the well-formed UTF-8 sequence starting at `p`.
char32_t DecodeAt(std::string_view s, std::size_t p) noexcept
{
    const auto b0 = static_cast<unsigned char>(s[p]);
    const auto next
        = [&](std::size_t k) { return p + k < s.size() ? static_cast<unsigned char>(s[p + k]) & 0x3F : 0; };
    if (b0 < 0x80) return b0;
    if (b0 < 0xE0) return ((b0 & 0x1Fu) << 6) | next(1);
    if (b0 < 0xF0) return ((b0 & 0x0Fu) << 12) | (next(1) << 6) | next(2);
    return ((b0 & 0x07u) << 18) | (next(1) << 12) | (next(2) << 6) | next(3);
}

// A letter in the sense of the whole-word rule, for the UTF-16 unit that a code point starts with:
// the high surrogate of a supplementary character is no letter.
bool IsLetterCodePoint(char32_t cp) noexcept
{
    return cp < 0x10000 && IsLetter(static_cast<char16_t>(cp));
}

// The offset of the first byte that breaks well-formed UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view s) noexcept
{
    bool multibyte = false;
    return utf8::FindInvalid(s, multibyte);
}

bool IsAscii(std::string_view s) noexcept
{
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        high |= word;
    }
    for (; i < s.size(); ++i)
        high |= static_cast<unsigned char>(s[i]);
    return (high & 0x8080808080808080ull) == 0;
}

// True when a byte pattern could judge a character of the code page differently from the Unicode
// pattern: the byte engine knows only ASCII letters, spaces and case. With a pattern of ASCII
// characters and none of the letter or space classes, the two agree on every byte.
bool NeedsCodePageSemantics(std::string_view ansiDialect) noexcept
{
    for (std::size_t i = 0; i < ansiDialect.size(); ++i) {
        const auto c = static_cast<unsigned char>(ansiDialect[i]);
        if (c >= 0x80) return true;
        if (c == '\\' && i + 1 < ansiDialect.size()) {
            const char next = ansiDialect[++i];
            if (next == 'w' || next == 'W' || next == 's' || next == 'S') return true;
        }
    }
    return false;
}

const ByteFold& AsciiByteFold() noexcept
{
    static const ByteFold table = [] {
        ByteFold t {};
        for (std::size_t b = 0; b < t.size(); ++b)
            t[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
        return t;
    }();
    return table;
}

const std::array<char16_t, 0x10000>& AsciiUtf16Fold() noexcept
{
    static const auto table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (std::size_t u = 0; u < t->size(); ++u)
            (*t)[u] = static_cast<char16_t>(u >= 'A' && u <= 'Z' ? u + 32 : u);
        return t;
    }();
    return *table;
}

// Only literals of two units or more narrow the search enough to pay for testing lines one by one.
template <class Ch> bool WorthScanning(const std::vector<std::basic_string<Ch>>& literals) noexcept
{
    return !literals.empty()
        && std::all_of(literals.begin(), literals.end(), [](const auto& l) { return l.size() >= 2; });
}

} // namespace

std::u16string_view TrimHitText(std::u16string_view line, bool& cut) noexcept
{
    line = TrimLeadingBlanks(line);
    cut = line.size() >= kKeepFrom;
    if (!cut) return line;
    std::size_t keep = kKept;
    if (line[keep - 1] >= 0xD800 && line[keep - 1] <= 0xDBFF && line[keep] >= 0xDC00 && line[keep] <= 0xDFFF)
        --keep;
    return line.substr(0, keep);
}

void AppendHitText(std::u16string& out, std::u16string_view line)
{
    bool cut = false;
    out += TrimHitText(line, cut);
    if (cut) out += u"...";
}

struct FileSearcher::Impl {
    const CodePageTable* page = nullptr;
    ByteFold ansiFold {};
    std::array<bool, 256> ansiLetter {};
    std::optional<LiteralFinder<char>> ansiFinder;
    std::optional<LiteralFinder<char>> utf8Finder; // case-sensitive plain text on UTF-8 bytes
    std::optional<LiteralFinder<char16_t>> unicodeFinder;
    std::optional<Pattern> unicodePattern;
    std::optional<BytePattern> ansiPattern;
    Prefilter<char> ansiPrefilter; // for the byte pattern over ANSI bytes
    Prefilter<char> utf8Prefilter; // for the Unicode pattern, over UTF-8 bytes
    Prefilter<char16_t> utf16Prefilter;
    std::optional<LiteralFinder<char>> utf8FoldFinder; // plain text without case, folded in ASCII
    std::vector<std::string> utf8FoldUnsound;
    bool noLiteralHit = false; // an empty find text, or one with a line feed, is in no line
    bool ansiPatternNeedsCodePage = false;

    // One file's search in its encoding.
    struct Run {
        const Impl& im;
        const SearchOptions& options;
        const HitCallback& onHit;
        const CancelCheck& cancelled;

        bool Words() const noexcept { return options.wholeWords && !options.regularExpression; }
        void Utf16(std::u16string_view text) const;
        void Ansi(std::string_view text) const;
        void Utf8(std::string_view text) const;
        void PatternUtf8Lines(std::string_view text) const;
    };
};

void FileSearcher::Impl::Run::Utf16(std::u16string_view text) const
{
    std::u16string hitText;
    const auto emit = [&](std::size_t number, std::size_t s, const Line<char16_t>& line) {
        hitText.clear();
        AppendHitText(hitText, text.substr(line.start, line.end - line.start));
        onHit(number, s - line.start + 1, hitText);
    };
    if (options.regularExpression) {
        const auto find = [&](std::size_t from, std::size_t limit, PatternMatch& m) {
            return im.unicodePattern->FindFirst(text, from, limit, options.matchCase, m);
        };
        if (im.utf16Prefilter.UsableFor(text)) {
            PatternMatch m;
            const auto visit = [&](const Line<char16_t>& line, Lines<char16_t>& lines) {
                if (find(line.start, line.end, m)) emit(lines.Number(line.start), m.start[0], line);
            };
            ScanCandidateLines<char16_t>(text, im.utf16Prefilter, visit, cancelled);
            return;
        }
        ScanPattern<char16_t>(text, find, emit, cancelled);
        return;
    }
    const std::size_t n = im.unicodeFinder->Size();
    const bool words = Words();
    const auto accept = [&](std::size_t s, const Line<char16_t>& line) {
        if (!words) return true;
        if (s > line.start && IsLetter(text[s - 1])) return false;
        return !(s + n < line.end && IsLetter(text[s + n]));
    };
    ScanLiteral<char16_t>(text, *im.unicodeFinder, accept, emit, cancelled);
}

void FileSearcher::Impl::Run::Ansi(std::string_view text) const
{
    std::u16string decoded, hitText;
    const auto emit = [&](std::size_t number, std::size_t s, const Line<char>& line) {
        // Code-page bytes are one unit each, so trimming and cutting before converting is the same.
        const std::string_view bytes
            = TrimLeadingBlanks(text.substr(line.start, line.end - line.start)).substr(0, kKeepFrom);
        decoded.clear();
        for (const char c : bytes)
            decoded += im.page->toUnicode[static_cast<unsigned char>(c)];
        hitText.clear();
        AppendHitText(hitText, decoded);
        onHit(number, s - line.start + 1, hitText);
    };
    if (options.regularExpression) {
        if (im.ansiPatternNeedsCodePage && !IsAscii(text)) {
            // Letters and spaces beyond ASCII need the Unicode pattern; the code page has one
            // character per byte, so columns stay the same.
            std::u16string all(text.size(), u'\0');
            for (std::size_t i = 0; i < text.size(); ++i)
                all[i] = im.page->toUnicode[static_cast<unsigned char>(text[i])];
            Utf16(all);
            return;
        }
        const auto find = [&](std::size_t from, std::size_t limit, PatternMatch& m) {
            return im.ansiPattern->FindFirst(text, from, limit, options.matchCase, m);
        };
        if (im.ansiPrefilter.UsableFor(text)) {
            PatternMatch m;
            const auto visit = [&](const Line<char>& line, Lines<char>& lines) {
                if (find(line.start, line.end, m)) emit(lines.Number(line.start), m.start[0], line);
            };
            ScanCandidateLines<char>(text, im.ansiPrefilter, visit, cancelled);
            return;
        }
        ScanPattern<char>(text, find, emit, cancelled);
        return;
    }
    const std::size_t n = im.ansiFinder->Size();
    const bool words = Words();
    const auto letter = [&](char c) { return im.ansiLetter[static_cast<unsigned char>(c)]; };
    const auto accept = [&](std::size_t s, const Line<char>& line) {
        if (!words) return true;
        if (s > line.start && letter(text[s - 1])) return false;
        return !(s + n < line.end && letter(text[s + n]));
    };
    ScanLiteral<char>(text, *im.ansiFinder, accept, emit, cancelled);
}

void FileSearcher::Impl::Run::Utf8(std::string_view text) const
{
    // A line that is not well-formed UTF-8 ends the file: search only the lines before it.
    if (!IsValidUtf8(text)) {
        const std::size_t bad = FirstInvalidUtf8(text);
        if (bad != std::string_view::npos) text = text.substr(0, AfterLastUnit(text, 0, bad, '\n'));
    }
    if (options.regularExpression && im.utf8Prefilter.UsableFor(text)) {
        PatternUtf8Lines(text);
        return;
    }
    const LiteralFinder<char>* finder = im.utf8Finder ? &*im.utf8Finder : nullptr;
    if (!finder && im.utf8FoldFinder) {
        const auto sound = [&](const std::string& u) { return text.find(u) == std::string_view::npos; };
        if (std::all_of(im.utf8FoldUnsound.begin(), im.utf8FoldUnsound.end(), sound))
            finder = &*im.utf8FoldFinder;
    }
    if (!finder) {
        Utf16(Utf8ToUtf16(text));
        return;
    }
    std::u16string hitText;
    const std::size_t n = finder->Size();
    const auto emit = [&](std::size_t number, std::size_t s, const Line<char>& line) {
        // At most 1024 bytes give the 256 units that decide the cut.
        const std::string_view bytes
            = TrimLeadingBlanks(text.substr(line.start, line.end - line.start)).substr(0, 1024);
        hitText.clear();
        AppendHitText(hitText, Utf8ToUtf16(bytes));
        onHit(number, Utf16Length(text.substr(line.start, s - line.start)) + 1, hitText);
    };
    const bool words = Words();
    const auto accept = [&](std::size_t s, const Line<char>& line) {
        if (!words) return true;
        if (s > line.start) {
            std::size_t p = s - 1;
            while (p > line.start && IsContinuation(static_cast<unsigned char>(text[p])))
                --p;
            if (IsLetterCodePoint(DecodeAt(text, p))) return false;
        }
        return !(s + n < line.end && IsLetterCodePoint(DecodeAt(text, s + n)));
    };
    ScanLiteral<char>(text, *finder, accept, emit, cancelled);
}

void FileSearcher::Impl::Run::PatternUtf8Lines(std::string_view text) const
{
    // A match inside a line sees nothing of the text around it but the line's start and end, so a
    // line converted alone gives the hit and column that the whole converted text would.
    std::u16string line16, hitText;
    PatternMatch m;
    const auto visit = [&](const Line<char>& line, Lines<char>& lines) {
        line16 = Utf8ToUtf16(text.substr(line.start, line.end - line.start));
        if (!im.unicodePattern->FindFirst(line16, 0, line16.size(), options.matchCase, m)) return;
        hitText.clear();
        AppendHitText(hitText, line16);
        onHit(lines.Number(line.start), m.start[0] + 1, hitText);
    };
    ScanCandidateLines<char>(text, im.utf8Prefilter, visit, cancelled);
}

// The literals of the patterns in every encoding. Without case the byte pattern folds ASCII letters
// only, so its literals fold the same way. The Unicode pattern folds every letter: its literals keep
// their longest run of ASCII characters (a part of a literal every match holds is held too), and a
// text with a character beyond ASCII that folds onto one of their letters is searched in full.
void FileSearcher::BuildPatternPrefilters(Impl& im, bool matchCase)
{
    if (m_ansiText && im.ansiPattern) {
        const auto literals = RequiredLiterals(std::string_view(*m_ansiText));
        if (WorthScanning(literals))
            for (const auto& l : literals)
                im.ansiPrefilter.finders.emplace_back(l, matchCase ? nullptr : &AsciiByteFold());
    }
    std::vector<std::u16string> literals = RequiredLiterals(std::u16string_view(m_options.findText));
    std::u16string unsound;
    if (!matchCase) {
        for (auto& l : literals) {
            std::size_t bestAt = 0, bestSize = 0;
            for (std::size_t i = 0; i < l.size();) {
                std::size_t j = i;
                while (j < l.size() && l[j] < 0x80)
                    ++j;
                if (j - i > bestSize) bestAt = i, bestSize = j - i;
                i = j + 1;
            }
            l = l.substr(bestAt, bestSize);
            for (const char16_t c : l)
                for (const char16_t form : CaselessNonAsciiForms(c))
                    if (unsound.find(form) == std::u16string::npos) unsound += form;
        }
    }
    if (!WorthScanning(literals)) return;
    for (const auto& l : literals) {
        im.utf16Prefilter.finders.emplace_back(l, matchCase ? nullptr : &AsciiUtf16Fold());
        im.utf8Prefilter.finders.emplace_back(Utf16ToUtf8(l), matchCase ? nullptr : &AsciiByteFold());
    }
    for (const char16_t c : unsound) {
        im.utf16Prefilter.unsound.emplace_back(1, c);
        im.utf8Prefilter.unsound.push_back(Utf16ToUtf8(std::u16string(1, c)));
    }
}

FileSearcher::FileSearcher(SearchOptions options)
    : m_options(std::move(options))
    , m_impl(std::make_unique<Impl>())
{
    Impl& im = *m_impl;
    const std::u16string& what = m_options.findText;
    im.page = &TableFor(m_options.ansiPage);

    // The ANSI find text: converted once per run, so ANSI files are compared without converting lines.
    std::string ansi;
    bool convertible = true;
    for (const char16_t c : what) {
        const int b = (c >= 0xD800 && c <= 0xDFFF) ? -1 : im.page->Encode(c);
        if (b < 0) {
            convertible = false;
            break;
        }
        ansi.push_back(static_cast<char>(b));
    }
    if (convertible && !ansi.empty()) m_ansiText = std::move(ansi);

    for (std::size_t b = 0; b < 256; ++b) {
        const char16_t u = im.page->toUnicode[b];
        const int lower = im.page->Encode(ToLower(u));
        im.ansiFold[b] = static_cast<std::uint8_t>(lower >= 0 ? lower : static_cast<int>(b));
        im.ansiLetter[b] = IsLetter(u);
    }

    if (m_options.regularExpression) {
        im.unicodePattern = Pattern::Compile(what);
        m_unicodePatternFailed = !im.unicodePattern;
        if (m_ansiText) {
            im.ansiPattern = BytePattern::Compile(*m_ansiText);
            m_ansiPatternFailed = !im.ansiPattern;
            im.ansiPatternNeedsCodePage = NeedsCodePageSemantics(*m_ansiText);
        }
        if (m_options.literalPrefilter && im.unicodePattern && (!m_ansiText || im.ansiPattern))
            BuildPatternPrefilters(im, m_options.matchCase);
        return;
    }
    im.noLiteralHit = what.empty() || what.find(u'\n') != std::u16string::npos;
    const bool exact = m_options.matchCase;
    im.unicodeFinder.emplace(what, exact ? nullptr : &Utf16Fold());
    if (m_ansiText) im.ansiFinder.emplace(*m_ansiText, exact ? nullptr : &im.ansiFold);
    // Bytes of UTF-8 compare like their characters only for an exact search of well-formed text.
    const std::string utf8 = Utf16ToUtf8(what);
    if (exact && Utf8ToUtf16(utf8) == what) im.utf8Finder.emplace(utf8, nullptr);
    // Without case, an ASCII find text compares on UTF-8 bytes folded in ASCII, except in a file
    // holding a character beyond ASCII that folds onto one of its letters.
    const std::u16string folded = ToLower(std::u16string_view(what));
    const bool asciiText = std::all_of(folded.begin(), folded.end(), [](char16_t c) { return c < 0x80; });
    if (!exact && m_options.literalPrefilter && asciiText && !im.noLiteralHit) {
        im.utf8FoldFinder.emplace(Utf16ToUtf8(folded), &AsciiByteFold());
        const auto& fold = Utf16Fold();
        for (std::size_t u = 0x80; u < fold.size(); ++u)
            if (fold[u] < 0x80 && folded.find(fold[u]) != std::u16string::npos && (u < 0xD800 || u > 0xDFFF))
                im.utf8FoldUnsound.push_back(Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(u))));
    }
}

FileSearcher::~FileSearcher() = default;

FileVerdict FileSearcher::SearchFile(
    std::string_view bytes, const HitCallback& onHit, const CancelCheck& cancelled) const
{
    // Most files of a source tree are plain ASCII: they need no full classification.
    const bool plainAscii = IsPlainAscii(bytes);
    const FileClass cls = plainAscii ? FileClass { FileNature::AnsiText, false } : PreFilterFile(bytes);
    if (!plainAscii && cls.nature != FileNature::NotText && cls.nature != FileNature::Utf16LeText) {
        // The encoding the editor would open the file in: a declaration or the detector may name another
        // code page than the system's. Such a file is searched as its text, so hits and their lines read
        // as the editor shows them.
        const auto detected
            = DecideEncoding(cls, false, bytes.substr(0, kDetectionBytes), { m_options.ansiPage, false });
        if (detected.kind == EncodingKind::Ansi && detected.page && *detected.page != m_options.ansiPage) {
            const auto text = DecodeToUtf16(bytes, EncodingKind::Ansi, *detected.page).text;
            SearchText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2),
                FileNature::Utf16LeText, onHit, cancelled);
            return FileVerdict::Searched;
        }
    }
    std::size_t skip = 0;
    switch (cls.nature) {
    case FileNature::AnsiText:
        break;
    case FileNature::Utf16LeText:
        skip = cls.bom ? 2 : 0;
        break;
    case FileNature::Utf8Text:
        skip = cls.bom ? 3 : 0;
        break;
    default:
        return FileVerdict::NotText;
    }
    SearchText(bytes.substr(std::min(skip, bytes.size())), cls.nature, onHit, cancelled);
    return FileVerdict::Searched;
}

void FileSearcher::SearchText(
    std::string_view body, FileNature nature, const HitCallback& onHit, const CancelCheck& cancelled) const
{
    const Impl& im = *m_impl;
    if (m_options.regularExpression ? (!im.unicodePattern || (m_ansiText && !im.ansiPattern))
                                    : im.noLiteralHit)
        return;
    const Impl::Run run { im, m_options, onHit, cancelled };
    switch (nature) {
    case FileNature::AnsiText:
        if (m_ansiText) run.Ansi(body);
        return;
    case FileNature::Utf8Text:
        run.Utf8(body);
        return;
    case FileNature::Utf16LeText: {
        const std::size_t units = body.size() / 2; // an odd last byte is no character
        if constexpr (std::endian::native == std::endian::little) {
            if (reinterpret_cast<std::uintptr_t>(body.data()) % alignof(char16_t) == 0) {
                run.Utf16(std::u16string_view(reinterpret_cast<const char16_t*>(body.data()), units));
                return;
            }
        }
        std::u16string copy(units, u'\0');
        for (std::size_t i = 0; i < units; ++i)
            copy[i] = static_cast<char16_t>(
                static_cast<unsigned char>(body[2 * i]) | (static_cast<unsigned char>(body[2 * i + 1]) << 8));
        run.Utf16(copy);
        return;
    }
    default:
        return;
    }
}

} // namespace nw::search
