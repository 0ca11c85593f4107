// What the Files pane puts into a document: a file's path relative to the document, its title, the
// markup of the insert commands and of a drag, and the plan of a workspace made from chosen files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::workspace
{

namespace fs = std::filesystem;

// The file's path relative to the document's folder with forward slashes and no leading "./"; the
// file's full path with forward slashes when there is no relative one (a document without a path, a
// file on another drive).
[[nodiscard]] std::u16string RelativePathForDocument(const fs::path& file, const fs::path& document);

// The text of the first title element, or of the first level-1 heading when there is no title, in
// the first 4095 bytes of a file (UTF-16 with a byte-order mark, UTF-8 with a mark or a declared
// charset, else Windows-1252); blanks run together, tags inside the heading left out. Nothing when
// neither is there or the text is empty.
inline constexpr std::size_t kTitleProbeBytes = 4095;
[[nodiscard]] std::optional<std::u16string> ExtractHtmlTitle(std::string_view head);
// Reads the first bytes of the file for ExtractHtmlTitle.
[[nodiscard]] std::optional<std::u16string> ReadHtmlTitle(const fs::path& file);

// ---- escaping: file names and titles are outside text

// A path made safe for an href or src attribute value: characters that end the value or change what
// the address means (space, '"', '<', '>', '#', '%', '?', '\'', control characters) are %-encoded, and
// '&' becomes "&amp;".
[[nodiscard]] std::u16string UrlAttribute(std::u16string_view path);
// Text made safe as element content: '&' (unless it starts an entity), '<' and '>' become entities.
[[nodiscard]] std::u16string ContentText(std::u16string_view text);

// ---- the insert commands (the list's context menu)

struct LinkParts {
    std::u16string open; // "<a href=\"path\">title"
    std::u16string close; // "</a>\r\n", or "</a>" after the last file
};
[[nodiscard]] LinkParts HyperlinkInsertion(
    std::u16string_view relativePath, std::u16string_view title, bool last);
[[nodiscard]] std::u16string IncludeInsertion(std::u16string_view relativePath);
// `swfTemplate` is the snippet store's "SWF.Object" (its two texts) when there is one.
struct CodeTemplate {
    std::u16string before; // "%fmt%" stands for the path
    std::u16string after;
};
[[nodiscard]] std::u16string ObjectInsertion(std::u16string_view relativePath, std::u16string_view fileName,
    const std::optional<CodeTemplate>& swfTemplate);
[[nodiscard]] std::u16string ImageInsertion(std::u16string_view relativePath,
    std::optional<std::uint32_t> width, std::optional<std::uint32_t> height);
// Width and height of a PNG, GIF, JPEG or BMP from its first bytes; nothing for anything else.
struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
inline constexpr std::size_t kImageProbeBytes = 64 * 1024;
[[nodiscard]] std::optional<ImageSize> ImageSizeFromHead(std::string_view head);
// Reads the first bytes of the file for ImageSizeFromHead.
[[nodiscard]] std::optional<ImageSize> ReadImageSize(const fs::path& file);

// ---- drag

// The template for a key: a lower-case extension without its dot, with "^c" appended while Ctrl is held.
[[nodiscard]] std::optional<std::u16string_view> DragTemplate(std::u16string_view key);

struct DragFile {
    fs::path path;
    std::u16string title; // the file's title, else its name
};
struct DragOptions {
    bool ctrl = false;
    bool alt = false; // no template is looked up while Alt is held
    bool usesTemplates = true; // the document type uses templates
    bool forwardSlashes = true; // the document type wants forward slashes
};
// The text a drag offers: each file's template with "%1" the path relative to the document and
// "%data%" its title, joined with "\r\n". Without a template the text is the path.
[[nodiscard]] std::u16string BuildDragText(
    std::span<const DragFile> files, const fs::path& document, const DragOptions& options);

// ---- Create Workspace On Selected Files

struct WorkspacePlan {
    std::vector<fs::path> files; // in the system's logical order (digits compared as numbers)
    bool droppedWorkspaceFiles = false; // message 363
    fs::path proposedPath; // folder/<folder name>.nbw, or folder/Workspace.nbw
};
[[nodiscard]] WorkspacePlan PlanWorkspace(std::span<const fs::path> selected, const fs::path& folder);
// Negative, zero or positive: runs of digits compare as numbers, the rest without regard to case.
[[nodiscard]] int CompareLogical(std::u16string_view a, std::u16string_view b) noexcept;

} // namespace nw::workspace
