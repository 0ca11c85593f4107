// The settings that start-up and the objects made during start-up read, each with its default.
#pragma once

#include "base/core/Settings.h"
#include "base/core/SharedSettings.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/DocumentTypes.h"
#include "html/core/BrowserPreview.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nw::app
{

// Only the presence of this section matters: when it is missing the frame applies its default layout.
inline constexpr std::u16string_view kLayoutSection = u"Layout";

namespace keys
{

// `Path` lives at the root of the settings, outside every section, so that helper programs find the
// editor at a fixed place. The empty section names the root: the wx store maps it to the top group
// ("/Path" in the settings file), the registry store to the application key itself.
inline constexpr SettingKey<std::u16string_view> Path { u"", u"Path", u"" }; // the running executable

// The preview's rows are the HTML subsystem's; these names refer to them.
inline constexpr const auto& AutoTerm = html::keys::AutoTerm;
inline constexpr SettingKey<std::int32_t> AllowMultipleInst { u"System", u"AllowMultipleInst", 0 };
// Browser commands for preview; filled on the first run when shorter than 5 characters.
inline constexpr const auto& IE = html::keys::IE;
inline constexpr const auto& Opera = html::keys::Opera;
inline constexpr const auto& Chrome = html::keys::Chrome;
inline constexpr const auto& Mozilla = html::keys::Mozilla;

inline constexpr SettingKey<std::int32_t> AutoTags { u"View", u"AutoTags", 1 };

inline constexpr SettingKey<std::int32_t> FirstRun { u"Settings", u"FirstRun", 1 }; // written 0 at every exit
// The rows the document layer reads are its own; these names refer to them.
inline constexpr const auto& MRUCount = documents::keys::MRUCount;
inline constexpr SettingKey<std::int32_t> TrayIcon { u"Settings", u"Tray Icon", 1 };
inline constexpr const auto& DefDocType = documents::keys::DefDocType;
inline constexpr const auto& BackupMode = documents::keys::BackupMode;
inline constexpr const auto& LockOpenFiles = documents::keys::LockOpenFiles;
inline constexpr SettingKey<std::int32_t> AutosaveFiles { u"Settings", u"AutosaveFiles", 0 };
inline constexpr SettingKey<std::int32_t> AutosavePeriod { u"Settings", u"AutosavePeriod", 5 };
inline constexpr const auto& ShowFullPath = documents::keys::ShowFullPath;

inline constexpr SettingKey<std::int32_t> ShowSplash { u"Workspace", u"ShowSplash", 1 };
inline constexpr SettingKey<std::int32_t> ReloadProject { u"Workspace", u"ReloadProject", 1 };
inline constexpr SettingKey<std::u16string_view> ReloadProjectPath { u"Workspace", u"ReloadProjectPath",
    u"" };
inline constexpr const auto& ReloadWsp = nw::sharedkeys::ReloadWsp;
inline constexpr const auto& WorkspaceFile = nw::sharedkeys::WorkspaceFile;
inline constexpr const auto& WspFiles = nw::sharedkeys::WspFiles;
inline const SettingKey<Bytes> WPL { u"Workspace", u"WPL", {} }; // the main window's placement

// The frame's layout: panes and bars as the toolkit saves them, used only when Version is the frame's
// current layout version; the document tabs and the status bar are kept apart.
inline constexpr SettingKey<std::u16string_view> LayoutPerspective { kLayoutSection, u"Perspective", u"" };
inline constexpr SettingKey<std::int32_t> LayoutVersion { kLayoutSection, u"Version", 0 };
inline constexpr SettingKey<std::int32_t> LayoutDocumentTabs { kLayoutSection, u"DocumentTabs", 1 };
inline constexpr SettingKey<std::int32_t> LayoutStatusBar { kLayoutSection, u"StatusBar", 1 };

} // namespace keys

// A stored window placement is exactly this long; anything else is ignored.
inline constexpr std::size_t kWplSize = 44;

// The browser settings in the order first-run detection visits them.
inline constexpr std::array<const SettingKey<std::u16string_view>*, 4> kBrowserKeys { &keys::IE, &keys::Opera,
    &keys::Chrome, &keys::Mozilla };

// The recent-file menu has 16 command ids; a larger count would give later entries the ids of
// unrelated commands, so choosing a recent file would run something else.
inline constexpr std::int32_t kMaxMruCount = 16;

// Settings/MRUCount limited to 0..kMaxMruCount.
[[nodiscard]] std::int32_t ReadMruCount(const ISettingsStore& store);

} // namespace nw::app
