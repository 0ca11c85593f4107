// Workspaces through the real frame, documents and editors: a saved .nbw brings back the same files in
// the same order with their selections, and the default workspace survives exit and start.
#include "workspace/ui/WorkspaceSupport.h"

#include "app/core/AppCommands.h"
#include "app/ui/AppShell.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/MainFrame.h"
#include "base/ui/AppServices.h"
#include "base/ui/Shell.h"
#include "documents/core/DocumentState.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "support/WxTestEnvironment.h"
#include "workspace/core/WorkspaceStrings.h"

#include <wx/aui/tabmdi.h>
#include <wx/stc/stc.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;
using namespace nw;

// Answers every question with a scripted answer and records which ones came.
class ScriptedAsk final : public ws::IWorkspaceAsk
{
public:
    fs::path chosenFile;
    ws::Answer answer = ws::Answer::Yes;
    std::vector<StrId> asked;

    ws::Answer Ask(const ws::WorkspaceQuestion& question) override
    {
        asked.push_back(question.id);
        return answer;
    }
    ws::Answer AskWithCheckBox(const ws::WorkspaceQuestion& question, std::u16string_view, bool&) override
    {
        asked.push_back(question.id);
        return answer;
    }
    std::optional<fs::path> ChooseWorkspaceFile(ws::FileDialogMode) override
    {
        if (chosenFile.empty()) return std::nullopt;
        return chosenFile;
    }
    void ReportError(std::u16string_view text) override
    {
        ADD_FAILURE() << "error reported: " << text.size() << " chars";
    }
    std::optional<std::vector<std::size_t>> PickFiles(
        std::u16string_view, std::span<const std::u16string>) override
    {
        return std::nullopt;
    }
};

// A file with its text and the view state it is left in before the workspace is taken.
struct OpenFileCase {
    const char* name;
    const char* text;
    ws::ViewState state;
};

// Anchor after caret (a selection made leftwards), an empty selection, bookmarks and both wrap modes.
const OpenFileCase kFiles[] = {
    { "index.html", "<html>\n<body>\n<p>one</p>\n</body>\n</html>\n", { 20, 7, 1, { 0, 3 } } },
    { "style.css", "body { color: red; }\np { margin: 0; }\n", { 12, 12, 0, { 1 } } },
};

class WorkspaceSupportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StringTable::Instance().Register(app::AppStrings());
        ui::SetAppSettings(&m_settings);
        std::string templ = (fs::temp_directory_path() / "nw-wsui-XXXXXX").string();
        m_root = ::mkdtemp(templ.data());
        m_manager = new nw::documents::ui::CDocumentManager;
        m_manager->SetMaxDocsOpen(1000);
        new wxDocTemplate(
            m_manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        m_shell = std::make_unique<nw::app::ui::AppShell>(m_settings, *m_manager, false);
        m_shell->SetOpenRoutine([this](const fs::path& path) -> wxDocument* {
            const wxString file = wxString::FromUTF8(path.string());
            if (auto* existing = m_manager->FindDocumentByPath(file)) return existing;
            // The program's routine reports a missing file in a message box; a test cannot answer it.
            if (!fs::exists(path)) return nullptr;
            return m_manager->CreateDocument(file, wxDOC_SILENT);
        });
        ui::SetShell(m_shell.get());
        m_frame = new CMainFrame(m_manager, "Nimbra Writer");
        m_shell->AttachFrame(m_frame);
        m_frame->Show();
        m_manager->Environment().frameFactory = [this](wxDocument* doc, wxView* view) -> wxWindow* {
            return new CChildFrame(doc, view, m_frame);
        };
        for (const auto& file : kFiles)
            std::ofstream(m_root / file.name, std::ios::binary) << file.text;
        m_support = NewSupport();
    }
    void TearDown() override
    {
        m_support.reset();
        m_manager->CloseDocuments(true);
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        delete m_manager;
        ui::SetShell(nullptr);
        m_shell.reset();
        ui::SetAppSettings(nullptr);
        fs::remove_all(m_root);
    }
    std::unique_ptr<nw::workspace::ui::WorkspaceSupport> NewSupport()
    {
        auto ask = std::make_unique<ScriptedAsk>();
        m_ask = ask.get();
        return std::make_unique<nw::workspace::ui::WorkspaceSupport>(
            m_settings, *m_manager, *m_shell, std::move(ask));
    }
    // Opens the table's files and leaves each view in its state; the last one stays active.
    void OpenFilesWithStates()
    {
        for (const auto& file : kFiles) {
            auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(PathOf(file), wxDOC_SILENT));
            ASSERT_NE(doc, nullptr) << file.name;
            auto* editor = doc->GetEditor();
            editor->SetWrapMode(file.state.wordWrap);
            for (auto line : file.state.bookmarks)
                editor->MarkerAdd(int(line), nw::workspace::ui::kBookmarkMarker);
            editor->SetAnchor(file.state.selStart);
            editor->SetCurrentPos(file.state.selEnd);
        }
    }
    wxString PathOf(const OpenFileCase& file) const
    {
        return wxString::FromUTF8((m_root / file.name).string());
    }
    std::vector<wxDocument*> Documents() const
    {
        std::vector<wxDocument*> result;
        for (auto* node = m_manager->GetDocuments().GetFirst(); node; node = node->GetNext())
            result.push_back(static_cast<wxDocument*>(node->GetData()));
        return result;
    }
    // Each table file is open in table order (tabs) and, once its view is activated, shows its state.
    void ExpectFilesBackWithStates()
    {
        const auto documents = m_support->Host().DocumentsInSelectorOrder();
        ASSERT_EQ(documents.size(), std::size(kFiles));
        for (std::size_t i = 0; i < std::size(kFiles); ++i) {
            const auto& file = kFiles[i];
            EXPECT_EQ(documents[i].pathName, m_root / file.name) << file.name;
            EXPECT_EQ(documents[i].view, file.state) << file.name;
            auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->FindDocumentByPath(PathOf(file)));
            ASSERT_NE(doc, nullptr) << file.name;
            m_support->Host().ActivateDocument(nw::workspace::ui::WxWorkspaceHost::HandleOf(doc));
            wxTheApp->ProcessIdle();
            auto* editor = doc->GetEditor();
            EXPECT_EQ(editor->GetAnchor(), file.state.selStart) << file.name;
            EXPECT_EQ(editor->GetCurrentPos(), file.state.selEnd) << file.name;
            EXPECT_EQ(editor->GetWrapMode(), file.state.wordWrap) << file.name;
            EXPECT_EQ(m_support->Host().ViewStateOf(doc), file.state) << file.name;
        }
    }

    MemorySettingsStore m_settings;
    fs::path m_root;
    nw::documents::ui::CDocumentManager* m_manager = nullptr;
    std::unique_ptr<nw::app::ui::AppShell> m_shell;
    CMainFrame* m_frame = nullptr;
    ScriptedAsk* m_ask = nullptr;
    std::unique_ptr<nw::workspace::ui::WorkspaceSupport> m_support;
};

TEST_F(WorkspaceSupportTest, SavedWorkspaceReopensTheSameFilesWithTheirSelections)
{
    OpenFilesWithStates();
    const fs::path file = m_root / "site.nbw";
    m_ask->chosenFile = file;
    auto& controller = m_support->Controller();
    ASSERT_EQ(controller.SaveWorkspace(), ws::SaveOutcome::Saved);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(controller.WorkspacePath(), file);
    EXPECT_EQ(m_frame->GetTitle(), "Nimbra Writer - {site.nbw}");

    m_support->Host().CloseAllDocuments();
    ASSERT_TRUE(Documents().empty());
    m_ask->asked.clear();
    m_support->OpenWorkspaceFile(file);
    // Reopening the current workspace is a revert, asked first.
    EXPECT_EQ(m_ask->asked, (std::vector<StrId> { ws::str::RevertWorkspace }));
    ExpectFilesBackWithStates();
    EXPECT_FALSE(controller.IsChanged());
}

TEST_F(WorkspaceSupportTest, DefaultWorkspaceIsStoredAtExitAndReloadedAtStart)
{
    OpenFilesWithStates();
    m_support->StoreAtExit();
    EXPECT_EQ(Read(m_settings, ws::keys::WorkspaceFile), u"");
    EXPECT_FALSE(Read(m_settings, ws::keys::WspFiles).empty());

    m_support->Host().CloseAllDocuments();
    m_support = NewSupport();
    m_shell->BeginBatch();
    m_support->ReloadAtStart();
    m_shell->EndBatch();
    ExpectFilesBackWithStates();
    EXPECT_TRUE(m_ask->asked.empty());
}

