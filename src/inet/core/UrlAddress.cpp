// Address forms, local copy paths and folder creation.
#include "inet/core/UrlAddress.h"

#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "base/core/WellFormedUtf16.h"
#include "inet/core/FtpServer.h"
#include "inet/core/InetStrings.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace nw::inet
{
namespace
{

bool IsAsciiLetter(char16_t c) noexcept
{
    // ASCII letters only, as schemes and drive letters need.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSlash(char16_t c) noexcept
{
    return c == u'/' || c == u'\\';
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int HexValue(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "scheme:" with a letter first and letters, digits, '+', '-' or '.' after it; two letters at least so
// that "C:" stays a drive.
std::optional<std::u16string_view> SchemeOf(std::u16string_view address)
{
    const auto colon = address.find(u':');
    // A colon at index 0 or 1 means no scheme, so "C:\x" and ":x" are refused here.
    if (colon == std::u16string_view::npos || colon < 2 || !IsAsciiLetter(address[0])) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const char16_t c = address[i];
        if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return std::nullopt;
    }
    return address.substr(0, colon);
}

bool IsControl(char16_t c) noexcept
{
    // C0 controls and DEL only; characters from 0x80 up pass.
    return c < 0x20 || c == 0x7F;
}

} // namespace

AddressKind ClassifyAddress(std::u16string_view address)
{
    // Checks run in order: drive, share, slash, then scheme, so "C:\x", "\\srv\a" and "/x" are
    // local before any scheme is looked at.
    address = TrimView(address);
    if (address.empty()) return AddressKind::Empty;
    if (address.size() >= 2 && IsAsciiLetter(address[0]) && address[1] == u':') return AddressKind::LocalPath;
    // A share needs a letter or digit right after the two backslashes.
    if (address.size() >= 3 && address[0] == u'\\' && address[1] == u'\\' && IsAlnum(address[2]))
        return AddressKind::LocalPath;
    if (address[0] == u'/') return AddressKind::LocalPath;
    const auto scheme = SchemeOf(address);
    if (!scheme) return AddressKind::Other;
    if (EqualsNoCase(*scheme, u"ftp")) return AddressKind::Ftp;
    if (EqualsNoCase(*scheme, u"file")) return AddressKind::File;
    return AddressKind::Other;
}

std::string PercentDecodeOnce(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs both hex digits inside the text; "%4" at the end or "%G1" is copied as
        // it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0
            && HexValue(text[i + 2]) >= 0) {
            // Decoded once only: "%2541" gives "%41", never "A". Escapes may yield any byte, NUL
            // included, so callers check afterwards.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u16string EscapeAddressPath(std::u16string_view path)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(path.size());
    for (char16_t c : path) {
        // Only '%', '?', '#' and controls are escaped; all lie below 0x80, so two hex digits hold
        // them: "a?b" gives "a%3Fb". Blanks and non-ASCII characters pass unchanged.
        if (c == u'%' || c == u'?' || c == u'#' || IsControl(c)) {
            out += u'%';
            out += kHex[(c >> 4) & 15];
            out += kHex[c & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string BuildFtpAddress(std::u16string_view account, std::u16string_view remotePath)
{
    std::u16string out = u"ftp://<";
    out += account;
    out += u'>';
    if (remotePath.empty() || remotePath.front() != u'/') out += u'/';
    out += EscapeAddressPath(remotePath);
    return out;
}

std::optional<std::u16string> FileAddressToLocalPath(std::u16string_view address)
{
    address = TrimView(address);
    // The prefix matches without case, and only "file:" is needed, so "file:/x" is taken too.
    if (!StartsWithNoCase(address, u"file:")) return std::nullopt;
    auto rest = address.substr(5);
    // Query and fragment are cut before decoding, so an escaped "%3F" stays part of the name.
    const auto end = rest.find_first_of(u"?#");
    if (end != std::u16string_view::npos) rest = rest.substr(0, end);
    std::u16string host;
    // Two slashes start a host running to the next slash; "localhost" counts as no host.
    if (rest.substr(0, 2) == u"//") {
        rest.remove_prefix(2);
        const auto slash = rest.find(u'/');
        host = std::u16string(rest.substr(0, slash));
        rest = slash == std::u16string_view::npos ? std::u16string_view {} : rest.substr(slash);
        if (EqualsNoCase(host, u"localhost")) host.clear();
        if (host.find(u'\0') != std::u16string::npos) return std::nullopt;
    }
    // Only the path is decoded; the host stays as written.
    const std::string decoded = PercentDecodeOnce(Utf16ToUtf8(rest));
    // A NUL produced by decoding makes the address refused.
    if (decoded.find('\0') != std::string::npos) return std::nullopt;
    std::u16string path = Utf8ToUtf16(decoded);
    if (!host.empty()) {
        // A share on another machine.
        std::u16string unc = u"\\\\" + host;
        for (char16_t c : path)
            unc += c == u'/' ? u'\\' : c;
        return unc;
    }
    // "/C:/x" or "/C|/x": a Windows drive.
    std::u16string_view view = path;
    // Extra leading slashes collapse to one: "////x" gives "/x".
    while (view.size() >= 2 && view[0] == u'/' && view[1] == u'/')
        view.remove_prefix(1);
    // "/C:/x/y" or "/C|/x/y" gives "C:\x\y"; the drive must be followed by a slash or by nothing.
    if (view.size() >= 3 && view[0] == u'/' && IsAsciiLetter(view[1]) && (view[2] == u':' || view[2] == u'|')
        && (view.size() == 3 || IsSlash(view[3]))) {
        std::u16string drive;
        drive += view[1];
        drive += u':';
        for (char16_t c : view.substr(3))
            drive += c == u'/' ? u'\\' : c;
        // A bare drive gets its root: "/C:" gives "C:\".
        if (drive.size() == 2) drive += u'\\';
        return drive;
    }
    if (view.empty()) return std::nullopt;
    return std::u16string(view);
}

std::u16string LocalPathToFileAddress(std::u16string_view path)
{
    std::u16string slashed;
    for (char16_t c : path)
        slashed += c == u'\\' ? u'/' : c;
    if (slashed.size() >= 2 && slashed[0] == u'/' && slashed[1] == u'/') // a share: "//server/share"
        return u"file:" + EscapeAddressPath(slashed);
    if (slashed.size() >= 2 && IsAsciiLetter(slashed[0]) && slashed[1] == u':')
        return u"file:///" + EscapeAddressPath(slashed);
    return u"file://" + EscapeAddressPath(slashed.empty() || slashed[0] != u'/' ? u"/" + slashed : slashed);
}

std::size_t GetPathCommonPrefixLength(std::u16string_view a, std::u16string_view b) noexcept
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size()) {
        // Either slash matches either slash, other characters compare without case: "/WWW/a" and
        // "/www\b" share 5.
        const bool same = (IsSlash(a[n]) && IsSlash(b[n])) || ToLower(a[n]) == ToLower(b[n]);
        if (!same) break;
        ++n;
    }
    return n;
}

std::optional<std::u16string> LocalCopyRelativePath(
    std::u16string_view remotePath, std::u16string_view remoteDir, bool remoteDirAsRoot)
{
    std::size_t drop = 0;
    if (remoteDirAsRoot && !remoteDir.empty()) {
        // Only with the option set and a folder given is a prefix dropped; otherwise the whole
        // remote path goes below the root.
        drop = GetPathCommonPrefixLength(remotePath, remoteDir);
        // A folder boundary in both: the end, a separator next, or a separator just before.
        auto boundary = [](std::u16string_view s, std::size_t n) {
            return n == 0 || n == s.size() || IsSlash(s[n]) || IsSlash(s[n - 1]);
        };
        // Backs off to the last point where both strings are at a folder boundary: "/www2/a" under
        // "/www" drops only "/" and keeps "www2/a", while "/www/a" drops "/www" and keeps "a".
        while (drop > 0 && !(boundary(remotePath, drop) && boundary(remoteDir, drop)))
            --drop;
    }
    std::u16string out;
    std::u16string part;
    auto flush = [&]() -> bool {
        // A ".." anywhere refuses the whole path, so the result never climbs above the folder it
        // is put under.
        if (part == u"..") return false;
        // Empty parts from doubled slashes and "." parts are dropped; the rest are joined with
        // '/'.
        if (!part.empty() && part != u".") {
#ifdef _WIN32
            // "C:" as a part would start a path of its own.
            if (part.find(u':') != std::u16string::npos) return false;
#endif
            if (!out.empty()) out += u'/';
            out += part;
        }
        part.clear();
        return true;
    };
    const std::u16string_view rest = remotePath.substr(drop);
    // Half a character names no file the system can make.
    if (!IsWellFormedUtf16(rest)) return std::nullopt;
    for (const char16_t c : rest) {
        // Any control character refuses the path.
        if (IsControl(c)) return std::nullopt;
        if (IsSlash(c)) {
            if (!flush()) return std::nullopt;
        } else {
            part += c;
        }
    }
    if (!flush()) return std::nullopt;
    // Can be empty when the path names only the dropped folder; LocalCopyPathBelow refuses that.
    return out;
}

std::optional<fs::path> LocalCopyPathBelow(
    const fs::path& root, std::u16string_view remotePath, std::u16string_view remoteDir, bool remoteDirAsRoot)
{
    const auto relative = LocalCopyRelativePath(remotePath, remoteDir, remoteDirAsRoot);
    // An empty relative path would name the base folder itself rather than a file.
    if (!relative || relative->empty()) return std::nullopt;
    fs::path base = root;
    if (base.empty()) {
        // The user's private temporary folder: in the shared one another user could plant the
        // folders of a remote path as links and have the download written through them.
        std::error_code ec;
        const auto temp = PrivateTempFolder(ec);
        if (!temp) return std::nullopt;
        base = *temp;
    }
    fs::path out = base;
    std::u16string_view rest = *relative;
    while (!rest.empty()) {
        const auto slash = rest.find(u'/');
        // Each part is appended on its own, so the native separator joins them: root
        // "/home/u/site" and "www/a.html" give "/home/u/site/www/a.html".
        out /= fs::path(std::u16string(rest.substr(0, slash)));
        rest = slash == std::u16string_view::npos ? std::u16string_view {} : rest.substr(slash + 1);
    }
    return out;
}

std::u16string ExpandEnvironmentReferences(std::u16string_view text,
    const std::function<std::optional<std::u16string>(std::u16string_view name)>& lookup)
{
    auto isNameChar = [](char16_t c) { return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_'; };
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        // "${NAME}" runs to the next '}', and an unknown name expands to nothing; without a '}'
        // the '$' is kept as text.
        if (c == u'$' && i + 1 < text.size() && text[i + 1] == u'{') {
            const auto close = text.find(u'}', i + 2);
            if (close != std::u16string_view::npos) {
                if (auto value = lookup(text.substr(i + 2, close - i - 2))) out += *value;
                i = close + 1;
                continue;
            }
        } else if (c == u'$' && i + 1 < text.size() && isNameChar(text[i + 1])) {
            std::size_t end = i + 1;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            if (auto value = lookup(text.substr(i + 1, end - i - 1))) out += *value;
            i = end;
            continue;
        } else if (c == u'%') {
            const auto close = text.find(u'%', i + 1);
            // "%NAME%" needs at least one character between the signs; an unknown name keeps its
            // '%' and scanning resumes at the next character, so "%X%" stays "%X%".
            if (close != std::u16string_view::npos && close > i + 1) {
                if (auto value = lookup(text.substr(i + 1, close - i - 1))) {
                    out += *value;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Any character that starts no expanded reference is copied, '$' and '%' included.
        out += c;
        ++i;
    }
    return out;
}

std::u16string ExpandEnvironmentReferences(std::u16string_view text)
{
    return ExpandEnvironmentReferences(text, [](std::u16string_view name) -> std::optional<std::u16string> {
        const std::string key = Utf16ToUtf8(name);
        // The name goes to getenv in UTF-8 and the value is read back as UTF-8.
        if (const char* value = std::getenv(key.c_str())) return Utf8ToUtf16(value);
        return std::nullopt;
    });
}

bool UtilityCreateDirectoryRecurse(const fs::path& path, bool leaveOutLast,
    const std::function<void(const std::u16string& component, const std::u16string& parent)>& onFailure)
{
    // Normalised first, so "a/./b" creates a and b, and ".." inside the path folds into its
    // parent.
    const fs::path normal = path.lexically_normal();
    std::vector<fs::path> parts;
    for (const auto& part : normal.relative_path())
        if (!part.empty()) parts.push_back(part);
    // With leaveOutLast the last part is taken as a file name and not created.
    if (leaveOutLast && !parts.empty()) parts.pop_back();
    bool ok = true;
    // Starts at the path's root, or at nothing for a relative path, which then builds from the
    // working folder.
    fs::path current = normal.root_path();
    for (const auto& part : parts) {
        const fs::path parent = current;
        current /= part;
        if (part == "..") continue; // only left at the start of a relative path
        std::error_code ec;
        if (fs::is_directory(current, ec)) continue;
        // A folder made in the meantime by someone else is no failure: a false from
        // create_directory is checked again with is_directory.
        if (!fs::create_directory(current, ec) && !fs::is_directory(current, ec)) {
            ok = false;
            // The loop goes on after a failure, so later parts are still tried and can report too;
            // the result tells only whether every part succeeded.
            if (onFailure) onFailure(part.u16string(), parent.u16string());
        }
    }
    return ok;
}

std::optional<std::u16string> CFTPServer::GetLocalFilePath(std::u16string_view remotePath, IAsk* ask) const
{
    // Environment references in the local folder setting are expanded first; an empty setting
    // leaves the private temporary folder as the root.
    const fs::path root(ExpandEnvironmentReferences(m_strLocalFolder));
    const auto local = LocalCopyPathBelow(root, remotePath, m_strRemoteDir, m_bRemoteDirAsRoot != 0);
    if (!local) return std::nullopt;
    // The file's parent folders are made now; the path is returned even when some could not be
    // made, failures reaching the user only through `ask`, when it is given.
    UtilityCreateDirectoryRecurse(
        *local, true, [ask](const std::u16string& component, const std::u16string& parent) {
            if (ask) Tell(*ask, FormatInet(str::CannotCreateDirectory, component, parent), AskIcon::Error);
        });
    return local->u16string();
}

} // namespace nw::inet
