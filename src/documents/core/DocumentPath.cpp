// Path-name forms, titles and file names made from page titles.
#include "documents/core/DocumentPath.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace nw::documents
{
namespace
{

// Counted in UTF-16 code units of the title.
constexpr std::size_t kMaxTitleLength = 128;
// Counted in UTF-8 bytes of the name.
constexpr std::size_t kMaxNameBytes = 240;

// "scheme://": a letter, then letters, digits, '+', '-' or '.', then "://".
bool StartsWithScheme(std::u16string_view text) noexcept
{
    if (text.empty() || text[0] > 0x7F || !IsLetter(text[0])) return false;
    std::size_t i = 1;
    while (i < text.size() && text[i] < 0x80
        && (IsAlnum(text[i]) || text[i] == u'+' || text[i] == u'-' || text[i] == u'.'))
        ++i;
    return text.substr(i).starts_with(u"://");
}

fs::path MakeAbsolute(const fs::path& path)
{
    // An empty path is an untitled document and stays empty.
    if (path.empty()) return path;
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    // If fs::absolute fails, the given path is normalized as it is. lexically_normal folds "." and
    // ".." without looking at the disk: "/a/./b/../c" gives "/a/c".
    return (ec ? path : full).lexically_normal();
}

bool IsForbiddenInName(char16_t c) noexcept
{
    // Control characters, DEL, and the characters Windows refuses in names.
    return c < 0x20 || c == 0x7F || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

bool IsDeviceName(std::u16string_view stem) noexcept
{
    constexpr std::array<std::u16string_view, 4> plain { u"CON", u"PRN", u"AUX", u"NUL" };
    for (const auto name : plain)
        if (EqualsNoCase(stem, name)) return true;
    // Only COM1 to COM9 and LPT1 to LPT9 count: "COM0" and "COM10" are ordinary names. All
    // comparisons ignore case.
    if (stem.size() == 4
        && (EqualsNoCase(stem.substr(0, 3), u"COM") || EqualsNoCase(stem.substr(0, 3), u"LPT")))
        return stem[3] >= u'1' && stem[3] <= u'9';
    return false;
}

void TrimBlanksAndDots(std::u16string& s)
{
    const auto keep = [](char16_t c) { return c != u' ' && c != u'.'; };
    // Trims the end first, then the front; a name of only blanks and dots becomes empty.
    s.erase(std::find_if(s.rbegin(), s.rend(), keep).base(), s.end());
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), keep));
}

// Cuts after whole characters so that the UTF-8 form has at most `limit` bytes.
void CutToUtf8Bytes(std::u16string& s, std::size_t limit)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        const bool pair
            = c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
        // A surrogate pair counts 4 bytes; any other unit counts 1, 2 or 3. A lone surrogate
        // counts 3.
        const std::size_t size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        // Cuts before the character that would pass the limit, so a pair is never split. With 240
        // bytes, 80 three-byte characters fit and the 81st is dropped.
        if (bytes + size > limit) {
            s.resize(i);
            return;
        }
        bytes += size;
        if (pair) ++i;
    }
}

} // namespace

std::u16string PathToText(const fs::path& path)
{
#ifdef _WIN32
    return path.u16string();
#else
    // The native bytes are taken as UTF-8.
    return Utf8ToUtf16(path.native());
#endif
}

fs::path PathFromText(std::u16string_view text)
{
#ifdef _WIN32
    return fs::path(std::u16string(text));
#else
    return fs::path(Utf16ToUtf8(text));
#endif
}

DocumentPath SplitDocumentPath(const fs::path& pathName)
{
    const auto& native = pathName.native();
    // Splits at the first '?' of the native form.
    const auto question = native.find(static_cast<fs::path::value_type>('?'));
    if (question != native.npos) {
        const std::u16string address = PathToText(fs::path(native.substr(0, question)));
        if (StartsWithScheme(address))
            return { address, MakeAbsolute(fs::path(native.substr(question + 1))), true };
    }
    // Otherwise the whole path is local, with any '?' kept.
    return { {}, MakeAbsolute(pathName), false };
}

fs::path JoinDocumentPath(std::u16string_view remoteUrl, const fs::path& localPath)
{
    // An empty address gives the local path unchanged.
    if (remoteUrl.empty()) return localPath;
    fs::path::string_type joined = PathFromText(remoteUrl).native();
    joined += static_cast<fs::path::value_type>('?');
    joined += localPath.native();
    return fs::path(std::move(joined));
}

fs::path JoinDocumentPath(const DocumentPath& path)
{
    return path.remote ? JoinDocumentPath(path.remoteUrl, path.localPath) : path.localPath;
}

std::optional<std::u16string> FtpAddressToOpen(std::u16string_view path)
{
    if (path.size() < 6 || !EqualsNoCase(path.substr(0, 6), u"ftp://")) return std::nullopt;
    // Without a '?', find returns npos and substr keeps the whole address.
    return std::u16string(path.substr(0, path.find(u'?')));
}

