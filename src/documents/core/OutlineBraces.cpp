// The code outline of the brace languages (C, C++, C#, Java, JavaScript, PHP): one pass over the text
// that skips strings, comments, preprocessor lines, template literals and regular expressions, keeps
// the tokens of the statement being read, and decides at each '{' what the block belongs to.
#include "documents/core/OutlineParsers.h"

#include <algorithm>
#include <unordered_map>

namespace nw::documents::outline
{

namespace
{

// The keyword classes the classifier cares about. A word maps here only through the per-language
// table built by Keywords, so a word can be a keyword in one language and a plain name in another
// ("class" in C).
enum class Kw : std::uint8_t {
    None,
    Namespace,
    Package,
    Class,
    Struct,
    Interface,
    Enum,
    Union,
    Record,
    Trait,
    Function,
    Control, // if, while, return...: never a function's name; a regular expression may follow
    New,
    Static,
    Attribute,
    Operator,
    Import,
    Using,
    Use,
};

// Assign is a lone '=' or a compound one such as "+="; comparisons built from '=' are Punct. Arrow
// is "=>" and Scope is "::".
enum class TokType : std::uint8_t { Ident, Number, String, Punct, Assign, Arrow, Scope, Colon, Open, Close };

// A token of the current statement, as offsets into the text. level is the count of open groups
// above the base when it was pushed. match is set only on a Close whose group was tracked.
struct Token {
    std::size_t begin;
    std::size_t end;
    TokType type;
    Kw kw;
    char16_t ch; // the character of punctuation, '(' '[' '{' of an Open
    std::uint16_t level; // how many groups enclose it
    std::int32_t match; // a Close's Open
};

// A bracket group open in the statement, or the statement itself at index 0.
struct Group {
    // -1 only for the base entry at groups[0], which ResetStatement recreates and CloseGroup never
    // pops.
    std::int32_t open; // its Open token, -1 for the statement
    bool brace; // a constructor's member initialiser in braces
    // Moves to the token after each comma inside the group, so in "f(a, function () {" Classify
    // reads only "function ()".
    std::int32_t segment; // first token of the current comma-separated part
    // CloseGroup sets it for the first round-bracket group closed in this part, skipping attribute
    // and annotation arguments; it is -1 until then and again after each comma.
    std::int32_t firstOpen; // first (...) group of the part that may be a parameter list
    std::int32_t firstClose;
};

// One open block that became a builder entry able to have children. Plain blocks inside it are
// only counted, so a '}' first pays off that count and pops the scope only at zero.
struct Scope {
    std::int32_t node;
    std::int32_t kind;
    std::uint32_t plain; // blocks opened inside it that are no entries
    bool typedefName; // "typedef struct { ... } name;": the name comes after the block
};

// Past kMaxTokens a statement is dropped and restarted. Past kMaxGroups brackets are only counted
// in groupOverflow. Past kMaxTemplates a "${" inside a template literal stays text.
constexpr std::size_t kMaxTokens = 512;
constexpr std::size_t kMaxGroups = 64;
constexpr std::size_t kMaxTemplates = 256;
// The name given to namespaces, functions and types whose name cannot be found.
constexpr std::u16string_view kAnonymous = u"(anonymous)";

using KeywordMap = std::unordered_map<std::u16string_view, Kw>;

// Builds one map per language, once. The array is indexed by the CodeLanguage value, so the enum's
// values must run 0 to 5 in the build order C, Cpp, CSharp, Java, JavaScript, Php.
const KeywordMap& Keywords(CodeLanguage language)
{
    static const auto build = [](CodeLanguage l) {
        const bool c = l == CodeLanguage::C, cpp = l == CodeLanguage::Cpp, cs = l == CodeLanguage::CSharp,
                   java = l == CodeLanguage::Java, js = l == CodeLanguage::JavaScript,
                   php = l == CodeLanguage::Php;
        KeywordMap map;
        // Control words are shared by every language, so "and", "or" and "not" never name a
        // function anywhere, and after one a JavaScript '/' starts a regular expression.
        for (std::u16string_view w : { u"if", u"for", u"while", u"switch", u"catch", u"return", u"sizeof",
                 u"do", u"else", u"try", u"finally", u"case", u"throw", u"typeof", u"delete", u"void", u"in",
                 u"of", u"instanceof", u"yield", u"await", u"foreach", u"lock", u"synchronized", u"with",
                 u"elseif", u"fixed", u"checked", u"unchecked", u"unsafe", u"goto", u"echo", u"print",
                 u"declare", u"and", u"or", u"not" })
            map.emplace(w, Kw::Control);
        // CloseGroup must not take an attribute word's parentheses for a parameter list, so in
        // "decltype(x) f() {" the parentheses of f count.
        for (std::u16string_view w :
            { u"decltype", u"alignas", u"alignof", u"noexcept", u"static_assert", u"_Static_assert" })
            map.emplace(w, Kw::Attribute);
        map.emplace(u"new", Kw::New);
        map.emplace(u"static", Kw::Static);
        if (cpp) map.emplace(u"operator", Kw::Operator);
        if (cpp || cs || php) map.emplace(u"namespace", Kw::Namespace);
        if (java) map.emplace(u"package", Kw::Package);
        if (!c) map.emplace(u"class", Kw::Class);
        if (c || cpp || cs) map.emplace(u"struct", Kw::Struct);
        if (cs || java || php) map.emplace(u"interface", Kw::Interface);
        if (!js) map.emplace(u"enum", Kw::Enum);
        if (c || cpp) map.emplace(u"union", Kw::Union);
        if (cs || java) map.emplace(u"record", Kw::Record);
        if (php) map.emplace(u"trait", Kw::Trait);
        if (js || php) map.emplace(u"function", Kw::Function);
        if (java || js) map.emplace(u"import", Kw::Import);
        if (cs) map.emplace(u"using", Kw::Using);
        if (php) map.emplace(u"use", Kw::Use);
        return map;
    };
    static const KeywordMap maps[]
        = { build(CodeLanguage::C), build(CodeLanguage::Cpp), build(CodeLanguage::CSharp),
              build(CodeLanguage::Java), build(CodeLanguage::JavaScript), build(CodeLanguage::Php) };
    return maps[static_cast<int>(language)];
}

bool IsDigit(char16_t c) noexcept
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// The scanner's whole state, kept across Scan calls. Scopes, basePlain, open template literals and
// the last-token guess carry over, so a later Scan continues where an earlier one stopped, as
// after PHP's "?>".
struct BraceScanner::State {
    State(OutlineBuilder& builder, CodeLanguage language, bool isEmbedded)
        : b(builder)
        , text(builder.Text())
        , lang(language)
        , embedded(isEmbedded)
        , keywords(Keywords(language))
    {
        tokens.reserve(kMaxTokens);
        // Puts the base group at groups[0]; groups.back() is read everywhere without a size check.
        ResetStatement();
    }

