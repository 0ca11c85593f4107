// The decisions of the Files pane: its settings, the filter, the file records of one folder and their
// order, the path box's navigation text and its list of recent folders.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::workspace
{

namespace fs = std::filesystem;

namespace keys
{
inline constexpr SettingKey<std::int32_t> FolderTreeHeight { u"Workspace", u"FolderTreeHeight", 150 };
inline constexpr SettingKey<std::u16string_view> CurrentFilter { u"Workspace", u"CurrentFilter", u"*" };
inline constexpr SettingKey<std::u16string_view> ExplorerFilters { u"Workspace", u"Explorer Filters",
    u"*\r\n*.htm;*.html;*.dhtml;*.shtml\r\n*.asp\r\n*.phtml;*.php;*.php3\r\n*.css\r\n*.pl;*.pm;*.cgi\r\n*."
    u"js\r\n"
    u"*.java\r\n*.xml;*.xsl\r\n*.hhc;*.hhk;*.hhp\r\n*.txt\r\n*.png;*.gif;*.jp*g" };
inline const SettingKey<Bytes> RecentFolders { u"Workspace", u"Recent Folders", {} };
inline const SettingKey<Bytes> RecentTreeFolder { u"Workspace", u"RecentTreeFolder", {} };
inline constexpr SettingKey<std::int32_t> ExplorerFileWidth { u"Workspace", u"ExplorerFileWidth", 128 };
inline constexpr SettingKey<std::int32_t> ExplorerTypeWidth { u"Workspace", u"ExplorerTypeWidth", 128 };
inline constexpr SettingKey<std::int32_t> ExplorerSizeWidth { u"Workspace", u"ExplorerSizeWidth", 128 };
// Ours: the list also shows when each file was last changed.
inline constexpr SettingKey<std::int32_t> ExplorerDateWidth { u"Workspace", u"ExplorerDateWidth", 128 };
inline constexpr SettingKey<std::int32_t> LastSortMode { u"Workspace", u"LastSortMode", 1 };
inline constexpr SettingKey<std::int32_t> CurrentSortFactor { u"Workspace", u"CurrentSortFactor", 1 };
} // namespace keys

// A stored column width above this is read as this.
inline constexpr std::int32_t kMaxColumnWidth = 800;
[[nodiscard]] std::int32_t ClampColumnWidth(std::int32_t stored) noexcept;

// ---- filter

// The masks of a filter text: cut at every ';' and ',', nothing trimmed, empty pieces dropped.
[[nodiscard]] std::vector<std::u16string> FilterMasks(std::u16string_view filter);
// True when there are no masks or one of them matches the file name.
[[nodiscard]] bool PassesFilter(std::span<const std::u16string> masks, std::u16string_view name) noexcept;
// The groups of the filter box as stored (lines between "\r\n"; empty lines skipped).
[[nodiscard]] std::vector<std::u16string> FilterGroups(std::u16string_view stored);
// The text of the Edit Filters dialog made into groups: lines (any line end) without the empty ones,
// a line that begins with '.' gets a '*' in front, nothing at all becomes the single group "*".
[[nodiscard]] std::vector<std::u16string> NormalizeFilterGroups(std::u16string_view edited);
[[nodiscard]] std::u16string JoinFilterGroups(std::span<const std::u16string> groups);

// ---- the file list

// Icons the list tells apart, chosen by extension.
enum class FileIcon : std::int32_t {
    Generic = 0,
    Html,
    Style,
    Script,
    Image,
    Text,
    Workspace,
    Archive,
    Count
};

struct FileRecord {
    fs::path path;
    std::u16string name; // the display name
    std::u16string typeName;
    std::uint64_t size = 0; // 64-bit: files of 4 GiB and more show and sort right
    std::int64_t modifiedNs = 0; // nanoseconds since 1970, UTC
    FileIcon icon = FileIcon::Generic;
};

// The type name of a file: a known description by extension, else "<EXT> File", else "File".
[[nodiscard]] std::u16string FileTypeName(std::u16string_view name);
[[nodiscard]] FileIcon FileIconFor(std::u16string_view name);
// Byte counts as a short text: "0 bytes", "999 bytes", "1.00 KB", "12.3 KB", "456 KB", "1.50 MB", ...
[[nodiscard]] std::u16string FormatByteSize(std::uint64_t bytes);

struct FolderListing {
    std::vector<FileRecord> files;
    std::error_code error; // the folder could not be read
};
// The files (never folders) of `folder` whose names pass the masks, in the folder's own order.
// Entries that vanish while the folder is read are left out.
[[nodiscard]] FolderListing ListFolderFiles(const fs::path& folder, std::span<const std::u16string> masks);

enum class SortColumn : std::int32_t { Name = 0, Type = 1, Size = 2, Modified = 3 };
// Negative, zero or positive as in strcmp, in the given direction (1 or -1): Type compares type names
// and Size sizes without regard to case, ties and Name compare display names without regard to case.
[[nodiscard]] int CompareFiles(
    const FileRecord& a, const FileRecord& b, SortColumn column, int direction) noexcept;
void SortFiles(std::vector<FileRecord>& files, SortColumn column, int direction);

// The list's order: the stored column is shown in the direction opposite to the stored factor; a
// header click sorts by that column in the factor's direction, then stores the column and negates the
// factor.
struct SortState {
    SortColumn column = SortColumn::Type;
    int factor = 1;

    [[nodiscard]] static SortState Read(const ISettingsStore& settings);
    void Write(ISettingsStore& settings) const;
    // The direction the list is shown in before any click.
    [[nodiscard]] int ShownDirection() const noexcept { return -factor; }
    // A click on `clicked`: the direction to sort in now.
    int Click(SortColumn clicked) noexcept;
};

// At most this many files are handled by Enter at once.
inline constexpr std::size_t kMaxOpenAtOnce = 32;
// Opened by inserting them into the active document: .bmp, .jpg, .jpeg, .gif, .png.
[[nodiscard]] bool IsImageFile(std::u16string_view name) noexcept;

// True for a file that opening "with the system" would run as a program: a launcher or script type by
// its extension (.desktop, .exe, .bat, .sh, ...), or on POSIX any file we may execute. The pane never
// hands such a file to the desktop.
[[nodiscard]] bool IsProgramFile(const fs::path& file);

// ---- the path box

// The text of the path box made into a folder: environment variables ("%NAME%", and "$NAME" or
// "${NAME}" outside Windows) expanded through `lookup`, the result cut at 520 characters, then trailing
// blanks, tabs, double quotes, apostrophes and separators removed; a root ("/", "C:\") stays whole.
using EnvironmentLookup = std::optional<std::u16string> (*)(std::u16string_view name);
[[nodiscard]] std::u16string NormalizeNavigateText(std::u16string_view text, EnvironmentLookup lookup);
[[nodiscard]] std::optional<std::u16string> ProcessEnvironment(std::u16string_view name);

// The path box's list: sorted without regard to case; a new entry is added unless an equal one is
// there; past 16 entries the first goes (the list's alphabetically first, which can be the new one).
inline constexpr std::size_t kMaxRecentFolders = 16;
void AddRecentFolder(std::vector<std::u16string>& list, std::u16string_view folder);

// The two binary settings as archive images: a string list, and a single string.
[[nodiscard]] Bytes EncodeFolderList(std::span<const std::u16string> folders);
[[nodiscard]] std::vector<std::u16string> DecodeFolderList(const Bytes& bytes);
[[nodiscard]] Bytes EncodeFolder(std::u16string_view folder);
[[nodiscard]] std::u16string DecodeFolder(const Bytes& bytes);

} // namespace nw::workspace
