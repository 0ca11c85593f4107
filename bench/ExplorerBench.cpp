// The Files pane's listing of a folder of 20,000 files: reading the folder with each file's size, type
// and icon, and the order the list shows (by type, descending, as with the default settings).
#include "workspace/core/ExplorerModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace nw::workspace;

constexpr int kFiles = 20'000;

// A folder of kFiles files of a dozen types, made once per run and removed at its end.
const fs::path& Folder()
{
    static const struct Fixture {
        fs::path path;
        Fixture()
        {
            path = fs::temp_directory_path()
                / ("nw-explorer-bench-" + std::to_string(std::random_device {}()));
            fs::create_directories(path);
            static constexpr const char* kExtensions[] = { ".html", ".css", ".js", ".png", ".jpg", ".txt",
                ".php", ".xml", ".gif", ".md", ".bin", "" };
            for (int i = 0; i < kFiles; ++i) {
                std::ofstream out(
                    path / ("file" + std::to_string(i) + kExtensions[i % std::size(kExtensions)]));
                out << std::string(static_cast<std::size_t>(i % 97), 'x');
            }
        }
        ~Fixture()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } fixture;
    return fixture.path;
}

void BM_ListFolder(benchmark::State& state)
{
    const auto masks = FilterMasks(u"*");
    const fs::path& folder = Folder(); // made before the clock runs
    for (auto _ : state) {
        auto listing = ListFolderFiles(folder, masks);
        benchmark::DoNotOptimize(listing.files.data());
        if (listing.files.size() != static_cast<std::size_t>(kFiles)) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_ListAndSortByType(benchmark::State& state)
{
    const auto masks = FilterMasks(u"*");
    for (auto _ : state) {
        auto listing = ListFolderFiles(Folder(), masks);
        SortFiles(listing.files, SortColumn::Type, -1);
        benchmark::DoNotOptimize(listing.files.data());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListAndSortByType)->Unit(benchmark::kMillisecond);

void BM_ListFiltered(benchmark::State& state)
{
    const auto masks = FilterMasks(u"*.htm;*.html;*.dhtml;*.shtml");
    for (auto _ : state) {
        auto listing = ListFolderFiles(Folder(), masks);
        benchmark::DoNotOptimize(listing.files.data());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFiltered)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
