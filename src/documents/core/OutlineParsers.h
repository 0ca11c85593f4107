// The outline parsers of the languages: the registry by name, and the building blocks the parser files share.
#pragma once

#include "documents/core/DocumentOutline.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

// The parser registered under `name` ("html", "xml", "css", "c", "cpp", "csharp", "java", "javascript",
// "php"), or nullptr for any other name, "" and "none" included. The objects live as long as the program.
[[nodiscard]] const OutlineParser* FindOutlineParser(std::string_view name);

// Runs the named parser; `cancel` (may be null) is polled every 64 Ki characters and a cancelled parse
// returns an empty tree, as does an unknown name. Otherwise the root is a hidden root (kHiddenRootKind)
// whose children are the top-level entries. `xml` is accepted and ignored: the caller sets it for every
// language with a three-letter name, so only the "xml" parser treats text as XML, and it always does.
// `flags` is reserved: the extra-information parts are always produced and the pane decides how to draw them.
[[nodiscard]] OutlineTree RunOutlineParser(std::string_view parserName, std::u16string_view text,
    std::u16string_view fileName, bool xml, std::uint32_t flags, const std::atomic<bool>* cancel = nullptr);

namespace outline
{

// Entry kinds of the outline pane's image table.
inline constexpr std::int32_t kMarkup = 0; // variant 0 block, 1 form part, 2 table or list part, 3 other
inline constexpr std::int32_t kFunction = 4; // variant 0 plain, 1 method, 2 static, 3 anonymous or arrow
inline constexpr std::int32_t kClass = 6;
inline constexpr std::int32_t kStruct = 7; // struct, interface, enum, union, trait
inline constexpr std::int32_t kNamespace = 8; // namespace, package, CSS at-rule block
inline constexpr std::int32_t kField = 9; // C# property
inline constexpr std::int32_t kCssRule = 10;
inline constexpr std::int32_t kInclude = 11;
inline constexpr std::int32_t kHeading1 = 106; // h1; h6 is 111
inline constexpr std::int32_t kScript = 112;
inline constexpr std::int32_t kStyle = 113;
inline constexpr std::int32_t kForm = 114;
inline constexpr std::int32_t kTable = 115;
inline constexpr std::int32_t kList = 116;
inline constexpr std::int32_t kAnchor = 117;

inline constexpr std::int32_t kMaxDepth
    = 256; // below the root; deeper entries join the deepest allowed parent
inline constexpr std::size_t kMaxNameLength = 1024; // characters of an entry's text
inline constexpr std::size_t kExtraInfoLength = 60; // characters of an element's inner text
inline constexpr char16_t kExtraBegin = u'\x01';
inline constexpr char16_t kExtraEnd = u'\x02';

// Builds one tree over one text: entries with their line and column, depth bound, default expanded
// state, and the cancel poll. Positions given to Add should mostly grow; going back costs a rescan of the
// line.
class OutlineBuilder
{
public:
    OutlineBuilder(std::u16string_view text, const std::atomic<bool>* cancel);

    [[nodiscard]] std::u16string_view Text() const noexcept { return m_text; }
    [[nodiscard]] static constexpr std::int32_t Root() noexcept { return 0; }

    // Adds an entry as the last child of `parent`, at text position `pos`; its index. `name` is capped.
    std::int32_t Add(
        std::int32_t parent, std::int32_t kind, std::int32_t variant, std::u16string name, std::size_t pos);
    // Whether an entry may get children of its own without passing the depth bound.
    [[nodiscard]] bool CanNest(std::int32_t node) const noexcept;
    [[nodiscard]] std::u16string& Name(std::int32_t node) { return m_tree.At(node).name; }
    [[nodiscard]] std::int32_t Kind(std::int32_t node) const noexcept;

    // True once the cancel flag was seen set; reads the flag only every 64 Ki characters of progress.
    [[nodiscard]] bool Cancelled(std::size_t pos) noexcept
    {
        if (pos >= m_nextPoll) Poll(pos);
        return m_cancelled;
    }

    // The finished tree; empty when the parse was cancelled.
    [[nodiscard]] OutlineTree Finish();

private:
    void Poll(std::size_t pos) noexcept;
    void Locate(std::size_t pos, std::int32_t& line, std::int32_t& column) noexcept;

