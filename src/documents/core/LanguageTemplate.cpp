// The ".lex" reader, bounded and strict, and the set of templates with its look-ups.
#include "documents/core/LanguageTemplate.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace nw::documents
{

namespace fs = std::filesystem;

namespace
{

// Caps the length of both LEXER and OUTLINE values, which may only use ASCII letters, digits and
// '_'.
constexpr std::size_t kMaxLexerNameLength = 32;

// Only space and tab count as blanks; a trailing '\r' is removed separately in Run.
bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) noexcept
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Only A to Z change, so UTF-8 bytes pass through untouched and only ASCII section and key names
// compare without regard to case.
std::string AsciiLower(std::string_view s)
{
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Splits on blanks and on any of `extraSeparators`.
std::vector<std::string_view> Split(std::string_view s, std::string_view extraSeparators = {})
{
    std::vector<std::string_view> parts;
    const auto isSeparator = [extraSeparators](char c) {
        return IsBlank(c) || extraSeparators.find(c) != std::string_view::npos;
    };
    std::size_t i = 0;
    // Runs of separators collapse and empty parts are never produced: "a,, b" with ',' as a
    // separator gives "a" and "b".
    while (i < s.size()) {
        while (i < s.size() && isSeparator(s[i]))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !isSeparator(s[i]))
            ++i;
        if (i > start) parts.push_back(s.substr(start, i - start));
    }
    return parts;
}

// Plain decimal digits only: no sign, no blanks, no overflow.
std::optional<int> ParseSmallNumber(std::string_view s, int max) noexcept
{
    // At most four digits keeps the value at or below 9999, so the int can't overflow and
    // from_chars can't fail. Leading zeros are accepted: "0032" gives 32.
    if (s.empty() || s.size() > 4
        || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    if (value > max) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseColour(std::string_view s) noexcept
{
    // Needs '#' and exactly six hex digits in either case. The end check makes sure all six are
    // consumed: "#00FF80" gives 0x00FF80, while "#00FF8G" is refused.
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), value, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<StyleColours> ParseStyle(int style, std::string_view value)
{
    StyleColours colours;
    colours.style = style;
    // Words are split on blanks and commas. A later colour of the same kind overwrites an earlier
    // one, and any unrecognised word fails the whole style, unlike unknown keys, which are
    // skipped.
    for (const auto token : Split(value, ",")) {
        const auto lower = AsciiLower(token);
        if (lower == "bold")
            colours.bold = true;
        else if (lower == "italic")
            colours.italic = true;
        else if (lower.starts_with("fore:") || lower.starts_with("back:")) {
            // The prefix was tested on the lowered text, but the digits come from the original
            // token; from_chars takes hex in either case, so this makes no difference.
            auto& colour = lower[0] == 'f' ? colours.fore : colours.back;
            colour = ParseColour(token.substr(5));
            if (!colour) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return colours;
}

// "*.htm", ".htm" and "htm" all give "htm"; nothing when what's left can't be a file name's ending.
std::optional<std::u16string> ParseExtension(std::string_view token)
{
    // Only one prefix is removed, so "*.tar.gz" leaves "tar.gz", and its remaining '.' gets it
    // refused.
    if (token.starts_with("*."))
        token.remove_prefix(2);
    else if (token.starts_with("."))
        token.remove_prefix(1);
    if (token.empty() || token.find_first_of("/\\*?:.") != std::string_view::npos) return std::nullopt;
    return Utf8ToUtf16(token);
}

std::u16string_view WithoutDot(std::u16string_view extension) noexcept
{
    if (!extension.empty() && extension.front() == u'.') extension.remove_prefix(1);
    return extension;
}

// Holds the current section and the template being built. Run moves the template out, so each
// Reader parses a single text; ParseLanguageTemplate makes a fresh one for every call.
class Reader
{
public:
    LexParseResult Run(std::string_view bytes)
    {
        // The size limit is checked before the byte-order mark is stripped, so the mark counts
        // toward it.
        if (bytes.size() > kMaxLexFileSize) return Fail(LexError::TooLarge, 0);
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        if (bytes.find('\0') != std::string_view::npos) return Fail(LexError::BinaryContent, 0);
        if (!IsValidUtf8(bytes)) return Fail(LexError::NotUtf8, 0);
        int lineNumber = 0;
        while (!bytes.empty()) {
            const auto end = bytes.find('\n');
            auto line = bytes.substr(0, end);
            // Removes the line and its '\n'. A last line without a newline is taken whole, and a
            // final '\n' doesn't produce an extra empty line.
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
            ++lineNumber;
            // Length is measured before any '\r' is removed, so the '\r' counts toward the limit.
            if (line.size() > kMaxLexLineLength) return Fail(LexError::LineTooLong, lineNumber);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // The first failing line stops reading and is reported with its number counted from 1.
            if (const auto error = ReadLine(Trim(line)); error != LexError::None)
                return Fail(error, lineNumber);
        }
        // Required keys are checked only after every line is read, so they may appear anywhere in
        // the file.
        if (m_template.name.empty()) return Fail(LexError::MissingName, 0);
        if (m_template.lexer.empty()) return Fail(LexError::MissingLexer, 0);
        // "EXTENSIONS=htm html" with no DEFAULT_EXTENSION gives "htm". An explicitly empty
        // DEFAULT_EXTENSION is refilled the same way.
        if (m_template.defaultExtension.empty() && !m_template.extensions.empty())
            m_template.defaultExtension = m_template.extensions.front();
        // ReadStyle already keeps one entry per number; sorting adds the ascending order that the
        // header promises.
        std::sort(m_template.styles.begin(), m_template.styles.end(),
            [](const StyleColours& a, const StyleColours& b) { return a.style < b.style; });
        return { std::move(m_template), LexError::None, 0 };
    }

private:
    // None applies before any header and Unknown after an unrecognised one; key lines in either
    // are accepted and ignored.
    enum class Section { None, Language, Keywords, Styles, Unknown };

    static LexParseResult Fail(LexError error, int line) { return { std::nullopt, error, line }; }

    LexError ReadLine(std::string_view line)
    {
        // Comments are recognised after trimming, so indented comments are allowed.
        if (line.empty() || line.front() == ';' || line.front() == '#') return LexError::None;
        if (line.front() == '[') {
            // "[]" is refused. "[ ]" passes but its trimmed name is empty and selects Unknown.
            if (line.back() != ']' || line.size() < 3) return LexError::BadLine;
            const auto name = AsciiLower(Trim(line.substr(1, line.size() - 2)));
            m_section = name == "language" ? Section::Language
                : name == "keywords"       ? Section::Keywords
                : name == "styles"         ? Section::Styles
                                           : Section::Unknown;
            return LexError::None;
        }
        // The split is at the first '=', so values may contain '=': "0=a=b" adds "a=b" to keyword
        // list 0.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return LexError::BadLine;
        const auto key = Trim(line.substr(0, equals));
        const auto value = Trim(line.substr(equals + 1));
        if (key.empty()) return LexError::BadLine;
        switch (m_section) {
        case Section::Language:
            // Only Language keys are lowered; Keywords and Styles keys must be plain digits
            // anyway.
            return ReadLanguage(AsciiLower(key), value);
        case Section::Keywords:
            return ReadKeywords(key, value);
        case Section::Styles:
            return ReadStyle(key, value);
        case Section::None:
        case Section::Unknown:
            return LexError::None;
        }
        return LexError::None;
    }

    // A repeated key overwrites the earlier value, and unrecognised keys fall through as accepted.
    // An empty NAME or LEXER value leaves the field empty, which Run then reports as missing.
    LexError ReadLanguage(const std::string& key, std::string_view value)
    {
        auto& t = m_template;
        if (key == "name")
            t.name = Utf8ToUtf16(value);
        else if (key == "extensions")
            return ReadExtensions(value);
        else if (key == "default_extension") {
            if (value.empty())
                t.defaultExtension.clear();
            else if (auto ext = ParseExtension(value))
                t.defaultExtension = std::move(*ext);
            else
                return LexError::BadExtension;
        } else if (key == "def_doc_name")
            t.defDocName = Utf8ToUtf16(value);
        else if (key == "file_new_name")
            t.fileNewName = Utf8ToUtf16(value);
        else if (key == "include_in_list") {
            if (value != "0" && value != "1") return LexError::BadNumber;
            t.includeInList = value == "1";
        } else if (key == "lexer") {
            // Stored in lower case, so "HyperText" still matches kHtmlLexer.
            if (value.empty() || value.size() > kMaxLexerNameLength) return LexError::BadLexerName;
            const bool valid = std::all_of(value.begin(), value.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            });
            if (!valid) return LexError::BadLexerName;
            t.lexer = AsciiLower(value);
        } else if (key == "outline") {
            // Unlike LEXER, an empty value is allowed and means the type has no outline.
            if (value.size() > kMaxLexerNameLength) return LexError::BadLexerName;
            const bool valid = std::all_of(value.begin(), value.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            });
            if (!valid) return LexError::BadLexerName;
            t.outlineParser = AsciiLower(value);
        } else if (key == "line_comment")
            t.lineComment = Utf8ToUtf16(value);
        else if (key == "block_comment_start")
            t.blockCommentStart = Utf8ToUtf16(value);
        else if (key == "block_comment_end")
            t.blockCommentEnd = Utf8ToUtf16(value);
        return LexError::None;
    }

    // Each EXTENSIONS line replaces the whole list. One bad entry refuses the file, and an empty
    // value gives an empty list.
    LexError ReadExtensions(std::string_view value)
    {
        std::vector<std::u16string> extensions;
        for (const auto token : Split(value, ",;")) {
            auto ext = ParseExtension(token);
            if (!ext) return LexError::BadExtension;
            extensions.push_back(std::move(*ext));
        }
        m_template.extensions = std::move(extensions);
        return LexError::None;
    }

    LexError ReadKeywords(std::string_view key, std::string_view value)
    {
        // List numbers run from 0 to 8. A repeated number appends its words to that list.
        const auto list = ParseSmallNumber(key, kKeywordListCount - 1);
        if (!list) return LexError::BadNumber;
        auto& words = m_template.keywords[static_cast<std::size_t>(*list)];
        for (const auto word : Split(value))
            words.push_back(Utf8ToUtf16(word));
        return LexError::None;
    }

    LexError ReadStyle(std::string_view key, std::string_view value)
    {
        const auto number = ParseSmallNumber(key, kMaxStyleNumber);
        if (!number) return LexError::BadNumber;
        auto colours = ParseStyle(*number, value);
        if (!colours) return LexError::BadStyle;
        auto& styles = m_template.styles;
        // A repeated style number replaces the earlier entry whole; the two are not merged.
        const auto it = std::find_if(
            styles.begin(), styles.end(), [n = *number](const StyleColours& s) { return s.style == n; });
        if (it != styles.end())
            *it = *colours;
        else
            styles.push_back(*colours);
        return LexError::None;
    }

    Section m_section = Section::None;
    LanguageTemplate m_template;
};

// Any directory error ends the listing quietly, so a missing folder gives no files. The ".lex"
// match is case-sensitive. Sorting by name makes loading order, and so which duplicate name wins,
// independent of directory order. Truncation keeps the first 256 names.
std::vector<fs::path> LexFilesOf(const fs::path& folder, bool& truncated)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() == ".lex" && it->is_regular_file(typeError)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end(),
        [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
    truncated = files.size() > LanguageTemplateSet::kMaxFiles;
    if (truncated) files.resize(LanguageTemplateSet::kMaxFiles);
    return files;
}

} // namespace

bool LanguageTemplate::HasExtension(std::u16string_view extension) const noexcept
{
    // Only the query loses its dot; stored extensions never start with one because ParseExtension
    // refuses a remaining '.'.
    const auto wanted = WithoutDot(extension);
    return std::any_of(extensions.begin(), extensions.end(),
        [wanted](const std::u16string& e) { return EqualsNoCase(e, wanted); });
}

std::u16string LanguageTemplate::KeywordText(int list) const
{
    std::u16string text;
    // A list number out of range gives the same empty text as an empty list.
    if (list < 0 || list >= kKeywordListCount) return text;
    for (const auto& word : keywords[static_cast<std::size_t>(list)]) {
        if (!text.empty()) text += u' ';
        text += word;
    }
    return text;
}

const StyleColours* LanguageTemplate::Style(int style) const noexcept
{
    const auto it = std::find_if(
        styles.begin(), styles.end(), [style](const StyleColours& s) { return s.style == style; });
    // The pointer refers into `styles` and becomes invalid once that vector changes.
    return it == styles.end() ? nullptr : &*it;
}

LexParseResult ParseLanguageTemplate(std::string_view bytes)
{
    return Reader().Run(bytes);
}

LexParseResult LoadLanguageTemplate(const fs::path& file)
{
    std::error_code error;
    // This also refuses a missing file, before anything is allocated.
    if (!fs::is_regular_file(file, error)) return { std::nullopt, LexError::CannotRead, 0 };
    const auto size = fs::file_size(file, error);
    if (error) return { std::nullopt, LexError::CannotRead, 0 };
    if (size > kMaxLexFileSize) return { std::nullopt, LexError::TooLarge, 0 };
    std::ifstream in(file, std::ios::binary);
    if (!in) return { std::nullopt, LexError::CannotRead, 0 };
    // Read one byte past the limit so a file that grew since the size check is still refused.
    std::string bytes(kMaxLexFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Only bad() is an error. A short read sets eof and fail, which is the normal case here.
    if (in.bad()) return { std::nullopt, LexError::CannotRead, 0 };
    // A file that grew past the limit leaves kMaxLexFileSize+1 bytes, which Run refuses as
    // TooLarge.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    auto result = ParseLanguageTemplate(bytes);
    // `source` is set only on success, so templates parsed from memory keep it empty.
    if (result.value) result.value->source = file;
    return result;
}

std::vector<LanguageTemplateSet::LoadProblem> LanguageTemplateSet::LoadFolder(const fs::path& folder)
{
    std::vector<LoadProblem> problems;
    bool truncated = false;
    for (const auto& file : LexFilesOf(folder, truncated)) {
        auto result = LoadLanguageTemplate(file);
        if (result.value)
            Add(std::move(*result.value));
        else
            problems.push_back({ file, result.error, result.line });
    }
    // Files beyond kMaxFiles are reported once, against the folder, as TooLarge.
    if (truncated) problems.push_back({ folder, LexError::TooLarge, 0 });
    return problems;
}

void LanguageTemplateSet::Add(LanguageTemplate languageTemplate)
{
    // Names compare without regard to case. A replacement keeps the old entry's position in the
    // list.
    const auto it = std::find_if(m_templates.begin(), m_templates.end(),
        [&](const LanguageTemplate& t) { return EqualsNoCase(t.name, languageTemplate.name); });
    if (it != m_templates.end())
        *it = std::move(languageTemplate);
    else
        m_templates.push_back(std::move(languageTemplate));
}

const LanguageTemplate* LanguageTemplateSet::FindByExtension(std::u16string_view extension) const noexcept
{
    // "" and "." find nothing.
    if (WithoutDot(extension).empty()) return nullptr;
    const auto it = std::find_if(m_templates.begin(), m_templates.end(),
        [extension](const LanguageTemplate& t) { return t.HasExtension(extension); });
    return it == m_templates.end() ? nullptr : &*it;
}

const LanguageTemplate* LanguageTemplateSet::FindForFile(const fs::path& file) const
{
    // The extension keeps its dot, which FindByExtension strips. "a.tar.gz" looks up "gz", and a
    // name like ".profile" has no extension, so nothing is found.
    const auto extension = file.filename().extension();
    if (extension.empty()) return nullptr;
    // A name whose bytes aren't UTF-8 can't match any extension written in a template.
    const auto& bytes = extension.string();
    if (!IsValidUtf8(bytes)) return nullptr;
    return FindByExtension(Utf8ToUtf16(bytes));
}

const LanguageTemplate* LanguageTemplateSet::FindByName(std::u16string_view name) const noexcept
{
    const auto it = std::find_if(m_templates.begin(), m_templates.end(),
        [name](const LanguageTemplate& t) { return EqualsNoCase(t.name, name); });
    return it == m_templates.end() ? nullptr : &*it;
}

const LanguageTemplate* LanguageTemplateSet::Default(std::int32_t defDocType) const noexcept
{
    const auto listed = std::count_if(
        m_templates.begin(), m_templates.end(), [](const LanguageTemplate& t) { return t.includeInList; });
    if (listed > 0) {
        // With 3 listed templates, defDocType 7 clamps to index 2 (the third) and -1 clamps to 0.
        // The post-decrement compares before it counts down.
        auto index = std::clamp<std::ptrdiff_t>(defDocType, 0, listed - 1);
        for (const auto& t : m_templates)
            if (t.includeInList && index-- == 0) return &t;
    }
    if (const auto* plain = FindByName(kPlainTextName)) return plain;
    return m_templates.empty() ? nullptr : &m_templates.front();
}

std::vector<fs::path> SeedLanguageTemplates(
    const fs::path& shippedFolder, const fs::path& userFolder, std::error_code& error)
{
    std::vector<fs::path> copied;
    error.clear();
    // If the folder can't be created, nothing is copied and `error` holds the reason.
    fs::create_directories(userFolder, error);
    if (error) return copied;
    bool truncated = false;
    for (const auto& file : LexFilesOf(shippedFolder, truncated)) {
        const auto target = userFolder / file.filename();
        std::error_code copyError;
        // skip_existing: a file the user already has is theirs, edited or not.
        if (fs::copy_file(file, target, fs::copy_options::skip_existing, copyError)) copied.push_back(target);
        // Copying goes on after a failure; only the first error is kept.
        if (copyError && !error) error = copyError;
    }
    return copied;
}

} // namespace nw::documents
