// The addresses that the internet library opens and saves: "ftp://<account>/path" documents, file
// addresses in Linux and Windows forms, and plain local paths; where the local copy of a remote file
// lives, and the folders it needs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nw::inet
{

enum class AddressKind {
    Empty,
    LocalPath, // "C:\x", "c:/x", "\\server\share", "/home/u/x"
    File, // "file:..."
    Ftp, // "ftp://..."
    Other, // any other scheme ("http://...", "mailto:..."): the shell opens it
};

// What kind of text `address` is. A drive letter and a colon is a local path, not a scheme.
[[nodiscard]] AddressKind ClassifyAddress(std::u16string_view address);

// %XX escapes decoded exactly once (an escape that is not two hex digits stays as written), so that
// "a%2541" gives "a%41" and not "aA".
[[nodiscard]] std::string PercentDecodeOnce(std::string_view text);

// The path written into an address: '%', '?', '#' and control characters become %XX, everything else
// stays as it is. Decoding the result once gives `path` back, and a document path made of the address,
// '?' and the local copy still splits at the right question mark.
[[nodiscard]] std::u16string EscapeAddressPath(std::u16string_view path);

// "ftp://<account>/path" for a remote path (a missing leading slash is added), escaped as above.
[[nodiscard]] std::u16string BuildFtpAddress(std::u16string_view account, std::u16string_view remotePath);

// The local path a file address names, decoded once: "file:///home/u/a%20b.html" gives
// "/home/u/a b.html", "file:///C:/x/a.html" and "file:///C|/x/a.html" give "C:\x\a.html",
// "file://server/share/a.html" gives "\\server\share\a.html", "file://localhost/x" gives "/x".
// Anything after '?' or '#' is not part of the path. Nothing for another scheme or a path holding NUL.
[[nodiscard]] std::optional<std::u16string> FileAddressToLocalPath(std::u16string_view address);

// The file address of a local path: "/home/u/a.html" gives "file:///home/u/a.html",
// "C:\x\a.html" gives "file:///C:/x/a.html", "\\server\share\a" gives "file://server/share/a".
[[nodiscard]] std::u16string LocalPathToFileAddress(std::u16string_view path);

// The number of leading characters that two paths share: equal ignoring case, or both a slash or a
// backslash. No folder boundary is looked at: "/www" and "/wwwroot/x" share 4.
[[nodiscard]] std::size_t GetPathCommonPrefixLength(std::u16string_view a, std::u16string_view b) noexcept;

// The part of `remotePath` that names its local copy below the account's local folder, with '/'
// between the parts. With `remoteDirAsRoot` the part shared with `remoteDir` is dropped, but only up
// to a folder boundary of both: "/www" and "/wwwroot/a.html" keep "wwwroot/a.html", so that
// "/wwwroot/a.html" and "/www/root/a.html" get local copies of their own. Nothing when a part is ".."
// or holds a control character (such a path could put the copy outside the local folder) or half of a
// UTF-16 surrogate pair (no file can have that name).
[[nodiscard]] std::optional<std::u16string> LocalCopyRelativePath(
    std::u16string_view remotePath, std::u16string_view remoteDir, bool remoteDirAsRoot);

// The local copy path below `root` (the account's local folder, its environment references already
// expanded; empty: the temporary folder). Nothing when LocalCopyRelativePath refuses the path.
[[nodiscard]] std::optional<std::filesystem::path> LocalCopyPathBelow(const std::filesystem::path& root,
    std::u16string_view remotePath, std::u16string_view remoteDir, bool remoteDirAsRoot);

// "$NAME", "${NAME}" and "%NAME%" replaced by the environment's values (an unknown name by nothing for
// the $ forms; a '%' without a matching name stays as written). `lookup` answers for a name.
[[nodiscard]] std::u16string ExpandEnvironmentReferences(std::u16string_view text,
    const std::function<std::optional<std::u16string>(std::u16string_view name)>& lookup);
// The same with the process's environment.
[[nodiscard]] std::u16string ExpandEnvironmentReferences(std::u16string_view text);

// Creates every missing folder of `path` (made normal first, "." and ".." resolved), outermost first;
// with `leaveOutLast` the last part is taken as a file name and not created. The process's current
// folder is neither used for the walk nor changed. Each folder that cannot be made is passed to
// `onFailure` (the folder's name and its parent) and the walk goes on. True when every folder exists
// afterwards.
bool UtilityCreateDirectoryRecurse(const std::filesystem::path& path, bool leaveOutLast,
    const std::function<void(const std::u16string& component, const std::u16string& parent)>& onFailure = {});

} // namespace nw::inet
