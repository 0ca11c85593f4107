// The Files pane's settings, filter, file records, order, path text and recent folders.
#include "workspace/core/ExplorerModel.h"

#include "base/core/Archive.h"
#include "base/core/ArchiveCollections.h"
#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentPath.h"
#include "search/core/FileMask.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace nw::workspace
{
namespace
{

// The lower-cased text after the last dot. A dot in the first place is not an extension, so
// ".htaccess" gives nothing and "a.TAR.GZ" gives "gz".
std::u16string LowerExtension(std::u16string_view name)
{
    const auto dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) return {};
    return ToLower(name.substr(dot + 1));
}

// One row per known extension: the type name shown in the list, and its icon.
struct TypeRow {
    std::u16string_view extension;
    std::u16string_view typeName;
    FileIcon icon;
};

// clang-format off
constexpr TypeRow kTypes[] = {
    {u"htm",   u"HTML Document",        FileIcon::Html},
    {u"html",  u"HTML Document",        FileIcon::Html},
    {u"shtml", u"HTML Document (SSI)",  FileIcon::Html},
    {u"dhtml", u"Dynamic HTML Document", FileIcon::Html},
    {u"xhtml", u"XHTML Document",       FileIcon::Html},
    {u"php",   u"PHP Script",           FileIcon::Script},
    {u"php3",  u"PHP Script",           FileIcon::Script},
    {u"phtml", u"PHP Script",           FileIcon::Script},
    {u"asp",   u"Active Server Page",   FileIcon::Script},
    {u"js",    u"JavaScript File",      FileIcon::Script},
    {u"pl",    u"Perl Script",          FileIcon::Script},
    {u"pm",    u"Perl Module",          FileIcon::Script},
    {u"cgi",   u"CGI Script",           FileIcon::Script},
    {u"py",    u"Python Script",        FileIcon::Script},
    {u"sh",    u"Shell Script",         FileIcon::Script},
    {u"java",  u"Java Source File",     FileIcon::Script},
    {u"css",   u"Cascading Style Sheet", FileIcon::Style},
    {u"xml",   u"XML Document",         FileIcon::Html},
    {u"xsl",   u"XSL Style Sheet",      FileIcon::Style},
    {u"txt",   u"Text Document",        FileIcon::Text},
    {u"md",    u"Markdown Document",    FileIcon::Text},
    {u"png",   u"PNG Image",            FileIcon::Image},
    {u"gif",   u"GIF Image",            FileIcon::Image},
    {u"jpg",   u"JPEG Image",           FileIcon::Image},
    {u"jpeg",  u"JPEG Image",           FileIcon::Image},
    {u"bmp",   u"Bitmap Image",         FileIcon::Image},
    {u"svg",   u"SVG Image",            FileIcon::Image},
    {u"ico",   u"Icon",                 FileIcon::Image},
    {u"swf",   u"Flash Movie",          FileIcon::Generic},
    {u"nbw",   u"Nimbra Writer Workspace", FileIcon::Workspace},
    {u"zip",   u"ZIP Archive",          FileIcon::Archive},
    {u"gz",    u"Gzip Archive",         FileIcon::Archive},
    {u"tar",   u"Tar Archive",          FileIcon::Archive},
};
// clang-format on

const TypeRow* FindType(std::u16string_view name)
{
    // Matching is exact against the lower-cased extension, so names without an extension never
    // match.
    const std::u16string ext = LowerExtension(name);
    if (ext.empty()) return nullptr;
    for (const auto& row : kTypes)
        if (row.extension == ext) return &row;
    return nullptr;
}

// Characters trimmed from the end of navigate text: blanks, quotes and both slashes. For example,
// "/home/me/ " ends as "/home/me".
bool IsBlankToStrip(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'"' || c == u'\'' || c == u'\\' || c == u'/';
}

// The length of the root at the start of `text` that stripping must leave: "/", "\\", "C:\", "C:/".
std::size_t RootLength(std::u16string_view text) noexcept
{
    // "C:\" and "C:/" keep three characters, and a leading slash keeps one, so "/" is never
    // stripped to nothing.
    if (text.size() >= 3 && text[1] == u':' && (text[2] == u'\\' || text[2] == u'/')) return 3;
    if (!text.empty() && (text[0] == u'/' || text[0] == u'\\')) return 1;
    return 0;
}

bool IsNameChar(char16_t c) noexcept
{
    return IsAlnum(c) || c == u'_';
}

} // namespace

std::int32_t ClampColumnWidth(std::int32_t stored) noexcept
{
    // Negative stored widths become 0, and larger ones become kMaxColumnWidth.
    return std::clamp(stored, 0, kMaxColumnWidth);
}

