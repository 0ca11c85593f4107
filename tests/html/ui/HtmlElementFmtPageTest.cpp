// The "HTML Elements" page over a real Tags.dat: its lines, fields, edits taken on focus loss, and Apply.
#include "html/ui/HtmlElementFmtPage.h"

#include "base/ui/WxString.h"
#include "html/ui/HtmlViewServices.h"

#include "html/HtmlTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace
{

using namespace nw;
using namespace nw::html;
using namespace nw::html::ui;
using nw::html::test::ReadFile;
using nw::html::test::TempFolder;
using nw::html::test::WriteFile;

// The sample holds a comment line, keys in lower and mixed case, and a literal backslash-r. The
// tests check that the comment survives Apply and that the escape stays two visible characters.
constexpr std::string_view kTags = "; the user's own note\n"
                                   "[b]\nOpenTag=<strong>\nCloseTag=</strong>\n"
                                   "[P]\nOpenTag=<p class=\"x\">\\r\nCloseTag=</p>\n"
                                   "[XhtmlTags]\nOpenTag=br,hr\n";

class HtmlElementFmtPageTest : public testing::Test
{
protected:
    // Tags.dat is written into a temporary folder and set as the only tag definition file before
    // any page opens. TearDown clears the setting so later tests do not read a deleted file.
    void SetUp() override
    {
        WriteFile(File(), kTags);
        SetTagDefinitionFiles(File(), {});
        m_frame = new wxFrame(nullptr, wxID_ANY, "options");
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        SetTagDefinitionFiles({}, {});
    }

    std::filesystem::path File() const { return m_temp.Path() / "Tags.dat"; }
    // The page works on the shared tag store, so its edits show up in SharedTagStore look-ups.
    CHTMLElementFmtPage* Open(std::u16string preselection = {})
    {
        return new CHTMLElementFmtPage(m_frame, SharedTagStore(), std::move(preselection));
    }
    static std::vector<wxString> Lines(const CHTMLElementFmtPage& page)
    {
        std::vector<wxString> lines;
        for (unsigned i = 0; i < page.Elements()->GetCount(); ++i)
            lines.push_back(page.Elements()->GetString(i));
        return lines;
    }
    // ListBox SetSelection sends no selection event in wxWidgets, so the event the page handles is
    // sent here by hand.
    static void ClickLine(CHTMLElementFmtPage& page, int line)
    {
        page.Elements()->SetSelection(line);
        wxCommandEvent event(wxEVT_LISTBOX, page.Elements()->GetId());
        event.SetInt(line);
        event.SetEventObject(page.Elements());
        page.Elements()->ProcessWindowEvent(event);
    }
    // Sends a focus-loss event, which is when the page takes a field's edit.
    static void LeaveField(wxTextCtrl& field)
    {
        wxFocusEvent event(wxEVT_KILL_FOCUS, field.GetId());
        event.SetEventObject(&field);
        field.ProcessWindowEvent(event);
    }

    TempFolder m_temp;
    wxFrame* m_frame = nullptr;
};

TEST_F(HtmlElementFmtPageTest, ListsTheKeysInFileOrderAndShowsTheFirstAsStored)
{
    auto* page = Open();
    // Keys are listed upper-cased, in the order they appear in the file.
    EXPECT_EQ(Lines(*page), (std::vector<wxString> { "B", "P", "XHTMLTAGS" }));
    EXPECT_EQ(page->Elements()->GetSelection(), 0);
    EXPECT_EQ(page->OpenTag()->GetValue(), "<strong>");
    EXPECT_EQ(page->CloseTag()->GetValue(), "</strong>");

    ClickLine(*page, 1);
    EXPECT_EQ(page->OpenTag()->GetValue(), "<p class=\"x\">\\r") << "escapes stay visible";
    EXPECT_EQ(page->CloseTag()->GetValue(), "</p>");
}

TEST_F(HtmlElementFmtPageTest, APreselectionOpensThePageAtItsElement)
{
    // The text after "key" picks the element, ignoring case. "xhtml" still reaches XHTMLTAGS, and
    // nothing after "key" keeps the first line.
    EXPECT_EQ(Open(u"keyP")->Elements()->GetSelection(), 1);
    EXPECT_EQ(Open(u"keyxhtml")->Elements()->GetSelection(), 2);
    EXPECT_EQ(Open(u"key")->Elements()->GetSelection(), 0);
}

TEST_F(HtmlElementFmtPageTest, EditsAreUsedAtOnceAndWrittenOnApply)
{
    auto* page = Open();
    ClickLine(*page, 1);
    page->OpenTag()->SetValue("<em>");
    LeaveField(*page->OpenTag());
    // The edit is visible through the store at once, while the file on disk is still unchanged.
    const auto used = SharedTagStore().Lookup(u"P", TagCase::Lower);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->open, u"<em>");
    EXPECT_EQ(ReadFile(File()), kTags) << "nothing is written before Apply";

    // A field edited and then the list clicked, with no focus change in between, is kept too.
    page->CloseTag()->SetValue("</em>");
    // A line click takes the pending field edit even though no focus event came first.
    ClickLine(*page, 0);
    EXPECT_EQ(SharedTagStore().Lookup(u"P", TagCase::Lower)->close, u"</em>");
    EXPECT_EQ(page->OpenTag()->GetValue(), "<strong>");

    // Apply takes the field the focus is still in.
    page->OpenTag()->SetValue("<b>");
    std::error_code error;
    // Apply also takes the field that still has the focus. It rewrites only the changed values and
    // keeps the comment; on failure, error holds the reason.
    ASSERT_TRUE(page->Apply(error)) << error.message();
    const auto saved = ReadFile(File());
    EXPECT_NE(saved.find("; the user's own note"), std::string::npos);
    EXPECT_NE(saved.find("[P]\nOpenTag=<em>\nCloseTag=</em>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[b]\nOpenTag=<b>\nCloseTag=</strong>"), std::string::npos) << saved;
}

} // namespace
