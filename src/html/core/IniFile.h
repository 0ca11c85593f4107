// INI files read and written the way the platform's private-profile functions treat them.
#pragma once

#include "base/core/TextTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace nw::html
{

// The user data files Tags.dat, Tables.ini and cliptext.cfg were written for the Windows
// private-profile functions, and users edit them by hand, so reading follows those functions:
// - a line "[name]" opens a section (the name runs to the last ']' and is trimmed); "key=value"
//   lines belong to the section above them; a line without '=' is a key with an empty value;
//   lines starting with ';' and lines before the first section are ignored;
// - section and key names compare without regard to case; when a name occurs twice, the first wins;
// - a value is trimmed of blanks, loses one pair of enclosing quotes (" or ') and is cut to the
//   caller's buffer size minus one (511 characters for the usual 512-character buffer);
// - the list of section names is cut at the first name that no longer fits the caller's buffer.
// Writing changes only the lines it must: every other line (comments, unknown sections, odd lines)
// is written back as it was read. A new key goes after the last line of its section, a new section
// at the end of the file.
// Files are read as UTF-16LE when they start with its byte-order mark, as UTF-8 when they start with
// its mark or are well-formed UTF-8, and as Windows-1252 otherwise; they are written back in the same
// encoding and with their own line ends (a file that can no longer be held in Windows-1252 becomes
// UTF-8 with a byte-order mark, so that it reads back the same).
class IniFile
{
public:
    // Larger files are damaged or not INI files at all: they are not read, and not overwritten.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kSectionNamesBuffer = 2048;
    static constexpr std::size_t kValueBuffer = 512;

    enum class ReadStatus : std::int32_t { Ok = 0, Missing = 1, TooLarge = 2, Unreadable = 3 };

    struct ReadResult;

    // An empty file that will be written as UTF-8 with the platform's line ends.
    IniFile();

    [[nodiscard]] static IniFile FromBytes(std::string_view bytes);
    // Reads a file; a missing, too large or unreadable file gives an empty IniFile and says why.
    [[nodiscard]] static ReadResult Read(const std::filesystem::path& file);

    // Section names in file order, as written. Each name takes its length plus one terminator of the
    // buffer, which also needs one final terminator; names from the first one that does not fit on
    // are left out.
    [[nodiscard]] std::vector<std::u16string> SectionNames(
        std::size_t bufferSize = kSectionNamesBuffer) const;
    [[nodiscard]] bool HasSection(std::u16string_view section) const;
    // The key names of a section in file order, as written.
    [[nodiscard]] std::vector<std::u16string> KeyNames(std::u16string_view section) const;

    // Nothing when the section or key is missing; otherwise the value as described above.
    [[nodiscard]] std::optional<std::u16string> Find(
        std::u16string_view section, std::u16string_view key, std::size_t bufferSize = kValueBuffer) const;
    [[nodiscard]] std::u16string GetString(std::u16string_view section, std::u16string_view key,
        std::u16string_view defaultValue, std::size_t bufferSize = kValueBuffer) const;
    // The leading decimal number of the value (an optional sign, then digits); a present value
    // without digits reads 0, a missing one the default.
    [[nodiscard]] std::int32_t GetInt(
        std::u16string_view section, std::u16string_view key, std::int32_t defaultValue) const;

    // False, and nothing changes, when the names or the value cannot be stored in an INI line: an
    // empty name, a line break anywhere, '=' in a key, a key starting with '[' or ';'. Blanks around
    // a value are written but lost on reading; callers that need them escape them.
    bool SetString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    bool DeleteKey(std::u16string_view section, std::u16string_view key);
    bool DeleteSection(std::u16string_view section);

    // The file's bytes in its encoding and line ends.
    [[nodiscard]] std::string ToBytes() const;
    // Writes a temporary file beside the target and renames it over the target, so that a failed
    // write never leaves half a file.
    [[nodiscard]] bool Write(const std::filesystem::path& file, std::error_code& error) const;

private:
    enum class LineKind : std::uint8_t { Other, Section, Key };
    struct LineInfo {
        LineKind kind = LineKind::Other;
        std::u16string name; // section or key name, trimmed
        std::u16string value; // a key's value, trimmed, quotes not yet removed
    };
    struct SectionInfo {
        std::size_t header = 0; // line index of "[name]"
        std::size_t end = 0; // one past its last line
        std::vector<std::size_t> keyLines; // key lines in file order
        std::unordered_map<std::u16string, std::size_t> firstKey; // lower-case key -> line
    };

    void Reindex();
    [[nodiscard]] const SectionInfo* FindSection(std::u16string_view section) const;
    [[nodiscard]] std::optional<std::size_t> FindKeyLine(
        std::u16string_view section, std::u16string_view key) const;

    std::vector<std::u16string> m_lines;
    bool m_finalBreak = true;
    EncodingState m_encoding;
    std::vector<LineInfo> m_info;
    std::vector<SectionInfo> m_sections;
    std::unordered_map<std::u16string, std::size_t> m_firstSection; // lower-case name -> index
};

struct IniFile::ReadResult {
    IniFile file;
    ReadStatus status = ReadStatus::Ok;
    std::error_code error;
};

} // namespace nw::html
