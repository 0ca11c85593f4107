// Language templates: what each document type is called, which files it takes, and how it is coloured.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::documents
{

// A template is a UTF-8 text file "<name>.lex" in a language folder:
//
//   ; comment (a line whose first non-blank character is ';' or '#')
//   [Language]
//   NAME=HTML                       required; the document type's name
//   EXTENSIONS=htm html shtml       blank, ',' or ';' separated; a leading "*." or "." is dropped
//   DEFAULT_EXTENSION=html          given to new files; the first extension when missing
//   DEF_DOC_NAME=Untitled           base name of new documents of this type
//   FILE_NEW_NAME=HTML Document     what "new document of this type" is called in menus and tooltips
//   INCLUDE_IN_LIST=1               0 keeps the type out of the document-type list
//   LEXER=hypertext                 required; the editor component's lexer name ("null" for none)
//   OUTLINE=html                    the outline parser's name; empty or missing for none
//   LINE_COMMENT=//                 comment markers, empty when the language has none
//   BLOCK_COMMENT_START=/*
//   BLOCK_COMMENT_END=*/
//   [Keywords]
//   0=words of list 0               lists 0..8; a repeated number appends to its list
//   [Styles]
//   32=fore:#000000 back:#FFFFFF    style number 0..255 = fore:#RRGGBB, back:#RRGGBB, bold, italic
//
// Section and key names compare without regard to case. Unknown sections and keys are skipped, so
// newer templates still load; anything else that doesn't fit the format fails the whole file. Style 32
// is the editor's default style: the view applies it to all styles first, then the others.

inline constexpr std::size_t kMaxLexFileSize = 1024 * 1024;
inline constexpr std::size_t kMaxLexLineLength = 64 * 1024;
inline constexpr int kKeywordListCount = 9;
inline constexpr int kMaxStyleNumber = 255;
inline constexpr int kDefaultStyle = 32;

struct StyleColours {
    int style = 0;
    std::optional<std::uint32_t> fore; // 0xRRGGBB; nothing keeps the default style's colour
    std::optional<std::uint32_t> back;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const StyleColours&, const StyleColours&) = default;
};

struct LanguageTemplate {
    std::u16string name;
    std::vector<std::u16string> extensions; // without the dot, as written
    std::u16string defaultExtension;
    std::u16string defDocName;
    std::u16string fileNewName;
    bool includeInList = true;
    std::string lexer; // ASCII lexer name
    std::string outlineParser; // ASCII, lower case; empty when the type has no outline
    std::u16string lineComment;
    std::u16string blockCommentStart;
    std::u16string blockCommentEnd;
    std::array<std::vector<std::u16string>, kKeywordListCount> keywords;
    std::vector<StyleColours> styles; // ascending style numbers, each once
    std::filesystem::path source; // the file it came from; empty when parsed from memory

    // True when the extension (with or without its dot) is one of this type's, without regard to case.
    [[nodiscard]] bool HasExtension(std::u16string_view extension) const noexcept;
    // The words of one list joined by single blanks, as the editor component takes them.
    [[nodiscard]] std::u16string KeywordText(int list) const;
    [[nodiscard]] const StyleColours* Style(int style) const noexcept;
    friend bool operator==(const LanguageTemplate&, const LanguageTemplate&) = default;
};

// The lexer of HTML pages: a document of such a type is HTML (the HTML commands, Tidy).
inline constexpr std::string_view kHtmlLexer = "hypertext";
[[nodiscard]] inline bool IsHtmlLexer(std::string_view lexer) noexcept
{
    return lexer == kHtmlLexer;
}

// Why a template file was refused. Stored nowhere, but kept stable for messages.
enum class LexError : std::int32_t {
    None = 0,
    CannotRead = 1,
    TooLarge = 2,
    NotUtf8 = 3,
    BinaryContent = 4,
    LineTooLong = 5,
    BadLine = 6, // neither a section, a "KEY=value" line, a comment nor blank
    MissingName = 7,
    MissingLexer = 8,
    BadLexerName = 9,
    BadExtension = 10,
    BadNumber = 11, // INCLUDE_IN_LIST, a keyword list or a style number out of its range
    BadStyle = 12, // a style value that isn't colours, bold and italic
};

struct LexParseResult {
    std::optional<LanguageTemplate> value;
    LexError error = LexError::None;
    int line = 0; // the offending line from 1; 0 when the fault concerns the whole file
};

[[nodiscard]] LexParseResult ParseLanguageTemplate(std::string_view bytes);
[[nodiscard]] LexParseResult LoadLanguageTemplate(const std::filesystem::path& file);

// All document types known to the program, in list order.
class LanguageTemplateSet
{
public:
    struct LoadProblem {
        std::filesystem::path file;
        LexError error = LexError::None;
        int line = 0;
    };

    // At most this many files of one folder are read.
    static constexpr std::size_t kMaxFiles = 256;

    // Loads the folder's "*.lex" files in file-name order. A template whose name is already known
    // replaces the earlier one in its place (so a user's copy overrides the shipped one); damaged
    // files are skipped and reported. A missing folder adds nothing and is no problem.
    std::vector<LoadProblem> LoadFolder(const std::filesystem::path& folder);
    void Add(LanguageTemplate languageTemplate);

    [[nodiscard]] const std::vector<LanguageTemplate>& Templates() const noexcept { return m_templates; }
    [[nodiscard]] bool Empty() const noexcept { return m_templates.empty(); }

    // The first template taking the extension ("htm" or ".htm"), without regard to case.
    [[nodiscard]] const LanguageTemplate* FindByExtension(std::u16string_view extension) const noexcept;
    // By the extension of the file name; nothing for a name without one.
    [[nodiscard]] const LanguageTemplate* FindForFile(const std::filesystem::path& file) const;
    [[nodiscard]] const LanguageTemplate* FindByName(std::u16string_view name) const noexcept;

    // The default type for new documents: entry `defDocType` (Settings/DefDocType) of the listed
    // templates, held within the list; without listed templates "Plain text", else the first one.
    // Nothing only when the set is empty.
    [[nodiscard]] const LanguageTemplate* Default(std::int32_t defDocType) const noexcept;

private:
    std::vector<LanguageTemplate> m_templates;
};

// The name that new plain documents fall back to.
inline constexpr std::u16string_view kPlainTextName = u"Plain text";

// Copies the shipped "*.lex" files that the user's folder doesn't have yet (the user's own edits are
// never overwritten), creating the folder. Gives the files copied; `error` holds the first failure.
std::vector<std::filesystem::path> SeedLanguageTemplates(const std::filesystem::path& shippedFolder,
    const std::filesystem::path& userFolder, std::error_code& error);

} // namespace nw::documents
