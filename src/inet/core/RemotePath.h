// Remote paths as the FTP engine takes them: checked, made absolute, and written into addresses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::inet
{

// True when the path holds CR, LF or NUL: such a path would end an FTP command early and let the rest
// of it run as a command of its own, so the engine refuses it before anything reaches the server.
[[nodiscard]] bool HasCommandBreak(std::u16string_view path) noexcept;
[[nodiscard]] bool HasCommandBreak(std::string_view path) noexcept;

// The path in UTF-8 with a leading '/', or nothing for a path the engine refuses.
[[nodiscard]] std::optional<std::string> ServerPath(std::u16string_view path);

// The path part of an address for the transfer library: "/%2F" (the root, not the login folder)
// followed by the path with every byte outside letters, digits, "-._~/" percent-encoded, so that
// ';', '?' and '#' in a file name stay part of the name.
[[nodiscard]] std::string AddressPathOf(std::string_view serverPath);

// The folders that creating `path` makes, outermost first: "  a\b/c" gives a, b, c. Blanks and tabs
// before the path are dropped, empty parts skipped.
[[nodiscard]] std::vector<std::u16string> RemoteDirComponents(std::u16string_view path);

// Text uploads: the transfer library puts a CR before every LF itself, even before one that already
// follows a CR. Feeding the file through this first turns each CR LF into LF, so that a CR LF file
// arrives as CR LF and not as CR CR LF. A CR at the end of a chunk waits for the next one.
class CrLfToLf
{
public:
    // Appends the converted bytes of `chunk` to `out`.
    void Convert(std::string_view chunk, std::string& out);
    // The held CR, if the data ended on one.
    void Finish(std::string& out);

private:
    bool m_pendingCr = false;
};

} // namespace nw::inet

namespace nw::inet
{

// "ftp://<account>/path" (or "ftp://account/path"): the account's name and the server path, its
// %XX escapes decoded. Nothing for another scheme or a path with CR, LF or NUL.
struct FtpAddress {
    std::u16string account;
    std::u16string path;
};
[[nodiscard]] std::optional<FtpAddress> ParseFtpAddress(std::u16string_view address);

} // namespace nw::inet