    std::size_t Scan(std::size_t begin, std::size_t end, std::int32_t base);

    // Lexing.
    [[nodiscard]] bool IdentChar(char16_t c) const noexcept
    {
        // Any non-ASCII code unit counts as part of a name, and so does a backslash in PHP, which
        // makes "App\Model" one identifier token.
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'_' || c == u'$'
            || c >= 0x80 || (c == u'\\' && lang == CodeLanguage::Php);
    }
    [[nodiscard]] bool At(std::size_t i, std::size_t end, std::u16string_view what) const noexcept
    {
        // True when `what` starts at i and ends by `end`, so a match never reaches past the
        // scanned range.
        return i + what.size() <= end && text.substr(i, what.size()) == what;
    }
    std::size_t LineCommentEnd(std::size_t i, std::size_t end) const noexcept;
    std::size_t SkipString(std::size_t i, std::size_t end, bool verbatim) const noexcept;
    std::size_t SkipTemplate(std::size_t i, std::size_t end);
    std::size_t SkipRegex(std::size_t i, std::size_t end) const noexcept;
    std::size_t SkipHeredoc(std::size_t i, std::size_t end) const noexcept;
    std::size_t Preprocessor(std::size_t i, std::size_t end);
    std::size_t Identifier(std::size_t i, std::size_t end);
    [[nodiscard]] bool RegexAllowed() const noexcept;

    // Statements and blocks.
    void Push(TokType type, std::size_t begin, std::size_t end, Kw kw = Kw::None, char16_t ch = 0);
    void OpenGroup(std::size_t i);
    void CloseGroup(std::size_t i);
    void OpenBrace(std::size_t i, std::int32_t base);
    std::size_t CloseBrace(std::size_t i, std::size_t end);
    void EndStatement(std::size_t i);
    void ResetStatement();
    // The innermost entry scope's node, or the caller's base when no scope is open.
    [[nodiscard]] std::int32_t Parent(std::int32_t base) const noexcept
    {
        return scopes.empty() ? base : scopes.back().node;
    }
    void OpenPlain() noexcept
    {
        if (scopes.empty())
            ++basePlain;
        else
            ++scopes.back().plain;
    }
    // Includes and imports are listed only outside functions and blocks.
    [[nodiscard]] bool AtDeclarationLevel() const noexcept
    {
        return scopes.empty() ? basePlain == 0 : scopes.back().plain == 0 && scopes.back().kind != kFunction;
    }
    void AddLeaf(std::int32_t kind, std::u16string name, std::size_t pos);

    // Deciding what a block is.
    struct Entry {
        std::int32_t kind = -1;
        std::int32_t variant = 0;
        std::u16string name;
        std::size_t pos = 0;
        bool typedefName = false;
    };
    [[nodiscard]] Entry Classify() const;
    [[nodiscard]] bool FunctionEntry(
        std::int32_t s, std::int32_t open, std::int32_t close, bool isStatic, Entry& entry) const;
    [[nodiscard]] std::u16string Spelled(std::int32_t first, std::int32_t last) const;
    [[nodiscard]] std::u16string Params(std::int32_t open, std::int32_t close) const;
    [[nodiscard]] std::int32_t LeftName(std::int32_t assign, std::int32_t s, std::u16string& name) const;
    [[nodiscard]] std::u16string TypeName(std::int32_t keyword, std::int32_t& at) const;
    [[nodiscard]] std::int32_t MemberVariant(bool isStatic) const noexcept;
    [[nodiscard]] bool TextIs(const Token& t, std::u16string_view word, bool prefix = false) const noexcept
    {
        const auto spelled = text.substr(t.begin, t.end - t.begin);
        return prefix ? spelled.substr(0, word.size()) == word : spelled == word;
    }

    OutlineBuilder& b;
    std::u16string_view text;
    CodeLanguage lang;
    bool embedded;
    const KeywordMap& keywords;

