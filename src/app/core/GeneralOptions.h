// The General options page's values: read from the settings with the page's defaults, its rules, and
// written back in the page's order.
#pragma once

#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "base/core/TextTypes.h"
#include "documents/core/DocumentSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw::app
{

namespace keys
{
inline constexpr SettingKey<std::int32_t> FileAlreadyOpenNotify { u"Workspace", u"FileAlreadyOpenNotify", 0 };
// The page shows 10 recent files when none are stored, where the program itself keeps 8.
inline constexpr SettingKey<std::int32_t> PageMRUCount { u"Settings", u"MRUCount", 10 };
inline constexpr SettingKey<std::int32_t> HTPasteAskAlways { u"AskAgain", u"HTPasteAskAlways", 1 };
inline constexpr SettingKey<std::int32_t> GenFTPListAskAgain { u"AskAgain", u"GenFTPListAskAgain", 1 };
inline constexpr SettingKey<std::int32_t> FileOutsideAskAgain { u"AskAgain", u"FileOutsideAskAgain", 1 };
} // namespace keys

namespace str
{
inline constexpr StrId GeneralOptionsCaption { 207 };
inline constexpr StrId OutputPaneCaption { 223 };
inline constexpr StrId AskHtmlPaste { 30531 };
inline constexpr StrId AskNewListStyle { 30542 };
inline constexpr StrId AskConvertToTable { 30514 };
inline constexpr StrId AskFtpCommandList { 30526 };
inline constexpr StrId AskFileOutsideProject { 30522 };
inline constexpr StrId BackupOnce { 27008 };
inline constexpr StrId BackupEvery { 27009 };
inline constexpr StrId ShowTagTab { 27000 };
inline constexpr StrId ShowProjectTab { 27001 };
inline constexpr StrId ShowThemesTab { 27002 };
inline constexpr StrId ShowOutlineTab { 27021 };
inline constexpr StrId TrayOnly { 30573 };
inline constexpr StrId TaskbarOnly { 30574 };
inline constexpr StrId TrayAndTaskbar { 30575 };
inline constexpr StrId HelpFileFilter { 316 };
} // namespace str

// The "Ask Again" list, in the order the page lists it.
struct AskAgainEntry {
    StrId text;
    const SettingKey<std::int32_t>* key;
};
inline constexpr std::size_t kAskAgainCount = 5;
[[nodiscard]] const std::array<AskAgainEntry, kAskAgainCount>& AskAgainEntries();

inline constexpr std::int32_t kMinRecentFiles = 2;
inline constexpr std::int32_t kMaxRecentFilesOnPage = 16;
inline constexpr std::int32_t kMinAutosavePeriod = 1;
inline constexpr std::int32_t kMaxAutosavePeriod = 60;
inline constexpr std::size_t kMaxHelpFileLength = 260;

struct GeneralOptions {
    bool allowMultipleInst = false;
    bool reloadWsp = true;
    bool reloadProject = true;
    bool fileAlreadyOpenNotify = false;
    bool autoSaveProject = false;
    bool currentDirectoryFollowsDoc = true;
    bool showSplash = true;
    std::u16string extHelpFile;
    std::int32_t mruCount = 10;
    bool showFullPath = false;
    bool createBackups = false;
    std::int32_t backupMode = 0; // 0 none, 1 once when first saved, 2 at every save
    bool lockOpenFiles = false;
    bool autosaveFiles = false;
    std::int32_t autosavePeriod = 5;
    std::array<bool, kAskAgainCount> askAgain { true, true, true, true, true };
    bool showTags = true;
    bool showProject = true;
    bool showThemes = false;
    bool showOutline = true;
    std::int32_t trayMode = 1; // 0 tray only, 1 taskbar only, 2 both
    bool fileManagerEntry = false;
    // Encodings.
    std::int32_t ansiCodePage = 1252;
    bool plainAsciiAsAnsi = false;
    documents::NewDocumentEncoding newEncoding = documents::NewDocumentEncoding::Utf8;
    LineEndMode newLineEnds = LineEndMode::Lf;
    friend bool operator==(const GeneralOptions&, const GeneralOptions&) = default;
};

// Reads every value; `allowMultipleAtStart` is what start-up read (the box's default), and
// `fileManagerEntry` whether the program is in the file manager's menu now.
[[nodiscard]] GeneralOptions ReadGeneralOptions(
    const ISettingsStore& store, bool allowMultipleAtStart, bool fileManagerEntry);

// "Create Backup Copies of Files" was checked or unchecked: checking it with mode 0 makes the mode 1.
void SetCreateBackups(GeneralOptions& options, bool create) noexcept;

// The fields with a range, for the page to put the focus on the one refused.
enum class GeneralField : std::int32_t { None = 0, RecentFiles = 1, AutosavePeriod = 2, HelpFile = 3 };
struct RangeProblem {
    GeneralField field = GeneralField::None;
    std::u16string text;
};
// The first value outside its range (recent files 2..16, interval 1..60 while autosave is on, help
// file at most 260 characters), with the message that says so.
[[nodiscard]] std::optional<RangeProblem> CheckGeneralOptions(const GeneralOptions& options);

// Writes every value in the page's order (AskAgain, Workspace, System, Settings, panes). Unchecked
// backups store mode 0 whatever mode was chosen. The file-manager entry and the tray mode's window are
// the caller's (it writes Settings/"Tray Icon" for the frame to follow).
void WriteGeneralOptions(ISettingsStore& store, const GeneralOptions& options);

[[nodiscard]] StringTableView OptionsStrings();

} // namespace nw::app
