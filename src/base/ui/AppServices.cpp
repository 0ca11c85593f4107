// The settings store and the shell the program installed, with quiet stand-ins before that.
#include "base/ui/AppServices.h"

#include "base/ui/Shell.h"

#include <wx/string.h>

namespace nw::ui
{
namespace
{

ISettingsStore* g_store = nullptr;
IShell* g_shell = nullptr;

// AskName always declines with nothing. Ask hands every question to CarefulAnswer.
class CarefulAsk final : public IAsk
{
public:
    AskAnswer Ask(const Question& question) override { return CarefulAnswer(question); }
    std::optional<std::u16string> AskName(const NamePrompt&) override { return std::nullopt; }
};

// Answers as if no window exists: no documents, no panes, an empty layout, and SaveAll reports
// success. Batching keeps a count, but EndBatch resets it to zero, so one EndBatch closes any
// number of BeginBatch calls. For example, Begin, Begin, End leaves m_batch at 0 and
// IsBatchLoading false.
class NoShell final : public IShell
{
public:
    wxDocument* OpenDocument(const std::filesystem::path&) override { return nullptr; }
    bool SaveAll() override { return true; }
    wxDocument* ActiveDocument() const override { return nullptr; }
    wxDocManager* Documents() const override { return nullptr; }
    void BeginBatch() override { ++m_batch; }
    void EndBatch() override { m_batch = 0; }
    bool IsBatchLoading() const override { return m_batch > 0; }
    void ShowStatusMessage(const wxString&) override { }
    void SetStatusText(const wxString&) override { }
    void ShowIdleStatus() override { }
    bool ShowPane(Pane, bool) override { return false; }
    bool IsPaneShown(Pane) const override { return false; }
    bool ProvidePane(Pane, PaneFactory) override { return false; }
    wxWindow* MainWindow() const override { return nullptr; }
    std::vector<wxDocument*> DocumentsInTabOrder() const override { return {}; }
    std::u16string SaveLayout() override { return {}; }
    void LoadLayout(std::u16string_view) override { }
    void SetMainTitle(const wxString&, bool) override { }
    void BeginOutput(const OutputTool&) override { }
    void AppendOutput(std::u16string_view) override { }
    void ClearOutput() override { }
    IAsk& Ask() override { return m_ask; }
    ISettingsStore& Settings() override { return AppSettings(); }
    bool IsFirstRun() const override { return false; }

private:
    CarefulAsk m_ask;
    int m_batch = 0;
};

} // namespace

ISettingsStore& AppSettings()
{
    // Made on first use and kept for the whole run. It is returned whenever no store is installed.
    static MemorySettingsStore fallback;
    return g_store ? *g_store : fallback;
}

void SetAppSettings(ISettingsStore* store)
{
    // Only the pointer is kept, so the store must outlive every call to AppSettings that could
    // return it.
    g_store = store;
}

IShell& Shell()
{
    static NoShell fallback;
    return g_shell ? *g_shell : fallback;
}

void SetShell(IShell* shell)
{
    g_shell = shell;
}

} // namespace nw::ui
