// The real main frame with the lifecycle commands bound, around a document manager the test chooses;
// message boxes are answered by the test and recorded.
#pragma once

#include "app/core/AppCommands.h"
#include "app/ui/LifecycleSupport.h"
#include "app/ui/MainFrame.h"
#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "base/ui/AppServices.h"
#include "documents/ui/HtmEditView.h"
#include "support/WxTestEnvironment.h"

#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <memory>
#include <vector>

namespace nw::testsupport {

class LifecycleWindowFixture : public testing::Test {
protected:
    // Makes the frame and the lifecycle support around `manager`, which the fixture deletes at the end.
    // `host` gets the manager, the frame and the settings filled in.
    void Build(wxDocManager* manager, app::ui::LifecycleHost host = {})
    {
        StringTable::Instance().Register(app::AppStrings());
        ui::SetAppSettings(&m_settings);
        CHtmEditView::SetFrameFactory([](wxDocument* doc, wxView*) -> wxWindow* {
            return new wxFrame(nullptr, wxID_ANY, doc->GetUserReadableName());
        });
        m_manager = manager;
        m_frame = new CMainFrame(m_manager, "Nimbra Writer");
        host.docManager = m_manager;
        host.frame = m_frame;
        host.settings = &m_settings;
        m_support = std::make_unique<app::ui::LifecycleSupport>(std::move(host));
        m_support->SetAsker([this](const wxString& text, long) {
            m_asked.push_back(text);
            return m_answer;
        });
        m_support->Install();
    }
    void TearDown() override
    {
        m_support.reset();
        if (m_manager) {
            // Closing asks about modified documents: nothing here is worth keeping.
            for (auto* doc : m_manager->GetDocumentsVector()) doc->Modify(false);
            m_manager->CloseDocuments(true);
        }
        if (m_frame) m_frame->Destroy();
        wxTheApp->ProcessIdle();
        delete m_manager;
        ui::SetAppSettings(nullptr);
    }
    template <class F>
    static bool RunUntil(F done, long limitMs = 10000)
    {
        wxStopWatch watch;
        while (!done() && watch.Time() < limitMs) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return done();
    }

    MemorySettingsStore m_settings;
    wxDocManager* m_manager = nullptr;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<app::ui::LifecycleSupport> m_support;
    std::vector<wxString> m_asked;
    int m_answer = wxNO;
};

} // namespace nw::testsupport