    std::u16string_view m_text;
    const std::atomic<bool>* m_cancel;
    std::size_t m_nextPoll = 0;
    bool m_cancelled = false;
    OutlineTree m_tree;
    std::vector<std::int32_t> m_depth;
    std::size_t m_cursor = 0; // Locate's position, its line and the start of that line
    std::int32_t m_cursorLine = 1;
    std::size_t m_cursorLineStart = 0;
};

// Appends text[begin, end) to `out` with every run of white space made one space (none at the start),
// up to `limit` characters of `out`; C and CSS comments are dropped when `dropComments` is set.
void AppendCollapsed(std::u16string& out, std::u16string_view text, std::size_t begin, std::size_t end,
    std::size_t limit, bool dropComments = false);
// Appends text[begin, end) without any white space (qualified names such as "A :: f").
void AppendWithoutSpace(
    std::u16string& out, std::u16string_view text, std::size_t begin, std::size_t end, std::size_t limit);
[[nodiscard]] inline bool IsSpace(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}
// Position of the first `what` at or after `from`, or text.size().
[[nodiscard]] std::size_t FindFrom(
    std::u16string_view text, std::size_t from, std::u16string_view what) noexcept;

// Markup pieces the HTML and XML scanners share.
struct MarkupAttribute {
    std::size_t nameBegin, nameEnd, valueBegin, valueEnd;
};
struct MarkupTag {
    std::size_t nameBegin = 0, nameEnd = 0;
    std::size_t end = 0; // just after the closing '>', or the end of the text
    bool closing = false;
    bool selfClosing = false;
    std::vector<MarkupAttribute> attributes; // the first 64
};
// Reads the start or end tag whose '<' is at `pos`; server blocks (<? ?>, <% %>) inside it are skipped.
void ReadTag(std::u16string_view text, std::size_t pos, MarkupTag& tag);
// The end of the comment, declaration, CDATA section or processing instruction starting at `pos`.
[[nodiscard]] std::size_t SkipMarkupDeclaration(std::u16string_view text, std::size_t pos) noexcept;
// A hash of a tag name; letters fold to lower case unless `exactCase`.
[[nodiscard]] std::uint64_t HashName(std::u16string_view name, bool exactCase) noexcept;

// Gathers the first characters of an element's text with white space collapsed, entities decoded.
class TextGatherer
{
public:
    // Reads text[begin, end) into a chunk; only its first characters are kept.
    void Read(std::u16string_view text, std::size_t begin, std::size_t end);
    // Appends the chunk to `name`, which holds `count` gathered characters (the first one opens the
    // extra-information part); false once the element has its fill.
    bool AppendTo(std::u16string& name, std::size_t& count, bool& pendingSpace) const;
    // Closes the extra-information part when something was gathered.
    static void Close(std::u16string& name, std::size_t count);

private:
    std::u16string m_chunk;
    bool m_leadingSpace = false;
    bool m_trailingSpace = false;
};

// The code scanner shared by the C family, JavaScript and PHP: entries for namespaces, types and
// functions nested by braces. It keeps its scopes between calls, so PHP code split into several
// <?php ?> blocks nests as one program.
enum class CodeLanguage { C, Cpp, CSharp, Java, JavaScript, Php };

class BraceScanner
{
public:
    BraceScanner(OutlineBuilder& builder, CodeLanguage language, bool embedded);
    ~BraceScanner();
    BraceScanner(const BraceScanner&) = delete;
    BraceScanner& operator=(const BraceScanner&) = delete;

    // Scans text[begin, end); entries go under `base` while no scope of the scanner's own is open.
    // For PHP the scan ends after the first "?>" outside strings and comments; returns where it stopped.
    std::size_t Scan(std::size_t begin, std::size_t end, std::int32_t base);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The CSS scanner: rules and at-rule blocks under `base`, for style sheets and <style> elements.
void ScanCss(OutlineBuilder& builder, std::size_t begin, std::size_t end, std::int32_t base, bool embedded);

// The markup scanners over the whole text.
void ScanHtml(OutlineBuilder& builder, bool php);
void ScanXml(OutlineBuilder& builder);

} // namespace outline
} // namespace nw::documents
