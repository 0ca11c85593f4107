// The General options page's values, rules and strings.
#include "app/core/GeneralOptions.h"

#include "app/core/AppSettings.h"
#include "base/core/Utf16.h"
#include "documents/core/EditorCommands.h"
#include "html/core/StructureSettings.h"
#include "workspace/core/WorkspaceStrings.h"

#include <algorithm>

namespace nw::app
{
namespace
{

namespace docs = nw::documents;
namespace wsp = nw::workspace;

// Pairs each string id the page uses with its English text; OptionsStrings hands out a view of
// this table, which has static storage and so lives for the whole program.
constexpr StringEntry kOptionsStrings[] = {
    { str::GeneralOptionsCaption, u"General Options" },
    { str::OutputPaneCaption, u"Output Pane" },
    { str::AskHtmlPaste, u"HTML Paste Options" },
    { str::AskNewListStyle, u"New List Style" },
    { str::AskConvertToTable, u"Convert to table" },
    { str::AskFtpCommandList, u"FTP Command List" },
    { str::AskFileOutsideProject, u"File Outside The Project" },
    { str::BackupOnce, u"Create once when a file is first saved" },
    { str::BackupEvery, u"Create every time a file is saved" },
    { str::ShowTagTab, u"Show Tag Tab" },
    { str::ShowProjectTab, u"Show Project Tab" },
    { str::ShowThemesTab, u"Show Colour Themes Tab" },
    { str::ShowOutlineTab, u"Show Outline Tab" },
    { str::TrayOnly, u"Show icon in system tray" },
    { str::TaskbarOnly, u"Show icon in taskbar" },
    { str::TrayAndTaskbar, u"Show icons both in taskbar and system tray" },
    { str::HelpFileFilter, u"HTML Help (*.chm)|*.chm||" },
};

// Any nonzero stored value counts as checked, so a stored 2 reads as true just like 1.
bool On(const ISettingsStore& store, const SettingKey<std::int32_t>& key)
{
    return Read(store, key) != 0;
}

// Stores a box as exactly 1 or 0, which On reads back as the same state.
void Put(ISettingsStore& store, const SettingKey<std::int32_t>& key, bool on)
{
    Write(store, key, on ? 1 : 0);
}

} // namespace

// Built once, on the first call, as a function-local static. Entry i belongs to askAgain[i] in
// GeneralOptions, so ReadGeneralOptions and WriteGeneralOptions walk the same order and each box
// reads and writes its own key.
const std::array<AskAgainEntry, kAskAgainCount>& AskAgainEntries()
{
    static const std::array<AskAgainEntry, kAskAgainCount> entries { {
        { str::AskHtmlPaste, &keys::HTPasteAskAlways },
        { str::AskNewListStyle, &html::keys::ListAskAgain },
        { str::AskConvertToTable, &html::keys::TableAskAgain },
        { str::AskFtpCommandList, &keys::GenFTPListAskAgain },
        { str::AskFileOutsideProject, &keys::FileOutsideAskAgain },
    } };
    return entries;
}

GeneralOptions ReadGeneralOptions(
    const ISettingsStore& store, bool allowMultipleAtStart, bool fileManagerEntry)
{
    GeneralOptions o;
    // A key with the stored setting's section and name but start-up's value as its default: with
    // allowMultipleAtStart true and no entry stored, Read returns 1 and the box shows checked.
    o.allowMultipleInst = Read(store,
                              SettingKey<std::int32_t> { keys::AllowMultipleInst.section,
                                  keys::AllowMultipleInst.name, allowMultipleAtStart ? 1 : 0 })
        != 0;
    o.reloadWsp = On(store, keys::ReloadWsp);
    o.reloadProject = On(store, keys::ReloadProject);
    o.fileAlreadyOpenNotify = On(store, keys::FileAlreadyOpenNotify);
    o.autoSaveProject = On(store, wsp::keys::AutoSaveProject);
    o.currentDirectoryFollowsDoc = On(store, docs::keys::CurrentDirectoryFollowsDoc);
    o.showSplash = On(store, keys::ShowSplash);
    o.extHelpFile = Read(store, docs::keys::ExtHelpFile);
    o.mruCount = Read(store, keys::PageMRUCount);
    o.showFullPath = On(store, keys::ShowFullPath);
    // Out-of-range stored modes are pulled into 0..2, e.g. 7 becomes 2 and -3 becomes 0; the check
    // box is then derived from the mode, so mode 0 leaves it unchecked.
    o.backupMode = std::clamp(Read(store, keys::BackupMode), 0, 2);
    o.createBackups = o.backupMode != 0;
    o.lockOpenFiles = On(store, keys::LockOpenFiles);
    o.autosaveFiles = On(store, keys::AutosaveFiles);
    o.autosavePeriod = Read(store, keys::AutosavePeriod);
    for (std::size_t i = 0; i < kAskAgainCount; ++i)
        o.askAgain[i] = On(store, *AskAgainEntries()[i].key);
    o.showTags = On(store, wsp::keys::ShowTags);
    o.showProject = On(store, wsp::keys::ShowProject);
    o.showThemes = On(store, wsp::keys::ShowThemes);
    o.showOutline = On(store, wsp::keys::ShowOutline);
    // Same clamp as the backup mode, keeping the tray choice to its three values.
    o.trayMode = std::clamp(Read(store, keys::TrayIcon), 0, 2);
    // Not read from the store: the caller tells whether the entry exists now.
    o.fileManagerEntry = fileManagerEntry;
    o.ansiCodePage = static_cast<std::int32_t>(docs::ReadAnsiCodePage(store));
    o.plainAsciiAsAnsi = On(store, docs::keys::PlainAsciiAsAnsi);
    // The stored encoding becomes the page's choice: Ansi and Unicode map directly, and any other
    // kind counts as UTF-8, split by the bom flag into with or without a byte order mark.
    const auto encoding = docs::ReadNewDocumentEncoding(store);
    o.newLineEnds = encoding.lineEnd;
    if (encoding.kind == EncodingKind::Ansi)
        o.newEncoding = docs::NewDocumentEncoding::Ansi;
    else if (encoding.kind == EncodingKind::Unicode)
        o.newEncoding = docs::NewDocumentEncoding::Unicode;
    else
        o.newEncoding
            = encoding.bom ? docs::NewDocumentEncoding::Utf8WithBom : docs::NewDocumentEncoding::Utf8;
    return o;
}

// Unchecking leaves backupMode untouched, so a mode of 2 stays 2 and checking the box again brings
// it back.
void SetCreateBackups(GeneralOptions& options, bool create) noexcept
{
    options.createBackups = create;
    if (create && options.backupMode == 0) options.backupMode = 1;
}

std::optional<RangeProblem> CheckGeneralOptions(const GeneralOptions& options)
{
    // Builds the range message, e.g. low 2 and high 16 give "Please enter an integer between 2 and
    // 16.".
    const auto range = [](std::int32_t low, std::int32_t high) {
        return u"Please enter an integer between " + ToU16(low) + u" and " + ToU16(high) + u".";
    };
    // The checks run in a fixed order and the first failure wins, so with both the recent-file
    // count and the interval out of range only RecentFiles is reported.
    if (options.mruCount < kMinRecentFiles || options.mruCount > kMaxRecentFilesOnPage)
        return RangeProblem { GeneralField::RecentFiles, range(kMinRecentFiles, kMaxRecentFilesOnPage) };
    // The interval only matters while autosave is on: a period of 0 with autosave off passes.
    if (options.autosaveFiles
        && (options.autosavePeriod < kMinAutosavePeriod || options.autosavePeriod > kMaxAutosavePeriod))
        return RangeProblem { GeneralField::AutosavePeriod, range(kMinAutosavePeriod, kMaxAutosavePeriod) };
    // Counts UTF-16 code units, not characters.
    if (options.extHelpFile.size() > kMaxHelpFileLength)
        return RangeProblem { GeneralField::HelpFile, u"Please enter no more than 260 characters." };
    return std::nullopt;
}

void WriteGeneralOptions(ISettingsStore& store, const GeneralOptions& o)
{
    for (std::size_t i = 0; i < kAskAgainCount; ++i)
        Put(store, *AskAgainEntries()[i].key, o.askAgain[i]);
    Put(store, keys::ReloadWsp, o.reloadWsp);
    Put(store, keys::ReloadProject, o.reloadProject);
    Put(store, wsp::keys::AutoSaveProject, o.autoSaveProject);
    Put(store, keys::FileAlreadyOpenNotify, o.fileAlreadyOpenNotify);
    Put(store, docs::keys::CurrentDirectoryFollowsDoc, o.currentDirectoryFollowsDoc);
    Put(store, keys::ShowSplash, o.showSplash);
    Put(store, keys::AllowMultipleInst, o.allowMultipleInst);
    Write(store, keys::MRUCount, o.mruCount);
    Write(store, docs::keys::ExtHelpFile, o.extHelpFile);
    Put(store, keys::ShowFullPath, o.showFullPath);
    Put(store, keys::LockOpenFiles, o.lockOpenFiles);
    Put(store, keys::AutosaveFiles, o.autosaveFiles);
    Write(store, keys::AutosavePeriod, o.autosavePeriod);
    // A checked box writes the mode clamped into 1..2, so checked with mode 0 stores 1 and checked
    // with mode 2 stores 2.
    Write(store, keys::BackupMode, o.createBackups ? std::clamp(o.backupMode, 1, 2) : 0);
    Put(store, wsp::keys::ShowThemes, o.showThemes);
    Put(store, wsp::keys::ShowTags, o.showTags);
    Put(store, wsp::keys::ShowProject, o.showProject);
    Put(store, wsp::keys::ShowOutline, o.showOutline);
    // The tray mode is stored only as 0, 1 or 2; e.g. 5 is written as 2.
    Write(store, keys::TrayIcon, std::clamp(o.trayMode, 0, 2));
    Write(store, docs::keys::AnsiCodePage, o.ansiCodePage);
    Put(store, docs::keys::PlainAsciiAsAnsi, o.plainAsciiAsAnsi);
    // The encoding and line-end choices are stored as their enumerators' integer values.
    Write(store, docs::keys::NewDocEncoding, static_cast<std::int32_t>(o.newEncoding));
    Write(store, docs::keys::NewDocLineEnds, static_cast<std::int32_t>(o.newLineEnds));
}

StringTableView OptionsStrings()
{
    // The view refers to the static table above, so it stays valid after the call.
    return kOptionsStrings;
}

} // namespace nw::app
