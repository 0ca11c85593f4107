// Pick Files From Recent Workspace: the toolbar's pop-up lists the recent workspaces, and the dialog
// lists a workspace's files, opens only the chosen ones and keeps its place between runs.
#include "workspace/ui/WorkspaceAskDialogs.h"

#include "app/core/AppCommands.h"
#include "app/ui/AppShell.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/MainFrame.h"
#include "base/core/WindowPlacement.h"
#include "base/ui/AppServices.h"
#include "base/ui/Shell.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"
#include "workspace/core/WorkspaceStrings.h"
#include "workspace/ui/WorkspaceSupport.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;
using namespace nw;
using nw::workspace::ui::WorkspacePickFilesDialog;

// The dialog is built straight from a caption and three entries. Both the local paths and the ftp
// entry are listed exactly as given.
TEST(PickFilesDialog, ListsTheEntriesAndReturnsTheChosenOnes)
{
    MemorySettingsStore settings;
    // The dialog stores its placement through the app settings, so an in-memory store is installed
    // here and removed at the end.
    ui::SetAppSettings(&settings);
    const std::vector<std::u16string> items = { u"/site/index.html", u"ftp://host/www/a.css", u"/site/b.js" };
    wxRect placed;
    {
        // The dialog lives only in this block, and its placement is expected in the settings once
        // it has been destroyed.
        WorkspacePickFilesDialog dialog(nullptr, u"site.nbw", items);
        EXPECT_EQ(dialog.GetTitle(), "site.nbw");
        ASSERT_EQ(dialog.List()->GetCount(), 3u);
        EXPECT_EQ(dialog.List()->GetString(1), "ftp://host/www/a.css");
        auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
        ASSERT_NE(ok, nullptr);
        // OK only while something is selected.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(ok->IsEnabled());
        // Selecting 2 and then 0 shows that Chosen returns every selected index in ascending
        // order, not in the order they were picked.
        dialog.List()->SetSelection(2);
        dialog.List()->SetSelection(0);
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(ok->IsEnabled());
        EXPECT_EQ(dialog.Chosen(), (std::vector<std::size_t> { 0, 2 }));
        // GetRect is read back after SetSize because the window may adjust the size it was given.
        dialog.SetSize(wxRect(40, 50, 500, 320));
        placed = dialog.GetRect();
    }
    // The placement is kept under its own name and used by the next dialog.
    const auto stored = LoadPlacement(settings, ws::kPickFilesPlacementName, u"Position");
    ASSERT_TRUE(stored.has_value());
    // Only width and height are compared, taken from the stored left, top, right and bottom.
    EXPECT_EQ(stored->right - stored->left, placed.width);
    EXPECT_EQ(stored->bottom - stored->top, placed.height);
    {
        WorkspacePickFilesDialog again(nullptr, u"site.nbw", items);
        // A new dialog takes the stored size.
        EXPECT_EQ(again.GetSize(), placed.GetSize());
    }
    ui::SetAppSettings(nullptr);
}

// Saves through a scripted file choice; Pick Files goes to the program's real dialog.
class SaveScriptedPickReal final : public ws::IWorkspaceAsk
{
public:
    // The real ask object is built on the shell's ask service, so PickFiles shows the program's
    // actual dialog while every other question is scripted.
    explicit SaveScriptedPickReal(wxWindow* parent)
        : m_real(parent, ui::Shell().Ask())
    {
    }
    fs::path chosenFile;
    ws::Answer Ask(const ws::WorkspaceQuestion&) override { return ws::Answer::No; }
    ws::Answer AskWithCheckBox(const ws::WorkspaceQuestion&, std::u16string_view, bool&) override
    {
        return ws::Answer::No;
    }
    std::optional<fs::path> ChooseWorkspaceFile(ws::FileDialogMode) override { return chosenFile; }
    // Any error report marks the test failed but lets the flow go on.
    void ReportError(std::u16string_view) override { ADD_FAILURE() << "error reported"; }
    std::optional<std::vector<std::size_t>> PickFiles(
        std::u16string_view caption, std::span<const std::u16string> items) override
    {
        return m_real.PickFiles(caption, items);
    }

private:
    nw::workspace::ui::WxWorkspaceAsk m_real;
};