TEST_F(WorkspaceSupportTest, MissingFileBecomesAPlaceholderThatSaveNeverWrites)
{
    // A workspace entry whose file went yields a read-only placeholder and question 370; kept on No.
    ws::CWorkspaceFile record;
    const fs::path gone = m_root / "gone.html";
    ws::CPersistFileInfo entry;
    entry.path = gone.u16string();
    entry.view = { 3, 5, ws::kKeepWordWrap, {} };
    record.entries.push_back(entry);
    m_ask->answer = ws::Answer::No;
    const auto outcome = m_support->Controller().Apply(record);
    EXPECT_EQ(m_ask->asked, (std::vector<StrId> { ws::str::FilesNotLoaded }));
    ASSERT_EQ(outcome.placeholders.size(), 1u);
    auto* doc
        = dynamic_cast<CHtmEditDoc*>(nw::workspace::ui::WxWorkspaceHost::DocumentOf(outcome.placeholders[0]));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(documents::HasFlag(doc->Flags(), documents::DF_NOT_LOADED));
    EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(gone.string()));
    EXPECT_FALSE(doc->IsModified());
    // Captured again, it keeps the entry's state instead of the empty text's.
    const auto documents = m_support->Host().DocumentsInSelectorOrder();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].view, entry.view);
    doc->Modify(true);
    EXPECT_FALSE(doc->Save());
    EXPECT_FALSE(fs::exists(gone));
    doc->Modify(false); // closing a modified document would ask, and nobody answers here
}

// The document the user works in when a workspace is taken is the one in front when it is opened again,
// whether it is opened from its file or at start-up as the default workspace; never the last one to open.
TEST_F(WorkspaceSupportTest, ReopenedWorkspaceActivatesTheDocumentActiveWhenSaved)
{
    const char* const names[] = { "first.html", "second.html", "third.html" };
    for (const char* name : names)
        std::ofstream(m_root / name, std::ios::binary) << "<p>" << name << "</p>\n";
    std::vector<wxDocument*> opened;
    for (const char* name : names)
        opened.push_back(
            m_manager->CreateDocument(wxString::FromUTF8((m_root / name).string()), wxDOC_SILENT));
    ASSERT_EQ(std::count(opened.begin(), opened.end(), nullptr), 0);
    // The user clicks the second tab.
    auto* secondFrame = dynamic_cast<wxAuiMDIChildFrame*>(opened[1]->GetFirstView()->GetFrame());
    ASSERT_NE(secondFrame, nullptr);
    secondFrame->Activate();
    wxTheApp->ProcessIdle();
    ASSERT_EQ(m_shell->ActiveDocument(), opened[1]);

    const fs::path file = m_root / "three.nbw";
    m_ask->chosenFile = file;
    ASSERT_EQ(m_support->Controller().SaveWorkspace(), ws::SaveOutcome::Saved);
    m_support->StoreAtExit();
    const auto expectActiveSecond = [&](const char* how) {
        // What the views left for later (their focus requests) runs first, as the event loop would.
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        auto* active = m_shell->ActiveDocument();
        ASSERT_NE(active, nullptr) << how;
        EXPECT_EQ(active->GetFilename(), wxString::FromUTF8((m_root / names[1]).string())) << how;
        EXPECT_EQ(m_manager->GetCurrentDocument(), active) << how;
        auto* client = m_frame->GetClientWindow();
        auto* selected = dynamic_cast<wxAuiMDIChildFrame*>(client->GetPage(client->GetSelection()));
        ASSERT_NE(selected, nullptr) << how;
        EXPECT_EQ(selected, active->GetFirstView()->GetFrame()) << how;
    };

    m_support->Host().CloseAllDocuments();
    ASSERT_TRUE(Documents().empty());
    m_support->OpenWorkspaceFile(file);
    ASSERT_EQ(Documents().size(), 3u);
    expectActiveSecond("opened from its file");

    m_support->Host().CloseAllDocuments();
    m_support = NewSupport();
    m_shell->BeginBatch();
    m_support->ReloadAtStart();
    m_shell->EndBatch();
    ASSERT_EQ(Documents().size(), 3u);
    expectActiveSecond("reloaded at start");
}

TEST_F(WorkspaceSupportTest, RecentMenusListTheSavedWorkspaceMarked)
{
    wxMenu recent;
    wxMenu pick;
    const fs::path file = m_root / "recent.nbw";
    m_ask->chosenFile = file;
    ASSERT_EQ(m_support->Controller().SaveWorkspace(), ws::SaveOutcome::Saved);
    m_support->AdoptRecentMenus(&recent, &pick);
    for (const auto& [menu, id] : { std::pair { &recent, ws::cmd::RecentWorkspaceFirst.value },
             std::pair { &pick, ws::cmd::PickFilesFirst.value } }) {
        auto* item = menu->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->GetItemLabelText(), "recent.nbw") << id;
        EXPECT_TRUE(item->IsChecked()) << id;
    }
}

} // namespace