    std::vector<Token> tokens;
    std::vector<Group> groups;
    std::uint32_t groupOverflow = 0;
    bool initList = false; // C++: after ") :" the member initialisers may use braces
    bool pendingImport = false; // JavaScript: "import" seen, the module's string is next
    std::vector<Scope> scopes;
    std::uint32_t basePlain = 0;
    std::vector<std::uint32_t> templates; // open ${ } of template literals: braces inside each
    TokType lastType = TokType::Punct; // the last token, across statements, for the regex guess
    Kw lastKw = Kw::None;
    char16_t lastCh = u';';
    bool lineStart = true;
    std::int32_t currentBase = 0;
    std::int32_t typedefNode = -1; // an anonymous typedef'd type just closed, waiting for its name
};

BraceScanner::BraceScanner(OutlineBuilder& builder, CodeLanguage language, bool embedded)
    : m_state(std::make_unique<State>(builder, language, embedded))
{
}

BraceScanner::~BraceScanner() = default;

std::size_t BraceScanner::Scan(std::size_t begin, std::size_t end, std::int32_t base)
{
    // The end is clamped to the text, so a caller may pass a larger one.
    return m_state->Scan(begin, std::min(end, m_state->text.size()), base);
}

std::size_t BraceScanner::State::Scan(std::size_t begin, std::size_t end, std::int32_t base)
{
    const bool cLike = lang == CodeLanguage::C || lang == CodeLanguage::Cpp || lang == CodeLanguage::CSharp;
    const bool js = lang == CodeLanguage::JavaScript;
    const bool php = lang == CodeLanguage::Php;
    const bool cs = lang == CodeLanguage::CSharp;
    // Kept so that AddLeaf, called from inside the lexing helpers, attaches leaves to the same
    // base that OpenBrace receives directly.
    currentBase = base;
    for (auto i = begin; i < end;) {
        // On cancellation the whole range is reported as consumed.
        if (b.Cancelled(i)) return end;
        const auto c = text[i];
        const auto next = i + 1 < end ? text[i + 1] : u'\0';
        // Only line breaks set lineStart and spaces leave it alone, so a '#' after indentation
        // still begins a preprocessor line.
        if (c == u'\n' || c == u'\r') {
            lineStart = true;
            ++i;
            continue;
        }
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        const bool atLineStart = lineStart;
        lineStart = false;
        switch (c) {
        case u'/':
            if (next == u'/') {
                i = LineCommentEnd(i + 2, end);
                continue;
            }
            if (next == u'*') {
                i = std::min(FindFrom(text.substr(0, end), i + 2, u"*/") + 2, end);
                continue;
            }
            // In JavaScript, a '/' where an operand is expected starts a regular expression, kept
            // whole as one String token; when no closing '/' comes on the line, it falls through
            // as a division.
            if (js && RegexAllowed()) {
                if (const auto close = SkipRegex(i, end); close != std::u16string_view::npos) {
                    Push(TokType::String, i, close);
                    i = close;
                    continue;
                }
            }
            break;
        case u'#':
            if (cLike && atLineStart) {
                i = Preprocessor(i, end);
                continue;
            }
            // In PHP a '#' starts a line comment, unless it opens a "#[" attribute.
            if (php && next != u'[') {
                i = LineCommentEnd(i + 1, end);
                continue;
            }
            break;
        case u'"':
        case u'\'': {
            // Java and C# text blocks run to the next triple quote. Other quotes go through
            // SkipString, single quotes included, so character literals are String tokens too.
            const auto close = (lang == CodeLanguage::Java || cs) && At(i, end, u"\"\"\"")
                ? std::min(FindFrom(text.substr(0, end), i + 3, u"\"\"\"") + 3, end)
                : SkipString(i, end, false);
            Push(TokType::String, i, close);
            i = close;
            continue;
        }
        case u'`':
            if (js) {
                const auto close = SkipTemplate(i + 1, end);
                Push(TokType::String, i, close);
                i = close;
                continue;
            }
            break;
        case u'@':
        case u'$':
            // C#: @"verbatim", $"interpolated", $@"..." and @$"...".
            if (cs) {
                auto q = i + 1;
                bool verbatim = c == u'@';
                // A second prefix character that differs from the first makes either pair
                // verbatim. "$" alone keeps escapes, and "@@" or "$$" is not taken as a prefix
                // pair.
                if (q < end && (text[q] == u'@' || text[q] == u'$') && text[q] != c) {
                    verbatim = true;
                    ++q;
                }
                if (q < end && text[q] == u'"') {
                    const auto close = SkipString(q, end, verbatim);
                    Push(TokType::String, i, close);
                    i = close;
                    continue;
                }
            }
            break;
        case u'?':
            if (php && next == u'>') {
                // PHP "?>" ends the statement, and Scan returns just past it so the caller sees
                // how far the code block reached; the state stays for the next Scan.
                EndStatement(i);
                return i + 2;
            }
            break;
        case u'<':
            // In embedded code, a "<?" or "<%" block is skipped to its "?>" or "%>".
            if (embedded && (next == u'?' || next == u'%')) {
                const char16_t close[] = { next, u'>', 0 };
                i = std::min(FindFrom(text.substr(0, end), i + 2, close) + 2, end);
                continue;
            }
            if (js && embedded && At(i, end, u"<!--")) {
                i = LineCommentEnd(i + 4, end);
                continue;
            }
            if (php && At(i, end, u"<<<")) {
                const auto close = SkipHeredoc(i, end);
                Push(TokType::String, i, close);
                i = close;
                continue;
            }
            break;
        case u'-':
            // In embedded JavaScript, the HTML comment markers "<!--" and a "-->" at line start
            // are read as line comments.
            if (js && embedded && atLineStart && At(i, end, u"-->")) {
                i = LineCommentEnd(i + 3, end);
                continue;
            }
            if (next == u'>') {
                // "->" is one Punct with ch '>', but it is two characters long; FunctionEntry
                // counts only one-character '>' tokens when balancing template arguments.
                Push(TokType::Punct, i, i + 2, Kw::None, u'>');
                i += 2;
                continue;
            }
            break;
        case u'{':
            OpenBrace(i, base);
            ++i;
            continue;
        case u'}':
            i = CloseBrace(i, end);
            continue;
        case u'(':
        case u'[':
            OpenGroup(i);
            ++i;
            continue;
        case u')':
        case u']':
            CloseGroup(i);
            ++i;
            continue;
        case u';':
            EndStatement(i);
            ++i;
            continue;
        case u',':
            Push(TokType::Punct, i, i + 1, Kw::None, u',');
            // Commas split parts only inside brackets; at statement level the whole statement is
            // one part.
            if (groups.size() > 1) {
                auto& g = groups.back();
                g.segment = static_cast<std::int32_t>(tokens.size());
                g.firstOpen = g.firstClose = -1;
            }
            ++i;
            continue;
        case u'=': {
            if (next == u'>') {
                Push(TokType::Arrow, i, i + 2);
                i += 2;
                continue;
            }
            // A run of more than one '=', or one '=' after '!', '<' or '>', is a comparison;
            // anything else is an assignment. So "a != b" is Punct and "x += 1" is Assign. The
            // character before is read only inside the scanned range.
            auto j = i;
            while (j < end && text[j] == u'=')
                ++j;
            const auto before = i > begin ? text[i - 1] : u' ';
            const bool comparison = j - i > 1 || before == u'!' || before == u'<' || before == u'>';
            Push(comparison ? TokType::Punct : TokType::Assign, i, j, Kw::None, u'=');
            i = j;
            continue;
        }
        case u':':
            if (next == u':') {
                Push(TokType::Scope, i, i + 2);
                i += 2;
                continue;
            }
            // C++ only: a ':' right after ')' at statement level marks a constructor's
            // member-initialiser list, whose braces OpenBrace then treats as groups.
            if (lang == CodeLanguage::Cpp && groups.size() == 1 && !tokens.empty()
                && tokens.back().type == TokType::Close && tokens.back().ch == u')')
                initList = true;
            Push(TokType::Colon, i, i + 1, Kw::None, u':');
            ++i;
            continue;
        default:
            if (IdentChar(c) && !IsDigit(c)) {
                i = Identifier(i, end);
                continue;
            }
            if (IsDigit(c)) {
                // A number takes in letters, digits, dots and C++ digit separators, so 1.5e3f,
                // 0x1F and 1'000 are each one token and their letters never read as names.
                auto j = i + 1;
                while (j < end
                    && (IdentChar(text[j]) || text[j] == u'.'
                        || (text[j] == u'\'' && lang == CodeLanguage::Cpp && j + 1 < end
                            && IdentChar(text[j + 1]))))
                    ++j;
                Push(TokType::Number, i, j);
                i = j;
                continue;
            }
            break;
        }
        // Any other character becomes a one-character Punct token that carries it in ch.
        Push(TokType::Punct, i, i + 1, Kw::None, c);
        ++i;
    }
    return end;
}

// Returns the position of the line break itself, not past it, so the main loop sees the break and
// sets lineStart; in PHP it stops at "?>" so that the '?' case can end the code block.
std::size_t BraceScanner::State::LineCommentEnd(std::size_t i, std::size_t end) const noexcept
{
    for (; i < end; ++i) {
        if (text[i] == u'\n' || text[i] == u'\r') return i;
        // In PHP a line comment ends at the end of the code block.
        if (lang == CodeLanguage::Php && text[i] == u'?' && i + 1 < end && text[i + 1] == u'>') return i;
    }
    return end;
}

// Returns the position past the closing quote. Verbatim strings have no backslash escapes and take
// a doubled quote as a literal one, so @"a""b" ends after its last quote. PHP and verbatim strings
// may span lines; other strings stop at the line break, which is left for the main loop.
std::size_t BraceScanner::State::SkipString(std::size_t i, std::size_t end, bool verbatim) const noexcept
{
    const auto quote = text[i];
    const bool multiline = verbatim || lang == CodeLanguage::Php;
    for (auto j = i + 1; j < end; ++j) {
        const auto c = text[j];
        if (c == quote) {
            if (verbatim && j + 1 < end && text[j + 1] == quote) {
                ++j;
                continue;
            }
            return j + 1;
        }
        if (c == u'\\' && !verbatim) {
            ++j;
            continue;
        }
        // An unterminated string ends with its line, so one stray quote costs a line, not the file.
        if ((c == u'\n' || c == u'\r') && !multiline) return j;
    }
    return end;
}

// Scans template text from i, entered after the opening backtick or after the '}' that closes a
// "${". At "${" it pushes a zero brace count and returns, so the expression is lexed as code until
// CloseBrace meets the matching '}'.
std::size_t BraceScanner::State::SkipTemplate(std::size_t i, std::size_t end)
{
    for (; i < end; ++i) {
        const auto c = text[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'`') {
            return i + 1;
        } else if (c == u'$' && i + 1 < end && text[i + 1] == u'{' && templates.size() < kMaxTemplates) {
            templates.push_back(0);
            return i + 2;
        }
    }
    return end;
}

bool BraceScanner::State::RegexAllowed() const noexcept
{
    // After a name, number, string or closing bracket, a '/' divides. After punctuation, an
    // opening bracket, an operator, a control word or "new", it starts a regular expression, as in
    // "return /x/". lastType survives statement ends and is set to Punct at each ';', '{' and '}'.
    switch (lastType) {
    case TokType::Ident:
        return lastKw == Kw::Control || lastKw == Kw::New;
    case TokType::Number:
    case TokType::String:
        return false;
    case TokType::Close:
        return false;
    default:
        return true;
    }
}

// The end of the regular expression literal at text[i] == '/', or npos when the line ends first
// (then the '/' was a division after all).
std::size_t BraceScanner::State::SkipRegex(std::size_t i, std::size_t end) const noexcept
{
    // A '/' inside a [...] class does not end the literal, and trailing flag letters are consumed,
    // so "/a[/]b/gi" is one token.
    bool inClass = false;
    for (auto j = i + 1; j < end; ++j) {
        const auto c = text[j];
        if (c == u'\n' || c == u'\r') return std::u16string_view::npos;
        if (c == u'\\') {
            ++j;
        } else if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u'/') {
            ++j;
            while (j < end && IdentChar(text[j]))
                ++j;
            return j;
        }
    }
    return std::u16string_view::npos;
}

// <<<ID, <<<'ID' or <<<"ID", up to the line that starts with ID.
std::size_t BraceScanner::State::SkipHeredoc(std::size_t i, std::size_t end) const noexcept
{
    // Blanks after "<<<" and one opening quote are skipped before the identifier; with no
    // identifier only the "<<<" is consumed.
    auto j = i + 3;
    while (j < end && (text[j] == u' ' || text[j] == u'\t'))
        ++j;
    if (j < end && (text[j] == u'\'' || text[j] == u'"')) ++j;
    const auto idBegin = j;
    while (j < end && IdentChar(text[j]))
        ++j;
    const auto id = text.substr(idBegin, j - idBegin);
    if (id.empty()) return i + 3;
    // The closing identifier may be indented but must not run on into a longer name; the result is
    // just past it, or end when it never comes.
    for (auto line = text.find(u'\n', j); line != std::u16string_view::npos && line < end;
         line = text.find(u'\n', line + 1)) {
        auto k = line + 1;
        while (k < end && (text[k] == u' ' || text[k] == u'\t'))
            ++k;
        if (At(k, end, id) && (k + id.size() >= end || !IdentChar(text[k + id.size()]))) return k + id.size();
    }
    return end;
}

// A preprocessor line with its continuations; #include lines become entries.
std::size_t BraceScanner::State::Preprocessor(std::size_t i, std::size_t end)
{
    auto j = i + 1;
    while (j < end && (text[j] == u' ' || text[j] == u'\t'))
        ++j;
    const auto word = j;
    while (j < end && IdentChar(text[j]))
        ++j;
    // Not done in C#. The entry name keeps its brackets or quotes, as in "<stdio.h>", and is added
    // only when the closing mark is on the same line and the line is at declaration level.
    if (lang != CodeLanguage::CSharp
        && (text.substr(word, j - word) == u"include" || text.substr(word, j - word) == u"import")) {
        while (j < end && (text[j] == u' ' || text[j] == u'\t'))
            ++j;
        if (j < end && (text[j] == u'<' || text[j] == u'"')) {
            const auto close = text.substr(0, end).find(text[j] == u'<' ? u'>' : u'"', j + 1);
            const auto lineEnd = text.substr(0, end).find_first_of(u"\r\n", j);
            if (close != std::u16string_view::npos && close < lineEnd && AtDeclarationLevel()) {
                std::u16string name(text.substr(j, close + 1 - j));
                AddLeaf(kInclude, std::move(name), i);
            }
        }
    }
    // The rest of the directive is skipped. A backslash before a line break (LF, CR or CRLF)
    // continues it, a block comment inside may cross lines, and a line comment ends it.
    for (; j < end; ++j) {
        const auto c = text[j];
        if (c == u'\n' || c == u'\r') return j;
        if (c == u'\\' && j + 1 < end && (text[j + 1] == u'\n' || text[j + 1] == u'\r')) {
            j += text[j + 1] == u'\r' && j + 2 < end && text[j + 2] == u'\n' ? 2 : 1;
        } else if (c == u'/' && j + 1 < end && text[j + 1] == u'*') {
            j = std::min(FindFrom(text.substr(0, end), j + 2, u"*/") + 1, end);
        } else if (c == u'/' && j + 1 < end && text[j + 1] == u'/') {
            return LineCommentEnd(j, end);
        }
    }
    return end;
}

std::size_t BraceScanner::State::Identifier(std::size_t i, std::size_t end)
{
    auto j = i + 1;
    while (j < end && IdentChar(text[j]))
        ++j;
    const auto word = text.substr(i, j - i);
    // C++ raw strings: R"delimiter( ... )delimiter", with an optional encoding prefix.
    if (lang == CodeLanguage::Cpp && j < end && text[j] == u'"' && word.back() == u'R'
        && (word == u"R" || word == u"LR" || word == u"uR" || word == u"UR" || word == u"u8R")) {
        const auto open = text.substr(0, end).find(u'(', j + 1);
        // The delimiter may have at most 16 characters (open - j also counts the quote). The
        // closing mark is ')' + delimiter + '"', so R"x(a)" b)x" is one String token.
        if (open != std::u16string_view::npos && open - j <= 17) {
            std::u16string close = u")";
            close += text.substr(j + 1, open - j - 1);
            close += u'"';
            const auto stop = std::min(FindFrom(text.substr(0, end), open + 1, close) + close.size(), end);
            Push(TokType::String, i, stop);
            return stop;
        }
    }
    Kw kw = Kw::None;
    // Words longer than 16 characters are never looked up; no keyword here is that long.
    if (word.size() <= 16)
        if (const auto it = keywords.find(word); it != keywords.end()) kw = it->second;
    // Only "import" as the first token of a JavaScript statement arms the import capture that Push
    // completes.
    if (kw == Kw::Import && lang == CodeLanguage::JavaScript && tokens.empty()) pendingImport = true;
    Push(TokType::Ident, i, j, kw);
    return j;
}

void BraceScanner::State::Push(TokType type, std::size_t begin, std::size_t end, Kw kw, char16_t ch)
{
    // For an armed JavaScript import, the string right after "import" or "from" becomes an include
    // named without its quotes, so "import x from './a.js'" lists ./a.js. "import(" and "import."
    // disarm it.
    if (pendingImport && type == TokType::String && lang == CodeLanguage::JavaScript && !tokens.empty()
        && tokens.back().type == TokType::Ident
        && (tokens.back().kw == Kw::Import || TextIs(tokens.back(), u"from"))) {
        pendingImport = false;
        if (AtDeclarationLevel() && end - begin >= 2) {
            std::u16string name(text.substr(begin + 1, end - begin - 2));
            AddLeaf(kInclude, std::move(name), begin);
        }
    } else if (pendingImport && (type == TokType::Open || (type == TokType::Punct && ch == u'.'))
        && !tokens.empty() && tokens.back().kw == Kw::Import) {
        pendingImport = false; // import(...) and import.meta
    }
    if (tokens.size() >= kMaxTokens) {
        // A statement this long is no declaration worth a guess; start over from here.
        ResetStatement();
    }
    // Read after any reset. An Open is pushed before its group and a Close after its group is
    // popped, so both carry the level of the tokens around the brackets.
    const auto level = static_cast<std::uint16_t>(groups.size() - 1);
    tokens.push_back({ begin, end, type, kw, ch, level, -1 });
    lastType = type;
    lastKw = kw;
    lastCh = ch;
}

void BraceScanner::State::OpenGroup(std::size_t i)
{
    Push(TokType::Open, i, i + 1, Kw::None, text[i]);
    // Past the limit the Open token is still pushed, but no group is; groupOverflow counts it, so
    // the matching close pops nothing.
    if (groups.size() >= kMaxGroups) {
        ++groupOverflow;
        return;
    }
    const auto index = static_cast<std::int32_t>(tokens.size()) - 1;
    groups.push_back({ index, false, index + 1, -1, -1 });
}

void BraceScanner::State::CloseGroup(std::size_t i)
{
    if (groupOverflow > 0) {
        --groupOverflow;
        Push(TokType::Close, i, i + 1, Kw::None, text[i]);
        return;
    }
    Group closed { -1, false, 0, -1, -1 };
    // A close with no open group keeps open at -1 and records nothing, because the base is never
    // popped.
    if (groups.size() > 1) {
        closed = groups.back();
        groups.pop_back();
    }
    Push(TokType::Close, i, i + 1, Kw::None, text[i]);
    if (closed.open < 0) return;
    const auto index = static_cast<std::int32_t>(tokens.size()) - 1;
    tokens.back().match = closed.open;
    // The first (...) of a part may be a parameter list, unless it belongs to an attribute or annotation.
    auto& g = groups.back();
    const auto& open = tokens[static_cast<std::size_t>(closed.open)];
    // Only the first round group of a part counts, and never a brace group of initialisers.
    if (g.firstOpen >= 0 || closed.brace || open.ch != u'(') return;
    if (closed.open > g.segment) {
        const auto& before = tokens[static_cast<std::size_t>(closed.open - 1)];
        // Compiler extensions such as __attribute__((...)) all start with two underscores.
        if (before.kw == Kw::Attribute || (before.type == TokType::Ident && TextIs(before, u"__", true)))
            return;
        // A "@Name(...)" annotation is skipped the same way, so in "@Test(x) void f() {" the
        // parentheses of f count.
        if (closed.open - 1 > g.segment && before.type == TokType::Ident
            && tokens[static_cast<std::size_t>(closed.open - 2)].ch == u'@'
            && tokens[static_cast<std::size_t>(closed.open - 2)].type == TokType::Punct)
            return;
    }
    g.firstOpen = closed.open;
    g.firstClose = index;
}

void BraceScanner::State::ResetStatement()
{
    // Clears only the statement; scopes, template counts and the last-token guess stay.
    tokens.clear();
    groups.clear();
    groups.push_back({ -1, false, 0, -1, -1 });
    groupOverflow = 0;
    initList = false;
}

void BraceScanner::State::AddLeaf(std::int32_t kind, std::u16string name, std::size_t pos)
{
    b.Add(Parent(currentBase), kind, 0, std::move(name), pos);
}

void BraceScanner::State::OpenBrace(std::size_t i, std::int32_t base)
{
    // Inside a template literal's "${ }", a '{' only raises that literal's brace count.
    if (!templates.empty()) {
        ++templates.back();
        return;
    }
    // C++ member initialisers in braces, "A() : m_a{1}, m_b{2} {": groups, not blocks.
    if ((initList && !tokens.empty() && (tokens.back().type == TokType::Ident || tokens.back().ch == u'>'))
        || (groups.size() > 1 && groups.back().brace)) {
        // A body's '{' follows a Close or other token rather than a name or '>', so "A() : m_a{1}
        // {" still opens its block after the list.
        Push(TokType::Open, i, i + 1, Kw::None, u'{');
        if (groups.size() < kMaxGroups) {
            const auto index = static_cast<std::int32_t>(tokens.size()) - 1;
            groups.push_back({ index, true, index + 1, -1, -1 });
        } else {
            ++groupOverflow;
        }
        return;
    }
    // A pending typedef name is given up once another block opens.
    typedefNode = -1;
    auto entry = Classify();
    if (entry.kind >= 0) {
        const auto node = b.Add(Parent(base), entry.kind, entry.variant, std::move(entry.name), entry.pos);
        // Entries the builder will not nest under still count as a plain block, so their '}'
        // balances without popping a scope.
        if (b.CanNest(node))
            scopes.push_back({ node, entry.kind, 0, entry.typedefName });
        else
            OpenPlain();
    } else {
        OpenPlain();
    }
    ResetStatement();
    // After a '{', a JavaScript '/' starts a regular expression.
    lastType = TokType::Punct;
    lastCh = u'{';
}

std::size_t BraceScanner::State::CloseBrace(std::size_t i, std::size_t end)
{
    if (!templates.empty()) {
        // A '}' that balances a '{' inside "${ }" only lowers the count. The '}' that closes "${"
        // resumes the template text, after which lastType String makes a '/' a division.
        if (templates.back() > 0) {
            --templates.back();
            return i + 1;
        }
        templates.pop_back();
        const auto close = SkipTemplate(i + 1, end);
        lastType = TokType::String;
        return close;
    }
    // A '}' inside an initialiser brace group closes that group.
    if (groups.size() > 1 && groups.back().brace) {
        CloseGroup(i);
        return i + 1;
    }
    if (!scopes.empty()) {
        if (scopes.back().plain > 0) {
            --scopes.back().plain;
        } else {
            // An anonymous typedef'd type leaves its node behind so that the next ';' can rename
            // it.
            if (scopes.back().typedefName) typedefNode = scopes.back().node;
            scopes.pop_back();
        }
    } else if (basePlain > 0) {
        --basePlain;
    }
    ResetStatement();
    lastType = TokType::Punct;
    lastCh = u'}';
    return i + 1;
}

// ';' ends a statement, except inside "for (...;...;...)". Packages, file-wide namespaces and imports
// are complete statements and become entries without children.
void BraceScanner::State::EndStatement(std::size_t i)
{
    if (groups.size() > 1) {
        Push(TokType::Punct, i, i + 1, Kw::None, u';');
        return;
    }
    pendingImport = false;
    // In "typedef struct { ... } Point;" the anonymous node is renamed to Point, the last plain
    // name before the ';'.
    if (typedefNode >= 0 && !tokens.empty() && tokens.back().type == TokType::Ident
        && tokens.back().kw == Kw::None) {
        auto& name = b.Name(typedefNode);
        name.clear();
        AppendWithoutSpace(name, text, tokens.back().begin, tokens.back().end, kMaxNameLength);
    }
    typedefNode = -1;
    if (tokens.size() >= 2 && AtDeclarationLevel()) {
        const auto& first = tokens.front();
        const auto restBegin = tokens[1].begin;
        const auto restEnd = tokens.back().end;
        std::u16string name;
        // "package a.b;" and C#'s file-wide "namespace A.B;" become namespace leaves, named by
        // everything after the keyword.
        if (first.kw == Kw::Package || first.kw == Kw::Namespace) {
            AppendWithoutSpace(name, text, restBegin, restEnd, kMaxNameLength);
            AddLeaf(kNamespace, std::move(name), restBegin);
        } else if ((first.kw == Kw::Import && lang == CodeLanguage::Java) || first.kw == Kw::Use
            || (first.kw == Kw::Using && tokens[1].type != TokType::Open)) {
            // Java imports, PHP "use" and C# "using" directives become includes; "using (" opens a
            // resource statement and is left out.
            AppendCollapsed(name, text, restBegin, restEnd, kMaxNameLength, true);
            AddLeaf(kInclude, std::move(name), restBegin);
        }
    }
    ResetStatement();
    lastType = TokType::Punct;
    lastCh = u';';
}

// The text from the first token's start to the last token's end, capped at kMaxNameLength.
std::u16string BraceScanner::State::Spelled(std::int32_t first, std::int32_t last) const
{
    std::u16string out;
    AppendWithoutSpace(out, text, tokens[static_cast<std::size_t>(first)].begin,
        tokens[static_cast<std::size_t>(last)].end, kMaxNameLength);
    return out;
}

// The parameter list between kExtraBegin and kExtraEnd, capped at half the name length; with no
// matching close it is just '(' plus ')'. out[0] is the marker, so out[2] is the first character
// after '('.
std::u16string BraceScanner::State::Params(std::int32_t open, std::int32_t close) const
{
    std::u16string out;
    out.push_back(kExtraBegin);
    const auto from = tokens[static_cast<std::size_t>(open)].begin;
    const auto to = close >= 0 ? tokens[static_cast<std::size_t>(close)].end : from + 1;
    AppendCollapsed(out, text, from, to, kMaxNameLength / 2, true);
    if (close < 0) out.push_back(u')');
    // "( a, b )" reads as "(a, b)".
    if (out.size() > 2 && out[2] == u' ') out.erase(2, 1);
    if (out.size() > 2 && out[out.size() - 2] == u' ' && out.back() == u')') out.erase(out.size() - 2, 1);
    out.push_back(kExtraEnd);
    return out;
}

// The name left of an assignment or colon at token `assign`: "x" of "x = function", "a.b" of
// "a.b = ...", the key of "key: function"; its first token, or -1 when there is none.
std::int32_t BraceScanner::State::LeftName(std::int32_t assign, std::int32_t s, std::u16string& name) const
{
    // Returns -1 when the token left of the mark is a keyword or anything other than a name or a
    // string; a string key counts only when its text between the quotes is not empty. "a.b.c =
    // function" gives a.b.c, found by walking back over '.' and name pairs.
    auto k = assign - 1;
    if (k < s) return -1;
    const auto& t = tokens[static_cast<std::size_t>(k)];
    if (t.type == TokType::String) {
        if (t.end - t.begin >= 2) name.assign(text.substr(t.begin + 1, t.end - t.begin - 2));
        return name.empty() ? -1 : k;
    }
    if (t.type != TokType::Ident || t.kw != Kw::None) return -1;
    while (k - 2 >= s && tokens[static_cast<std::size_t>(k - 1)].type == TokType::Punct
        && tokens[static_cast<std::size_t>(k - 1)].ch == u'.'
        && tokens[static_cast<std::size_t>(k - 2)].type == TokType::Ident)
        k -= 2;
    name = Spelled(k, assign - 1);
    return k;
}

// The declared name after class, struct, enum...: the last plain identifier before the base list,
// type parameters or body ("class EXPORT Foo : Base" is Foo).
std::u16string BraceScanner::State::TypeName(std::int32_t keyword, std::int32_t& at) const
{
    // Only tokens at the keyword's level are read, so bracket groups are skipped; any other token,
    // such as '<', ':' or '{', ends the name. A name after "::" extends it ("class A::B" gives
    // A::B), while a new plain name starts it again.
    const auto n = static_cast<std::int32_t>(tokens.size());
    const auto level = tokens[static_cast<std::size_t>(keyword)].level;
    std::int32_t first = -1, last = -1;
    for (auto k = keyword + 1; k < n; ++k) {
        const auto& t = tokens[static_cast<std::size_t>(k)];
        if (t.level != level) continue;
        if (t.type == TokType::Scope && last >= 0) continue;
        if (t.type != TokType::Ident) break;
        if (t.kw != Kw::None) continue; // "enum class", "enum struct"
        if (TextIs(t, u"extends") || TextIs(t, u"implements") || TextIs(t, u"where")) break;
        if (TextIs(t, u"final") || TextIs(t, u"sealed") || TextIs(t, u"abstract") || TextIs(t, u"partial"))
            continue;
        if (last >= 0 && tokens[static_cast<std::size_t>(k - 1)].type == TokType::Scope) {
            last = k;
        } else {
            first = last = k;
        }
    }
    if (first < 0) return {};
    at = first;
    return Spelled(first, last);
}

// 2 for static, 1 for a member directly inside a class or struct scope with no plain block open,
// else 0.
std::int32_t BraceScanner::State::MemberVariant(bool isStatic) const noexcept
{
    if (isStatic) return 2;
    if (!scopes.empty() && scopes.back().plain == 0
        && (scopes.back().kind == kClass || scopes.back().kind == kStruct))
        return 1;
    return 0;
}

// "name(params)" before a block: the name is the identifier left of the parameter list, with its
// qualification ("A::B::f", "A::~A", "operator==", "Max<T>" read as "Max").
bool BraceScanner::State::FunctionEntry(
    std::int32_t s, std::int32_t open, std::int32_t close, bool isStatic, Entry& entry) const
{
    // An "operator" among the five tokens before '(' starts the name there, so "operator==" is
    // taken whole.
    auto last = open - 1;
    if (last < s) return false;
    const auto tok = [&](std::int32_t k) -> const Token& { return tokens[static_cast<std::size_t>(k)]; };
    std::int32_t first = -1;
    for (auto k = last; k >= std::max(s, last - 4); --k)
        if (tok(k).kw == Kw::Operator) {
            first = k;
            break;
        }
    if (first < 0) {
        // Template arguments before '(' are stepped over by counting one-character '>' and '<'
        // back until they balance, so "Max<T>(" names Max; if they never balance, it is no
        // function.
        if (tok(last).type == TokType::Punct && tok(last).ch == u'>') {
            int depth = 0;
            for (auto k = last; k >= s; --k) {
                if (tok(k).type == TokType::Punct && tok(k).ch == u'>' && tok(k).end - tok(k).begin == 1)
                    ++depth;
                else if (tok(k).type == TokType::Punct && tok(k).ch == u'<' && --depth == 0) {
                    last = k - 1;
                    break;
                }
                if (k == s) return false;
            }
            if (last < s) return false;
        }
        const auto& name = tok(last);
        if (name.type != TokType::Ident || name.kw != Kw::None) return false;
        // "new Foo() {" is an anonymous class, not a function.
        if (last - 1 >= s && tok(last - 1).kw == Kw::New) return false;
        first = last;
        if (first - 1 >= s && tok(first - 1).type == TokType::Punct && tok(first - 1).ch == u'~') --first;
        while (
            first - 2 >= s && tok(first - 1).type == TokType::Scope && tok(first - 2).type == TokType::Ident)
            first -= 2;
    }
    entry.kind = kFunction;
    entry.variant = MemberVariant(isStatic);
    entry.name = Spelled(first, last) + Params(open, close);
    entry.pos = tok(first).begin;
    return true;
}

BraceScanner::State::Entry BraceScanner::State::Classify() const
{
    // Reads only the current part (from segment) at the innermost group's level, so a callback
    // inside "f(a, function () {" is judged alone. Checks run in this order: namespace, function
    // keyword, JavaScript arrow, type keyword, parameter list, C# property; kind -1 means a plain
    // block.
    Entry entry;
    const auto& g = groups.back();
    const auto s = g.segment;
    const auto n = static_cast<std::int32_t>(tokens.size());
    if (s >= n) return entry;
    const auto level = static_cast<std::uint16_t>(groups.size() - 1);
    const auto tok = [&](std::int32_t k) -> const Token& { return tokens[static_cast<std::size_t>(k)]; };

    std::int32_t nsKw = -1, typeKw = -1, fnKw = -1, lastAssign = -1;
    bool isStatic = false;
    for (auto k = s; k < n; ++k) {
        const auto& t = tok(k);
        if (t.level != level) continue;
        switch (t.kw) {
        case Kw::Namespace:
        case Kw::Package:
            if (nsKw < 0) nsKw = k;
            break;
        case Kw::Class:
        case Kw::Struct:
            // In "enum class" and "enum struct" the enum stays the type keyword.
            if (typeKw >= 0 && tok(typeKw).kw == Kw::Enum && k == typeKw + 1) break; // enum class
            typeKw = k;
            break;
        case Kw::Interface:
        case Kw::Enum:
        case Kw::Union:
        case Kw::Record:
        case Kw::Trait:
            typeKw = k;
            break;
        case Kw::Function:
            fnKw = k;
            break;
        case Kw::Static:
            isStatic = true;
            break;
        default:
            break;
        }
        if (t.type == TokType::Assign) lastAssign = k;
    }
    const auto& last = tok(n - 1);

    // A namespace or package counts only when the part has no function or type keyword; without a
    // name it is (anonymous).
    if (nsKw >= 0 && fnKw < 0 && typeKw < 0) {
        entry.kind = kNamespace;
        entry.pos = tok(nsKw).begin;
        if (nsKw + 1 < n) {
            entry.name = Spelled(nsKw + 1, n - 1);
            entry.pos = tok(nsKw + 1).begin;
        }
        if (entry.name.empty()) entry.name = kAnonymous;
        return entry;
    }

    if (fnKw >= 0) {
        auto k = fnKw + 1;
        // Skips the '*' of a generator and the '&' of a PHP reference function before the name.
        while (k < n && tok(k).type == TokType::Punct && (tok(k).ch == u'*' || tok(k).ch == u'&'))
            ++k;
        const bool named = k < n && tok(k).type == TokType::Ident && tok(k).kw == Kw::None;
        std::int32_t open = -1, close = -1;
        for (auto j = fnKw + 1; j < n && open < 0; ++j)
            if (tok(j).type == TokType::Open && tok(j).ch == u'(' && tok(j).level == level) open = j;
        for (auto j = open + 1; open >= 0 && j < n; ++j)
            if (tok(j).type == TokType::Close && tok(j).match == open) {
                close = j;
                break;
            }
        entry.kind = kFunction;
        if (named) {
            entry.variant = MemberVariant(isStatic);
            entry.name = Spelled(k, k);
            entry.pos = tok(k).begin;
        } else {
            entry.variant = 3;
            entry.pos = tok(fnKw).begin;
            // An unnamed function takes the name left of a '=' or ':' directly before "function"
            // or "async function", as x in "x = async function (a) {"; otherwise it is
            // (anonymous).
            const auto assign = fnKw - 1 >= s
                    && (tok(fnKw - 1).type == TokType::Assign || tok(fnKw - 1).type == TokType::Colon)
                ? fnKw - 1
                : (fnKw - 2 >= s && TextIs(tok(fnKw - 1), u"async")
                            && (tok(fnKw - 2).type == TokType::Assign || tok(fnKw - 2).type == TokType::Colon)
                        ? fnKw - 2
                        : -1);
            if (assign < 0 || LeftName(assign, s, entry.name) < 0)
                entry.name = kAnonymous;
            else
                entry.pos = tok(assign - 1).begin;
        }
        // With no parameter list found, it still shows empty parentheses.
        entry.name += open >= 0 ? Params(open, close) : std::u16string { kExtraBegin, u'(', u')', kExtraEnd };
        return entry;
    }

    // Handles "(a, b) => {" or "a => {" before a block. The parameters must lie within this part,
    // and an optional async is skipped. "const f = (a) => {" names it f, and a single bare
    // parameter shows as (a).
    if (lang == CodeLanguage::JavaScript && last.type == TokType::Arrow) {
        auto k = n - 2;
        if (k < s) return entry;
        std::int32_t open = -1, close = -1;
        if (tok(k).type == TokType::Close && tok(k).ch == u')' && tok(k).match >= s) {
            open = tok(k).match;
            close = k;
            k = open - 1;
        } else if (tok(k).type == TokType::Ident) {
            open = close = k;
            k = k - 1;
        } else {
            return entry;
        }
        if (k >= s && TextIs(tok(k), u"async")) --k;
        entry.kind = kFunction;
        entry.variant = 3;
        entry.pos = tok(open).begin;
        if (k >= s && (tok(k).type == TokType::Assign || tok(k).type == TokType::Colon)
            && LeftName(k, s, entry.name) >= 0)
            entry.pos = tok(k - 1).begin;
        else
            entry.name = kAnonymous;
        if (open == close) {
            entry.name += kExtraBegin;
            entry.name += u'(';
            entry.name += text.substr(tok(open).begin, tok(open).end - tok(open).begin);
            entry.name += u')';
            entry.name += kExtraEnd;
        } else {
            entry.name += Params(open, close);
        }
        return entry;
    }

    // Applies only when no '=' follows the type keyword, so "x = class Foo {" still counts. A
    // parameter list more than two tokens after the keyword, with no ':', extends or implements
    // before it, makes the block a function returning the type instead.
    if (typeKw >= 0 && lastAssign < typeKw) {
        // "struct A *f(int x) {" is a function returning a struct; "record P(int x) {" is a type.
        bool function = g.firstOpen > typeKw + 2;
        for (auto k = typeKw + 1; function && k < g.firstOpen; ++k)
            if (tok(k).type == TokType::Colon || TextIs(tok(k), u"extends") || TextIs(tok(k), u"implements"))
                function = false;
        if (!function) {
            std::int32_t at = -1;
            entry.name = TypeName(typeKw, at);
            entry.pos = at >= 0 ? tok(at).begin : tok(typeKw).begin;
            // A nameless type takes the name left of an earlier '=', as X in "var X = class {".
            // Failing that, it is (anonymous), and after a leading typedef its name is awaited at
            // the ';'.
            if (entry.name.empty() && (lastAssign < 0 || LeftName(lastAssign, s, entry.name) < 0)) {
                entry.name = kAnonymous;
                entry.typedefName = TextIs(tok(s), u"typedef");
            }
            const auto kw = tok(typeKw).kw;
            // Class and record map to kClass; every other type keyword (struct, interface, enum,
            // union, trait) maps to kStruct.
            entry.kind = kw == Kw::Class || kw == Kw::Record ? kClass : kStruct;
            return entry;
        }
    }

    // A parameter list with no '=' in the part is a function candidate; if FunctionEntry rejects
    // it, the block is plain instead of going on to the later checks.
    if (g.firstOpen >= 0 && lastAssign < 0) {
        if (FunctionEntry(s, g.firstOpen, g.firstClose, isStatic, entry)) return entry;
        return {};
    }

    // C# properties: "public int Count {".
    if (lang == CodeLanguage::CSharp && last.type == TokType::Ident && last.kw == Kw::None && lastAssign < 0
        && g.firstOpen < 0 && n - s >= 2
        && (tok(n - 2).type == TokType::Ident || tok(n - 2).ch == u'>' || tok(n - 2).ch == u']'
            || tok(n - 2).ch == u'?')
        && !TextIs(last, u"get") && !TextIs(last, u"set") && !TextIs(last, u"init") && !TextIs(last, u"add")
        && !TextIs(last, u"remove")) {
        // The last name must follow a name, '>', ']' or '?' (a type), with no '=' and no parameter
        // list; accessor words are excluded, so "get {" inside a property is no entry.
        entry.kind = kField;
        entry.name = Spelled(n - 1, n - 1);
        entry.pos = last.begin;
    }
    return entry;
}

} // namespace nw::documents::outline
