// The pattern dialect's translator and the compiled patterns on PCRE2's 16-bit (UTF) and 8-bit libraries.
#include "base/core/Pattern.h"

// Width 0 declares both libraries under their suffixed names (pcre2_compile_16, pcre2_compile_8).
#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>

namespace nw
{
namespace
{

constexpr std::size_t npos = PatternMatch::npos;

// The engine's own limit on nested groups (PCRE2's default parenthesis nesting).
constexpr std::size_t kMaxGroupNesting = 250;

// Builds the PCRE2 text by recursive descent; nothing is ever rewritten by substitution, so a
// character's meaning depends only on where the parser stands.
template <class Ch> class DialectTranslator
{
public:
    using String = std::basic_string<Ch>;
    using View = std::basic_string_view<Ch>;

    explicit DialectTranslator(View source)
        : m_src(source)
    {
    }

    std::optional<String> Run()
    {
        String out;
        if (!Sequence(out, 0)) return std::nullopt;
        return out;
    }

private:
    static std::uint32_t Unit(Ch c) { return static_cast<std::make_unsigned_t<Ch>>(c); }
    static bool IsAsciiAlnum(std::uint32_t u)
    {
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    }
    static bool IsAsciiPunct(std::uint32_t u) { return u > 0x20 && u < 0x7F && !IsAsciiAlnum(u); }
    static bool IsRepetition(std::uint32_t u)
    {
        return u == '?' || u == '*' || u == '+' || u == '@' || u == '#';
    }
    static const char* RepetitionText(std::uint32_t u)
    {
        switch (u) {
        case '@':
            return "*?";
        case '#':
            return "+?";
        case '*':
            return "*";
        case '+':
            return "+";
        default:
            return "?";
        }
    }
    static bool IsHexDigit(std::uint32_t u)
    {
        return (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'f');
    }

    static void Put(String& out, const char* ascii)
    {
        while (*ascii)
            out.push_back(static_cast<Ch>(*ascii++));
    }
    static void PutUnit(String& out, std::uint32_t u) { out.push_back(static_cast<Ch>(u)); }
    // A character meant literally. ASCII punctuation always gets a backslash: PCRE2 gives meaning to
    // some that the dialect leaves plain ("{", "#" under options, "[:" inside a class) and a
    // backslash before punctuation is always literal there.
    static void Literal(String& out, std::uint32_t u)
    {
        if (IsAsciiPunct(u)) out.push_back(static_cast<Ch>('\\'));
        PutUnit(out, u);
    }

    bool AtEnd() const { return m_pos >= m_src.size(); }

    // The low half of a character outside the Basic Multilingual Plane whose high half `u` was just
    // read: both halves are one character, so a bar or a repetition after them takes the pair.
    void TakeLowSurrogate(String& out, std::uint32_t u)
    {
        if constexpr (sizeof(Ch) == 2) {
            if (u >= 0xD800 && u <= 0xDBFF && !AtEnd() && Peek() >= 0xDC00 && Peek() <= 0xDFFF) {
                PutUnit(out, Peek());
                ++m_pos;
            }
        }
    }
    std::uint32_t Peek() const { return Unit(m_src[m_pos]); }

    // Items up to `closer` (')' or '}', or 0 at the top level); the closer itself is left unread.
    bool Sequence(String& out, std::uint32_t closer)
    {
        while (!AtEnd()) {
            const auto c = Peek();
            if (c == ')' || c == '}') return c == closer;
            String item;
            if (!Item(item)) return false;
            if (AtEnd() || Peek() != '|') {
                out += item;
                continue;
            }
            // The bar binds only the items beside it: "a b|c d" is a(?:b|c)d.
            Put(out, "(?:");
            out += item;
            while (!AtEnd() && Peek() == '|') {
                ++m_pos;
                String next;
                if (!Item(next)) return false;
                out.push_back(static_cast<Ch>('|'));
                out += next;
            }
            out.push_back(static_cast<Ch>(')'));
        }
        return closer == 0;
    }

    // One atom with all its repetitions; false when there is no atom here.
    bool Item(String& item)
    {
        if (AtEnd()) return false;
        const auto c = Peek();
        if (c == ')' || c == '}' || c == '|' || IsRepetition(c)) return false;
        bool repeatable = true;
        if (!Atom(item, repeatable)) return false;
        bool repeated = false;
        while (!AtEnd() && IsRepetition(Peek())) {
            if (!repeatable) return false;
            // PCRE2 would read a second sign as lazy ("*?") or possessive ("*+"); in the dialect it
            // repeats what is already repeated.
            if (repeated) {
                String wrapped;
                Put(wrapped, "(?:");
                wrapped += item;
                wrapped.push_back(static_cast<Ch>(')'));
                item = std::move(wrapped);
            }
            Put(item, RepetitionText(Peek()));
            ++m_pos;
            repeated = true;
        }
        return true;
    }

    bool Atom(String& out, bool& repeatable)
    {
        const auto c = Peek();
        switch (c) {
        case '\\':
            return Escape(out);
        case '[':
            return Class(out);
        case '(':
        case '{': {
            // Each group is one level of recursion here: deeper nesting than the engine takes is an
            // invalid pattern, not a stack overflow.
            if (m_depth >= kMaxGroupNesting) return false;
            ++m_pos;
            // Only "(" captures, so PCRE2's group numbers stay the dialect's.
            Put(out, c == '(' ? "(" : "(?:");
            ++m_depth;
            const bool closed = Sequence(out, c == '(' ? ')' : '}');
            --m_depth;
            if (!closed) return false;
            ++m_pos;
            out.push_back(static_cast<Ch>(')'));
            return true;
        }
        case '.':
            ++m_pos;
            out.push_back(static_cast<Ch>('.'));
            return true;
        case '^':
        case '$':
            ++m_pos;
            repeatable = false;
            PutUnit(out, c);
            return true;
        default:
            ++m_pos;
            Literal(out, c);
            TakeLowSurrogate(out, c);
            return true;
        }
    }

    // The same escapes hold inside and outside a class.
    bool Escape(String& out)
    {
        ++m_pos;
        if (AtEnd()) return false;
        const auto c = Peek();
        ++m_pos;
        switch (c) {
        case 's':
        case 'S':
        case 'w':
        case 'W':
        case 'd':
        case 'D':
        case 't':
        case 'n':
        case 'r':
        case 'e':
            out.push_back(static_cast<Ch>('\\'));
            PutUnit(out, c);
            return true;
        case 'x':
            return HexEscape(out);
        default:
            break;
        }
        // Other letters and digits are PCRE2 operators (\b, \Q, \1, \p...) with no meaning here.
        if (IsAsciiAlnum(c)) return false;
        Literal(out, c);
        TakeLowSurrogate(out, c);
        return true;
    }

    bool HexEscape(String& out)
    {
        if (m_src.size() - m_pos < 2) return false;
        const auto hi = Unit(m_src[m_pos]);
        const auto lo = Unit(m_src[m_pos + 1]);
        if (!IsHexDigit(hi) || !IsHexDigit(lo)) return false;
        m_pos += 2;
        Put(out, "\\x{");
        PutUnit(out, hi);
        PutUnit(out, lo);
        out.push_back(static_cast<Ch>('}'));
        return true;
    }

    bool Class(String& out)
    {
        ++m_pos;
        out.push_back(static_cast<Ch>('['));
        if (!AtEnd() && Peek() == '^') {
            ++m_pos;
            out.push_back(static_cast<Ch>('^'));
        }
        bool first = true;
        while (!AtEnd()) {
            const auto c = Peek();
            if (c == ']' && !first) {
                ++m_pos;
                out.push_back(static_cast<Ch>(']'));
                return true;
            }
            first = false;
            if (c == '\\') {
                if (!Escape(out)) return false;
                continue;
            }
            ++m_pos;
            if (c == '-') {
                out.push_back(static_cast<Ch>('-')); // keeps its meaning of a range
            } else {
                Literal(out, c);
                TakeLowSurrogate(out, c);
            }
        }
        return false;
    }

    View m_src;
    std::size_t m_pos = 0;
    std::size_t m_depth = 0;
};

// Works out from the dialect's parse which literals every match must contain. Each item gets two
// facts: the strings it matches exactly, when they are few (a literal, a short alternation), and a
// set of literals one of which every match of it holds. A sequence joins exact strings while it can
// and keeps the best set seen; a repetition that may be absent keeps nothing; an alternation keeps
// a set only when every branch has one.
template <class Ch> class LiteralAnalyzer
{
public:
    using String = std::basic_string<Ch>;
    using View = std::basic_string_view<Ch>;
    using Set = std::vector<String>;

    explicit LiteralAnalyzer(View source)
        : m_src(source)
    {
    }

    Set Run()
    {
        Facts facts;
        if (!Sequence(facts, 0) || !AtEnd()) return {};
        Set best = Best(facts);
        return Score(best).first > 0 ? best : Set {};
    }

private:
    // Past this many strings an exact or required set says too little to be worth a scan.
    static constexpr std::size_t kMaxSet = 16;

    struct Facts {
        std::optional<Set> exact = Set { String {} }; // nothing: unknown or too many
        Set required; // empty: nothing known
    };

    static std::uint32_t Unit(Ch c) { return static_cast<std::make_unsigned_t<Ch>>(c); }
    bool AtEnd() const { return m_pos >= m_src.size(); }
    std::uint32_t Peek() const { return Unit(m_src[m_pos]); }

    // How much a set narrows a search: its shortest member, then fewer members. 0 for no set.
    static std::pair<std::size_t, std::size_t> Score(const Set& set)
    {
        if (set.empty()) return { 0, 0 };
        std::size_t shortest = set.front().size();
        for (const auto& s : set)
            shortest = std::min(shortest, s.size());
        return { shortest, kMaxSet + 1 - set.size() };
    }
    static const Set& Better(const Set& a, const Set& b) { return Score(b) > Score(a) ? b : a; }
    static Set Best(const Facts& f) { return f.exact ? Better(f.required, *f.exact) : f.required; }

    static std::optional<Set> Product(const std::optional<Set>& a, const std::optional<Set>& b)
    {
        if (!a || !b || a->size() * b->size() > kMaxSet) return std::nullopt;
        Set product;
        for (const auto& x : *a)
            for (const auto& y : *b)
                product.push_back(x + y);
        return product;
    }

    static Facts Unknown() { return Facts { std::nullopt, {} }; }
    static Facts Exactly(String s) { return Facts { Set { std::move(s) }, {} }; }

    static void AddAll(Set& into, const Set& from)
    {
        for (const auto& s : from)
            if (std::find(into.begin(), into.end(), s) == into.end()) into.push_back(s);
    }

    // A run of exact items joins their strings; an item that isn't exact (or would make too many)
    // ends the run, and the best set of the sequence is the best of its runs and items.
    bool Sequence(Facts& out, std::uint32_t closer)
    {
        std::optional<Set> whole = Set { String {} };
        std::optional<Set> run = Set { String {} };
        Set best;
        const auto endRun = [&] {
            if (run) best = Better(best, *run);
        };
        while (!AtEnd()) {
            const auto c = Peek();
            if (c == ')' || c == '}') break;
            Facts item;
            if (!Item(item)) return false;
            if (!AtEnd() && Peek() == '|' && !Alternation(item)) return false;
            whole = Product(whole, item.exact);
            best = Better(best, item.required);
            if (auto joined = Product(run, item.exact)) {
                run = std::move(joined);
                continue;
            }
            endRun();
            run = item.exact ? item.exact : Set { String {} };
        }
        endRun();
        out = Facts { std::move(whole), std::move(best) };
        if (AtEnd()) return closer == 0;
        return Peek() == closer;
    }

    // The bar joins the item before it with the items after it: an exact string set when every
    // branch has one, a required set when every branch has a literal.
    bool Alternation(Facts& item)
    {
        std::optional<Set> exact = item.exact;
        Set required = Best(item);
        bool everyBranch = Score(required).first > 0;
        while (!AtEnd() && Peek() == '|') {
            ++m_pos;
            Facts next;
            if (!Item(next)) return false;
            if (exact && next.exact) AddAll(*exact, *next.exact);
            if (!next.exact || (exact && exact->size() > kMaxSet)) exact.reset();
            const Set nextBest = Best(next);
            everyBranch = everyBranch && Score(nextBest).first > 0;
            if (everyBranch) AddAll(required, nextBest);
        }
        item.exact = std::move(exact);
        item.required = everyBranch && required.size() <= kMaxSet ? std::move(required) : Set {};
        return true;
    }

    bool Item(Facts& item)
    {
        if (AtEnd() || m_depth >= kMaxGroupNesting) return false;
        if (!Atom(item)) return false;
        while (!AtEnd()) {
            const auto r = Peek();
            if (r == '+' || r == '#') {
                item = Facts { std::nullopt, Best(item) }; // at least once: what it holds, it still holds
            } else if (r == '?' || r == '*' || r == '@') {
                item = Unknown();
            } else {
                break;
            }
            ++m_pos;
        }
        return true;
    }

    bool Atom(Facts& out)
    {
        const auto c = Peek();
        ++m_pos;
        switch (c) {
        case '\\':
            return Escape(out);
        case '[':
            out = Unknown();
            return SkipClass();
        case '(':
        case '{': {
            ++m_depth;
            Facts inner;
            const bool closed = Sequence(inner, c == '(' ? ')' : '}');
            --m_depth;
            if (!closed) return false;
            ++m_pos;
            out = std::move(inner);
            return true;
        }
        case '.':
            out = Unknown();
            return true;
        case '^':
        case '$':
            out = Exactly({});
            return true;
        default:
            out = Char(c);
            return true;
        }
    }

    // A literal character, with the low half of a pair when `c` is a high surrogate.
    Facts Char(std::uint32_t c)
    {
        if (c == '\n' || c == '\r') return Unknown(); // literals stay inside a line
        String s(1, static_cast<Ch>(c));
        if constexpr (sizeof(Ch) == 2) {
            if (c >= 0xD800 && c <= 0xDBFF && !AtEnd() && Peek() >= 0xDC00 && Peek() <= 0xDFFF) {
                s.push_back(static_cast<Ch>(Peek()));
                ++m_pos;
            }
        }
        return Exactly(std::move(s));
    }

    bool Escape(Facts& out)
    {
        if (AtEnd()) return false;
        const auto c = Peek();
        ++m_pos;
        switch (c) {
        case 't':
            out = Exactly(String(1, static_cast<Ch>('\t')));
            return true;
        case 'e':
            out = Exactly(String(1, static_cast<Ch>(0x1B)));
            return true;
        case 'x': {
            if (m_src.size() - m_pos < 2) return false;
            const auto hex = [](std::uint32_t u) -> int {
                if (u >= '0' && u <= '9') return static_cast<int>(u - '0');
                u |= 0x20;
                return u >= 'a' && u <= 'f' ? static_cast<int>(u - 'a' + 10) : -1;
            };
            const int hi = hex(Peek()), lo = hex(Unit(m_src[m_pos + 1]));
            if (hi < 0 || lo < 0) return false;
            m_pos += 2;
            out = Char(static_cast<std::uint32_t>(hi * 16 + lo));
            return true;
        }
        default:
            break;
        }
        out = (c < 0x80 && std::isalnum(static_cast<int>(c))) ? Unknown() : Char(c);
        return true;
    }

    // A class matches one of several characters: it is skipped, with its escapes read as the
    // translator reads them.
    bool SkipClass()
    {
        if (!AtEnd() && Peek() == '^') ++m_pos;
        bool first = true;
        while (!AtEnd()) {
            const auto c = Peek();
            ++m_pos;
            if (c == ']' && !first) return true;
            first = false;
            if (c == '\\') {
                if (AtEnd()) return false;
                const auto e = Peek();
                m_pos += e == 'x' ? 3 : 1;
            }
        }
        return false;
    }

    View m_src;
    std::size_t m_pos = 0;
    std::size_t m_depth = 0;
};

// Line breaks as PCRE2 sees them under PCRE2_NEWLINE_ANYCRLF.
template <class Ch> bool IsLineBreak(Ch c)
{
    return c == Ch('\n') || c == Ch('\r');
}

// A subject cut short at `end` must not let "$" match there unless the text really ends a line.
template <class Ch> std::uint32_t EndOptions(std::basic_string_view<Ch> text, std::size_t end)
{
    if (end >= text.size()) return 0;
    const Ch c = text[end];
    if (c == Ch('\r') || (c == Ch('\n') && (end == 0 || text[end - 1] != Ch('\r')))) return 0;
    return PCRE2_NOTEOL;
}

// The two libraries differ only in their suffix; one traits type per library keeps the engine single.
#define NW_PCRE2_TRAITS(Name, W, CharType, LibraryOptions)                                                   \
    struct Name {                                                                                            \
        using Ch = CharType;                                                                                 \
        using Code = pcre2_code_##W;                                                                         \
        using MatchData = pcre2_match_data_##W;                                                              \
        using MatchContext = pcre2_match_context_##W;                                                        \
        using JitStack = pcre2_jit_stack_##W;                                                                \
        static constexpr std::uint32_t kOptions = LibraryOptions;                                            \
        static Code* Compile(std::basic_string_view<Ch> p, std::uint32_t options)                            \
        {                                                                                                    \
            auto* context = pcre2_compile_context_create_##W(nullptr);                                       \
            if (!context) return nullptr;                                                                    \
            pcre2_set_newline_##W(context, PCRE2_NEWLINE_ANYCRLF);                                           \
            pcre2_set_bsr_##W(context, PCRE2_BSR_ANYCRLF);                                                   \
            int error = 0;                                                                                   \
            PCRE2_SIZE offset = 0;                                                                           \
            Code* code = pcre2_compile_##W(                                                                  \
                reinterpret_cast<PCRE2_SPTR##W>(p.data()), p.size(), options, &error, &offset, context);     \
            pcre2_compile_context_free_##W(context);                                                         \
            /* Without JIT (unsupported machine, no executable memory) pcre2_match interprets. */            \
            if (code) pcre2_jit_compile_##W(code, PCRE2_JIT_COMPLETE);                                       \
            return code;                                                                                     \
        }                                                                                                    \
        static void Free(Code* code) { pcre2_code_free_##W(code); }                                          \
        static std::uint32_t Info(const Code* code, std::uint32_t what)                                      \
        {                                                                                                    \
            std::uint32_t value = 0;                                                                         \
            return pcre2_pattern_info_##W(code, what, &value) == 0 ? value : 0;                              \
        }                                                                                                    \
        static MatchData* CreateMatchData(std::uint32_t pairs)                                               \
        {                                                                                                    \
            return pcre2_match_data_create_##W(pairs, nullptr);                                              \
        }                                                                                                    \
        static void FreeMatchData(MatchData* data) { pcre2_match_data_free_##W(data); }                      \
        static MatchContext* CreateMatchContext(std::uint32_t matchLimit, std::uint32_t depthLimit)          \
        {                                                                                                    \
            auto* context = pcre2_match_context_create_##W(nullptr);                                         \
            if (context) {                                                                                   \
                pcre2_set_match_limit_##W(context, matchLimit);                                              \
                pcre2_set_depth_limit_##W(context, depthLimit);                                              \
            }                                                                                                \
            return context;                                                                                  \
        }                                                                                                    \
        static void FreeMatchContext(MatchContext* context) { pcre2_match_context_free_##W(context); }       \
        static JitStack* CreateJitStack(std::size_t start, std::size_t max)                                  \
        {                                                                                                    \
            return pcre2_jit_stack_create_##W(start, max, nullptr);                                          \
        }                                                                                                    \
        static void AssignJitStack(MatchContext* context, JitStack* stack)                                   \
        {                                                                                                    \
            pcre2_jit_stack_assign_##W(context, nullptr, stack);                                             \
        }                                                                                                    \
        static void FreeJitStack(JitStack* stack) { pcre2_jit_stack_free_##W(stack); }                       \
        static int Match(const Code* code, const Ch* subject, std::size_t length, std::size_t start,         \
            std::uint32_t options, MatchData* data, MatchContext* context)                                   \
        {                                                                                                    \
            return pcre2_match_##W(                                                                          \
                code, reinterpret_cast<PCRE2_SPTR##W>(subject), length, start, options, data, context);      \
        }                                                                                                    \
        static const PCRE2_SIZE* Ovector(MatchData* data) { return pcre2_get_ovector_pointer_##W(data); }    \
    }

// Text is UTF-16 with Unicode letters for "\w" and case; invalid UTF-16 (a lone surrogate from a
// damaged file) must not make the whole search fail. Bytes are single-byte characters.
NW_PCRE2_TRAITS(Pcre16, 16, char16_t, PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF);
NW_PCRE2_TRAITS(Pcre8, 8, char, 0u);
#undef NW_PCRE2_TRAITS

// "." takes line breaks too: the dialect's "any character"; "^" and "$" work per line.
constexpr std::uint32_t kDialectOptions = PCRE2_MULTILINE | PCRE2_DOTALL;

// A user pattern like "(a*)*b" backtracks exponentially; these limits stop one start position after
// well under a second. The match limit counts per start position, so long texts are not penalised.
constexpr std::uint32_t kMatchLimit = 5'000'000;
// Bounds the interpreter's backtracking memory (some tens of MB of frames). JIT ignores it.
constexpr std::uint32_t kDepthLimit = 250'000;
// JIT's default 32 KiB stack runs out on a group repeated a few thousand times.
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 8 * 1024 * 1024;

// Match data, limits and JIT stack of one thread: PCRE2 lets many threads share a compiled code but
// each match needs its own of these.
template <class T> struct Scratch {
    Scratch()
        : data(T::CreateMatchData(PatternMatch::kGroups))
        , context(T::CreateMatchContext(kMatchLimit, kDepthLimit))
        , stack(T::CreateJitStack(kJitStackStart, kJitStackMax))
    {
        if (context && stack) T::AssignJitStack(context, stack);
    }
    ~Scratch()
    {
        if (data) T::FreeMatchData(data);
        if (context) T::FreeMatchContext(context);
        if (stack) T::FreeJitStack(stack);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    typename T::MatchData* data;
    typename T::MatchContext* context;
    typename T::JitStack* stack;
};

template <class T> Scratch<T>& ThreadScratch()
{
    thread_local Scratch<T> scratch;
    return scratch;
}

template <class T> class Engine
{
public:
    using Ch = typename T::Ch;
    using View = std::basic_string_view<Ch>;
    using String = std::basic_string<Ch>;

    // Translates and compiles the case-sensitive form; the caseless one waits for its first use.
    static std::unique_ptr<Engine> Create(View dialect)
    {
        auto translated = DialectTranslator<Ch>(dialect).Run();
        if (!translated) return nullptr;
        typename T::Code* exact = T::Compile(*translated, kDialectOptions | T::kOptions);
        if (!exact) return nullptr;
        return std::unique_ptr<Engine>(new Engine(std::move(*translated), exact));
    }

    ~Engine()
    {
        T::Free(m_exact);
        T::Free(m_caseless);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // PCRE2's result: >= 0 on a match (filled into `match`), a negative code otherwise.
    int Run(View text, std::size_t length, std::size_t start, std::uint32_t options, bool matchCase,
        PatternMatch& match) const
    {
        const auto* code = CodeFor(matchCase);
        auto& scratch = ThreadScratch<T>();
        if (!code || !scratch.data || !scratch.context) return PCRE2_ERROR_NOMEMORY;
        static constexpr Ch kEmpty[1] = {};
        const Ch* subject = text.data() ? text.data() : kEmpty;
        const int rc = T::Match(code, subject, length, start, options, scratch.data, scratch.context);
        if (rc < 0) return rc;
        const PCRE2_SIZE* ovector = T::Ovector(scratch.data);
        // 0 means the pattern has more groups than we keep; ours are all filled in then.
        const int filled = rc == 0 ? PatternMatch::kGroups : rc;
        for (int g = 0; g < PatternMatch::kGroups; ++g) {
            const bool set = g < filled && ovector[2 * g] != PCRE2_UNSET;
            match.start[g] = set ? ovector[2 * g] : npos;
            match.end[g] = set ? ovector[2 * g + 1] : npos;
        }
        return rc;
    }

    bool FindFirst(View text, std::size_t from, std::size_t limit, bool matchCase, PatternMatch& match) const
    {
        const std::size_t end = std::min(limit, text.size());
        match.limitHit = false;
        if (from > end) return false;
        const int rc = Run(text, end, from, EndOptions(text, end), matchCase, match);
        match.limitHit = rc < 0 && rc != PCRE2_ERROR_NOMATCH;
        return rc >= 0;
    }

    // Tries anchored matches from `before` back to the text's start; PCRE2's first code unit (every
    // tag pattern starts with "<") lets a scan jump between candidates instead of trying every position.
    bool FindLast(View text, std::size_t before, bool matchCase, PatternMatch& match) const
    {
        const std::size_t end = std::min(before, text.size());
        const std::uint32_t options = PCRE2_ANCHORED | EndOptions(text, end);
        const View window = text.substr(0, end);
        for (std::size_t s = end;; --s) {
            s = Candidate(window, s, matchCase);
            if (s == npos) return false;
            const int rc = Run(text, end, s, options, matchCase, match);
            if (rc >= 0) return true;
            // A limit hit at one start would likely repeat at every other: give up rather than freeze.
            if (rc != PCRE2_ERROR_NOMATCH || s == 0) return false;
        }
    }

    bool MatchesWhole(View text, bool matchCase) const
    {
        PatternMatch match;
        return Run(text, text.size(), 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, matchCase, match) >= 0;
    }

private:
    Engine(String translated, typename T::Code* exact)
        : m_translated(std::move(translated))
        , m_exact(exact)
        , m_firstType(T::Info(exact, PCRE2_INFO_FIRSTCODETYPE))
        , m_firstUnit(T::Info(exact, PCRE2_INFO_FIRSTCODEUNIT))
    {
    }

    const typename T::Code* CodeFor(bool matchCase) const
    {
        if (matchCase) return m_exact;
        std::call_once(m_caselessOnce, [this] {
            m_caseless = T::Compile(m_translated, kDialectOptions | T::kOptions | PCRE2_CASELESS);
        });
        return m_caseless;
    }

    // The greatest position <= s where a match could start, or npos.
    std::size_t Candidate(View window, std::size_t s, bool matchCase) const
    {
        if (m_firstType == 1) {
            // Without case a letter also matches its other forms (and PCRE2 folds more pairs than
            // ASCII), so only a caseless-safe unit may steer the scan.
            const std::uint32_t lower = m_firstUnit | 0x20;
            const bool cased = m_firstUnit >= 0x80 || (lower >= 'a' && lower <= 'z');
            if (matchCase || !cased) return window.rfind(static_cast<Ch>(m_firstUnit), s);
        } else if (m_firstType == 2) {
            while (s > 0 && !IsLineBreak(window[s - 1]))
                --s;
        }
        return s;
    }

    String m_translated;
    typename T::Code* m_exact;
    mutable typename T::Code* m_caseless = nullptr;
    mutable std::once_flag m_caselessOnce;
    std::uint32_t m_firstType; // PCRE2: 0 none, 1 a fixed code unit, 2 the start of a line
    std::uint32_t m_firstUnit;
};

// One character to step over after an empty match: a surrogate pair or a CR LF is never split.
std::size_t CharLength(std::u16string_view text, std::size_t p)
{
    if (p + 1 < text.size()) {
        const char16_t c = text[p];
        const char16_t next = text[p + 1];
        if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) return 2;
        if (c == u'\r' && next == u'\n') return 2;
    }
    return 1;
}

} // namespace

std::optional<std::u16string> TranslatePatternDialect(std::u16string_view dialect)
{
    return DialectTranslator<char16_t>(dialect).Run();
}

std::u16string_view CaselessNonAsciiForms(char16_t c) noexcept
{
    // Unicode's case folding joins these two to ASCII letters; every other ASCII letter folds only
    // with its own other case.
    switch (c | 0x20) {
    case u'k':
        return u"\u212A";
    case u's':
        return u"\u017F";
    default:
        return {};
    }
}

std::vector<std::u16string> RequiredLiterals(std::u16string_view dialect)
{
    if (!DialectTranslator<char16_t>(dialect).Run()) return {};
    return LiteralAnalyzer<char16_t>(dialect).Run();
}

std::vector<std::string> RequiredLiterals(std::string_view dialect)
{
    if (!DialectTranslator<char>(dialect).Run()) return {};
    return LiteralAnalyzer<char>(dialect).Run();
}

struct Pattern::Impl {
    std::unique_ptr<Engine<Pcre16>> engine;
};

Pattern::Pattern(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;
Pattern::~Pattern() = default;

std::optional<Pattern> Pattern::Compile(std::u16string_view dialect)
{
    auto engine = Engine<Pcre16>::Create(dialect);
    if (!engine) return std::nullopt;
    return Pattern(std::make_unique<Impl>(Impl { std::move(engine) }));
}

bool Pattern::FindFirst(
    std::u16string_view text, std::size_t from, std::size_t limit, bool matchCase, PatternMatch& match) const
{
    return m_impl->engine->FindFirst(text, from, limit, matchCase, match);
}

bool Pattern::FindLast(
    std::u16string_view text, std::size_t before, bool matchCase, PatternMatch& match) const
{
    return m_impl->engine->FindLast(text, before, matchCase, match);
}

bool Pattern::MatchesWhole(std::u16string_view text, bool matchCase) const
{
    return m_impl->engine->MatchesWhole(text, matchCase);
}

std::u16string Pattern::ReplaceAll(
    std::u16string_view text, std::u16string_view replacement, bool matchCase, std::size_t* count) const
{
    std::u16string out;
    std::size_t replaced = 0;
    std::size_t copied = 0;
    std::size_t pos = 0;
    PatternMatch match;
    while (pos <= text.size() && m_impl->engine->Run(text, text.size(), pos, 0, matchCase, match) >= 0) {
        out.append(text.substr(copied, match.start[0] - copied));
        out += ExpandReplacement(replacement, text, match);
        ++replaced;
        copied = match.end[0];
        if (match.end[0] > match.start[0])
            pos = match.end[0];
        else if (match.end[0] < text.size())
            pos = match.end[0] + CharLength(text, match.end[0]); // the skipped character is copied next time
        else
            break;
    }
    out.append(text.substr(copied));
    if (count) *count = replaced;
    return out;
}

std::u16string ExpandReplacement(
    std::u16string_view replacement, std::u16string_view text, const PatternMatch& match)
{
    std::u16string out;
    out.reserve(replacement.size());
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char16_t c = replacement[i];
        const char16_t next = i + 1 < replacement.size() ? replacement[i + 1] : u'\0';
        if (c == u'\\' && next >= u'0' && next <= u'9') {
            const int g = next - u'0';
            if (match.HasGroup(g) && match.start[g] <= match.end[g] && match.end[g] <= text.size())
                out.append(text.substr(match.start[g], match.end[g] - match.start[g]));
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            out += u'\\';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

struct BytePattern::Impl {
    std::unique_ptr<Engine<Pcre8>> engine;
};

BytePattern::BytePattern(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}
BytePattern::BytePattern(BytePattern&&) noexcept = default;
BytePattern& BytePattern::operator=(BytePattern&&) noexcept = default;
BytePattern::~BytePattern() = default;

std::optional<BytePattern> BytePattern::Compile(std::string_view dialect)
{
    auto engine = Engine<Pcre8>::Create(dialect);
    if (!engine) return std::nullopt;
    return BytePattern(std::make_unique<Impl>(Impl { std::move(engine) }));
}

bool BytePattern::FindFirst(
    std::string_view text, std::size_t from, std::size_t limit, bool matchCase, PatternMatch& match) const
{
    return m_impl->engine->FindFirst(text, from, limit, matchCase, match);
}

} // namespace nw
