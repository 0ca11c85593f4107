// The ".lex" text of a language template.
#include "documents/core/LanguageTemplateWriter.h"

#include "base/core/SafeSave.h"
#include "base/core/Utf16.h"

#include <cctype>
#include <cstdio>

namespace nw::documents
{
namespace
{

// Keyword lines are wrapped well below the loader's line limit, so that the file stays readable.
constexpr std::size_t kKeywordLineWidth = 110;

// Masks to 24 bits and writes six upper-case digits, e.g. 0x00FF80 as "#00FF80", the exact form
// ParseColour reads. The buffer holds '#', six digits and the terminator.
std::string Colour(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// A value goes on one line: line breaks in it would start new keys.
std::string OneLine(std::u16string_view value)
{
    std::string text = Utf16ToUtf8(value);
    for (auto& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// With `extensions` set, ',' and ';' also separate words, as the loader's EXTENSIONS split does.
bool IsSeparator(char16_t c, bool extensions) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || (extensions && (c == u',' || c == u';'));
}

} // namespace

std::vector<std::u16string> SplitWordList(std::u16string_view text, bool extensions)
{
    std::vector<std::u16string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSeparator(text[at], extensions))
            ++at;
        const auto start = at;
        while (at < text.size() && !IsSeparator(text[at], extensions))
            ++at;
        // Runs of separators collapse, so no empty words are produced.
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

std::string FormatLanguageTemplate(const LanguageTemplate& t)
{
    std::string out = "[Language]\n";
    auto line = [&out](std::string_view key, const std::string& value) {
        out.append(key).append("=").append(value).append("\n");
    };
    line("NAME", OneLine(t.name));
    std::string extensions;
    for (const auto& ext : t.extensions)
        extensions.append(extensions.empty() ? "" : " ").append(OneLine(ext));
    line("EXTENSIONS", extensions);
    line("DEFAULT_EXTENSION", OneLine(t.defaultExtension));
    line("DEF_DOC_NAME", OneLine(t.defDocName));
    line("FILE_NEW_NAME", OneLine(t.fileNewName));
    line("INCLUDE_IN_LIST", t.includeInList ? "1" : "0");
    // The loader refuses an empty LEXER, so an empty lexer is written as "null".
    line("LEXER", t.lexer.empty() ? "null" : t.lexer);
    line("OUTLINE", t.outlineParser);
    line("LINE_COMMENT", OneLine(t.lineComment));
    line("BLOCK_COMMENT_START", OneLine(t.blockCommentStart));
    line("BLOCK_COMMENT_END", OneLine(t.blockCommentEnd));
    out += "\n[Keywords]\n";
    for (int list = 0; list < kKeywordListCount; ++list) {
        std::string words;
        for (const auto& word : t.keywords[static_cast<std::size_t>(list)]) {
            const auto utf8 = OneLine(word);
            // A list longer than the width continues on further lines with the same number, which
            // the loader appends back into one list. A single word wider than the limit still gets
            // a line of its own.
            if (!words.empty() && words.size() + 1 + utf8.size() > kKeywordLineWidth) {
                line(std::to_string(list), words);
                words.clear();
            }
            words.append(words.empty() ? "" : " ").append(utf8);
        }
        if (!words.empty()) line(std::to_string(list), words);
    }
    out += "\n[Styles]\n";
    for (const auto& style : t.styles) {
        std::string value;
        auto add = [&value](const std::string& part) { value.append(value.empty() ? "" : " ").append(part); };
        if (style.fore) add("fore:" + Colour(*style.fore));
        if (style.back) add("back:" + Colour(*style.back));
        if (style.bold) add("bold");
        if (style.italic) add("italic");
        // A style with nothing set is written as "n=", which reads back as a style with no
        // colours, bold or italic.
        line(std::to_string(style.style), value);
    }
    return out;
}

std::filesystem::path UserCopyPath(const LanguageTemplate& t, const std::filesystem::path& userFolder)
{
    // A template already in the user folder is rewritten in place; a shipped one is copied there
    // under its own file name.
    if (!t.source.empty() && t.source.parent_path() == userFolder) return t.source;
    if (!t.source.empty()) return userFolder / t.source.filename();
    // A template with no file of its own is named after the type.
    std::u16string name;
    for (char16_t c : t.name)
        name.push_back((c < 0x80 && (std::isalnum(static_cast<int>(c)) != 0)) ? c : u'_');
    return userFolder / std::filesystem::path(name + u".lex");
}

bool SaveLanguageTemplate(
    const LanguageTemplate& t, const std::filesystem::path& file, std::error_code& error)
{
    const auto text = FormatLanguageTemplate(t);
    // The text is read back first. If it would not load again, for instance because NAME is empty,
    // nothing is written and invalid_argument is reported.
    if (!ParseLanguageTemplate(text).value) {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    const auto result = WriteFileSafely(file, text);
    error = result.code;
    // A failed write always leaves an error code set, even when the result carries none.
    if (!result.Ok() && !error) error = std::make_error_code(std::errc::io_error);
    return result.Ok();
}

} // namespace nw::documents