// Splits on ';' or ',' and drops empty pieces, so "*.htm;;*.css," gives "*.htm" and "*.css".
// Running i up to size() inclusive closes the last piece.
std::vector<std::u16string> FilterMasks(std::u16string_view filter)
{
    std::vector<std::u16string> masks;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= filter.size(); ++i) {
        if (i < filter.size() && filter[i] != u';' && filter[i] != u',') continue;
        if (i > start) masks.emplace_back(filter.substr(start, i - start));
        start = i + 1;
    }
    return masks;
}

bool PassesFilter(std::span<const std::u16string> masks, std::u16string_view name) noexcept
{
    // An empty mask list lets every name through.
    if (masks.empty()) return true;
    return std::any_of(masks.begin(), masks.end(),
        [name](const std::u16string& mask) { return search::MatchFileMask(mask, name); });
}

// Stored groups are separated by CRLF, and empty lines drop out.
std::vector<std::u16string> FilterGroups(std::u16string_view stored)
{
    std::vector<std::u16string> groups;
    std::size_t start = 0;
    while (start <= stored.size()) {
        auto end = stored.find(u"\r\n", start);
        if (end == std::u16string_view::npos) end = stored.size();
        if (end > start) groups.emplace_back(stored.substr(start, end - start));
        // After the last group, end equals size(), so start moves past it and the loop stops.
        start = end + 2;
    }
    return groups;
}

// Both '\r' and '\n' split lines, so any line ending works and the empty piece inside a CRLF is
// dropped. A line starting with '.' gets a '*', so ".css" becomes "*.css". With no lines at all,
// the one group "*" is returned.
std::vector<std::u16string> NormalizeFilterGroups(std::u16string_view edited)
{
    std::vector<std::u16string> groups;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= edited.size(); ++i) {
        if (i < edited.size() && edited[i] != u'\r' && edited[i] != u'\n') continue;
        if (i > start) {
            std::u16string line(edited.substr(start, i - start));
            if (line.front() == u'.') line.insert(line.begin(), u'*');
            groups.push_back(std::move(line));
        }
        start = i + 1;
    }
    if (groups.empty()) groups.emplace_back(u"*");
    return groups;
}

// The inverse of FilterGroups for non-empty groups.
std::u16string JoinFilterGroups(std::span<const std::u16string> groups)
{
    std::u16string text;
    for (const auto& group : groups) {
        if (!text.empty()) text += u"\r\n";
        text += group;
    }
    return text;
}

// Known extensions give their table name. An unknown one gives, for "x.abc", "ABC File", and a
// name without an extension gives "File".
std::u16string FileTypeName(std::u16string_view name)
{
    if (const auto* row = FindType(name)) return std::u16string(row->typeName);
    const std::u16string ext = LowerExtension(name);
    if (ext.empty()) return u"File";
    return ToUpper(ext) + u" File";
}

FileIcon FileIconFor(std::u16string_view name)
{
    const auto* row = FindType(name);
    return row ? row->icon : FileIcon::Generic;
}

// Below 1000 bytes the exact count is shown. From there the value is in units of 1024, so 1000
// bytes give "0.98 KB" and 1536 bytes give "1.50 KB".
std::u16string FormatByteSize(std::uint64_t bytes)
{
    if (bytes < 1000) return ToU16(static_cast<std::int64_t>(bytes)) + u" bytes";
    static constexpr const char* kUnits[] = { "KB", "MB", "GB", "TB", "PB", "EB" };
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    // Moves up a unit once the value would round to 1000 or more, stopping at EB. So 1023999 bytes
    // give "0.98 MB", and the largest 64-bit count gives "16.0 EB".
    while (value >= 999.5 && unit + 1 < std::size(kUnits)) {
        value /= 1024.0;
        ++unit;
    }
    // Three significant digits, as the desktop shows sizes.
    char text[32];
    // The bounds sit at the rounding points, so 9.996 prints as "10.0" rather than "10.00".
    if (value < 9.995)
        std::snprintf(text, sizeof text, "%.2f %s", value, kUnits[unit]);
    else if (value < 99.95)
        std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    else
        std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
    return AsciiToUtf16(text);
}

