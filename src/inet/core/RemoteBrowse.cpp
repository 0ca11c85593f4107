// Folder resolution, row order and the texts of the remote file list.
#include "inet/core/RemoteBrowse.h"

#include "base/core/Utf16.h"
#include "inet/core/UrlAddress.h"

#include <algorithm>
#include <cstdio>

namespace nw::inet
{

std::string ResolveListTarget(std::string_view current, std::string_view name, bool relative)
{
    std::vector<std::string> parts;
    // `parts` works as a stack. A ".." at the root finds nothing to pop and is ignored, so the
    // result never climbs above "/".
    const auto walk = [&parts](std::string_view text) {
        std::size_t start = 0;
        // Using <= also handles the part after the last separator, including an empty one.
        while (start <= text.size()) {
            auto end = text.find_first_of("/\\", start);
            if (end == std::string_view::npos) end = text.size();
            const auto part = text.substr(start, end - start);
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.emplace_back(part);
            }
            // When no separator was found, end equals the size, and start becomes size + 1, which
            // ends the loop.
            start = end + 1;
        }
    };
    // ".." always moves up from the folder shown, whatever the relative flag says.
    if (relative || name == "..") walk(current);
    walk(name);
    std::string path;
    for (const auto& part : parts)
        path += "/" + part;
    return path.empty() ? "/" : path;
}

namespace
{

std::u16string ExtensionOf(std::u16string_view name)
{
    // Takes the text after the last dot: "a.tar.gz" gives "gz", ".profile" gives "profile", and
    // "readme" gives empty.
    const auto dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

} // namespace

std::vector<RemoteRow> ArrangeRemoteRows(std::string_view folder, std::vector<RemoteEntry> entries)
{
    struct Keyed {
        RemoteRow row;
        std::u16string extension, name;
    };
    std::vector<Keyed> keyed;
    // The + 1 leaves room for the parent row.
    keyed.reserve(entries.size() + 1);
    if (!IsRootFolder(folder)) {
        RemoteRow parent;
        parent.entry.name = "..";
        parent.entry.folder = true;
        parent.parent = true;
        keyed.push_back({ std::move(parent), {}, {} });
    }
    for (auto& entry : entries) {
        // The server's own "." and ".." are dropped, so the only ".." row is the one added above.
        if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
        auto name = Utf8ToUtf16(entry.name);
        keyed.push_back({ RemoteRow { std::move(entry), false }, ExtensionOf(name), std::move(name) });
    }
    // The stable sort keeps the server's order for names that are equal apart from case. Names
    // without an extension have an empty key and come before any with one. "b.old" comes before
    // "a.txt" because "old" sorts before "txt".
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.row.parent != b.row.parent) return a.row.parent;
        if (a.row.entry.folder != b.row.entry.folder) return a.row.entry.folder;
        if (const int c = CompareNoCase(a.extension, b.extension)) return c < 0;
        return CompareNoCase(a.name, b.name) < 0;
    });
    std::vector<RemoteRow> rows;
    rows.reserve(keyed.size());
    for (auto& k : keyed)
        rows.push_back(std::move(k.row));
    return rows;
}

std::u16string SelectedNamesText(const std::vector<std::u16string>& names)
{
    // One name is returned unquoted. An empty list gives an empty text, and several names leave a
    // blank after the last quote.
    if (names.size() == 1) return names.front();
    std::u16string text;
    for (const auto& name : names)
        text.append(u"\"").append(name).append(u"\" ");
    return text;
}

std::int32_t ClampColumnWidth(std::int32_t width) noexcept
{
    return std::clamp(width, 0, 600);
}

std::u16string RemoteFileAddress(
    std::u16string_view account, std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    path += u'/';
    path += name;
    // Each pass removes one slash of a pair, so runs of any length shrink. Folder "/a//" with name
    // "b" gives "/a///b", which becomes "/a/b".
    for (std::size_t at = path.find(u"//"); at != std::u16string::npos; at = path.find(u"//"))
        path.erase(at, 1);
    // A relative folder such as "a" gets a leading slash, giving "/a/b".
    if (path.empty() || path.front() != u'/') path.insert(path.begin(), u'/');
    std::u16string escaped;
    // Every blank that EscapeAddressPath leaves becomes "%20". The account name is put between the
    // angle brackets unescaped.
    for (const char16_t c : EscapeAddressPath(path))
        if (c == u' ')
            escaped += u"%20";
        else
            escaped += c;
    return u"ftp://<" + std::u16string(account) + u">" + escaped;
}

std::u16string FormatRemoteSize(const std::optional<std::uint64_t>& size)
{
    if (!size) return {};
    char text[48];
    // 1023 gives "1023 bytes", 1536 gives "1.5 KB", and 3355443 gives "3.2 MB". There is no larger
    // unit, so the largest value still fits the 48-character buffer in MB.
    if (*size < 1024)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(*size));
    else if (*size < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(*size) / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(*size) / (1024.0 * 1024.0));
    return Utf8ToUtf16(text);
}

std::u16string FormatRemoteTime(std::string_view modified)
{
    // A text is taken as an MLSD fact when its first twelve characters are digits (year, month,
    // day, hour, minute). "20240115103045" becomes "2024-01-15  10:30", with the seconds dropped
    // and no time zone conversion.
    const bool mlsd = modified.size() >= 12
        && std::all_of(modified.begin(), modified.begin() + 12, [](char c) { return c >= '0' && c <= '9'; });
    if (!mlsd) return Utf8ToUtf16(modified);
    std::string text;
    text.append(modified.substr(0, 4)).append("-").append(modified.substr(4, 2)).append("-");
    text.append(modified.substr(6, 2)).append("  ").append(modified.substr(8, 2)).append(":");
    text.append(modified.substr(10, 2));
    return Utf8ToUtf16(text);
}

} // namespace nw::inet
