// Preview in a web browser: the commands, their settings and texts, and the decisions a preview makes
// (save or copy first, which address, what the browser is started with).
#pragma once

#include "base/core/Ask.h"
#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "html/core/WebServerMap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::html
{

namespace cmd
{
inline constexpr CmdId ViewInDefaultBrowser { 22774 };
inline constexpr CmdId ViewInIE { 30135 };
inline constexpr CmdId ViewInFirefox { 30136 };
inline constexpr CmdId ViewInChrome { 30137 };
inline constexpr CmdId ViewInOpera { 30138 };
} // namespace cmd

namespace str
{
inline constexpr StrId BrowsersPage { 131 };
inline constexpr StrId WebServersPage { 249 };
inline constexpr StrId ExecutableFilter { 309 };
inline constexpr StrId BrowserNotFound { 310 };
inline constexpr StrId BrowserPathUndefined { 311 };
inline constexpr StrId PreviewSaveChanges { 22804 };
inline constexpr StrId HostColumn { 30530 };
inline constexpr StrId PathColumn { 30548 };
} // namespace str

namespace keys
{
// Browser programs; filled on the first run when shorter than 5 characters.
inline constexpr SettingKey<std::u16string_view> IE { u"System", u"IE", u"" };
inline constexpr SettingKey<std::u16string_view> Mozilla { u"System", u"Mozilla", u"" };
inline constexpr SettingKey<std::u16string_view> Opera { u"System", u"Opera", u"" };
inline constexpr SettingKey<std::u16string_view> Chrome { u"System", u"Chrome", u"" };
// 1: a modified document is saved without asking before a preview.
inline constexpr SettingKey<std::int32_t> BrowseAutoSaveFile { u"System", u"BrowseAutoSaveFile", 1 };
// 1: the browser a preview started ends when the main window becomes active again.
inline constexpr SettingKey<std::int32_t> AutoTerm { u"System", u"AutoTerm", 0 };
} // namespace keys

[[nodiscard]] CommandTableView PreviewCommands();
[[nodiscard]] StringTableView PreviewStrings();

// The browser setting of a preview command; nullptr for the default browser (or another command).
[[nodiscard]] const SettingKey<std::u16string_view>* BrowserKeyOf(CmdId command) noexcept;

// The execution mode shown for a stored one: 0 normal, 1 terminate; anything else shows as 0.
[[nodiscard]] std::int32_t ExecutionMode(std::int32_t stored) noexcept;

// What a preview does with the document first.
enum class PreviewStep {
    Save, // save the document, then show its file
    UseDiskFile, // show the file as it is on disk
    MakeTemp, // write the text to a temporary copy and show that; the document stays modified
    Stop, // no preview
};
// True when the user is asked before a preview (a modified document without automatic saving).
[[nodiscard]] bool AsksBeforePreview(bool modified, bool autoSave) noexcept;
// The step for the document's state; `answer` counts only when AsksBeforePreview.
[[nodiscard]] PreviewStep PlanPreview(bool modified, bool hasPath, bool autoSave, AskAnswer answer) noexcept;

// What the browser is given for an absolute file path: the address of a web server that serves its
// folder (unless `direct`, the Ctrl key), else the file itself.
struct PreviewTarget {
    std::u16string text;
    bool isAddress = false;
};
[[nodiscard]] PreviewTarget ChoosePreviewTarget(
    std::u16string_view filePath, const WebServerMap& map, bool direct);

// The file:// address of an absolute path, with everything but unreserved characters and "/"
// percent-encoded (UTF-8), so that no character of a name changes its meaning.
[[nodiscard]] std::string FileUrl(std::u16string_view absolutePath, PathStyle style = NativePathStyle());

// The address the preview pane gives the document's text as its base, so that its relative style
// sheets, scripts and pictures load: the web-server address of the file when a mapping serves it, else
// its file:// address; empty for a document without a file.
[[nodiscard]] std::string PreviewBaseUrl(std::u16string_view filePath, const WebServerMap& map);
// How long the text must rest after an edit before the preview pane shows it.
inline constexpr int kPreviewQuietMs = 400;

// The argument vector that starts a browser on a target. The setting holds the program's path, perhaps
// in quotes; the target is one argument whatever it holds. Empty when there is no program.
[[nodiscard]] std::vector<std::u16string> BrowserArgv(
    std::u16string_view browserSetting, std::u16string_view target);

// How long a temporary preview copy is kept: browsers often hand the address to a running instance
// and exit at once, and that instance reads the file later.
inline constexpr int kTempCopyLifetimeMs = 60'000;
inline constexpr std::string_view kTempCopyPrefix = "hte";
inline constexpr std::string_view kTempCopySuffix = ".htm";

} // namespace nw::html