// Lists the files (not subfolders) of one folder that pass the masks, with name, type, icon, size
// and modification time. The order is whatever the reader yields.
FolderListing ListFolderFiles(const fs::path& folder, std::span<const std::u16string> masks)
{
    FolderListing listing;
    const std::string base = folder.string();
    os::FolderReader reader(base.c_str());
    if (!reader.IsOpen()) {
        // When the folder cannot be opened, a stat of it replaces the generic error with the
        // system's own reason, if that stat fails too.
        listing.error = std::make_error_code(std::errc::no_such_file_or_directory);
        std::error_code error;
        (void)os::Stat(folder, os::Links::Follow, error);
        if (error) listing.error = error;
        return listing;
    }
    std::string full = base;
    // One buffer holds "folder/" plus each entry name in turn, cut back to `stem` before each
    // append.
    if (full.empty() || full.back() != '/') full.push_back('/');
    const std::size_t stem = full.size();
    os::FolderEntry entry;
    while (reader.Next(entry)) {
        if (entry.kind == os::EntryKind::Folder) continue;
        std::u16string name = Utf8ToUtf16(entry.name);
        // The masks are checked on the name before the stat, so a filtered-out file costs no stat.
        if (!PassesFilter(masks, name)) continue;
        full.resize(stem);
        full.append(entry.name);
        std::error_code error;
        const auto info = os::Stat(full.c_str(), os::Links::Follow, error);
        // A link to a folder is a folder, and an entry gone since the listing is no file of the list.
        if (!info || info->kind == os::FileKind::Folder) continue;
        FileRecord record;
        record.path = fs::path(full);
        record.typeName = FileTypeName(name);
        record.icon = FileIconFor(name);
        record.name = std::move(name);
        record.size = info->size;
        record.modifiedNs = info->modifiedNs;
        listing.files.push_back(std::move(record));
    }
    return listing;
}

int CompareFiles(const FileRecord& a, const FileRecord& b, SortColumn column, int direction) noexcept
{
    int result = 0;
    switch (column) {
    case SortColumn::Type:
        result = CompareNoCase(a.typeName, b.typeName);
        break;
    case SortColumn::Size:
        result = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
        break;
    case SortColumn::Modified:
        result = a.modifiedNs < b.modifiedNs ? -1 : a.modifiedNs > b.modifiedNs ? 1 : 0;
        break;
    case SortColumn::Name:
        break;
    }
    // Ties, and the Name column, fall back to a case-insensitive name comparison. The direction
    // multiplies the whole result, so a descending sort reverses the names too.
    if (result == 0) result = CompareNoCase(a.name, b.name);
    return result * direction;
}

void SortFiles(std::vector<FileRecord>& files, SortColumn column, int direction)
{
    // The sort is stable, so records that compare equal keep their listing order.
    std::stable_sort(
        files.begin(), files.end(), [column, direction](const FileRecord& a, const FileRecord& b) {
            return CompareFiles(a, b, column, direction) < 0;
        });
}

SortState SortState::Read(const ISettingsStore& settings)
{
    SortState state;
    const auto mode = nw::Read(settings, keys::LastSortMode);
    // A stored mode outside 0..3 falls back to Type. Any negative stored factor means descending;
    // anything else, zero included, means ascending.
    state.column = mode >= 0 && mode <= 3 ? static_cast<SortColumn>(mode) : SortColumn::Type;
    state.factor = nw::Read(settings, keys::CurrentSortFactor) < 0 ? -1 : 1;
    return state;
}

void SortState::Write(ISettingsStore& settings) const
{
    nw::Write(settings, keys::LastSortMode, static_cast<std::int32_t>(column));
    nw::Write(settings, keys::CurrentSortFactor, factor);
}

// Returns the direction to sort with now and flips the stored one, so clicks alternate: a factor
// of 1 returns 1 and leaves -1. The flip is the same whichever column is clicked.
int SortState::Click(SortColumn clicked) noexcept
{
    const int direction = factor;
    column = clicked;
    factor = -factor;
    return direction;
}

// Only these five extensions count, compared from the last dot without regard to case. SVG and
// icon files are not included, although the type table gives them the image icon.
bool IsImageFile(std::u16string_view name) noexcept
{
    const auto dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return false;
    const auto ext = name.substr(dot);
    for (std::u16string_view image : { u".bmp", u".jpg", u".jpeg", u".gif", u".png" })
        if (EqualsNoCase(ext, image)) return true;
    return false;
}

bool IsProgramFile(const fs::path& file)
{
    // Types the desktops of Linux and Windows start instead of showing.
    static constexpr std::u16string_view kLaunchers[] = { u"desktop", u"exe", u"com", u"bat", u"cmd", u"msi",
        u"scr", u"pif", u"cpl", u"ps1", u"vbs", u"vbe", u"js", u"jse", u"wsf", u"wsh", u"hta", u"jar", u"lnk",
        u"url", u"appimage", u"sh", u"run", u"py", u"pl" };
    // After lowering, an extension must match exactly, so "run.SH" counts.
    const std::u16string ext = LowerExtension(documents::PathToText(file.filename()));
    if (std::find(std::begin(kLaunchers), std::end(kLaunchers), ext) != std::end(kLaunchers)) return true;
#ifndef _WIN32
    // Outside Windows, a file with no listed extension still counts when os::IsExecutable says so.
    return os::IsExecutable(file);
#else
    return false;
#endif
}

