// Opening help topics in the HTML help viewer.
#include "app/ui/HelpBook.h"

#include "app/core/ProgramPaths.h"
#include "base/ui/HelpContexts.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/listbox.h>
#include <wx/log.h>

#include <algorithm>

namespace nw::app::ui
{

using nw::ui::ToWx;

namespace
{

// The viewer's index page creates its list at its smallest size, and GTK complains about the list's
// scroll bar when the page is first laid out. Giving the lists a usable size before the window is
// shown keeps the first layout quiet; the page's sizer decides the real size right after.
class QuietHelpController : public wxHtmlHelpController
{
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        if (frame) GiveListsRoom(*frame);
        return frame;
    }

private:
    static void GiveListsRoom(wxWindow& window)
    {
        for (wxWindow* child : window.GetChildren()) {
            if (wxDynamicCast(child, wxListBox)) {
                const wxSize size = child->GetSize();
                child->SetSize(wxSize(std::max(size.x, 100), std::max(size.y, 100)));
            }
            GiveListsRoom(*child);
        }
    }
};

} // namespace

std::filesystem::path DefaultHelpProject()
{
    const auto folders = ShippedResourceFolders(ExecutablePath().parent_path());
    return FindHelpProject(folders).value_or(std::filesystem::path());
}

HelpBook::HelpBook(wxWindow* parent, std::filesystem::path project)
    : m_parent(parent)
    , m_project(std::move(project))
{
}

HelpBook::~HelpBook() = default;

bool HelpBook::EnsureLoaded()
{
    if (m_loaded) return true;
    if (m_project.empty()) return false;
    if (!m_controller) {
        m_controller = std::make_unique<QuietHelpController>(wxHF_DEFAULT_STYLE, m_parent);
        // An open help window must not keep the program running after the main window closed.
        m_controller->SetShouldPreventAppExit(false);
    }
    // A book that can't be read means no help, quietly: wx would otherwise report it in a message box.
    wxLogNull quiet;
    m_loaded = m_controller->AddBook(wxFileName(m_project.string()), false);
    return m_loaded;
}

bool HelpBook::OpenHelp(const HelpRequest* request)
{
    if (!EnsureLoaded()) return false;
    const auto action = request ? DecideHelpAction(*request) : HelpAction {};
    bool shown = false;
    switch (action.kind) {
    case HelpAction::Kind::Page:
        shown = m_controller->Display(ToWx(action.page));
        break;
    case HelpAction::Kind::KeywordLookup:
        shown = m_controller->KeywordSearch(ToWx(action.keyword), wxHELP_SEARCH_INDEX)
            || m_controller->DisplayIndex();
        break;
    case HelpAction::Kind::Contents:
    case HelpAction::Kind::DefaultTopic:
        break;
    }
    // The contents come with the book's start page, which is its default topic.
    if (!shown) m_controller->DisplayContents();
    if (auto* frame = m_controller->GetFrame()) {
        frame->Raise();
        frame->SetFocus();
    }
    return true;
}

bool HelpBook::OpenTopic(std::u16string_view topic)
{
    const HelpRequest request { HelpRequest::Kind::Topic, 0, std::u16string(topic), false };
    return OpenHelp(&request);
}

void HelpBook::BindHelpCommand(wxWindow& frame)
{
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            const bool document = nw::ui::Shell().ActiveDocument() != nullptr;
            // A pane with a topic of its own answers for the focus inside it.
            const auto pane = nw::ui::HelpContextAt(wxWindow::FindFocus());
            const HelpRequest request { HelpRequest::Kind::Context,
                pane ? *pane : (document ? kDocumentFrameHelpContext : kMainFrameHelpContext), {}, true };
            OpenHelp(&request);
        },
        wxID_HELP_CONTENTS);
}

} // namespace nw::app::ui
