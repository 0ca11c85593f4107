// The help book loads from the source tree and requests land on their pages.
#include "app/ui/HelpBook.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <gtest/gtest.h>

namespace
{

using namespace nw::app;
using namespace nw::app::ui;

wxString OpenedPage(HelpBook& book)
{
    return book.Controller()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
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

TEST(HelpBook, WithoutABookNothingOpens)
{
    HelpBook book(nullptr, {});
    EXPECT_FALSE(book.OpenHelp());
    HelpBook missing(nullptr, "/no/such/help/nimbra-writer.hhp");
    EXPECT_FALSE(missing.OpenHelp());
}

} // namespace
