// Remote path checks and address building.
#include "inet/core/RemotePath.h"

#include "base/core/Utf16.h"
#include "inet/core/UrlAddress.h"

namespace nw::inet
{

bool HasCommandBreak(std::u16string_view path) noexcept
{
    // The length 3 keeps the NUL in the set; a literal passed without it would stop at the NUL and
    // search for CR and LF only.
    return path.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

bool HasCommandBreak(std::string_view path) noexcept
{
    return path.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::optional<std::string> ServerPath(std::u16string_view path)
{
    if (HasCommandBreak(path)) return std::nullopt;
    auto utf8 = Utf16ToUtf8(path);
    // Makes the path absolute: "www/a" becomes "/www/a", and an empty path becomes "/".
    if (utf8.empty() || utf8.front() != '/') utf8.insert(utf8.begin(), '/');
    return utf8;
}

std::string AddressPathOf(std::string_view serverPath)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Every result starts with this root marker, whatever the input: "/a b;c" gives
    // "/%2Fa%20b%3Bc".
    std::string out = "/%2F";
    auto rest = serverPath;
    // Only one leading slash is dropped, since the marker stands for it; a second one is copied as
    // '/'.
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    for (unsigned char c : rest) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The byte's high and low four bits become two upper-case hex digits; as the input is
            // UTF-8, a non-ASCII character becomes one escape per byte.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::vector<std::u16string> RemoteDirComponents(std::u16string_view path)
{
    // Only leading blanks and tabs go; trailing ones stay in the last folder's name.
    while (!path.empty() && (path.front() == u' ' || path.front() == u'\t'))
        path.remove_prefix(1);
    std::vector<std::u16string> parts;
    std::u16string part;
    for (char16_t c : path) {
        if (c == u'/' || c == u'\\') {
            // Doubled, leading or trailing separators give empty parts, which are skipped:
            // "/a//b/" gives a, b.
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

void CrLfToLf::Convert(std::string_view chunk, std::string& out)
{
    for (char c : chunk) {
        // Settles the CR held from the previous byte, possibly from the previous chunk: it is
        // dropped before LF and written back before anything else, so "\r\r\n" gives "\r\n".
        if (m_pendingCr) {
            m_pendingCr = false;
            if (c != '\n') out += '\r';
        }
        if (c == '\r')
            m_pendingCr = true;
        else
            out += c;
    }
}

void CrLfToLf::Finish(std::string& out)
{
    // Without this call, data ending on a lone CR would lose it.
    if (m_pendingCr) out += '\r';
    m_pendingCr = false;
}

} // namespace nw::inet

namespace nw::inet
{

std::optional<FtpAddress> ParseFtpAddress(std::u16string_view address)
{
    constexpr std::u16string_view scheme = u"ftp://";
    if (address.size() < scheme.size() || !EqualsNoCase(address.substr(0, scheme.size()), scheme))
        return std::nullopt;
    auto rest = address.substr(scheme.size());
    FtpAddress out;
    if (!rest.empty() && rest.front() == u'<') {
        const auto close = rest.find(u'>');
        if (close == std::u16string_view::npos) return std::nullopt;
        out.account = std::u16string(rest.substr(1, close - 1));
        rest = rest.substr(close + 1);
    } else {
        const auto slash = rest.find(u'/');
        out.account = std::u16string(rest.substr(0, slash));
        // Without a slash the whole rest is the account, and the path comes out as "/".
        rest = slash == std::u16string_view::npos ? std::u16string_view {} : rest.substr(slash);
    }
    // %XX once; an invalid escape stays as it is.
    const std::string decoded = PercentDecodeOnce(Utf16ToUtf8(rest));
    // Checked after decoding, so "%0D" or "%0A" in the address is refused as well as a raw CR or
    // LF; "<>" gives an empty account and is refused too.
    if (HasCommandBreak(decoded) || out.account.empty()) return std::nullopt;
    out.path = decoded.empty() ? std::u16string(u"/") : Utf8ToUtf16(decoded);
    return out;
}

} // namespace nw::inet
