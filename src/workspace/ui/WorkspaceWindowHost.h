// The window side of workspaces: the program's documents, views and main frame as the workspace core sees
// them.
#pragma once

#include "base/ui/Shell.h"
#include "workspace/core/WorkspaceHost.h"

#include <wx/weakref.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>

class wxDocManager;
class wxDocument;
class wxIdleEvent;
class CHtmEditDoc;

namespace nw::workspace::ui
{

// Scintilla marker that holds the bookmarks a workspace stores.
inline constexpr int kBookmarkMarker = 1;

class WxWorkspaceHost final : public nw::workspace::IWorkspaceHost
{
public:
    // The manager and the shell must outlive the host; the shell's main window may go first.
    WxWorkspaceHost(wxDocManager& manager, nw::ui::IShell& shell);
    ~WxWorkspaceHost() override;
    WxWorkspaceHost(const WxWorkspaceHost&) = delete;
    WxWorkspaceHost& operator=(const WxWorkspaceHost&) = delete;

    [[nodiscard]] static wxDocument* DocumentOf(nw::workspace::DocumentHandle handle) noexcept;
    [[nodiscard]] static nw::workspace::DocumentHandle HandleOf(wxDocument* doc) noexcept;
    // The view state a document's first editor view shows, or the one still waiting for its first activation.
    [[nodiscard]] nw::workspace::ViewState ViewStateOf(wxDocument* doc) const;
    // A closing document drops its waiting state (its address may be reused by a later document).
    void ForgetDocument(wxDocument* doc);
    // Applies the waiting state when `doc`'s view is now the active one.
    void ApplyPendingState(wxDocument* doc);

    // ---- IWorkspaceDocumentSource
    [[nodiscard]] std::vector<nw::workspace::OpenDocumentInfo> AllEditDocuments() const override;
    [[nodiscard]] std::filesystem::path TopViewDocumentPath() const override;
    // ---- IWorkspaceHost
    [[nodiscard]] bool HasDocuments() const override;
    [[nodiscard]] bool RunSaveQuestions() override;
    void CloseAllDocuments() override;
    [[nodiscard]] std::vector<nw::workspace::OpenDocumentInfo> DocumentsInSelectorOrder() const override;
    nw::workspace::DocumentHandle OpenDocument(const std::filesystem::path& path) override;
    void SetFirstActivationState(
        nw::workspace::DocumentHandle document, const nw::workspace::ViewState& state) override;
    nw::workspace::DocumentHandle CreatePlaceholder(const std::filesystem::path& pathName, bool addToRecent,
        const nw::workspace::CPersistFileInfo& entry) override;
    nw::workspace::DocumentHandle CreateDocumentFor(const std::filesystem::path& name) override;
    [[nodiscard]] bool LoadDocumentFrom(
        nw::workspace::DocumentHandle document, const std::filesystem::path& file) override;
    void FinishRemoteDocument(nw::workspace::DocumentHandle document, const std::filesystem::path& pathName,
        bool loaded, const nw::workspace::CPersistFileInfo& entry) override;
    void ActivateDocument(nw::workspace::DocumentHandle document) override;
    void CloseDocuments(std::span<const nw::workspace::DocumentHandle> documents) override;
    void LockWindowUpdates(bool locked) override;
    void ClearOutput() override;
    void AppendOutputLine(std::u16string_view line) override;
    [[nodiscard]] nw::workspace::FrameState CaptureFrameState() override;
    void ApplyFrameState(const nw::workspace::FrameState& state) override;
    void BeginBatch() override;
    void EndBatch() override;
    [[nodiscard]] bool IsBatchLoading() const override;
    void SetWaitCursor(bool on) override;
    [[nodiscard]] std::filesystem::path OpenProjectPath() const override;
    void SetMainTitle(const std::filesystem::path& shownPath, bool changed) override;

private:
    [[nodiscard]] bool IsOpen(wxDocument* doc) const;
    [[nodiscard]] CHtmEditDoc* NewDocumentOfTemplateFor(const std::filesystem::path& name);
    void OnIdle(wxIdleEvent& event);

    wxDocManager& m_manager;
    nw::ui::IShell& m_shell;
    wxWeakRef<wxWindow> m_frame;
    std::map<wxDocument*, nw::workspace::ViewState> m_pending;
    int m_locks = 0;
    bool m_busy = false;
};

} // namespace nw::workspace::ui
