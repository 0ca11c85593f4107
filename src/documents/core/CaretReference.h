// The file named at the caret ("page.htm#top" in href="page.htm#top"): how it resolves, what the menu
// says, and where it may be opened.
#pragma once

#include "base/core/TextBuffer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

struct CaretReference {
    std::u16string displayName; // the token as written, without its bookmark
    std::filesystem::path path;
    std::u16string bookmark; // "#name", or empty
};

// The text around the caret between the nearest double quote, ', = or ( before it and the nearest ',
// double quote, >, ) or space after it, at most 130 characters.
[[nodiscard]] std::optional<std::u16string> CaretReferenceToken(const ITextBuffer& buffer, TextPos caret);

// Nothing for an untitled document (a path without a folder), or when neither the token as it stands
// (absolute, or relative to `currentFolder`) names a file, nor the token beside the document names a
// file or folder. "file://" is dropped; backslashes are folder separators.
[[nodiscard]] std::optional<CaretReference> ResolveCaretReference(
    std::u16string_view token, std::u16string_view documentPath, const std::filesystem::path& currentFolder);

// "Open file "page.htm" at #top" and "Copy "page.htm" To...".
[[nodiscard]] std::u16string OpenFileMenuText(const CaretReference& reference);
[[nodiscard]] std::u16string CopyFileMenuText(const CaretReference& reference);

// The texts a bookmark is looked for, in turn: NAME="name", NAME='name', NAME=name, name.
[[nodiscard]] std::vector<std::u16string> BookmarkSearchTexts(std::u16string_view name);
// "Couldn't find the bookmark "name"."
[[nodiscard]] std::u16string BookmarkNotFoundText(std::u16string_view name);

// Where Open file sends a file. Text opens in the editor whatever its type says (a script is shown,
// never run); a file that is not text goes to the desktop's opener only when its type is a document
// type (pictures, sound, video, PDF, office documents, fonts) and it is not executable; anything else
// is refused.
enum class OpenTarget { Editor, Desktop, Refused };
[[nodiscard]] OpenTarget ChooseOpenTarget(std::u16string_view mimeType, bool isText, bool isExecutable);
[[nodiscard]] bool IsDocumentMimeType(std::u16string_view mimeType);

// The MIME type of a file name from shared-mime-info's globs2 text ("weight:type:glob" lines): the
// heaviest matching "*.ext" glob, case-insensitively, the longest extension winning ties; empty when none.
[[nodiscard]] std::u16string MimeTypeFromGlobs(std::string_view globs2, std::u16string_view fileName);

} // namespace nw::documents