// Expands %NAME%, and outside Windows also $NAME and ${NAME}, through `lookup`. A name the lookup
// does not know stays as typed. For example, "%HOME%/docs/" with HOME set to "/home/me" gives
// "/home/me/docs".
std::u16string NormalizeNavigateText(std::u16string_view text, EnvironmentLookup lookup)
{
    constexpr std::size_t kMaxExpanded = 520;
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c == u'%') {
            const auto end = text.find(u'%', i + 1);
            // "%%" holds no name and its first '%' is copied as text. The second '%' may then
            // start a name, as in "%%FOO%".
            if (end != std::u16string_view::npos && end > i + 1) {
                if (auto value = lookup(text.substr(i + 1, end - i - 1))) {
                    out += *value;
                    i = end + 1;
                    continue;
                }
            }
        }
#ifndef _WIN32
        if (c == u'$' && i + 1 < text.size()) {
            const bool braced = text[i + 1] == u'{';
            std::size_t start = i + (braced ? 2 : 1);
            std::size_t end = start;
            // Names are letters, digits and '_'. "${HOME" without '}', or a '$' followed by no
            // name character, is copied unchanged.
            while (end < text.size() && IsNameChar(text[end]))
                ++end;
            const bool closed = !braced || (end < text.size() && text[end] == u'}');
            if (end > start && closed) {
                if (auto value = lookup(text.substr(start, end - start))) {
                    out += *value;
                    i = end + (braced ? 1 : 0);
                    continue;
                }
            }
        }
#endif
        out.push_back(c);
        ++i;
    }
    // The cap applies before stripping, so a slash left at the cut is then removed.
    if (out.size() > kMaxExpanded) out.resize(kMaxExpanded);
    const std::size_t keep = RootLength(out);
    while (out.size() > keep && IsBlankToStrip(out.back()))
        out.pop_back();
    return out;
}

std::optional<std::u16string> ProcessEnvironment(std::u16string_view name)
{
    // The name is converted to UTF-8 for getenv. An unset variable gives nothing, and a variable
    // set to nothing gives an empty string.
    const char* value = std::getenv(Utf16ToUtf8(name).c_str());
    if (!value) return std::nullopt;
    return Utf8ToUtf16(value);
}

// Ignores an empty folder, or one already listed in any case. Otherwise it adds the folder, keeps
// the list in case-insensitive order, and when over kMaxRecentFolders drops the entry that sorts
// first.
void AddRecentFolder(std::vector<std::u16string>& list, std::u16string_view folder)
{
    if (folder.empty()) return;
    const bool known = std::any_of(list.begin(), list.end(),
        [folder](const std::u16string& entry) { return EqualsNoCase(entry, folder); });
    if (known) return;
    list.emplace_back(folder);
    std::stable_sort(list.begin(), list.end(),
        [](const std::u16string& a, const std::u16string& b) { return CompareNoCase(a, b) < 0; });
    if (list.size() > kMaxRecentFolders) list.erase(list.begin());
}

Bytes EncodeFolderList(std::span<const std::u16string> folders)
{
    // Stored as one string list in an archive, the form DecodeFolderList reads back.
    ArchiveWriter ar;
    WriteStringList(ar, folders);
    return ar.TakeBytes();
}

std::vector<std::u16string> DecodeFolderList(const Bytes& bytes)
{
    // Empty or malformed bytes give an empty list, and empty names found in the list are dropped.
    if (bytes.empty()) return {};
    ArchiveReader ar(bytes);
    auto folders = ReadStringList(ar);
    if (!ar.Ok()) return {};
    std::erase_if(folders, [](const std::u16string& folder) { return folder.empty(); });
    return folders;
}

Bytes EncodeFolder(std::u16string_view folder)
{
    ArchiveWriter ar;
    ar.WriteString(folder);
    return ar.TakeBytes();
}

std::u16string DecodeFolder(const Bytes& bytes)
{
    // Empty or malformed bytes give an empty folder.
    if (bytes.empty()) return {};
    ArchiveReader ar(bytes);
    auto folder = ar.ReadString();
    return ar.Ok() ? folder : std::u16string();
}

} // namespace nw::workspace
