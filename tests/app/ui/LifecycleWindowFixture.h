// The real main frame and the program's shell around a document manager the test chooses, with the
// lifecycle support installed; questions are answered by the test and recorded.
#pragma once

#include "app/core/AppCommands.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainFrame.h"
#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/LifecycleSupport.h"
#include "support/ScriptedAsk.h"
#include "support/WxTestEnvironment.h"

#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace nw::testsupport
{

// Records the texts asked and answers with a message-box code the test sets (wxYES, wxNO, wxOK,
// wxCANCEL): the queued ones in turn, then the fixed one.
class RecordingAsk final : public IAsk
{
public:
    RecordingAsk(std::vector<wxString>& asked, int& answer, std::deque<int>& answers,
        std::function<std::optional<std::u16string>(const NamePrompt&)>& names)
        : m_asked(asked)
        , m_answer(answer)
        , m_answers(answers)
        , m_names(names)
    {
    }
    AskAnswer Ask(const Question& question) override
    {
        m_asked.push_back(ui::ToWx(question.text));
        int answer = m_answer;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        switch (answer) {
        case wxYES:
            return AskAnswer::Yes;
        case wxNO:
            return AskAnswer::No;
        case wxCANCEL:
            return AskAnswer::Cancel;
        default:
            return AskAnswer::Ok;
        }
    }
    std::optional<std::u16string> AskName(const NamePrompt& prompt) override
    {
        return m_names ? m_names(prompt) : std::nullopt;
    }

private:
    std::vector<wxString>& m_asked;
    int& m_answer;
    std::deque<int>& m_answers;
    std::function<std::optional<std::u16string>(const NamePrompt&)>& m_names;
};

class LifecycleWindowFixture : public testing::Test
{
protected:
    // Makes the frame, the shell and the lifecycle support around `manager`, which the fixture deletes
    // at the end. Its views get plain frames unless the test gave it a frame factory.
    void Build(documents::ui::CDocumentManager* manager, bool firstRun = true)
    {
        StringTable::Instance().Register(app::AppStrings());
        ui::SetAppSettings(&m_settings);
        m_manager = manager;
        auto& env = manager->Environment();
        if (!env.frameFactory)
            env.frameFactory = [](wxDocument* doc, wxView*) -> wxWindow* {
                return new wxFrame(nullptr, wxID_ANY, doc->GetUserReadableName());
            };
        env.ask = &m_ask;
        m_shell = std::make_unique<app::ui::AppShell>(m_settings, *manager, firstRun);
        m_shell->SetAsk(&m_ask);
        m_shell->SetOpenRoutine([this](const std::filesystem::path& file) { return OpenRoutine(file); });
        ui::SetShell(m_shell.get());
        m_frame = new CMainFrame(m_manager, "Nimbra Writer");
        m_shell->AttachFrame(m_frame);
        m_support = std::make_unique<documents::ui::LifecycleSupport>(*m_shell, *manager);
        m_support->Install();
    }
    // What the program's open routine does for the lifecycle's openings; nothing by default.
    virtual wxDocument* OpenRoutine(const std::filesystem::path&) { return nullptr; }
    void TearDown() override
    {
        m_support.reset();
        if (m_manager) {
            // Closing asks about modified documents: nothing here is worth keeping.
            for (auto* doc : m_manager->GetDocumentsVector())
                doc->Modify(false);
            m_manager->CloseDocuments(true);
        }
        if (m_frame) m_frame->Destroy();
        wxTheApp->ProcessIdle();
        delete m_manager;
        ui::SetShell(nullptr);
        m_shell.reset();
        ui::SetAppSettings(nullptr);
    }
    template <class F> static bool RunUntil(F done, long limitMs = 10000)
    {
        wxStopWatch watch;
        while (!done() && watch.Time() < limitMs) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return done();
    }

    MemorySettingsStore m_settings;
    documents::ui::CDocumentManager* m_manager = nullptr;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<app::ui::AppShell> m_shell;
    std::unique_ptr<documents::ui::LifecycleSupport> m_support;
    std::vector<wxString> m_asked;
    int m_answer = wxNO;
    // Answers given in turn before m_answer takes over.
    std::deque<int> m_answers;
    std::function<std::optional<std::u16string>(const NamePrompt&)> m_names;
    RecordingAsk m_ask { m_asked, m_answer, m_answers, m_names };
};

} // namespace nw::testsupport