namespace
{

// Where the server path of an "ftp://" address starts; an account in angle brackets may hold a slash.
std::size_t ServerPathStart(std::u16string_view address)
{
    const auto host = address.find_first_not_of(u' ', 6);
    if (host != std::u16string_view::npos && address[host] == u'<') {
        const auto close = address.find(u'>', host);
        // std::min turns npos into the length, so an address without a slash has an empty server
        // path.
        if (close != std::u16string_view::npos) return std::min(address.find(u'/', close), address.size());
    }
    return std::min(address.find(u'/', 6), address.size());
}

} // namespace

bool SameFtpAddress(std::u16string_view a, std::u16string_view b)
{
    if (a.size() < 6 || b.size() < 6) return false;
    const auto hostA = ServerPathStart(a), hostB = ServerPathStart(b);
    // The part before the server path compares without regard to case; the server path must match
    // exactly.
    return EqualsNoCase(a.substr(0, hostA), b.substr(0, hostB)) && a.substr(hostA) == b.substr(hostB);
}

std::u16string ComputeTitle(
    std::u16string_view given, const DocumentPath& path, bool showFullPath, bool modified)
{
    // Untitled only when there is neither a local path nor a remote address.
    if (path.localPath.empty() && !path.remote) return std::u16string(given);
    std::u16string title = path.remote ? path.remoteUrl
        : showFullPath                 ? PathToText(path.localPath)
                                       : PathToText(path.localPath.filename());
    if (modified) title += u" *";
    return title;
}

fs::path BackupPathFor(const fs::path& file)
{
    fs::path::string_type name = file.native();
    // Appends ".bak" one character at a time, converting each to the path's native character type.
    for (const char c : std::string_view(".bak"))
        name += static_cast<fs::path::value_type>(c);
    return fs::path(std::move(name));
}

std::optional<std::u16string> PageTitleOf(std::u16string_view text)
{
    constexpr std::u16string_view open = u"<title>", close = u"</title>";
    // The tags are matched as written: "<TITLE>" is not found.
    const auto start = text.find(open);
    if (start == text.npos) return std::nullopt;
    const auto end = text.find(close, start + open.size());
    // "<title></title>" gives nothing, and so does "<title>" without a "</title>" after it.
    if (end == text.npos || end == start + open.size()) return std::nullopt;
    const std::u16string_view inner = text.substr(start + open.size(), end - start - open.size());

    std::u16string title;
    title.reserve(std::min(inner.size(), kMaxTitleLength + 1));
    // The loop stops once the title holds 128 units, whatever is left of the inner text.
    for (std::size_t i = 0; i < inner.size() && title.size() < kMaxTitleLength; ++i) {
        const auto isBreak
            = [&](std::size_t at) { return at < inner.size() && (inner[at] == u'\r' || inner[at] == u'\n'); };
        char16_t c = inner[i];
        // The document may hold CR LF, CR or LF line breaks: each one, with a blank before it, is one space.
        if (c == u' ' && isBreak(i + 1)) ++i;
        if (isBreak(i)) {
            // CR LF is consumed as one break, so it becomes a single space.
            if (inner[i] == u'\r' && i + 1 < inner.size() && inner[i + 1] == u'\n') ++i;
            c = u' ';
        } else if (c == u'\t') {
            c = u' ';
        } else if (c == u'"') {
            c = u'\'';
        }
        title.push_back(c);
    }
    // Never keep half of a surrogate pair.
    if (!title.empty() && title.back() >= 0xD800 && title.back() <= 0xDBFF) title.pop_back();
    if (title.empty()) return std::nullopt;
    return title;
}

std::u16string MakePathNameValidAndPretty(std::u16string_view name, std::uint32_t flags, char16_t replaceChar)
{
    // A forbidden replacement would leave the name invalid, so '-' is used instead.
    if (IsForbiddenInName(replaceChar)) replaceChar = u'-';
    std::u16string out;
    out.reserve(name.size());
    for (const char16_t c : name) {
        const char16_t mapped = IsForbiddenInName(c) ? replaceChar : c;
        // The test runs on the mapped character, so when the replacement is a blank, replaced
        // characters fold into a run of blanks as well.
        if ((flags & kPrettyName) && mapped == u' ' && !out.empty() && out.back() == u' ') continue;
        out.push_back(mapped);
    }
    const auto tidy = [&] {
        if (flags & kPrettyName) TrimBlanksAndDots(out);
    };
    // Trimming before the device check lets " con " be found as "con".
    tidy();
    // The stem ends at the first dot: "nul.txt" becomes "nul-.txt" and "COM1" becomes "COM1-".
    const auto stemEnd = std::min(out.find(u'.'), out.size());
    if (IsDeviceName(std::u16string_view(out).substr(0, stemEnd))) out.insert(stemEnd, 1, replaceChar);
    CutToUtf8Bytes(out, kMaxNameBytes);
    // The cut can leave a blank or a dot at the end, so the pretty form is trimmed again.
    tidy();
    return out;
}

std::optional<std::u16string> ProposedNameFromPage(std::u16string_view text)
{
    const auto title = PageTitleOf(text);
    if (!title) return std::nullopt;
    std::u16string name = MakePathNameValidAndPretty(*title, kPrettyName, u'-');
    // A title made of nothing but blanks, dots or forbidden characters can tidy down to nothing.
    if (name.empty()) return std::nullopt;
    return name;
}

} // namespace nw::documents
