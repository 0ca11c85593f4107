// The settings a document reads, each with its default, and the readings that clamp them.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/Settings.h"
#include "base/core/SharedSettings.h"
#include "base/core/TextTypes.h"

#include <cstdint>
#include <string_view>

namespace nw::documents
{

namespace keys
{
// The same rows as the application's: one value, read by whichever layer needs it.
inline constexpr SettingKey<std::int32_t> BackupMode { u"Settings", u"BackupMode",
    0 }; // 0 none, 1 once, 2 every save
inline constexpr SettingKey<std::int32_t> LockOpenFiles { u"Settings", u"LockOpenFiles", 0 };
inline constexpr SettingKey<std::int32_t> ShowFullPath { u"Settings", u"ShowFullPath", 0 };
inline constexpr SettingKey<std::int32_t> MRUCount { u"Settings", u"MRUCount", 8 };
inline constexpr const auto& AnsiCodePage = nw::sharedkeys::AnsiCodePage;
// 1: a file of only ASCII opens as ANSI (the old rule); 0: as UTF-8, what typing into it should give.
inline constexpr SettingKey<std::int32_t> PlainAsciiAsAnsi { u"Settings", u"PlainAsciiAsAnsi", 0 };
// Save As remembers the filter it used last; 0 is stored as 1.
inline constexpr SettingKey<std::int32_t> URLFileDlgFilter { u"System", u"URLFileDlgFilter", 1 };
// Megabytes (MiB); a file above this opens without styling and without word wrap.
inline constexpr SettingKey<std::int32_t> LargeFileThreshold { u"Settings", u"LargeFileThreshold", 50 };
// What a new document is saved in: a NewDocumentEncoding number, and a LineEndMode number (the platform's
// own line end when absent).
inline constexpr SettingKey<std::int32_t> NewDocEncoding { u"Settings", u"NewDocEncoding", 0 };
#ifdef _WIN32
inline constexpr SettingKey<std::int32_t> NewDocLineEnds { u"Settings", u"NewDocLineEnds", 0 };
#else
inline constexpr SettingKey<std::int32_t> NewDocLineEnds { u"Settings", u"NewDocLineEnds", 2 };
#endif
} // namespace keys

// The encodings a new document can start with, as Settings/NewDocEncoding stores them: never renumber.
enum class NewDocumentEncoding : std::int32_t { Utf8 = 0, Utf8WithBom = 1, Ansi = 2, Unicode = 3 };
inline constexpr int kNewDocumentEncodingCount = 4;

// The section of the recent-file list; its values are File1..FileN.
inline constexpr std::u16string_view kRecentFileSection = u"Recent File List";

// The recent-file menu has 16 command ids; a larger count would give later entries the ids of
// unrelated commands.
inline constexpr std::int32_t kMaxRecentFiles = 16;

// Settings/MRUCount within 0..16.
[[nodiscard]] std::int32_t ReadRecentFileCount(const ISettingsStore& store);
// System/AnsiCodePage; a page we do not carry reads as Windows-1252.
[[nodiscard]] CodePage ReadAnsiCodePage(const ISettingsStore& store);
// The encoding and line ends a new document starts with; numbers out of range read as their defaults.
[[nodiscard]] EncodingState ReadNewDocumentEncoding(const ISettingsStore& store);
[[nodiscard]] EncodingState EncodingOf(NewDocumentEncoding encoding, LineEndMode lineEnd) noexcept;
// Settings/LargeFileThreshold in bytes. A value below 1 MiB or above 2047 MiB is taken as the default:
// 0 or a negative number would turn styling off for every file.
[[nodiscard]] std::uint64_t ReadLargeFileThreshold(const ISettingsStore& store);
[[nodiscard]] constexpr bool IsLargeFile(std::uint64_t fileSize, std::uint64_t threshold) noexcept
{
    return fileSize > threshold;
}

} // namespace nw::documents
