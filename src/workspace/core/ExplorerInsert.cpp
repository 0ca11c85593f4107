// Relative paths, titles, insert and drag markup, and workspace plans of the Files pane.
#include "workspace/core/ExplorerInsert.h"

#include "base/core/CodePages.h"
#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentPath.h"
#include "workspace/core/WorkspaceStrings.h"

#include <algorithm>
#include <array>

namespace nw::workspace
{
namespace
{

std::u16string ForwardSlashes(std::u16string text)
{
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return text;
}

// Replaces each occurrence of `what`. The next search starts after the inserted text, so a
// replacement that itself contains `what` is not scanned again: replacing "%1" with "x%1" happens
// once per original occurrence.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with)
{
    for (auto at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Turns the first bytes of a file into UTF-16 for the title search. A byte-order mark picks UTF-16
// little-endian, UTF-16 big-endian or UTF-8. Without a mark, the word "charset" followed somewhere
// later by "utf-8" picks UTF-8. Anything else is read byte for byte through the Windows-1252
// table.
std::u16string Decode(std::string_view head)
{
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF
        && static_cast<unsigned char>(head[1]) == 0xFE) {
        std::u16string text;
        // Takes two bytes per unit after the mark, low byte first. An odd trailing byte is
        // dropped, so FF FE 41 00 42 gives "A".
        for (std::size_t i = 2; i + 1 < head.size(); i += 2)
            text.push_back(static_cast<char16_t>(
                static_cast<unsigned char>(head[i]) | (static_cast<unsigned char>(head[i + 1]) << 8)));
        return text;
    }
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFE
        && static_cast<unsigned char>(head[1]) == 0xFF) {
        std::u16string text;
        // The same walk with the high byte first.
        for (std::size_t i = 2; i + 1 < head.size(); i += 2)
            text.push_back(static_cast<char16_t>(
                (static_cast<unsigned char>(head[i]) << 8) | static_cast<unsigned char>(head[i + 1])));
        return text;
    }
    if (head.starts_with("\xEF\xBB\xBF")) return Utf8ToUtf16(head.substr(3));
    // A charset declaration names UTF-8; the probe may end inside a character, which the converter
    // replaces.
    std::string lower(head);
    // Only ASCII letters are lowered, so "Charset=UTF-8" and "charset=utf-8" both match below, and
    // all other bytes stay as they are.
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto charset = lower.find("charset");
    // "utf-8" only has to appear after the first "charset", not directly behind it.
    if (charset != std::string::npos && lower.find("utf-8", charset) != std::string::npos)
        return Utf8ToUtf16(head);
    // Each byte maps to exactly one UTF-16 unit, so the text has as many units as the head has
    // bytes.
    const auto& table = TableFor(CodePage::Windows1252);
    std::u16string text;
    text.reserve(head.size());
    for (const char c : head)
        text.push_back(table.toUnicode[static_cast<unsigned char>(c)]);
    return text;
}

// The text of the first element `name` (its tags left out, blanks run together), or nothing.
std::optional<std::u16string> ElementText(std::u16string_view html, std::u16string_view name)
{
    std::u16string open(u"<");
    open.append(name);
    std::size_t at = 0;
    // Accepts a case-insensitive "<name" only when a '>', a blank or '/' follows it. So a search
    // for "h1" skips "<h10", and a search for "title" skips "<titles".
    for (;;) {
        at = FindNoCase(html, open, at);
        if (at == std::u16string_view::npos) return std::nullopt;
        const std::size_t after = at + open.size();
        if (after < html.size() && (html[after] == u'>' || IsSpace(html[after]) || html[after] == u'/'))
            break;
        at = after;
    }
    // The content starts after the first '>' of the opening tag, so any attributes are skipped.
    const auto start = html.find(u'>', at);
    if (start == std::u16string_view::npos) return std::nullopt;
    std::u16string close(u"</");
    close.append(name);
    // Without a closing tag the text runs to the end of the decoded probe.
    auto end = FindNoCase(html, close, start);
    if (end == std::u16string_view::npos) end = html.size();
    std::u16string text;
    bool inTag = false;
    bool pendingBlank = false;
    for (std::size_t i = start + 1; i < end; ++i) {
        const char16_t c = html[i];
        if (inTag) {
            inTag = c != u'>';
            continue;
        }
        // Inside a title every '<' stays as text, so "<title>a<b</title>" gives "a<b". For other
        // elements, nested tags such as "<b>" are dropped up to their '>'.
        if (c == u'<' && name != u"title") {
            inTag = true;
            continue;
        }
        // A run of blanks becomes one space, and only between words. pendingBlank stays false
        // until some text exists, and a trailing run is never flushed, so "  My \n Page  " gives
        // "My Page".
        if (IsSpace(c)) {
            pendingBlank = !text.empty();
            continue;
        }
        if (pendingBlank) text.push_back(u' ');
        pendingBlank = false;
        text.push_back(c);
    }
    // An element holding only blanks or tags counts as absent, so ExtractHtmlTitle goes on to the
    // h1.
    if (text.empty()) return std::nullopt;
    return text;
}

// Tells whether the '&' at `at` begins an entity reference, so that ContentText leaves it alone.
// It needs at least one letter or digit, then a ';' within 32 characters. "&amp;" and "&#169;"
// pass; "AT&T" and "&;" do not.
bool StartsEntity(std::u16string_view text, std::size_t at) noexcept
{
    // "&name;", "&#123;" or "&#x1F;" within a short reach.
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == u'#') ++i;
    const std::size_t start = i;
    while (i < text.size() && i - start < 32 && IsAlnum(text[i]))
        ++i;
    return i > start && i < text.size() && text[i] == u';';
}

// Reads up to `limit` bytes from the start of the file, looping because one read may return fewer
// bytes than asked. Reading stops at the first read that returns zero. A file that cannot be
// opened gives an empty string, which callers treat as nothing found.
std::string ReadHead(const fs::path& file, std::size_t limit)
{
    std::error_code error;
    const os::File handle = os::OpenForReading(file, error, os::Wait::No);
    if (error) return {};
    std::string head(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const std::size_t n = os::Read(handle, head.data() + got, limit - got, error);
        if (n == 0) break;
        got += n;
    }
    // Shrinks the buffer to what was read, so a 100-byte file gives 100 bytes, not `limit`.
    head.resize(got);
    return head;
}

// Unsigned big- and little-endian readers of 16 and 32 bits at a byte offset. Callers check the
// length before calling.
std::uint32_t Big16(std::string_view b, std::size_t at)
{
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t Big32(std::string_view b, std::size_t at)
{
    return (Big16(b, at) << 16) | Big16(b, at + 2);
}
std::uint32_t Little16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t Little32(std::string_view b, std::size_t at)
{
    return Little16(b, at) | (Little16(b, at + 2) << 16);
}

// Walks JPEG segments from offset 2, just past the start marker. Each segment is 0xFF, a marker
// byte and a big-endian length that counts itself but not the two marker bytes.
std::optional<ImageSize> JpegSize(std::string_view b)
{
    std::size_t at = 2;
    // The bound keeps at+5 through at+8 inside the head, which is where a frame header's sizes are
    // read.
    while (at + 9 < b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        // Repeated 0xFF bytes are fill before a marker and are stepped over one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // Start-of-frame markers carry the size; the others are skipped by their length.
        const bool frame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // A frame header holds the height at offset 5 and the width at offset 7 from the marker,
        // so the two are swapped into ImageSize's width-then-height order.
        if (frame) return ImageSize { Big16(b, at + 7), Big16(b, at + 5) };
        // Skips the segment: one at offset 2 with length 16 moves `at` to 20.
        at += 2 + Big16(b, at + 2);
    }
    return std::nullopt;
}

} // namespace

// For example, file /site/img/a.png with document /site/pages/index.html gives "../img/a.png", and
// a file beside the document gives just its name.
std::u16string RelativePathForDocument(const fs::path& file, const fs::path& document)
{
    const std::u16string full = ForwardSlashes(documents::PathToText(file));
    // A relative form needs both paths absolute and on the same root name (the drive on Windows);
    // otherwise the full path is used.
    if (document.empty() || !document.is_absolute() || !file.is_absolute()) return full;
    if (document.root_name() != file.root_name()) return full;
    const fs::path relative
        = file.lexically_normal().lexically_relative(document.parent_path().lexically_normal());
    // lexically_relative gives an empty path when no relative form exists.
    if (relative.empty()) return full;
    std::u16string text = ForwardSlashes(documents::PathToText(relative));
    if (text.starts_with(u"./")) text.erase(0, 2);
    return text;
}

std::optional<std::u16string> ExtractHtmlTitle(std::string_view head)
{
    // Only the first kTitleProbeBytes bytes are searched, even when the caller passes more.
    if (head.size() > kTitleProbeBytes) head = head.substr(0, kTitleProbeBytes);
    const std::u16string html = Decode(head);
    // The h1 is tried only when there is no non-empty title.
    if (auto title = ElementText(html, u"title")) return title;
    return ElementText(html, u"h1");
}

std::optional<std::u16string> ReadHtmlTitle(const fs::path& file)
{
    const std::string head = ReadHead(file, kTitleProbeBytes);
    // An unreadable or empty file gives nothing without any decoding.
    if (head.empty()) return std::nullopt;
    return ExtractHtmlTitle(head);
}

std::u16string UrlAttribute(std::u16string_view path)
{
    // Each character escaped below is under 0x80, so two hex digits of its low byte encode it
    // fully: a space becomes "%20" and '#' becomes "%23". Characters outside ASCII pass through
    // unchanged.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    out.reserve(path.size());
    for (const char16_t c : path) {
        // '&' becomes an entity rather than "%26", so once the attribute is parsed it reads '&'
        // again and the file name is kept.
        if (c == u'&') {
            out += u"&amp;";
        } else if (c < 0x20 || c == 0x7F || c == u' ' || c == u'"' || c == u'<' || c == u'>' || c == u'#'
            || c == u'%' || c == u'?' || c == u'\'') {
            out.push_back(u'%');
            out.push_back(static_cast<char16_t>(kHex[(c >> 4) & 0xF]));
            out.push_back(static_cast<char16_t>(kHex[c & 0xF]));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Example: "AT&T <x>" becomes "AT&amp;T &lt;x&gt;", while "&copy;" stays as written.
std::u16string ContentText(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (c == u'&' && !StartsEntity(text, i))
            out += u"&amp;";
        else
            out.push_back(c);
    }
    return out;
}

// The title sits at the end of the open part and the caller places the close part after it. Only
// the last file's closing tag has no line break.
LinkParts HyperlinkInsertion(std::u16string_view relativePath, std::u16string_view title, bool last)
{
    return { u"<a href=\"" + UrlAttribute(relativePath) + u"\">" + ContentText(title),
        last ? u"</a>" : u"</a>\r\n" };
}

std::u16string IncludeInsertion(std::u16string_view relativePath)
{
    // The server reads a file path here, not an address: only what would end the attribute or the
    // comment is encoded.
    std::u16string path(relativePath);
    // Quotes go first, so "a--b\"c" becomes "a--b%22c" and then "a%2D%2Db%22c".
    ReplaceAll(path, u"\"", u"%22");
    ReplaceAll(path, u"--", u"%2D%2D");
    return u"<!--#include file=\"" + path + u"\"-->\r\n";
}

std::u16string ObjectInsertion(std::u16string_view relativePath, std::u16string_view fileName,
    const std::optional<CodeTemplate>& swfTemplate)
{
    const std::u16string url = UrlAttribute(relativePath);
    // The extension is the text from the last dot, compared without regard to case. "Intro.SWF"
    // counts; "swf" with no dot does not.
    const auto dot = fileName.rfind(u'.');
    const bool swf = dot != std::u16string_view::npos && EqualsNoCase(fileName.substr(dot), u".swf");
    if (swf) {
        // Every "%fmt%" in `before` gets the escaped path, and `after` is appended unchanged.
        if (swfTemplate) {
            std::u16string text = swfTemplate->before;
            ReplaceAll(text, u"%fmt%", url);
            return text + swfTemplate->after;
        }
        return u"<object type=\"application/x-shockwave-flash\" data=\"" + url
            + u"\">\r\n<param name=\"movie\" value=\"" + url + u"\">\r\n</object>";
    }
    return u"<object data=\"" + url + u"\"></object>";
}

std::u16string ImageInsertion(
    std::u16string_view relativePath, std::optional<std::uint32_t> width, std::optional<std::uint32_t> height)
{
    std::u16string text = u"<img src=\"" + UrlAttribute(relativePath) + u"\"";
    // Size attributes are written only when both dimensions are known; one alone is left out.
    if (width && height) {
        text += u" width=\"" + ToU16(*width) + u"\" height=\"" + ToU16(*height) + u"\"";
    }
    return text + u" alt=\"\" />";
}

std::optional<ImageSize> ReadImageSize(const fs::path& file)
{
    // An unreadable file gives an empty head and so no size.
    return ImageSizeFromHead(ReadHead(file, kImageProbeBytes));
}

std::optional<ImageSize> ImageSizeFromHead(std::string_view b)
{
    // PNG: the signature is followed by the IHDR chunk, whose big-endian width and height sit at
    // offsets 16 and 20.
    if (b.size() >= 24 && b.starts_with("\x89PNG\r\n\x1A\n")) return ImageSize { Big32(b, 16), Big32(b, 20) };
    // GIF: the logical screen width and height, little-endian, at offsets 6 and 8.
    if (b.size() >= 10 && (b.starts_with("GIF87a") || b.starts_with("GIF89a")))
        return ImageSize { Little16(b, 6), Little16(b, 8) };
    // BMP: the width is at 18 and the height at 22 as a signed value. A negative height marks a
    // top-down bitmap, so -100 gives 100. Negating in 64 bits keeps the smallest int32 from
    // overflowing.
    if (b.size() >= 26 && b.starts_with("BM")) {
        const auto height = static_cast<std::int32_t>(Little32(b, 22));
        return ImageSize { Little32(b, 18),
            static_cast<std::uint32_t>(height < 0 ? -static_cast<std::int64_t>(height) : height) };
    }
    // JPEG: JpegSize walks the segments and gives nothing when it runs off the end of the head.
    if (b.size() >= 4 && b.starts_with("\xFF\xD8")) return JpegSize(b);
    return std::nullopt;
}

// Linear lookup by exact key. With Ctrl held, HTML files get an include and images get a link;
// without it, HTML files get a link and images get an img element. So "png" gives the image
// template and "png^c" gives the link.
std::optional<std::u16string_view> DragTemplate(std::u16string_view key)
{
    struct Row {
        std::u16string_view key;
        std::u16string_view text;
    };
    static constexpr std::u16string_view kInclude = u"<!--#include file=\"%1\"-->";
    static constexpr std::u16string_view kLink = u"<a href=\"%1\">%data%</a>";
    static constexpr std::u16string_view kScript = u"<script type=\"text/javascript\" src=\"%1\"></script>";
    static constexpr std::u16string_view kImage = u"<img src=\"%1\" />";
    // clang-format off
    static constexpr Row kRows[] = {
        {u"htm^c", kInclude}, {u"html^c", kInclude},
        {u"php", u"<? include\"%1\"; ?>"},
        {u"css", u"<link href=\"%1\" rel=\"stylesheet\" type=\"text/css\" media=\"screen\">"},
        {u"js", kScript},
        {u"png", kImage}, {u"gif", kImage}, {u"jpeg", kImage}, {u"jpg", kImage},
        {u"php^c", kLink}, {u"htm", kLink}, {u"html", kLink},
        {u"css^c", u"<link href=\"%1\" rel=\"stylesheet\">"},
        {u"js^c", kScript},
        {u"png^c", kLink}, {u"gif^c", kLink}, {u"jpeg^c", kLink}, {u"jpg^c", kLink},
    };
    // clang-format on
    for (const auto& row : kRows)
        if (row.key == key) return row.text;
    // Unknown extensions and keys with other suffixes give nothing, and the drag then offers the
    // bare path.
    return std::nullopt;
}

std::u16string BuildDragText(
    std::span<const DragFile> files, const fs::path& document, const DragOptions& options)
{
    std::u16string out;
    for (const auto& file : files) {
        // "%1" alone means the plain path. It stays that way when Alt is held, when the document
        // type uses no templates, or when the extension has no template.
        std::u16string text = u"%1";
        if (!options.alt && options.usesTemplates) {
            std::u16string key = ToLower(documents::PathToText(file.path.extension()));
            // extension() keeps its dot, which is removed here, so "a.PNG" gives the key "png".
            if (!key.empty() && key.front() == u'.') key.erase(0, 1);
            if (options.ctrl) key += u"^c";
            if (const auto found = DragTemplate(key)) text = std::u16string(*found);
        }
        std::u16string path = documents::PathToText(file.path);
        // The path becomes relative when there is a document and both paths share a root name; if
        // no relative form exists, the full path stays.
        if (!document.empty() && document.root_name() == file.path.root_name()) {
            const fs::path relative
                = file.path.lexically_normal().lexically_relative(document.parent_path().lexically_normal());
            if (!relative.empty()) path = documents::PathToText(relative);
        }
        // Both separators are checked because slashes are converted only on the next line.
        if (path.starts_with(u".\\") || path.starts_with(u"./")) path.erase(0, 2);
        // Template text always gets forward slashes; a plain path gets them only when the document
        // type asks for them.
        if (options.usesTemplates || options.forwardSlashes) path = ForwardSlashes(std::move(path));
        // The title goes into markup; the path into an attribute value (a template without markup
        // gets the path as it is).
        const bool markup = text != u"%1";
        // Example: with the link template, file "dir/a b.htm" and title "A & B", the result is <a
        // href="dir/a%20b.htm">A &amp; B</a>.
        ReplaceAll(text, u"%data%", ContentText(file.title));
        ReplaceAll(text, u"%1", markup ? UrlAttribute(path) : path);
        // Files are joined by "\r\n", with none after the last one.
        if (!out.empty()) out += u"\r\n";
        out += text;
    }
    return out;
}

// Example: for "file2" against "file10" the letters match, then the digit runs "2" and "10" have
// lengths 1 and 2, so the result is -1. "a007" and "a7" compare equal.
int CompareLogical(std::u16string_view a, std::u16string_view b) noexcept
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && IsDigit(a[ei]))
                ++ei;
            while (ej < b.size() && IsDigit(b[ej]))
                ++ej;
            // Leading zeros do not count; then the longer run is the larger number.
            std::size_t si = i;
            std::size_t sj = j;
            // These loops always keep one digit, so "000" counts as "0" rather than an empty run.
            while (si + 1 < ei && a[si] == u'0')
                ++si;
            while (sj + 1 < ej && b[sj] == u'0')
                ++sj;
            // Comparing run lengths first means no digit run is ever turned into a number, so runs
            // of any length cannot overflow.
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            for (; si < ei; ++si, ++sj)
                if (a[si] != b[sj]) return a[si] < b[sj] ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const char16_t ca = ToLower(a[i]);
        const char16_t cb = ToLower(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one string is a prefix of the other, the shorter one sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

WorkspacePlan PlanWorkspace(std::span<const fs::path> selected, const fs::path& folder)
{
    WorkspacePlan plan;
    // Workspace files (".nbw" in any case) are left out of the plan and only flagged.
    for (const auto& file : selected) {
        if (EqualsNoCase(documents::PathToText(file.extension()), u".nbw"))
            plan.droppedWorkspaceFiles = true;
        else
            plan.files.push_back(file);
    }
    // The sort is stable, so paths that compare equal, such as "a7" and "a007", keep their
    // selection order. The whole path text is compared, not just the name.
    std::stable_sort(plan.files.begin(), plan.files.end(), [](const fs::path& a, const fs::path& b) {
        return CompareLogical(documents::PathToText(a), documents::PathToText(b)) < 0;
    });
    // A folder path ending in a separator, or a bare root, has an empty filename, so the
    // WorkspaceBar text names the file instead.
    std::u16string name = documents::PathToText(folder.filename());
    if (name.empty()) name = std::u16string(WorkspaceText(str::WorkspaceBar));
    plan.proposedPath = folder / documents::PathFromText(name + u".nbw");
    return plan;
}

} // namespace nw::workspace
