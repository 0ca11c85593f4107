// Command-line parsing: switches by name, everything else a file to open.
#include "app/core/CommandLine.h"

#include "app/core/PathText.h"
#include "base/core/Utf16.h"

#include <algorithm>
#include <array>

namespace nw::app
{

namespace
{

using ShellCommand = CHtmEditCommandLineInfo::ShellCommand;

// The switches the parser knows; Unknown covers every other name, so a misspelt switch is
// collected instead of being opened as a file.
enum class Switch { NoProjectReload, NoSplash, Dde, Help, Version, InstallDesktopFiles, Unknown };

struct SwitchName {
    std::u16string_view name;
    Switch value;
};

// Both "help" and "h" map to Switch::Help; adding a switch means one entry here and one case in
// Parser::AddSwitch.
constexpr std::array kSwitches {
    SwitchName { u"noprojectreload", Switch::NoProjectReload },
    SwitchName { u"nosplash", Switch::NoSplash },
    SwitchName { u"dde", Switch::Dde },
    SwitchName { u"help", Switch::Help },
    SwitchName { u"h", Switch::Help },
    SwitchName { u"version", Switch::Version },
    SwitchName { u"install-desktop-files", Switch::InstallDesktopFiles },
};

// A linear search over the table, comparing names without regard to case; anything not in the
// table, including an empty name, gives Switch::Unknown.
Switch LookUpSwitch(std::u16string_view name) noexcept
{
    const auto it = std::find_if(kSwitches.begin(), kSwitches.end(),
        [name](const SwitchName& s) { return EqualsNoCase(s.name, name); });
    return it == kSwitches.end() ? Switch::Unknown : it->value;
}

// One argument in both forms: the text decides whether it is a switch, the path keeps the bytes.
struct Argument {
    std::u16string text;
    std::filesystem::path path;
};

// Collects the arguments one at a time through Add, then hands over the filled record through
// Finish; Finish moves the record out, so the parser is done after it.
class Parser
{
public:
    explicit Parser(SwitchStyle style)
        : m_style(style)
    {
    }

    // The checks run in a fixed order. The empty test comes first, so front() below never sees an
    // empty string. After "--" everything is a file. A leading "--" is tested before a single "-",
    // so "--nosplash" gives the name "nosplash" rather than "-nosplash". A lone "-" becomes the
    // empty name and is recorded as an unknown switch.
    void Add(const Argument& arg)
    {
        // An empty argument (an unset shell variable in quotes) names nothing: opening "" would only
        // fail, and it must not suppress the reload either.
        if (arg.text.empty()) return;
        if (m_filesOnly) return AddFile(arg.path);
        const std::u16string_view text = arg.text;
        if (text == u"--") {
            m_filesOnly = true;
            return;
        }
        if (text.starts_with(u"--")) return AddSwitch(text.substr(2), text);
        if (text.front() == u'-') return AddSwitch(text.substr(1), text);
        // On POSIX, "/nosplash" is a switch because its name is known, while "/home/u/a.html"
        // falls through to AddFile; on Windows any "/x" is a switch, known or not.
        if (text.front() == u'/') {
            const auto name = text.substr(1);
            if (m_style == SwitchStyle::Windows || LookUpSwitch(name) != Switch::Unknown)
                return AddSwitch(name, text);
        }
        AddFile(arg.path);
    }

    // Splash visibility is decided only here, from `splash`, so a file named after "nosplash"
    // still leaves it off. For example, "a.html" alone gives m_bShowSplash false and FileOpen.
    CHtmEditCommandLineInfo Finish()
    {
        m_info.m_bShowSplash = m_info.splash != 0;
        m_info.m_nShellCommand = m_info.m_fileNames.empty() ? ShellCommand::FileNew : ShellCommand::FileOpen;
        return std::move(m_info);
    }

private:
    // Naming any file, even after "--", both suppresses the project reload and turns off the
    // splash.
    void AddFile(const std::filesystem::path& path)
    {
        m_info.noprojectreload = 1;
        m_info.splash = 0;
        m_info.m_fileNames.push_back(path);
    }

    void AddSwitch(std::u16string_view name, std::u16string_view typed)
    {
        switch (LookUpSwitch(name)) {
        case Switch::NoProjectReload:
            m_info.noprojectreload = 1;
            break;
        case Switch::NoSplash:
            m_info.splash = 0;
            m_info.m_bShowSplash = false;
            break;
        case Switch::Dde:
            m_info.m_bDde = true;
            break;
        case Switch::Help:
            m_info.m_bShowHelp = true;
            break;
        case Switch::Version:
            m_info.m_bShowVersion = true;
            break;
        case Switch::InstallDesktopFiles:
            m_info.m_bInstallDesktopFiles = true;
            break;
        // The argument is stored as typed, prefix included, for example "--foo" or "/foo".
        case Switch::Unknown:
            m_info.m_unknownSwitches.emplace_back(typed);
            break;
        }
    }

    SwitchStyle m_style;
    bool m_filesOnly = false;
    CHtmEditCommandLineInfo m_info;
};

} // namespace

// Each UTF-16 argument is converted to a path once; only when that conversion fails is the lossy
// UTF-8 text used as the path.
CHtmEditCommandLineInfo ParseCommandLine(std::span<const std::u16string> args, SwitchStyle style)
{
    Parser parser(style);
    for (const auto& text : args) {
        // A lone surrogate can't name a file on any system; carry it lossily and let the open fail.
        auto path = PathFromText(text);
        parser.Add({ text, path ? std::move(*path) : std::filesystem::path(Utf16ToUtf8(text)) });
    }
    return parser.Finish();
}

// Switch detection reads the UTF-16 conversion of the bytes, while the path is built from the
// original bytes, so a file name that isn't valid UTF-8 still opens.
CHtmEditCommandLineInfo ParseCommandLineUtf8(std::span<const std::string> args, SwitchStyle style)
{
    Parser parser(style);
    for (const auto& bytes : args)
        parser.Add({ Utf8ToUtf16(bytes), std::filesystem::path(bytes) });
    return parser.Finish();
}

// Only the long forms are listed; "h" and "dde" are accepted by the parser but not shown here.
std::u16string CommandLineUsage(std::u16string_view programName)
{
    std::u16string text = u"Usage: ";
    text += programName;
    text += u" [options] [--] [file...]\n"
            u"\n"
            u"Opens the files named, or the last project or workspace, or a new document.\n"
            u"When the editor already runs, the files open there.\n"
            u"\n"
            u"Options:\n"
            u"  --noprojectreload        don't reopen the last project or workspace\n"
            u"  --nosplash               don't show the logo window\n"
            u"  --install-desktop-files  add the editor to this user's desktop menus and file types, then "
            u"exit\n"
            u"  --help                   show this text, then exit\n"
            u"  --version                show the version, then exit\n"
            u"  --                       every argument after this one is a file\n";
    return text;
}

} // namespace nw::app
