// Find in Files from the window's side: a run's output as the pane receives it, cancelling by choosing
// Find in Files again, what the entry points hand to the dialog, and the text 27016 takes.
#include "search/ui/FindInFilesController.h"

#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/WxString.h"
#include "search/core/SearchStrings.h"
#include "search/ui/FindInFilesDialog.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdlib.h>
#include <thread>

namespace
{

using namespace nw;
using namespace nw::search;
using namespace nw::search::ui;
namespace fs = std::filesystem;

class TempTree
{
public:
    TempTree()
    {
        char name[] = "/tmp/nw-findui-XXXXXX";
        m_root = mkdtemp(name);
    }
    ~TempTree() { fs::remove_all(m_root); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    std::u16string Root16() const { return Utf8ToUtf16(m_root.string()); }
    std::u16string Path16(const std::string& relative) const
    {
        return Utf8ToUtf16((m_root / relative).string());
    }
    void Write(const std::string& relative, std::string_view bytes) const
    {
        const fs::path p = m_root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path m_root;
};

// Runs the event loop until `done` holds or the time is up; true when it held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20))
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.DispatchTimeout(10);
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

// The elapsed time of the summary line is the one part of the output that differs between runs.
std::string WithoutSeconds(std::u16string_view output)
{
    static const std::regex seconds("consumed [0-9]+\\.[0-9]{5} sec\\.");
    return std::regex_replace(Utf16ToUtf8(output), seconds, "consumed S sec.");
}

class RecordingSink final : public IFindOutputSink
{
public:
    void Append(std::u16string_view text) override { all += text; }
    std::u16string all;
};

void SetBox(FindInFilesDialog& dialog, int id, bool checked)
{
    auto* box = wxDynamicCast(dialog.FindWindow(id), wxCheckBox);
    ASSERT_NE(box, nullptr) << id;
    if (box->GetValue() == checked) return;
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
}

// The pane as the frame would supply it, recording the order of the calls.
class FindInFilesControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSearchStrings();
        FindOutputCallbacks output;
        output.clear = [this] {
            calls.push_back("clear");
            text.clear();
        };
        output.show = [this] { calls.push_back("show"); };
        output.append = [this](const std::u16string& t) {
            calls.push_back("append");
            text += t;
        };
        output.status = [this](const std::u16string& t) { status.push_back(t); };
        controller = std::make_unique<FindInFilesController>(Scope(), std::move(output), settings);
        controller->SetFinishedHandler([this](const FindTotals& t) { totals = t; });
    }

    // A fixture whose runs need documents overrides this.
    virtual FindScopeCallbacks Scope() { return {}; }

    bool WaitForEnd()
    {
        return PumpUntil([this] { return totals.has_value(); });
    }

