// Help requests map to the help book's topics; the book is found and has every page the map names.
#include "app/core/HelpContext.h"

#include "AppTestSupport.h"
#include "base/core/Utf16.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::app;
namespace fs = std::filesystem;
using Kind = HelpAction::Kind;

// Builds a context-kind request with no keyword or topic text. inMenu defaults to false, and only
// the menu-command row in the table below passes true.
HelpRequest Context(std::int32_t context, bool inMenu = false)
{
    return { HelpRequest::Kind::Context, context, {}, inMenu };
}

// One table row: a label that is printed when the row fails, the request to decide, and the whole
// action DecideHelpAction must return for it.
struct HelpCase {
    const char* what;
    HelpRequest request;
    HelpAction action;
};

// Paired rows check both ends of a context range, plus the first value past it, so a range shifted
// by one fails. Unknown contexts and blank keywords fall back to the default topic. An unknown or
// empty topic instead falls back to the options page. The keyword row shows the surrounding blanks
// being trimmed from "  table ".
const HelpCase kHelpCases[] = {
    { "document types share one topic (first)", Context(95957), { Kind::Page, u"document_types.html" } },
    { "document types share one topic (last)", Context(96035), { Kind::Page, u"document_types.html" } },
    { "just past the document types", Context(96036), { Kind::DefaultTopic } },
    { "workspace file pickers", Context(96146), { Kind::Page, u"workspaces.html" } },
    { "workspace file pickers (last)", Context(96155), { Kind::Page, u"workspaces.html" } },
    { "recent workspaces", Context(96136), { Kind::Page, u"workspaces.html" } },
    { "recent workspaces (last)", Context(96145), { Kind::Page, u"workspaces.html" } },
    { "document window during a menu command", Context(131201, true), { Kind::Contents } },
    { "document window otherwise", Context(131201), { Kind::Page, u"getting_started.html" } },
    { "a command with its own page", Context(CommandHelpContext(27016)),
        { Kind::Page, u"find_in_files.html" } },
    { "a context the book doesn't know", Context(12345), { Kind::DefaultTopic } },
    { "the outline pane", Context(0x50000 + 22005), { Kind::Page, u"workspaces.html#outline" } },
    { "the colour themes pane", Context(0x50000 + 22003), { Kind::Page, u"workspaces.html#colour_themes" } },
    { "keyword lookup", { HelpRequest::Kind::Keyword, 0, u"  table ", false },
        { Kind::KeywordLookup, {}, u"table" } },
    { "blank keyword", { HelpRequest::Kind::Keyword, 0, u" \t", false }, { Kind::DefaultTopic } },
    { "plain request", {}, { Kind::DefaultTopic } },
    { "an options page's topic", { HelpRequest::Kind::Topic, 0, u"browsers", false },
        { Kind::Page, u"options.html#browsers" } },
    { "a page without a topic gets the sheet's page", { HelpRequest::Kind::Topic, 0, u"", false },
        { Kind::Page, u"options.html" } },
    { "a topic the book doesn't know", { HelpRequest::Kind::Topic, 0, u"no-such-page", false },
        { Kind::Page, u"options.html" } },
};

// The fixture is empty; it exists only so TEST_P can take HelpCase rows as parameters.
class HelpCases : public testing::TestWithParam<HelpCase>
{
};

TEST_P(HelpCases, Decide)
{
    // Compares whole HelpAction values, so kind, page and keyword must all match. The label is
    // streamed so a failing row names itself.
    EXPECT_EQ(DecideHelpAction(GetParam().request), GetParam().action) << GetParam().what;
}

// ValuesIn makes one test per row of kHelpCases.
INSTANTIATE_TEST_SUITE_P(Requests, HelpCases, testing::ValuesIn(kHelpCases));

fs::path SourceResources()
{
    // Reaches the source tree's resources folder from the compiled-in test data folder, two levels
    // up. The help-book tests below read the real project from there.
    return fs::path(NW_TEST_DATA_DIR) / ".." / ".." / "resources";
}

