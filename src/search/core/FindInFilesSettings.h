// The Find in Files record: what the dialog last searched for, its scope and options, and the three
// histories, stored in the settings section "FindInFiles".
#pragma once

#include "base/core/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::search
{

// Bits of the scope, as stored in "Scope"; each names the dialog box that sets it.
inline constexpr std::uint32_t kScopeAllOpenFiles = 1; // 1421 "Look In All Open Files"
inline constexpr std::uint32_t kScopeActiveFile = 2; // 1420 "Look In Active File"
inline constexpr std::uint32_t kScopeProjectFiles = 4; // 1419 "Look In Current Project Files"
inline constexpr std::uint32_t kScopeActiveFileFolder = 8; // 1418 "Look In Active File Folder"
inline constexpr std::uint32_t kScopeSubfolders = 16; // 1422 "Look In Subfolders"
// The bits that add files on their own, without a folder typed in the dialog.
inline constexpr std::uint32_t kScopeFileSources
    = kScopeAllOpenFiles | kScopeActiveFile | kScopeProjectFiles | kScopeActiveFileFolder;

// The default file-type history, newest first.
inline constexpr std::u16string_view kDefaultFilterEntries[] = {
    u"*.htm; *.html; *.php; *.asp; *.stm; *.shtml; *.css",
    u"*.c; *.cpp; *.cxx",
    u"*.h; *.hpp; *.hxx",
    u"*.cs",
    u"*.sql; *.tsq; *.ssq",
    u"*.txt",
    u"*.*",
};

namespace keys
{
inline constexpr std::u16string_view kSection = u"FindInFiles";
inline constexpr SettingKey<std::u16string_view> What { kSection, u"What", u"" };
inline constexpr SettingKey<std::u16string_view> Filter { kSection, u"Filter", u"*.*" };
inline constexpr SettingKey<std::u16string_view> Folder { kSection, u"Folder", u"" };
inline constexpr SettingKey<std::int32_t> Scope { kSection, u"Scope", 0 };
inline constexpr SettingKey<std::int32_t> Case { kSection, u"Case", 0 };
inline constexpr SettingKey<std::int32_t> Word { kSection, u"Word", 0 };
inline constexpr SettingKey<std::u16string_view> FindWhatEntries { kSection, u"FindWhatEntries", u"" };
inline constexpr SettingKey<std::u16string_view> FilterEntries { kSection, u"FilterEntries",
    u"*.htm; *.html; *.php; *.asp; *.stm; *.shtml; *.css\x01\x02*.c; *.cpp; *.cxx\x01\x02*.h; *.hpp; *.hxx"
    u"\x01\x02*.cs\x01\x02*.sql; *.tsq; *.ssq\x01\x02*.txt\x01\x02*.*" };
inline constexpr SettingKey<std::u16string_view> FolderEntries { kSection, u"FolderEntries", u"" };
} // namespace keys

struct FindInFilesSettings {
    std::u16string findText;
    std::u16string fileTypes = u"*.*"; // masks separated by ';' or ','
    std::u16string folders; // folders separated by ';' or ','
    std::uint32_t scope = 0;
    bool matchCase = false;
    bool wholeWords = false;
    // Lives in memory only: off at every program start, kept until the program ends.
    bool regularExpression = false;
    std::vector<std::u16string> findHistory; // newest first
    std::vector<std::u16string> filterHistory; // newest first
    std::vector<std::u16string> folderHistory; // newest first

    // Everything but the regular-expression option, which stays as it is in `this`.
    void Load(const ISettingsStore& store);
    void Save(ISettingsStore& store) const;
};

// The one record of the process: loaded from `store` on the first call, the same object afterwards.
// For the window thread only.
[[nodiscard]] FindInFilesSettings& ProcessFindInFilesSettings(const ISettingsStore& store);

} // namespace nw::search