    MemorySettingsStore settings;
    std::unique_ptr<FindInFilesController> controller;
    std::vector<std::string> calls;
    std::u16string text;
    std::vector<std::u16string> status;
    std::optional<FindTotals> totals;
};

TEST_F(FindInFilesControllerTest, OutputEqualsASequentialRunOfTheSameOptions)
{
    TempTree tree;
    tree.Write("index.htm", "<p>needle</p>\r\n  needle twice needle\r\nnothing\r\n");
    tree.Write("ansi.txt", "caf\xe9 needle\r\n");
    tree.Write("utf16.txt",
        std::string("\xff\xfe"
                    "n\0e\0e\0d\0l\0e\0\r\0\n\0",
            18));
    tree.Write("skip.css", "needle\n");
    tree.Write("deep/one/x.txt", "\tNEEDLE in upper case\n");
    for (int i = 0; i < 300; ++i)
        tree.Write("many/f" + std::to_string(i) + ".txt", "line\nthe needle " + std::to_string(i) + "\n");

    int dialogs = 0;
    controller->SetDialogRunner([&](FindInFilesDialog& dialog) {
        ++dialogs;
        dialog.FindWhatBox()->ChangeValue("needle");
        dialog.FileTypesBox()->ChangeValue("*.txt; *.htm");
        dialog.FolderBox()->ChangeValue(nw::ui::ToWx(tree.Root16()));
        SetBox(dialog, ctl::Subfolders, true);
        SetBox(dialog, ctl::RegularExpression, false);
        SetBox(dialog, ctl::WholeWords, false);
        SetBox(dialog, dialog.MatchCaseBox()->GetId(), false);
        return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    });
    ASSERT_EQ(controller->OnFindInFiles(nullptr, std::nullopt), FindInvocation::Started);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(controller->IsSearching());

    FindRequest request;
    request.findText = u"needle";
    request.fileTypes = u"*.txt; *.htm";
    request.folders = tree.Root16();
    request.scope = kScopeSubfolders;
    RecordingSink sequential;
    IFindScopeSource noDocuments;
    SearchActivity activity;
    FindOptions one;
    one.threads = 1;
    const FindTotals expected = RunFindInFiles(request, noDocuments, sequential, activity, std::move(one));
    ASSERT_EQ(expected.occurrences, 305u); // the fixture is what it claims to be

    EXPECT_EQ(WithoutSeconds(text), WithoutSeconds(sequential.all));
    EXPECT_EQ(totals->occurrences, expected.occurrences);
    EXPECT_EQ(totals->filesProcessed, expected.filesProcessed);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "clear");
    EXPECT_EQ(calls[1], "show");
    ASSERT_FALSE(status.empty());
    EXPECT_TRUE(status.back().starts_with(tree.Root16())) << Utf16ToUtf8(status.back());

    // Find stored the record.
    EXPECT_EQ(Read(settings, keys::What), u"needle");
    EXPECT_EQ(Read(settings, keys::Filter), u"*.txt; *.htm");
    EXPECT_EQ(Read(settings, keys::Scope), static_cast<std::int32_t>(kScopeSubfolders));
}

// "Choosing Find In Files while a search runs ends the search: the output ends with 335 and the
// summary line, and no dialog opens." The second choice comes while the run saves the modified
// documents, when it is certainly running, as a command handled by a nested event loop would.
class FindInFilesCancelTest : public FindInFilesControllerTest
{
protected:
    FindScopeCallbacks Scope() override
    {
        FindScopeCallbacks scope;
        scope.saveModifiedDocuments = [this] { secondChoice = controller->OnFindInFiles(nullptr, u"other"); };
        scope.openDocuments = [this] {
            return std::vector<OpenDocumentInfo> { { u"a.htm", tree.Path16("a.htm") },
                { u"b.htm", tree.Path16("b.htm") } };
        };
        scope.activeDocument = [this] { return OpenDocumentInfo { u"a.htm", tree.Path16("a.htm") }; };
        return scope;
    }

    TempTree tree;
    std::optional<FindInvocation> secondChoice;
};

