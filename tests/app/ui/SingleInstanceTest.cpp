// The single-instance server: a stale socket of a killed instance is replaced at start, and a clean
// exit leaves no socket and no "stale socket" report behind.
#include "app/ui/SingleInstance.h"

#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"

#include <wx/log.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Keeps every log message, debug ones included.
class CapturingLog final : public wxLog
{
public:
    std::vector<wxString> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { messages.push_back(text); }
};

TEST(InstanceServer, StaleSocketIsReplacedAndACleanExitLeavesNothing)
{
    nw::testsupport::TempFolder runtime;
    fs::permissions(runtime.Path(), fs::perms::owner_all, fs::perm_options::replace);
    nw::testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().string());
    const auto socket = runtime.Path() / "NimbraWriter" / "instance.sock";

    auto* log = new CapturingLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    const auto level = wxLog::GetLogLevel();
    wxLog::SetLogLevel(wxLOG_Max);
    {
        nw::app::ui::InstanceServer first([](const fs::path&) {}, [] {});
        ASSERT_TRUE(first.Start());
        EXPECT_TRUE(fs::exists(socket));
    }
    EXPECT_FALSE(fs::exists(socket)) << "a clean exit removes the socket";
    {
        // A killed instance leaves its socket file; the next start takes its place.
        fs::create_directories(socket.parent_path());
        std::ofstream(socket) << "stale";
        nw::app::ui::InstanceServer next([](const fs::path&) {}, [] {});
        EXPECT_TRUE(next.Start());
    }
    wxLog::SetLogLevel(level);
    wxLog::SetActiveTarget(previous);
    for (const auto& message : log->messages)
        EXPECT_EQ(message.Find("Stale"), wxNOT_FOUND) << message;
    delete log;
}

} // namespace
