// The decisions of a browser preview.
#include "html/core/BrowserPreview.h"

#include "base/core/Utf16.h"

#include <array>

namespace nw::html
{
namespace
{

// clang-format off
constexpr CommandInfo kPreviewCommands[] = {
    {cmd::ViewInDefaultBrowser, u"View File In Default Browser", u"Ctrl+F5", EnableRule::Always, KeyScope::Frame},
    {cmd::ViewInIE,             u"Internet Explorer",            u"F11",       EnableRule::Always, KeyScope::Frame},
    {cmd::ViewInFirefox,        u"FireFox",                      u"Shift+F11", EnableRule::Always, KeyScope::Frame},
    {cmd::ViewInOpera,          u"Opera",                        u"Alt+F11",   EnableRule::Always, KeyScope::Frame},
    {cmd::ViewInChrome,         u"Chrome",                       u"Ctrl+F11",  EnableRule::Always, KeyScope::Frame},
};

// Each command's entry uses the command id as its string id, and its text has two parts split by a
// newline.
constexpr StringEntry kPreviewStrings[] = {
    {StrId{cmd::ViewInDefaultBrowser.value}, u"View this page using system default browser\nView in default system browser"},
    {StrId{cmd::ViewInIE.value},      u"View this document using Internet Explorer\nView in Internet Explorer"},
    {StrId{cmd::ViewInFirefox.value}, u"View this document using FireFox\nView in FireFox"},
    {StrId{cmd::ViewInChrome.value},  u"View this document using Google Chrome\nView in Google Chrome"},
    {StrId{cmd::ViewInOpera.value},   u"View this document using Opera\nView in Opera"},
    {str::BrowsersPage,         u"Browsers"},
    {str::WebServersPage,       u"Local Web Servers"},
    {str::ExecutableFilter,     u"Executable Files (*.exe)|*.exe||"},
    {str::BrowserNotFound,      u"Nimbra Editor could not locate this browser. Would you like to specify the path to the browser executable file manually?"},
    {str::BrowserPathUndefined, u"Cannot run this browser because the path to the executable file is undefined."},
    {str::PreviewSaveChanges,   u"File '%s' has been modified.\n\nSave changes ?"},
    {str::HostColumn,           u"Host"},
    {str::PathColumn,           u"Path"},
};
// clang-format on

struct BrowserRow {
    CmdId command;
    const SettingKey<std::u16string_view>* key;
};
// Only the four named browsers have a program setting; the default-browser command has no row, so
// BrowserKeyOf returns nullptr for it.
constexpr std::array<BrowserRow, 4> kBrowserRows { {
    { cmd::ViewInIE, &keys::IE },
    { cmd::ViewInFirefox, &keys::Mozilla },
    { cmd::ViewInOpera, &keys::Opera },
    { cmd::ViewInChrome, &keys::Chrome },
} };

// These are the unreserved characters of RFC 3986, which a URL may carry without percent-encoding.
bool IsUnreserved(unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

CommandTableView PreviewCommands()
{
    return kPreviewCommands;
}

StringTableView PreviewStrings()
{
    return kPreviewStrings;
}

const SettingKey<std::u16string_view>* BrowserKeyOf(CmdId command) noexcept
{
    for (const auto& row : kBrowserRows)
        if (row.command == command) return row.key;
    return nullptr;
}

std::int32_t ExecutionMode(std::int32_t stored) noexcept
{
    // Any stored value other than 1, for example 2 or -1, is shown as 0.
    return stored == 1 ? 1 : 0;
}

bool AsksBeforePreview(bool modified, bool autoSave) noexcept
{
    return modified && !autoSave;
}

// Traced cases: unmodified with a path gives UseDiskFile; modified with autoSave gives Save
// whatever the answer; modified, answer No and no path gives MakeTemp; any answer other than Yes
// or No gives Stop.
PreviewStep PlanPreview(bool modified, bool hasPath, bool autoSave, AskAnswer answer) noexcept
{
    if (!modified) return hasPath ? PreviewStep::UseDiskFile : PreviewStep::MakeTemp;
    if (autoSave) return PreviewStep::Save;
    switch (answer) {
    case AskAnswer::Yes:
        return PreviewStep::Save;
    case AskAnswer::No:
        return hasPath ? PreviewStep::UseDiskFile : PreviewStep::MakeTemp;
    default:
        return PreviewStep::Stop;
    }
}

PreviewTarget ChoosePreviewTarget(std::u16string_view filePath, const WebServerMap& map, bool direct)
{
    PreviewTarget target;
    // With `direct` set, the server mapping is not consulted at all; when no mapping matches, the
    // text is overwritten below with the file path.
    if (!direct && MapToServerAddress(filePath, map, target.text)) {
        target.isAddress = true;
        return target;
    }
    target.text = std::u16string(filePath);
    return target;
}

std::string FileUrl(std::u16string_view absolutePath, PathStyle style)
{
    std::u16string path(absolutePath);
    if (style == PathStyle::Windows) {
        for (auto& c : path)
            if (c == u'\\') c = u'/';
        // "C:/x" becomes "/C:/x"; a share "//server/x" keeps its form after "file:".
        if (path.size() >= 2 && path[1] == u':') path.insert(path.begin(), u'/');
    }
    std::string url = style == PathStyle::Windows && path.starts_with(u"//") ? "file:" : "file://";
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Encoding works on UTF-8 bytes, so a non-ASCII character becomes several %XX groups; ":" is
    // kept only in Windows style, for the drive letter.
    for (const unsigned char c : Utf16ToUtf8(path)) {
        if (IsUnreserved(c) || c == '/' || (style == PathStyle::Windows && c == ':')) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High nibble first, then low: the byte 0x20 becomes "%20" and 0xC3 becomes "%C3".
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string PreviewBaseUrl(std::u16string_view filePath, const WebServerMap& map)
{
    if (filePath.empty()) return {};
    const auto target = ChoosePreviewTarget(filePath, map, false);
    if (!target.isAddress) return FileUrl(filePath, map.Style());
    // The address is made of folder and file names: what a name may hold but an address may not is
    // percent-encoded.
    std::string url;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const unsigned char c : Utf16ToUtf8(target.text)) {
        // Control characters, the space, every byte from 0x7F upward (which covers all UTF-8
        // multibyte bytes) and the characters " # ? < > are encoded, and so is % itself, so that a
        // literal % is not read as an escape; "/" and ":" stay, keeping the address's structure.
        if (c <= ' ' || c >= 0x7F || c == '"' || c == '#' || c == '?' || c == '<' || c == '>' || c == '%') {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        } else {
            url += static_cast<char>(c);
        }
    }
    return url;
}

std::vector<std::u16string> BrowserArgv(std::u16string_view browserSetting, std::u16string_view target)
{
    std::u16string_view program = browserSetting;
    // Spaces and tabs are trimmed at both ends, then one pair of surrounding quotes is removed: `
    // "C:\P F\b.exe" ` gives C:\P F\b.exe. A single `"` is too short to lose its quotes.
    while (!program.empty() && (program.front() == u' ' || program.front() == u'\t'))
        program.remove_prefix(1);
    while (!program.empty() && (program.back() == u' ' || program.back() == u'\t'))
        program.remove_suffix(1);
    if (program.size() >= 2 && program.front() == u'"' && program.back() == u'"')
        program = program.substr(1, program.size() - 2);
    if (program.empty()) return {};
    // The target becomes exactly one element and is never split on spaces.
    return { std::u16string(program), std::u16string(target) };
}

} // namespace nw::html