// Builds the program's real main frame, document manager and shell, so the workspace commands run
// against real windows and documents.
class PickFilesFlowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StringTable::Instance().Register(app::AppStrings());
        ui::SetAppSettings(&m_settings);
        m_manager = new nw::documents::ui::CDocumentManager;
        // The open-document limit is raised so that opening several files does not close earlier
        // ones.
        m_manager->SetMaxDocsOpen(1000);
        new wxDocTemplate(
            m_manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        m_shell = std::make_unique<nw::app::ui::AppShell>(m_settings, *m_manager, false);
        // The open routine reuses a document already open for the same path, and returns null for
        // a missing file instead of creating one.
        m_shell->SetOpenRoutine([this](const fs::path& path) -> wxDocument* {
            const wxString file = wxString::FromUTF8(path.string());
            if (auto* existing = m_manager->FindDocumentByPath(file)) return existing;
            return fs::exists(path) ? m_manager->CreateDocument(file, wxDOC_SILENT) : nullptr;
        });
        ui::SetShell(m_shell.get());
        m_frame = new CMainFrame(m_manager, "Nimbra Writer");
        m_shell->AttachFrame(m_frame);
        m_frame->Show();
        // Each new view gets a child frame of the main frame.
        m_manager->Environment().frameFactory = [this](wxDocument* doc, wxView* view) -> wxWindow* {
            return new CChildFrame(doc, view, m_frame);
        };
        // one.html and two.css exist in the temp folder for every test, and each file holds its
        // own name.
        for (const char* name : { "one.html", "two.css" })
            std::ofstream(m_root.Path() / name) << name;
    }
    void TearDown() override
    {
        // Workspace support goes first, because it refers to the manager, shell and frame. The
        // shell and the settings go last.
        m_support.reset();
        m_manager->CloseDocuments(true);
        m_frame->Destroy();
        // ProcessIdle lets the frame's deferred destruction finish before the manager is deleted.
        wxTheApp->ProcessIdle();
        delete m_manager;
        ui::SetShell(nullptr);
        m_shell.reset();
        ui::SetAppSettings(nullptr);
    }
    // The support object takes ownership of the ask object, while m_ask keeps a plain pointer for
    // scripting the save file. The toolbar then gets the workspace pop-up tools.
    void Install()
    {
        auto ask = std::make_unique<SaveScriptedPickReal>(m_frame);
        m_ask = ask.get();
        m_support = std::make_unique<nw::workspace::ui::WorkspaceSupport>(
            m_settings, *m_manager, *m_shell, std::move(ask));
        m_support->AttachTools(*m_frame->StandardToolbar());
    }
    std::vector<wxString> OpenFileNames() const
    {
        std::vector<wxString> names;
        for (auto* node = m_manager->GetDocuments().GetFirst(); node; node = node->GetNext())
            names.push_back(
                wxFileName(static_cast<wxDocument*>(node->GetData())->GetFilename()).GetFullName());
        return names;
    }
    // Once the dialog runs, `answer` gets it; the dialog is ended with Cancel when it did not end it.
    void WhenDialogOpens(std::function<void(WorkspacePickFilesDialog&)> answer, int attempts = 200)
    {
        // A modal dialog blocks inside ProcessEvent, so the answer is scheduled with CallAfter and
        // runs from inside the dialog's own loop. When no modal pick dialog is up yet, the call
        // reschedules itself, up to `attempts` more times.
        wxTheApp->CallAfter([this, answer, attempts] {
            for (auto* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<WorkspacePickFilesDialog*>(window);
                if (!dialog || !dialog->IsModal()) continue;
                m_dialogSeen = true;
                answer(*dialog);
                // A dialog that `answer` left open is cancelled, so the modal loop cannot hold the
                // test.
                if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
                return;
            }
            if (attempts > 0) WhenDialogOpens(answer, attempts - 1);
        });
    }

    MemorySettingsStore m_settings;
    testsupport::TempFolder m_root;
    nw::documents::ui::CDocumentManager* m_manager = nullptr;
    std::unique_ptr<nw::app::ui::AppShell> m_shell;
    CMainFrame* m_frame = nullptr;
    SaveScriptedPickReal* m_ask = nullptr;
    std::unique_ptr<nw::workspace::ui::WorkspaceSupport> m_support;
    bool m_dialogSeen = false;
};

