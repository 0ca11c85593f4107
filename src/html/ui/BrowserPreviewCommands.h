// Preview in a web browser as commands of the program's window: saving or copying the document first,
// the web-server addresses, starting the browser, the temporary copies' lifetime and the mode that
// ends the started browser when the user comes back to the editor.
#pragma once

#include "base/ui/Shell.h"
#include "html/core/BrowserPreview.h"
#include "html/core/WebServerMap.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class wxActivateEvent;
class wxWindowDestroyEvent;
class CHtmEditDoc;

namespace nw::html::ui
{

// The process-wide web-server map: loaded from the settings at its first use, kept until the end.
[[nodiscard]] WebServerMap& ServerMap(const ISettingsStore& settings);
// Replaces the map in memory and stores it (SaveServerMap).
void StoreServerMap(ISettingsStore& settings, const WebServerMap& map);

// The in-memory execution mode (0 normal, 1 end the started browser on return): read when the preview
// is installed, changed by the Browsers page.
[[nodiscard]] int BrowserExecutionMode() noexcept;
void SetBrowserExecutionMode(int mode) noexcept;

class BrowserPreview final : public wxEvtHandler
{
public:
    // Binds the preview commands and the activation of the shell's main window.
    explicit BrowserPreview(nw::ui::IShell& shell);
    ~BrowserPreview() override;
    BrowserPreview(const BrowserPreview&) = delete;
    BrowserPreview& operator=(const BrowserPreview&) = delete;

    // Previews the active document with the command's browser; `direct` (Ctrl held) skips the
    // web-server addresses. False when nothing was started.
    bool Run(CmdId command, bool direct);

    // What the default browser is handed (a file:// or http address); the desktop's launcher unless
    // replaced (tests record it instead).
    using DefaultLauncher = std::function<bool(const std::string& url)>;
    void SetDefaultLauncher(DefaultLauncher launcher) { m_launchDefault = std::move(launcher); }
    // Opens the options at the Browsers page so that the user can name a missing browser; by default a
    // dialog with that page alone.
    using OptionsOpener = std::function<void(int place)>;
    void SetOptionsOpener(OptionsOpener opener) { m_openOptions = std::move(opener); }

    // How long a temporary copy lives (kTempCopyLifetimeMs unless changed).
    void SetCopyLifetime(int milliseconds) { m_copyLifetimeMs = milliseconds; }
    // Temporary copies still waiting for their deletion.
    [[nodiscard]] std::vector<std::filesystem::path> PendingCopies() const;
    // Deletes the copies whose time is up (the timers call it); all of them with `all`.
    void DeleteCopies(bool all);
    // True while the last browser this preview started is still running.
    [[nodiscard]] bool HasLiveBrowser() const noexcept { return m_live != nullptr; }
    // Ends the last started browser when the mode says so (the main window became active).
    void OnReturnToEditor();

    class BrowserProcess;

private:
    struct TempCopy {
        std::filesystem::path path;
        std::unique_ptr<wxTimer> timer;
    };

    void OnCommand(wxCommandEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnWindowDestroyed(wxWindowDestroyEvent& event);
    [[nodiscard]] bool BrowserPath(CmdId command, std::u16string& path);
    [[nodiscard]] bool PrepareFile(CHtmEditDoc& doc, std::filesystem::path& file);
    [[nodiscard]] bool WriteTempCopy(CHtmEditDoc& doc, std::filesystem::path& file);
    [[nodiscard]] bool StartBrowser(
        const std::u16string& program, const std::u16string& target, const std::filesystem::path& folder);
    void ProcessEnded(BrowserProcess* process);

    nw::ui::IShell& m_shell;
    wxWindow* m_window = nullptr;
    DefaultLauncher m_launchDefault;
    OptionsOpener m_openOptions;
    std::list<TempCopy> m_copies;
    int m_copyLifetimeMs = kTempCopyLifetimeMs;
    // The browser this preview started last, while it runs.
    BrowserProcess* m_live = nullptr;
    std::vector<BrowserProcess*> m_started;
};

// The program's one call: the preview's commands, texts and option pages.
[[nodiscard]] std::unique_ptr<BrowserPreview> InstallBrowserPreview(nw::ui::IShell& shell);

} // namespace nw::html::ui
