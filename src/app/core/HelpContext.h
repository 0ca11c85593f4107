// Which help topic a help request shows, and where the help book is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::app
{

// Help contexts of commands and of windows, numbered as the help book's map numbers them: a command
// id or a window's resource id plus a fixed base.
inline constexpr std::int32_t kHelpCommandBase = 0x10000;
inline constexpr std::int32_t kHelpResourceBase = 0x20000;
[[nodiscard]] constexpr std::int32_t CommandHelpContext(std::int32_t commandId) noexcept
{
    return kHelpCommandBase + commandId;
}
[[nodiscard]] constexpr std::int32_t ResourceHelpContext(std::int32_t resourceId) noexcept
{
    return kHelpResourceBase + resourceId;
}
// The document window's own context; during a menu command it stands for the table of contents.
inline constexpr std::int32_t kDocumentFrameHelpContext = ResourceHelpContext(129);
inline constexpr std::int32_t kMainFrameHelpContext = ResourceHelpContext(128);

struct HelpRequest {
    // Topic: a named topic of the book (an options page's `HelpTopic()`), given in `keyword`.
    enum class Kind { Default, Context, Keyword, Topic };
    Kind kind = Kind::Default;
    std::int32_t context = 0;
    std::u16string keyword;
    bool inMenuCommand = false; // the request comes from a menu command (Help Topics, F1)
};

struct HelpAction {
    enum class Kind { DefaultTopic, Contents, Page, KeywordLookup };
    Kind kind = Kind::DefaultTopic;
    std::u16string page {}; // Page: the book's HTML file
    std::u16string keyword {}; // KeywordLookup: the index entry to look for (the index shows when none)
    friend bool operator==(const HelpAction&, const HelpAction&) = default;
};

// Groups of commands share one topic: the document types 30421-30499, the recent workspaces
// 30600-30609 and the workspace file pickers 30610-30619. Other contexts stand for themselves.
[[nodiscard]] std::int32_t CanonicalHelpContext(std::int32_t context) noexcept;

// The book's page for a context; nothing when the book has none (the caller shows the default topic).
[[nodiscard]] std::optional<std::u16string_view> HelpPageForContext(std::int32_t context) noexcept;

// The book's page for a named topic (a file, perhaps with an anchor); nothing for an unknown topic.
[[nodiscard]] std::optional<std::u16string_view> HelpPageForTopic(std::u16string_view topic) noexcept;

// The request's action: a named topic opens its page (the options overview when the book has none);
// a context opens its page (the table of contents for the document window
// during a menu command; the default topic when the book has no page for it), a keyword with
// visible text is looked up, anything else shows the default topic.
[[nodiscard]] HelpAction DecideHelpAction(const HelpRequest& request);

// The help project's file name inside the "help" folder of the program's resources.
inline constexpr std::string_view kHelpProjectName = "nimbra-writer.hhp";

// The resource folders to look in, in order: "resources" beside the executable (a build tree),
// "../share/nimbra-writer" (an installation), then the source tree's resources when known.
[[nodiscard]] std::vector<std::filesystem::path> HelpResourceFolders(
    const std::filesystem::path& exeFolder, const std::filesystem::path& sourceResources);
// The first "<folder>/help/nimbra-writer.hhp" that exists; nothing when none does.
[[nodiscard]] std::optional<std::filesystem::path> FindHelpProject(
    std::span<const std::filesystem::path> folders);

} // namespace nw::app