TEST_F(PickFilesFlowTest, PopUpToolWithoutRecentWorkspacesOffersNothing)
{
    Install();
    // With no recent workspaces, each of the two command ranges yields a one-item menu.
    for (const auto first : { ws::cmd::RecentWorkspaceFirst, ws::cmd::PickFilesFirst }) {
        const auto menu = m_support->BuildRecentWorkspaceMenu(first);
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        EXPECT_FALSE(menu->FindItemByPosition(0)->IsEnabled()) << "one disabled \"(none)\" item";
    }
}

TEST_F(PickFilesFlowTest, ChosenFilesOfARecentWorkspaceOpen)
{
    Install();
    // Both files are opened and then saved as pick.nbw, which makes it the current recent
    // workspace.
    for (const char* name : { "one.html", "two.css" })
        ASSERT_NE(
            m_manager->CreateDocument(wxString::FromUTF8((m_root.Path() / name).string()), wxDOC_SILENT),
            nullptr);
    m_ask->chosenFile = m_root.Path() / "pick.nbw";
    ASSERT_EQ(m_support->Controller().SaveWorkspace(), ws::SaveOutcome::Saved);
    // Every document is closed, so whatever opens later comes only from the dialog.
    m_manager->CloseDocuments(true);
    ASSERT_TRUE(OpenFileNames().empty());

    // Both pop-up tools list the workspace, marked as the current one, under their own command ranges.
    for (const auto first : { ws::cmd::RecentWorkspaceFirst, ws::cmd::PickFilesFirst }) {
        const auto menu = m_support->BuildRecentWorkspaceMenu(first);
        auto* item = menu->FindItem(first.value);
        ASSERT_NE(item, nullptr) << first.value;
        EXPECT_EQ(item->GetItemLabelText(), "pick.nbw");
        EXPECT_TRUE(item->IsChecked());
        EXPECT_TRUE(item->IsEnabled());
    }

    std::vector<wxString> listed;
    wxString caption;
    // The answer records the caption and the entries, selects only the second entry, two.css, and
    // confirms.
    WhenDialogOpens([&](WorkspacePickFilesDialog& dialog) {
        caption = dialog.GetTitle();
        for (unsigned i = 0; i < dialog.List()->GetCount(); ++i)
            listed.push_back(dialog.List()->GetString(i));
        dialog.List()->SetSelection(1);
        dialog.EndModal(wxID_OK);
    });
    // The pop-up's item is a command of the frame.
    wxCommandEvent pick(wxEVT_MENU, ws::cmd::PickFilesFirst.value);
    m_frame->GetEventHandler()->ProcessEvent(pick);
    // ProcessEvent returns only after the dialog has ended, so m_dialogSeen is already settled
    // here.
    ASSERT_TRUE(m_dialogSeen);
    EXPECT_TRUE(caption.Contains("pick.nbw")) << caption;
    // The entries are listed as full paths, in the order they were saved.
    EXPECT_EQ(listed,
        (std::vector<wxString> { wxString::FromUTF8((m_root.Path() / "one.html").string()),
            wxString::FromUTF8((m_root.Path() / "two.css").string()) }));
    EXPECT_EQ(OpenFileNames(), (std::vector<wxString> { "two.css" }));

    // Cancel opens nothing.
    m_manager->CloseDocuments(true);
    m_dialogSeen = false;
    // Cancelling through the same command must leave nothing open.
    WhenDialogOpens([](WorkspacePickFilesDialog& dialog) { dialog.EndModal(wxID_CANCEL); });
    m_frame->GetEventHandler()->ProcessEvent(pick);
    EXPECT_TRUE(m_dialogSeen);
    EXPECT_TRUE(OpenFileNames().empty());
}

} // namespace
