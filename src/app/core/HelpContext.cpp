// Help requests to help-book actions, and the search for the book.
#include "app/core/HelpContext.h"

#include "base/core/Utf16.h"

namespace nw::app
{
namespace
{

namespace fs = std::filesystem;

// A help context id and the book page it opens; the first row with a matching id wins.
struct ContextPage {
    std::int32_t context;
    std::u16string_view page;
};

// Commands and windows that have a page of their own.
constexpr ContextPage kContextPages[] = {
    { kMainFrameHelpContext, u"getting_started.html" },
    { kDocumentFrameHelpContext, u"getting_started.html" },
    { CommandHelpContext(30421), u"document_types.html" },
    { CommandHelpContext(27034), u"workspaces.html" },
    { CommandHelpContext(27035), u"workspaces.html" },
    { CommandHelpContext(27016), u"find_in_files.html" },
    { CommandHelpContext(30245), u"html_commands.html" },
    { CommandHelpContext(30069), u"ftp.html" },
    { CommandHelpContext(30095), u"ftp.html" },
    { CommandHelpContext(30100), u"ftp.html" },
    { CommandHelpContext(30124), u"keyboard_map.html" },
    { CommandHelpContext(30242), u"user_tools.html" },
    { CommandHelpContext(30246), u"user_tools.html" },
    { CommandHelpContext(30272), u"user_tools.html" },
    // Panes of the workspace bar: the window base 0x50000 plus the pane's control id.
    { 0x50000 + 22003, u"workspaces.html#colour_themes" },
    { 0x50000 + 22005, u"workspaces.html#outline" },
};

// A topic string from an options page and the book page, with its section anchor, that describes
// it.
struct TopicPage {
    std::u16string_view topic;
    std::u16string_view page;
};

// The options pages' topics: one page of the book describes the sheet, a section per page.
constexpr std::u16string_view kOptionsOverviewPage = u"options.html";
constexpr TopicPage kTopicPages[] = {
    { u"options_general", u"options.html#general" },
    { u"options_editor", u"options.html#editor" },
    { u"options_languages", u"options.html#languages" },
    { u"options_html_elements", u"options.html#html_elements" },
    { u"options_file_pairs", u"options.html#file_pairs" },
    { u"options_output", u"options.html#output" },
    { u"browsers", u"options.html#browsers" },
    { u"web-servers", u"options.html#web_servers" },
    { u"options_ftp_accounts", u"options.html#ftp_accounts" },
};

} // namespace

std::optional<std::u16string_view> HelpPageForTopic(std::u16string_view topic) noexcept
{
    // Linear search with an exact, case-sensitive match; an unknown topic gives nothing.
    for (const auto& row : kTopicPages)
        if (row.topic == topic) return row.page;
    return std::nullopt;
}

// Collapses each range onto one context so a whole range shares a single page lookup: 96000
// becomes 95957 and 96150 becomes 92570; contexts outside the three ranges pass through unchanged.
std::int32_t CanonicalHelpContext(std::int32_t context) noexcept
{
    if (context >= 95957 && context <= 96035) return 95957;
    if (context >= 96146 && context <= 96155) return 92570;
    if (context >= 96136 && context <= 96145) return 92571;
    return context;
}

std::optional<std::u16string_view> HelpPageForContext(std::int32_t context) noexcept
{
    for (const auto& row : kContextPages)
        if (row.context == context) return row.page;
    return std::nullopt;
}

HelpAction DecideHelpAction(const HelpRequest& request)
{
    switch (request.kind) {
    case HelpRequest::Kind::Context: {
        // The document frame's context, asked for from a menu command, opens the contents instead
        // of its own page.
        if (request.context == kDocumentFrameHelpContext && request.inMenuCommand)
            return { HelpAction::Kind::Contents, {}, {} };
        // The context is made canonical before the lookup; a context with no page gives a default
        // action.
        if (const auto page = HelpPageForContext(CanonicalHelpContext(request.context)))
            return { HelpAction::Kind::Page, std::u16string(*page), {} };
        return {};
    }
    case HelpRequest::Kind::Keyword:
        // The keyword is trimmed before use, so "  tables " looks up "tables" and a blank keyword
        // gives a default action.
        if (!TrimView(request.keyword).empty())
            return { HelpAction::Kind::KeywordLookup, {}, std::u16string(TrimView(request.keyword)) };
        return {};
    case HelpRequest::Kind::Topic:
        // A page without a topic of its own still gets the description of the sheet it sits in.
        return { HelpAction::Kind::Page,
            std::u16string(HelpPageForTopic(request.keyword).value_or(kOptionsOverviewPage)), {} };
    case HelpRequest::Kind::Default:
        break;
    }
    return {};
}

std::vector<fs::path> HelpResourceFolders(const fs::path& exeFolder, const fs::path& sourceResources)
{
    // Search order: beside the executable, then the share folder next to its parent, then the
    // source tree; an empty argument adds nothing. For "/opt/nw/bin" the first two are
    // "/opt/nw/bin/resources" and a folder under "/opt/nw/share".
    std::vector<fs::path> folders;
    if (!exeFolder.empty()) {
        folders.push_back(exeFolder / "resources");
        folders.push_back(exeFolder.parent_path() / "share" / "nimbra-writer");
    }
    if (!sourceResources.empty()) folders.push_back(sourceResources);
    return folders;
}

std::optional<fs::path> FindHelpProject(std::span<const fs::path> folders)
{
    for (const auto& folder : folders) {
        const auto project = folder / "help" / kHelpProjectName;
        std::error_code ignored;
        // The first folder holding help/<kHelpProjectName> as a regular file wins; a folder that
        // cannot be checked counts as not holding it.
        if (fs::is_regular_file(project, ignored)) return project;
    }
    return std::nullopt;
}

} // namespace nw::app
