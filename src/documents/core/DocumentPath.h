// Path names of documents (local, and "remote URL?local copy"), titles, backup names and names
// proposed from a page's title.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nw::documents
{

namespace fs = std::filesystem;

// A document's path name taken apart. For a remote document the platform path name is the local
// working copy; the address lives beside it.
struct DocumentPath {
    std::u16string remoteUrl; // empty for a local document
    fs::path localPath; // empty for an untitled document
    bool remote = false;
    friend bool operator==(const DocumentPath&, const DocumentPath&) = default;
};

// "address?local copy" splits at the first '?' when the text before it is an address with a scheme
// ("ftp://host/a.html?/home/u/mirror/a.html"). Anything else is a local path made absolute, '?' and
// all: on this platform '?' is an ordinary file-name character, so "/home/u/what?.html" is a file.
// An empty path stays empty (untitled).
[[nodiscard]] DocumentPath SplitDocumentPath(const fs::path& pathName);
// The reverse: "address?local"; just the local path for a local document.
[[nodiscard]] fs::path JoinDocumentPath(const DocumentPath& path);
[[nodiscard]] fs::path JoinDocumentPath(std::u16string_view remoteUrl, const fs::path& localPath);

// For opening: an "ftp://" address (any case) without the query part ("ftp://h/a.html?x=1" gives
// "ftp://h/a.html"); nothing for anything else.
[[nodiscard]] std::optional<std::u16string> FtpAddressToOpen(std::u16string_view path);

// Two "ftp://" addresses name the same file: the scheme and the account compare without regard to
// case (account names are looked up that way), the server path exactly.
[[nodiscard]] bool SameFtpAddress(std::u16string_view a, std::u16string_view b);

// Paths as text for titles, messages and settings: never throws, whatever bytes a name holds.
[[nodiscard]] std::u16string PathToText(const fs::path& path);
[[nodiscard]] fs::path PathFromText(std::u16string_view text);

// The window title. An untitled document shows `given` as it comes; otherwise the remote URL, the full
// path when Settings/ShowFullPath is on, or the file name, with " *" while modified.
[[nodiscard]] std::u16string ComputeTitle(
    std::u16string_view given, const DocumentPath& path, bool showFullPath, bool modified);

// "<file>.bak": appended after the whole name, extension included ("x.tar.gz" -> "x.tar.gz.bak").
[[nodiscard]] fs::path BackupPathFor(const fs::path& file);

// The text between the first "<title>" and the "</title>" after it, tabs turned into spaces, double
// quotes into single quotes, a line break (with a blank before it) into one space, cut to 128
// characters. Nothing without both tags or for an empty title.
[[nodiscard]] std::optional<std::u16string> PageTitleOf(std::u16string_view text);

// Flags of MakePathNameValidAndPretty.
enum PrettyNameFlags : std::uint32_t {
    kPrettyName = 1, // also drop blanks and dots at both ends and fold runs of blanks into one
};

// Makes `name` usable as a file name here and on Windows, so that names travel between systems:
// '/', '\', ':', '*', '?', '"', '<', '>', '|' and control characters become `replaceChar`; a
// Windows device name (CON, NUL, COM1, ...) gets `replaceChar` after it; the result is cut to 240
// bytes of UTF-8 so that an extension still fits in the 255 a file name may have. May be empty.
[[nodiscard]] std::u16string MakePathNameValidAndPretty(
    std::u16string_view name, std::uint32_t flags, char16_t replaceChar);

// The file name Save As proposes for an untitled HTML document: its page title made valid and pretty
// with '-' for what can't stand in a name. Nothing when there is no usable title.
[[nodiscard]] std::optional<std::u16string> ProposedNameFromPage(std::u16string_view text);

} // namespace nw::documents