TEST(HelpBook, EveryMappedPageIsInTheBook)
{
    // No executable folder is passed, so the project has to be found through the source resources
    // path.
    const auto project = FindHelpProject(HelpResourceFolders({}, SourceResources()));
    // ASSERT stops the test here, because every later step reads files beside the project.
    ASSERT_TRUE(project);
    const auto hhp = test::ReadFile(*project);
    const auto contents = test::ReadFile(project->parent_path() / "contents.hhc");
    // These contexts, plus the command contexts appended below, must each map to a page. That page
    // must exist beside the project and be named in both the project file and the contents file.
    std::vector<std::int32_t> contexts { kMainFrameHelpContext, kDocumentFrameHelpContext, 95957, 92570,
        92571 };
    // Command ids go through CommandHelpContext, so the test follows whatever mapping that
    // function applies to commands.
    for (const std::int32_t command : { 27016, 30245, 30069, 30095, 30100, 30124, 30242, 30246, 30272 })
        contexts.push_back(CommandHelpContext(command));
    for (const auto context : contexts) {
        const auto page = HelpPageForContext(context);
        ASSERT_TRUE(page) << context;
        const auto name = Utf16ToUtf8(*page);
        // Page names are taken relative to the folder that holds the project file.
        EXPECT_TRUE(fs::is_regular_file(project->parent_path() / name)) << name;
        // This is a plain substring search, so a longer listed name that contains this one would
        // also pass.
        EXPECT_NE(hhp.find(name), std::string::npos) << name << " is not listed in the project";
        EXPECT_NE(contents.find(name), std::string::npos) << name << " is not in the contents";
    }
}

TEST(HelpBook, EveryOptionsTopicHasItsSection)
{
    const auto project = FindHelpProject(HelpResourceFolders({}, SourceResources()));
    ASSERT_TRUE(project);
    const auto hhp = test::ReadFile(*project);
    // Each options topic must map to "file#anchor". The loop splits at '#', looks for the file
    // name in the project, then looks for name="anchor" in that file's text.
    for (const std::u16string_view topic : { u"options_general", u"options_editor", u"options_languages",
             u"options_html_elements", u"options_file_pairs", u"options_output", u"browsers", u"web-servers",
             u"options_ftp_accounts" }) {
        const auto page = HelpPageForTopic(topic);
        ASSERT_TRUE(page) << Utf16ToUtf8(topic);
        const auto target = Utf16ToUtf8(*page);
        const auto hash = target.find('#');
        // A target without '#' fails here, because the anchor check below needs both halves.
        ASSERT_NE(hash, std::string::npos) << target;
        const auto file = target.substr(0, hash);
        EXPECT_NE(hhp.find(file), std::string::npos) << file << " is not listed in the project";
        const auto text = test::ReadFile(project->parent_path() / file);
        // Only the double-quoted name="..." form of an anchor is accepted.
        EXPECT_NE(text.find("name=\"" + target.substr(hash + 1) + "\""), std::string::npos)
            << target << " has no anchor";
    }
}

TEST(HelpBook, FoundInTheFirstFolderThatHasIt)
{
    test::TempFolder temp;
    const auto exe = temp.Path() / "bin";
    // Mirrors an installed layout: the program sits in bin, and its shared files sit under share
    // beside bin.
    const auto installed = temp.Path() / "share" / "nimbra-writer";
    // The help folder under exe/resources exists but has no project file, so the search must pass
    // over it.
    fs::create_directories(exe / "resources" / "help"); // a help folder without the project doesn't count
    fs::create_directories(installed / "help");
    // The content is minimal; the file's name in the help folder is what makes this folder hold
    // the project.
    test::WriteFile(installed / "help" / std::string(kHelpProjectName), "[OPTIONS]\n");

    const auto folders = HelpResourceFolders(exe, SourceResources());
    // With both an executable folder and the source resources there are three candidates. The
    // installed copy is expected, showing it is tried before the source tree's.
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(FindHelpProject(folders), installed / "help" / std::string(kHelpProjectName));
    // Without the source resources the installed copy is still found. Once it is removed, only the
    // project-less exe/resources/help remains, and the search gives nullopt.
    EXPECT_TRUE(FindHelpProject(HelpResourceFolders(exe, {})).has_value());
    fs::remove_all(installed);
    EXPECT_EQ(FindHelpProject(HelpResourceFolders(exe, {})), std::nullopt);
}

} // namespace
