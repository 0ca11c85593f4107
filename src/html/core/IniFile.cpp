// INI files read and written the way the platform's private-profile functions treat them.
#include "html/core/IniFile.h"

#include "base/core/SafeSave.h"

#include "base/core/FileCodec.h"
#include "base/core/Paths.h"
#include "base/core/TextBuffer.h"
#include "base/core/Utf16.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace nw::html
{
namespace
{

// Only spaces and tabs count as blanks; any other character, CR included, is kept.
std::u16string_view TrimBlanks(std::u16string_view s) noexcept
{
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// SetString uses this to refuse names and values that would split their line in two.
bool HasLineBreak(std::u16string_view s) noexcept
{
    return s.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// The line end of new files, and the fallback when the text has no line break to detect one from.
constexpr LineEndMode kPlatformLineEnd =
#ifdef _WIN32
    LineEndMode::CrLf;
#else
    LineEndMode::Lf;
#endif

} // namespace

// No byte-order mark until a file read with one says otherwise.
IniFile::IniFile()
    : m_encoding { EncodingKind::Utf8, false, kPlatformLineEnd }
{
}

IniFile IniFile::FromBytes(std::string_view bytes)
{
    IniFile ini;
    // UTF-16 is taken only with its mark. Anything else that is well-formed UTF-8, pure ASCII
    // included, counts as UTF-8; the rest is ANSI.
    const FileClass cls = PreFilterFile(bytes);
    // A file the text classifier refuses is still read: a damaged INI file gives what it can.
    if (cls.nature == FileNature::Utf16LeText && cls.bom)
        ini.m_encoding.kind = EncodingKind::Unicode;
    else if (cls.nature == FileNature::Utf8Text || IsValidUtf8(bytes))
        ini.m_encoding.kind = EncodingKind::Utf8;
    else
        ini.m_encoding.kind = EncodingKind::Ansi;
    // An ANSI file never keeps a mark, even when the classifier reported one.
    ini.m_encoding.bom = cls.bom && cls.nature != FileNature::AnsiText;
    const std::u16string text = DecodeToUtf16(bytes, ini.m_encoding.kind).text;
    // The detected line end is kept in the encoding state that ToBytes passes to the encoder.
    ini.m_encoding.lineEnd = DetectLineEnd(text, kPlatformLineEnd);

    ini.m_lines.clear();
    for (const auto piece : SplitAtLineBreaks(text))
        ini.m_lines.emplace_back(piece);
    // "a\nb\n" splits into a, b and an empty rest: that rest is the final line break, not a line.
    ini.m_finalBreak = ini.m_lines.size() > 1 && ini.m_lines.back().empty();
    // "a\nb\n" splits into a, b and "", so the break is noted and the empty rest dropped; "a"
    // splits into just a, leaving the flag false; an empty file splits into one empty piece, which
    // is dropped too.
    if (ini.m_finalBreak || (ini.m_lines.size() == 1 && ini.m_lines[0].empty())) ini.m_lines.pop_back();
    // An empty file counts as ending in a break, so the first line written to it is followed by
    // one.
    if (ini.m_lines.empty()) ini.m_finalBreak = true;
    // The indexes hold line positions, so they are rebuilt after every change that adds or removes
    // lines.
    ini.Reindex();
    return ini;
}

IniFile::ReadResult IniFile::Read(const std::filesystem::path& file)
{
    ReadResult result;
    std::error_code ec;
    // exists reports an error only when it cannot tell; then the file is Unreadable, and a plain
    // absence is Missing.
    if (!std::filesystem::exists(file, ec)) {
        result.status = ec ? ReadStatus::Unreadable : ReadStatus::Missing;
        result.error = ec;
        return result;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.status = ReadStatus::Unreadable;
        result.error = ec;
        return result;
    }
    // Checked before reading, so that an oversized file is never loaded into memory.
    if (size > kMaxFileBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = std::make_error_code(std::errc::file_too_large);
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The size check above is advisory (the file may grow meanwhile); the read itself is bounded too.
    if (!in && !in.eof()) {
        result.status = ReadStatus::Unreadable;
        result.error = std::make_error_code(std::errc::io_error);
        return result;
    }
    // The second check covers a file that grew after its size was taken.
    if (bytes.size() > kMaxFileBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = std::make_error_code(std::errc::file_too_large);
        return result;
    }
    result.file = FromBytes(bytes);
    return result;
}

void IniFile::Reindex()
{
    // Everything is rebuilt from m_lines; no entry of the old index survives.
    m_info.assign(m_lines.size(), {});
    m_sections.clear();
    m_firstSection.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto t = TrimBlanks(m_lines[i]);
        auto& info = m_info[i];
        // Blank lines and comments stay Other; the test runs on the trimmed text, so an indented
        // ';' is a comment too.
        if (t.empty() || t.front() == u';') continue;
        if (t.front() == u'[') {
            // The last ']' closes the name, so "[a]b]" names the section "a]b".
            const auto close = t.rfind(u']');
            // "[name" without its bracket is no section header; like the platform we read it as a key.
            if (close != std::u16string_view::npos) {
                info.kind = LineKind::Section;
                info.name = TrimBlanks(t.substr(1, close - 1));
                // A new header ends the section before it; the last section runs to the end of the
                // file.
                if (!m_sections.empty()) m_sections.back().end = i;
                m_sections.push_back({ i, m_lines.size(), {}, {} });
                // emplace keeps an entry already present, so of two sections with the same name
                // the first is found and the later one's keys cannot be reached by name.
                m_firstSection.emplace(ToLower(info.name), m_sections.size() - 1);
                continue;
            }
        }
        // Lines before the first section belong to none and stay Other.
        if (m_sections.empty()) continue;
        const auto eq = t.find(u'=');
        info.kind = LineKind::Key;
        // Without '=', substr(0, npos) takes the whole text as the name and the value stays empty.
        info.name = TrimBlanks(t.substr(0, eq));
        if (eq != std::u16string_view::npos) info.value = TrimBlanks(t.substr(eq + 1));
        auto& section = m_sections.back();
        section.keyLines.push_back(i);
        // The first of two equal keys wins the lookup, but keyLines lists both, so KeyNames shows
        // duplicates.
        section.firstKey.emplace(ToLower(info.name), i);
    }
}

const IniFile::SectionInfo* IniFile::FindSection(std::u16string_view section) const
{
    // The requested name is trimmed and lower-cased the same way as the index keys.
    const auto it = m_firstSection.find(ToLower(TrimBlanks(section)));
    return it == m_firstSection.end() ? nullptr : &m_sections[it->second];
}

std::optional<std::size_t> IniFile::FindKeyLine(std::u16string_view section, std::u16string_view key) const
{
    const auto* s = FindSection(section);
    if (!s) return std::nullopt;
    const auto it = s->firstKey.find(ToLower(TrimBlanks(key)));
    if (it == s->firstKey.end()) return std::nullopt;
    return it->second;
}

std::vector<std::u16string> IniFile::SectionNames(std::size_t bufferSize) const
{
    std::vector<std::u16string> names;
    // Example with bufferSize 10 and names "ab" and "cdefgh": used 1 grows by 3 to 4, then 4 + 7 =
    // 11 exceeds 10, so only "ab" is listed.
    std::size_t used = 1; // the list's final terminator
    for (const auto& s : m_sections) {
        const auto& name = m_info[s.header].name;
        // The walk stops at the first name that does not fit; shorter names after it are dropped
        // as well.
        if (used + name.size() + 1 > bufferSize) break;
        used += name.size() + 1;
        names.push_back(name);
    }
    return names;
}

bool IniFile::HasSection(std::u16string_view section) const
{
    return FindSection(section) != nullptr;
}

std::vector<std::u16string> IniFile::KeyNames(std::u16string_view section) const
{
    std::vector<std::u16string> names;
    if (const auto* s = FindSection(section))
        for (const auto line : s->keyLines)
            names.push_back(m_info[line].name);
    return names;
}

std::optional<std::u16string> IniFile::Find(
    std::u16string_view section, std::u16string_view key, std::size_t bufferSize) const
{
    const auto line = FindKeyLine(section, key);
    if (!line) return std::nullopt;
    std::u16string_view v = m_info[*line].value;
    // Quotes go only when both ends carry the same one: "'a\"" keeps both, and a single quote
    // character stays as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // A zero buffer still reports the key as present, with an empty value.
    if (bufferSize == 0) return std::u16string();
    // At most bufferSize - 1 characters, 511 for the usual 512.
    return std::u16string(v.substr(0, bufferSize - 1));
}

std::u16string IniFile::GetString(std::u16string_view section, std::u16string_view key,
    std::u16string_view defaultValue, std::size_t bufferSize) const
{
    // A missing key gives the default, cut to the same length as a found value would be.
    if (auto v = Find(section, key, bufferSize)) return std::move(*v);
    if (bufferSize == 0) return {};
    return std::u16string(defaultValue.substr(0, bufferSize - 1));
}

std::int32_t IniFile::GetInt(
    std::u16string_view section, std::u16string_view key, std::int32_t defaultValue) const
{
    const auto v = Find(section, key);
    if (!v) return defaultValue;
    std::u16string_view t = *v;
    std::size_t digitsEnd = 0;
    // Example: "-42px" takes the sign and two digits, reading -42. When ParseInt rejects the
    // prefix, as it may the empty one from "abc", the result is 0 rather than the default.
    if (digitsEnd < t.size() && (t[digitsEnd] == u'-' || t[digitsEnd] == u'+')) ++digitsEnd;
    // The scan stops at twelve characters, sign included, so the prefix parsed always fits in 64
    // bits.
    while (digitsEnd < t.size() && t[digitsEnd] >= u'0' && t[digitsEnd] <= u'9' && digitsEnd < 12)
        ++digitsEnd;
    std::int64_t value = 0;
    if (!ParseInt(t.substr(0, digitsEnd), value)) return 0;
    return static_cast<std::int32_t>(value);
}

bool IniFile::SetString(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    // Trimmed before the checks, so " a " and "a" name the same section or key.
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)
        || key.find(u'=') != std::u16string_view::npos || key.front() == u'[' || key.front() == u';')
        return false;
    if (const auto line = FindKeyLine(section, key)) {
        // The key keeps the spelling it has in the file; only its value changes.
        m_lines[*line] = m_info[*line].name + u'=' + std::u16string(value);
        m_info[*line].value = TrimBlanks(value);
        return true;
    }
    std::u16string keyLine = std::u16string(key) + u'=' + std::u16string(value);
    if (const auto* s = FindSection(section)) {
        std::size_t at = s->end;
        // The loop never moves back past the line after the header, so an empty section gets its
        // key right below the header.
        while (at > s->header + 1 && TrimBlanks(m_lines[at - 1]).empty())
            --at;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(keyLine));
    } else {
        // The section is added at the end with its key; the final break is set so that the file
        // ends after that key.
        m_lines.push_back(u'[' + std::u16string(section) + u']');
        m_lines.push_back(std::move(keyLine));
        m_finalBreak = true;
    }
    // Inserting shifted the positions of the lines after the new one, so the indexes must be
    // rebuilt.
    Reindex();
    return true;
}

