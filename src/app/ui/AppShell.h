// The program's side of the shell port: the main frame's panes, status and layout, the open routine,
// Save All and batch loading, the questions and the settings.
#pragma once

#include "base/ui/Shell.h"
#include "base/ui/WxAsk.h"

#include <wx/weakref.h>

#include <functional>
#include <memory>

class CMainFrame;

namespace nw::app::ui
{

class AppShell final : public nw::ui::IShell
{
public:
    using OpenRoutine = std::function<wxDocument*(const std::filesystem::path&)>;

    AppShell(ISettingsStore& settings, wxDocManager& manager, bool firstRun);
    ~AppShell() override;

    // The frame comes after the shell (its panes use the shell); it may go first.
    void AttachFrame(CMainFrame* frame);
    void SetOpenRoutine(OpenRoutine routine) { m_open = std::move(routine); }
    // Runs after Save All saved every document (the workspace stores its session).
    void SetAfterSaveAll(std::function<void()> after) { m_afterSaveAll = std::move(after); }
    // Questions go here instead of the message boxes (tests).
    void SetAsk(IAsk* ask) { m_askOverride = ask; }

    wxDocument* OpenDocument(const std::filesystem::path& path) override;
    bool SaveAll() override;
    wxDocument* ActiveDocument() const override;
    wxDocManager* Documents() const override { return &m_manager; }
    void BeginBatch() override { ++m_batch; }
    void EndBatch() override;
    bool IsBatchLoading() const override { return m_batch > 0; }
    void ShowStatusMessage(const wxString& text) override;
    void SetStatusText(const wxString& text) override;
    void ShowIdleStatus() override;
    bool ShowPane(nw::ui::Pane pane, bool show) override;
    bool IsPaneShown(nw::ui::Pane pane) const override;
    bool ProvidePane(nw::ui::Pane pane, nw::ui::PaneFactory factory) override;
    wxWindow* MainWindow() const override;
    std::vector<wxDocument*> DocumentsInTabOrder() const override;
    std::u16string SaveLayout() override;
    void LoadLayout(std::u16string_view layout) override;
    void SetMainTitle(const wxString& name, bool changed) override;
    void BeginOutput(const OutputTool& tool) override;
    void AppendOutput(std::u16string_view text) override;
    void ClearOutput() override;
    IAsk& Ask() override { return m_askOverride ? *m_askOverride : m_ask; }
    ISettingsStore& Settings() override { return m_settings; }
    bool IsFirstRun() const override { return m_firstRun; }

private:
    ISettingsStore& m_settings;
    wxDocManager& m_manager;
    bool m_firstRun;
    wxWeakRef<CMainFrame> m_frame;
    nw::ui::WxAsk m_ask;
    IAsk* m_askOverride = nullptr;
    OpenRoutine m_open;
    std::function<void()> m_afterSaveAll;
    int m_batch = 0;
};

} // namespace nw::app::ui
