// The Files pane's list window filling a folder of 20,000 files and drawing its first screen, under a
// real (virtual) display: what a user waits for after choosing the folder.
#include "base/core/Settings.h"
#include "workspace/ui/ExplorerFileList.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr int kFiles = 20'000;

// Builds a fresh folder under the temp directory with a random suffix. It holds 20,000 files
// cycling through 12 extensions (one empty), and file i holds i % 97 bytes, from 0 to 96.
fs::path MakeFolder()
{
    const fs::path path
        = fs::temp_directory_path() / ("nw-explorer-pane-bench-" + std::to_string(std::random_device {}()));
    fs::create_directories(path);
    static constexpr const char* kExtensions[]
        = { ".html", ".css", ".js", ".png", ".jpg", ".txt", ".php", ".xml", ".gif", ".md", ".bin", "" };
    for (int i = 0; i < kFiles; ++i) {
        std::ofstream out(path / ("file" + std::to_string(i) + kExtensions[i % std::size(kExtensions)]));
        out << std::string(static_cast<std::size_t>(i % 97), 'x');
    }
    return path;
}

// Set in main before any benchmark runs and removed after they all finish.
fs::path g_folder;

void BM_FillAndDraw(benchmark::State& state)
{
    nw::MemorySettingsStore settings;
    // The frame owns the list window, so deleting the frame after the loop also destroys the list.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(500, 800));
    auto* list = new nw::workspace::ui::CFolderListView(frame, settings);
    frame->Show();
    // Lets the frame be shown and laid out before the timed loop starts.
    wxTheApp->Yield(true);
    for (auto _ : state) {
        // Filling another folder first makes every iteration load the test folder anew.
        list->Fill(fs::path("/"));
        list->Fill(g_folder);
        list->Update(); // the visible rows are drawn now
        if (list->GetItemCount() != kFiles) state.SkipWithError("wrong count");
    }
    delete frame;
}
BENCHMARK(BM_FillAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before wxEntryStart; failure of either start-up step exits
    // with 1.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    g_folder = MakeFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
    wxEntryCleanup();
    return 0;
}