TEST_F(FindInFilesCancelTest, ChoosingFindInFilesAgainCancelsTheRunAndOpensNoDialog)
{
    tree.Write("a.htm", "needle\n");
    tree.Write("b.htm", "needle\n");
    int dialogs = 0;
    controller->SetDialogRunner([&](FindInFilesDialog& dialog) {
        ++dialogs;
        dialog.FindWhatBox()->ChangeValue("needle");
        SetBox(dialog, ctl::AllOpenFiles, true);
        SetBox(dialog, ctl::RegularExpression, false);
        return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    });
    ASSERT_EQ(controller->OnFindInFiles(nullptr, std::nullopt), FindInvocation::Started);
    EXPECT_EQ(secondChoice, FindInvocation::CancelledRun);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(totals->end, FindEnd::Cancelled);
    EXPECT_EQ(WithoutSeconds(text),
        "Seaching for needle...\r\n\r\n\r\nTerminated at user request.\r\n0 of 2 files processed, 0 "
        "occurrences have "
        "been found, output consumed S sec.\r\n");

    // Once the run has ended, Find in Files opens the dialog again; its Cancel leaves the pane alone.
    controller->SetDialogRunner([&](FindInFilesDialog&) {
        ++dialogs;
        return wxID_CANCEL;
    });
    calls.clear();
    EXPECT_EQ(controller->OnFindInFiles(nullptr, std::nullopt), FindInvocation::DialogClosed);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FindInFilesControllerTest, ARunThatEndedBeforeItsOutputArrivedLeavesNothingInTheNextRun)
{
    TempTree tree;
    tree.Write("a.txt", "alpha\nbeta\n");
    FindRequest first;
    first.findText = u"alpha";
    first.folders = tree.Root16();
    FindRequest second = first;
    second.findText = u"beta";
    std::vector<std::uint32_t> ends;
    controller->SetFinishedHandler([&](const FindTotals& t) { ends.push_back(t.occurrences); });

    ASSERT_TRUE(controller->StartSearch(first));
    // The window has not looked at its events since: the first run's output is still on its way.
    while (controller->IsSearching())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(controller->StartSearch(second));
    ASSERT_TRUE(PumpUntil([&] { return ends.size() == 2; }));

    EXPECT_EQ(ends, (std::vector<std::uint32_t> { 1, 1 }));
    const std::string output = WithoutSeconds(text);
    EXPECT_TRUE(output.starts_with("Seaching for beta...")) << output;
    EXPECT_EQ(output.find("alpha"), std::string::npos) << output;
}

TEST_F(FindInFilesControllerTest, AGivenTextTurnsThePatternOptionOffAndAGivenFolderFillsTheFolderBox)
{
    ProcessFindInFilesSettings(settings).regularExpression = true;
    ProcessFindInFilesSettings(settings).findText = u"remembered";
    struct Seen {
        wxString what, folder;
        bool regex = true;
    };
    std::vector<Seen> seen;
    controller->SetDialogRunner([&](FindInFilesDialog& dialog) {
        seen.push_back({ dialog.FindWhatBox()->GetValue(), dialog.FolderBox()->GetValue(),
            wxDynamicCast(dialog.FindWindow(ctl::RegularExpression), wxCheckBox)->GetValue() });
        return wxID_CANCEL;
    });
    controller->OnFindInFiles(nullptr, u"sel(", u"/srv/www");
    controller->OnFindInFiles(nullptr, std::nullopt);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "sel(");
    EXPECT_EQ(seen[0].folder, "/srv/www");
    EXPECT_FALSE(seen[0].regex);
    // Cancel keeps the record as it was.
    EXPECT_EQ(seen[1].what, "remembered");
    EXPECT_TRUE(seen[1].regex);
    ProcessFindInFilesSettings(settings).regularExpression = false;
}

TEST(FindInFilesSelectionText, TheFocusedEditorOrFieldGivesItsSelection)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "selection");
    auto* field = new wxTextCtrl(frame, wxID_ANY, "hello world");
    auto* editor = new wxStyledTextCtrl(frame, wxID_ANY);
    editor->SetText("first line\nsecond");
    editor->SetSelection(6, 10);

    // "A selection that ends at the last character of an edit control is passed as the selected part,
    // not as the control's whole text."
    field->SetSelection(6, 11);
    EXPECT_EQ(FindInFilesSelectionText(field, editor), u"world");
    EXPECT_EQ(FindInFilesSelectionText(editor, editor), u"line");
    // Another editor (the output pane, say) counts as a plain text field.
    EXPECT_EQ(FindInFilesSelectionText(editor, nullptr), u"line");
    field->SetSelection(3, 3);
    EXPECT_EQ(FindInFilesSelectionText(field, editor), std::nullopt);
    editor->SetEmptySelection(2);
    EXPECT_EQ(FindInFilesSelectionText(editor, editor), std::nullopt);
    EXPECT_EQ(FindInFilesSelectionText(frame, editor), std::nullopt);
    EXPECT_EQ(FindInFilesSelectionText(nullptr, editor), std::nullopt);
    frame->Destroy();
}

} // namespace
