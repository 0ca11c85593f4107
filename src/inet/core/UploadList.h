// The multiple upload dialog's list: local files and folder entries ("folder" + separator + "*"),
// its columns, its stored form, and the settings the dialog keeps.
#pragma once

#include "base/core/Settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw::inet
{

inline constexpr std::u16string_view kUploadSection = u"FTP Client\\FTPMultipleUpload";
namespace upload_keys
{
inline const SettingKey<Bytes> FileList { kUploadSection, u"FileList", {} };
inline constexpr SettingKey<std::u16string_view> RemoteDirectory { kUploadSection, u"RemoteDirectory", u"" };
inline constexpr SettingKey<std::int32_t> AskForOverwrites { kUploadSection, u"AskForOverwrites", 1 };
inline constexpr SettingKey<std::int32_t> UploadSubfolders { kUploadSection, u"UploadSubfolders", 1 };
inline constexpr SettingKey<std::int32_t> FolderAsUnit { kUploadSection, u"FolderAsUnit", 0 };
inline constexpr SettingKey<std::int32_t> PathWidth { kUploadSection, u"ListCtrlPathWidth", -1 };
inline constexpr SettingKey<std::int32_t> NameWidth { kUploadSection, u"ListCtrlNameWidth", -1 };
inline constexpr std::u16string_view kPositionName = u"Position";
inline constexpr SettingKey<std::u16string_view> LastAccessedServer { u"FTP Client", u"LastAccessedServer",
    u"" };
} // namespace upload_keys

class UploadListModel
{
public:
    UploadListModel() = default;
    explicit UploadListModel(std::vector<std::u16string> entries)
        : m_entries(std::move(entries))
    {
    }

    // False (nothing added) when the file is in the list already. Paths compare by the platform's
    // rule: exactly on Linux, where "A.html" and "a.html" are two files; without case on Windows.
    bool AddFile(std::u16string_view path);
    // Appends the folder's entry; the same folder twice gives two entries.
    void AddFolder(std::u16string_view folder);
    // Removes the entries at `indexes` (any order, duplicates ignored); indexes past the end are skipped.
    void Remove(std::vector<std::size_t> indexes);

    [[nodiscard]] bool IsFileInList(std::u16string_view path) const;
    [[nodiscard]] bool HasFolders() const;
    [[nodiscard]] const std::vector<std::u16string>& Entries() const noexcept { return m_entries; }
    [[nodiscard]] std::size_t Size() const noexcept { return m_entries.size(); }

private:
    std::vector<std::u16string> m_entries;
};

// A folder entry: its file-name part starts with '*'.
[[nodiscard]] bool IsFolderEntry(std::u16string_view entry) noexcept;
// The folder a folder entry stands for ("/p/site/*" gives "/p/site").
[[nodiscard]] std::u16string FolderOfEntry(std::u16string_view entry);
// "Path" column: up to and including the last separator; "Name" column: the rest ("*" for a folder).
[[nodiscard]] std::u16string PathColumn(std::u16string_view entry);
[[nodiscard]] std::u16string NameColumn(std::u16string_view entry);

// Upload needs something to upload and an account to upload to.
[[nodiscard]] constexpr bool UploadEnabled(std::size_t entries, bool accountSelected) noexcept
{
    return entries > 0 && accountSelected;
}

// The stored widths, or Path four fifths of the list's client width and Name the rest when either
// stored width is negative.
[[nodiscard]] std::pair<int, int> UploadColumnWidths(
    int clientWidth, int storedPath, int storedName) noexcept;

// The stored list: a count and the paths as strings, without the accounts' obfuscation step.
[[nodiscard]] Bytes EncodeFileList(const std::vector<std::u16string>& entries);
// Nothing for a damaged image.
[[nodiscard]] std::optional<std::vector<std::u16string>> DecodeFileList(const Bytes& image);

} // namespace nw::inet