bool IniFile::DeleteKey(std::u16string_view section, std::u16string_view key)
{
    const auto line = FindKeyLine(section, key);
    if (!line) return false;
    // Only the first of two equal keys is removed; after Reindex the next one with that name
    // becomes the one found.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*line));
    Reindex();
    return true;
}

bool IniFile::DeleteSection(std::u16string_view section)
{
    const auto* s = FindSection(section);
    if (!s) return false;
    // The section goes from its header up to the next header, comments and blank lines included.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(s->header),
        m_lines.begin() + static_cast<std::ptrdiff_t>(s->end));
    Reindex();
    return true;
}

std::string IniFile::ToBytes() const
{
    std::u16string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i];
        // Lines are joined with '\n', and the last one gets a break only when the file had one.
        if (i + 1 < m_lines.size() || m_finalBreak) text += u'\n';
    }
    EncodeOptions options;
    options.state = m_encoding;
    auto result = EncodeFromUtf16(text, options);
    // ANSI bytes that happen to be valid UTF-8 (the one byte that was not went away in an edit) would
    // read back as UTF-8, other text: the marked UTF-8 form reads back the same.
    const auto misread = [&] {
        // The test needs at least one byte with the top bit set; pure ASCII reads the same either
        // way.
        return std::any_of(result.bytes.begin(), result.bytes.end(), [](char c) { return (c & 0x80) != 0; })
            && IsValidUtf8(result.bytes);
    };
    // An ANSI file is switched to UTF-8 with a mark when its text no longer encodes in ANSI, or
    // when the encoded bytes would read back as UTF-8.
    if (m_encoding.kind == EncodingKind::Ansi && (!result.Ok() || misread())) {
        options.state.kind = EncodingKind::Utf8;
        options.state.bom = true;
        result = EncodeFromUtf16(text, options);
    }
    if (!result.Ok()) {
        // Only a lone surrogate gets here; one '?' in its place beats losing the whole file.
        options.lossy = true;
        // The lossy encoding is tried only after the plain one has failed.
        result = EncodeFromUtf16(text, options);
    }
    return std::move(result.bytes);
}

bool IniFile::Write(const std::filesystem::path& file, std::error_code& error) const
{
    // The safe save: flushed to disk before it takes the old file's place, links followed.
    const auto saved = WriteFileSafely(file, ToBytes());
    error = saved.code;
    // A failure without a code is reported as io_error, so a false result always comes with a
    // non-empty code.
    if (!saved.Ok() && !error) error = std::make_error_code(std::errc::io_error);
    return saved.Ok();
}

} // namespace nw::html
