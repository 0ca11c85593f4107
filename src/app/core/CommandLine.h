// The program's command line: the start-up record and the parser that fills it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::app
{

// How an argument is recognised as a switch. On Windows "/" and "-" both start one. On POSIX every
// absolute path starts with "/", so there "/" starts a switch only when a known switch name follows
// ("/nosplash" is a switch, "/home/u/a.html" a file); "-" and "--" always start one.
enum class SwitchStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr SwitchStyle kNativeSwitchStyle = SwitchStyle::Windows;
#else
inline constexpr SwitchStyle kNativeSwitchStyle = SwitchStyle::Posix;
#endif

// What start-up is asked to do.
struct CHtmEditCommandLineInfo {
    enum class ShellCommand : std::int32_t {
        FileNew = 0,
        FileOpen = 1,
        FilePrint = 2,
        FilePrintTo = 3,
        FileDDE = 4,
        AppUnregister = 5,
        FileNothing = 6,
    };

    std::int32_t noprojectreload = 0; // set by the switch and by any file name
    std::int32_t splash = 1; // cleared by "nosplash" and by any file name
    bool m_bShowSplash = true; // takes the value of `splash` after the last argument
    ShellCommand m_nShellCommand = ShellCommand::FileNew;
    // Every file named, in order: each is opened, or handed to the running instance.
    std::vector<std::filesystem::path> m_fileNames;

    bool m_bShowHelp = false; // print the usage text and exit
    bool m_bShowVersion = false; // print the version and exit
    bool m_bInstallDesktopFiles = false; // install the desktop entry and MIME types, then exit
    bool m_bDde = false; // "dde": accepted for callers that pass it; start-up ignores it
    // Switches nobody knows, as typed (without their prefix), so the program can warn about them.
    std::vector<std::u16string> m_unknownSwitches;
};

// Parses the arguments after the program name. Switch names compare without regard to case. After
// "--" every argument is a file. The shell command ends as FileOpen when a file was named, else
// FileNew. Arguments in the UTF-8 form keep their bytes as file names (POSIX names need not be UTF-8).
[[nodiscard]] CHtmEditCommandLineInfo ParseCommandLine(
    std::span<const std::u16string> args, SwitchStyle style = kNativeSwitchStyle);
[[nodiscard]] CHtmEditCommandLineInfo ParseCommandLineUtf8(
    std::span<const std::string> args, SwitchStyle style = kNativeSwitchStyle);

// The text that "--help" prints.
[[nodiscard]] std::u16string CommandLineUsage(std::u16string_view programName);

} // namespace nw::app
