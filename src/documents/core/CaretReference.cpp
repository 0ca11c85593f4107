// Caret references: the token, its resolution against the document's folder, and the open decision.
#include "documents/core/CaretReference.h"

#include "base/core/StringTable.h"
#include "base/core/TextBufferOps.h"
#include "base/core/Utf16.h"
#include "documents/core/EditorCommands.h"

#include <algorithm>
#include <system_error>

namespace nw::documents
{
namespace
{

namespace fs = std::filesystem;

// A case-insensitive prefix test, used for the MIME type families in IsDocumentMimeType. The size
// check comes first, so a text shorter than the prefix is false without comparing.
bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::optional<std::u16string> CaretReferenceToken(const ITextBuffer& buffer, TextPos caret)
{
    // The token runs from after the nearest opening delimiter to before the nearest closing
    // delimiter, capped at 130 characters. A caret between two adjacent quotes gives an empty
    // token, treated the same as no token.
    const auto token = GetTokenizedSelection(buffer, caret, u"\"'=(", u"'\">) ", 130, false);
    if (!token || token->text.empty()) return std::nullopt;
    return token->text;
}

std::optional<CaretReference> ResolveCaretReference(
    std::u16string_view token, std::u16string_view documentPath, const fs::path& currentFolder)
{
    CaretReference out;
    std::u16string name(token);
    // Splits at the first '#' and keeps the '#' in the bookmark, so "page.htm#top" gives bookmark
    // "#top" and name "page.htm". A token that is only "#top" leaves an empty name, which is
    // rejected below.
    if (const auto hash = name.find(u'#'); hash != std::u16string::npos) {
        out.bookmark = name.substr(hash);
        name.resize(hash);
    }
    // A document path with no slash or backslash has no folder to resolve against, so untitled
    // documents never resolve.
    if (documentPath.find_first_of(u"\\/") == std::u16string_view::npos) return std::nullopt;
    for (auto at = name.find(u"file://"); at != std::u16string::npos; at = name.find(u"file://"))
        name.erase(at, 7);
    if (name.empty()) return std::nullopt;
    std::u16string asPath = name;
#ifndef _WIN32
    // Outside Windows, backslashes become separators, so "sub\page.htm" is looked up as
    // "sub/page.htm". The display name keeps the backslashes.
    std::replace(asPath.begin(), asPath.end(), u'\\', u'/');
#endif
    std::error_code error;
    const fs::path stands(asPath);
    // The first try resolves a relative token against the caller's current folder, not the
    // document's folder.
    const fs::path standing = stands.is_absolute() ? stands : currentFolder / stands;
    // The error_code overloads make a missing or unreadable path a plain false instead of an
    // exception. This first try accepts only a regular file.
    if (fs::is_regular_file(standing, error)) {
        out.path = standing;
    } else {
        // The fallback joins the token to the document's folder, keeping the trailing separator. A
        // separator is known to exist because of the check above. This branch accepts anything
        // that exists, folders included.
        std::u16string folder(documentPath);
        const auto slash = folder.find_last_of(u"\\/");
        folder.resize(slash + 1);
        out.path = fs::path(folder) / stands;
        if (!fs::exists(out.path, error)) return std::nullopt;
    }
    out.displayName = name;
    return out;
}

std::u16string OpenFileMenuText(const CaretReference& reference)
{
    // With a bookmark, the "at" text and the bookmark follow the file name, for example "...
    // page.htm at #top".
    auto text = FormatString1(EditorText(str::OpenFileFormat), reference.displayName);
    if (!reference.bookmark.empty())
        text.append(u" ").append(EditorText(str::At)).append(u" ").append(reference.bookmark);
    return text;
}

std::u16string CopyFileMenuText(const CaretReference& reference)
{
    return FormatString1(EditorText(str::CopyFileFormat), reference.displayName);
}

std::vector<std::u16string> BookmarkSearchTexts(std::u16string_view name)
{
    const std::u16string n(name);
    // Ordered from the most specific to the bare name. For "top" this gives NAME="top",
    // NAME='top', NAME=top, then top.
    return { u"NAME=\"" + n + u"\"", u"NAME='" + n + u"'", u"NAME=" + n, n };
}

std::u16string BookmarkNotFoundText(std::u16string_view name)
{
    return std::u16string(EditorText(str::BookmarkNotFound)) + u" \"" + std::u16string(name) + u"\".";
}

bool IsDocumentMimeType(std::u16string_view type)
{
    // Family prefixes match case-insensitively. For example, "Image/PNG" counts as a document
    // type.
    for (const std::u16string_view prefix : { u"image/", u"audio/", u"video/", u"font/",
             u"application/vnd.oasis.opendocument.", u"application/vnd.openxmlformats-officedocument.",
             u"application/vnd.ms-excel", u"application/vnd.ms-powerpoint" })
        if (StartsWith(type, prefix)) return true;
    for (const std::u16string_view exact : { u"application/pdf", u"application/msword", u"application/rtf",
             u"application/epub+zip", u"application/postscript", u"application/zip" })
        if (EqualsNoCase(type, exact)) return true;
    return false;
}

OpenTarget ChooseOpenTarget(std::u16string_view mimeType, bool isText, bool isExecutable)
{
    // Text wins before the executable flag is looked at, so a text script always opens in the
    // editor.
    if (isText) return OpenTarget::Editor;
    if (!isExecutable && IsDocumentMimeType(mimeType)) return OpenTarget::Desktop;
    return OpenTarget::Refused;
}

std::u16string MimeTypeFromGlobs(std::string_view globs2, std::u16string_view fileName)
{
    const auto lowerName = ToLower(fileName);
    std::u16string best;
    // Starting at -1 lets a weight-0 match still be taken.
    long bestWeight = -1;
    std::size_t bestLength = 0;
    std::size_t start = 0;
    while (start < globs2.size()) {
        auto end = globs2.find('\n', start);
        if (end == std::string_view::npos) end = globs2.size();
        const auto line = globs2.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const auto c1 = line.find(':');
        // The second colon is searched only when a first colon exists. Lines without two colons
        // are skipped.
        const auto c2 = c1 == std::string_view::npos ? c1 : line.find(':', c1 + 1);
        if (c2 == std::string_view::npos) continue;
        auto glob = line.substr(c2 + 1);
        // Cuts off an optional fourth field, so the glob ends at the next colon.
        if (const auto c3 = glob.find(':'); c3 != std::string_view::npos) glob = glob.substr(0, c3);
        // Only "*.ext" globs: the ones a file name's extension decides.
        if (glob.size() < 3 || glob[0] != '*' || glob[1] != '.'
            || glob.find_first_of("*?[", 1) != std::string_view::npos)
            continue;
        // The extension keeps its dot: "*.tar.gz" gives ".tar.gz".
        const auto ext = ToLower(Utf8ToUtf16(glob.substr(1)));
        // The name must be strictly longer than the extension. A file named just ".gz" therefore
        // does not match "*.gz", but "a.gz" does.
        if (lowerName.size() <= ext.size()
            || lowerName.compare(lowerName.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        long weight = 0;
        // Non-digit characters in the weight field are skipped. A weight field that is not a
        // number therefore counts as 0.
        for (const char ch : line.substr(0, c1))
            weight = ch >= '0' && ch <= '9' ? weight * 10 + (ch - '0') : weight;
        // For "a.tar.gz", the lines "50:application/gzip:*.gz" and
        // "50:application/x-compressed-tar:*.tar.gz" tie on weight. The longer ".tar.gz" wins. On
        // a full tie, the line read first stays.
        if (weight > bestWeight || (weight == bestWeight && ext.size() > bestLength)) {
            bestWeight = weight;
            bestLength = ext.size();
            // The type is the text between the first two colons.
            best = Utf8ToUtf16(line.substr(c1 + 1, c2 - c1 - 1));
        }
    }
    return best;
}

} // namespace nw::documents
