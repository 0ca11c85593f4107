// Browser detection by a PATH search: the POSIX counterpart of the Windows browser registry keys.
#include "app/core/BrowserDetection.h"

#include "app/core/AppSettings.h"
#include "app/core/PathText.h"
#include "base/core/OsLayer.h"

#include <array>

namespace nw::app
{

namespace
{

// A stored value at least this long is taken to be the user's own choice.
constexpr std::size_t kKeepLength = 5;

struct BrowserPrograms {
    const SettingKey<std::u16string_view>* key;
    std::array<std::string_view, 2> programs; // tried in order; empty entries unused
};

// Debian names Chromium "chromium", Ubuntu "chromium-browser"; the ESR and "-stable" names are what
// the Firefox ESR and Google packages install when the short name is missing.
constexpr std::array<BrowserPrograms, 4> kBrowsers { {
    { &keys::IE, { "chromium", "chromium-browser" } },
    { &keys::Opera, { "opera", "" } },
    { &keys::Chrome, { "google-chrome", "google-chrome-stable" } },
    { &keys::Mozilla, { "firefox", "firefox-esr" } },
} };

} // namespace

bool IsExecutableFile(const std::filesystem::path& path)
{
    return os::IsExecutable(path);
}

std::optional<std::filesystem::path> FindOnPath(
    std::string_view program, std::string_view searchPath, const IsExecutableFn& isExecutable)
{
    if (program.empty()) return std::nullopt;
    while (true) {
        const auto end = searchPath.find(os::kPathListSeparator);
        const auto entry = searchPath.substr(0, end);
        if (!entry.empty()) {
            const std::filesystem::path folder(entry);
            if (folder.is_absolute()) {
                auto candidate = folder / program;
                if (isExecutable(candidate)) return candidate.lexically_normal();
            }
        }
        if (end == std::string_view::npos) return std::nullopt;
        searchPath.remove_prefix(end + 1);
    }
}

std::vector<std::u16string_view> DetectBrowsers(
    ISettingsStore& store, std::string_view searchPath, const IsExecutableFn& isExecutable)
{
    std::vector<std::u16string_view> written;
    for (const auto& browser : kBrowsers) {
        if (Read(store, *browser.key).size() >= kKeepLength) continue;
        for (const auto program : browser.programs) {
            const auto found = FindOnPath(program, searchPath, isExecutable);
            if (!found) continue;
            const auto text = PathToText(*found);
            if (!text) continue; // a name that isn't text can't be stored; try the next one
            Write(store, *browser.key, *text);
            written.push_back(browser.key->name);
            break;
        }
    }
    return written;
}

} // namespace nw::app
