// The help book loads from the source tree, requests land on their pages, and the pages agree with the
// program's menus.
#include "app/ui/HelpBook.h"

#include "app/core/Subsystems.h"
#include "base/ui/WxString.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace
{

using namespace nw::app;
using namespace nw::app::ui;

wxString OpenedPage(HelpBook& book)
{
    return book.Controller()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
}

// A label as the menu shows it, without its mnemonic marks.
std::u16string WithoutMnemonics(std::u16string text)
{
    std::erase(text, u'&');
    return text;
}

// True when the menu bar has the item at the path "Menu > Item" (or "Menu > Submenu > Item").
bool MenusHave(const std::vector<nw::Menu>& menus, const std::vector<std::u16string>& path)
{
    const auto menu = std::find_if(menus.begin(), menus.end(),
        [&path](const nw::Menu& m) { return WithoutMnemonics(m.title) == path.front(); });
    if (menu == menus.end()) return false;
    const std::vector<nw::MenuItem>* items = &menu->items;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const auto item = std::find_if(items->begin(), items->end(),
            [&](const nw::MenuItem& it) { return WithoutMnemonics(it.text) == path[i]; });
        if (item == items->end()) return false;
        items = &item->items;
    }
    return true;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The menu items a page names: <b>Menu &gt; Item</b>, and <b>Menu</b> followed by the word "menu".
// A name may be wrapped onto the next line of the page.
std::vector<std::vector<std::u16string>> MenuPathsOf(const std::string& page)
{
    static const std::regex kPath("<b>([^<]*&gt;[^<]*)</b>|<b>([^<]*)</b>\\s+menu\\b");
    static const std::regex kBlanks("\\s+");
    std::vector<std::vector<std::u16string>> paths;
    for (std::sregex_iterator it(page.begin(), page.end(), kPath), end; it != end; ++it) {
        std::vector<std::u16string> path;
        std::string rest
            = std::regex_replace((*it)[1].matched ? (*it)[1].str() : (*it)[2].str(), kBlanks, " ");
        for (std::size_t cut; (cut = rest.find(" &gt; ")) != std::string::npos; rest.erase(0, cut + 6))
            path.push_back(nw::ui::FromWx(wxString::FromUTF8(rest.substr(0, cut))));
        path.push_back(nw::ui::FromWx(wxString::FromUTF8(rest)));
        paths.push_back(std::move(path));
    }
    return paths;
}

TEST(HelpBook, RequestsShowTheirPages)
{
    HelpBook book;
    ASSERT_FALSE(book.Project().empty());

    const HelpRequest findInFiles { HelpRequest::Kind::Context, CommandHelpContext(27016), {}, false };
    ASSERT_TRUE(book.OpenHelp(&findInFiles));
    EXPECT_TRUE(OpenedPage(book).EndsWith("find_in_files.html")) << OpenedPage(book);

    // a context the book has no page for shows the default topic
    const HelpRequest unknown { HelpRequest::Kind::Context, 4242, {}, false };
    ASSERT_TRUE(book.OpenHelp(&unknown));
    EXPECT_TRUE(OpenedPage(book).EndsWith("getting_started.html")) << OpenedPage(book);

    const HelpRequest documentTypes { HelpRequest::Kind::Context, 96000, {}, false };
    ASSERT_TRUE(book.OpenHelp(&documentTypes));
    EXPECT_TRUE(OpenedPage(book).EndsWith("document_types.html")) << OpenedPage(book);

    const HelpRequest keyword { HelpRequest::Kind::Keyword, 0, u"Placeholders", false };
    ASSERT_TRUE(book.OpenHelp(&keyword));
    EXPECT_TRUE(OpenedPage(book).EndsWith("user_tools.html")) << OpenedPage(book);
}

TEST(HelpBook, ContentsHaveOneRoot)
{
    HelpBook book;
    ASSERT_TRUE(book.OpenHelp());
    const auto& contents = book.Controller()->GetHelpData()->GetContentsArray();
    ASSERT_FALSE(contents.empty());
    // The viewer makes the book's title the root itself; the contents file only lists the topics.
    const wxString title = contents[0].name;
    for (std::size_t i = 1; i < contents.size(); ++i) {
        EXPECT_GT(contents[i].level, contents[0].level) << contents[i].name;
        EXPECT_NE(contents[i].name, title) << "a second root at item " << i;
    }
}

TEST(HelpBook, PagesNameOnlyMenuItemsTheProgramHas)
{
    nw::app::RegisterSubsystemStrings();
    const auto menus = nw::app::MainMenuLayout();
    const auto folder = DefaultHelpProject().parent_path();
    ASSERT_FALSE(folder.empty());
    int named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".html") continue;
        for (const auto& path : MenuPathsOf(ReadText(entry.path()))) {
            ++named;
            std::string shown;
            for (const auto& part : path)
                shown += (shown.empty() ? "" : " > ") + nw::ui::ToWx(part).ToStdString(wxConvUTF8);
            EXPECT_TRUE(MenusHave(menus, path)) << entry.path().filename() << ": " << shown;
        }
    }
    // The pages do name menu items, so the check above has something to look at.
    EXPECT_GT(named, 0);
}

TEST(HelpBook, WithoutABookNothingOpens)
{
    HelpBook book(nullptr, {});
    EXPECT_FALSE(book.OpenHelp());
    HelpBook missing(nullptr, "/no/such/help/nimbra-writer.hhp");
    EXPECT_FALSE(missing.OpenHelp());
}

} // namespace
