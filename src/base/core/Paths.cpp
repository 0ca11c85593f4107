// POSIX and Windows forms of the path helpers; the Windows side stays simple and compile-checked.
#include "base/core/Paths.h"

#include "base/core/Utf16.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nw {
namespace {

std::optional<fs::path> AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path HomeFolder()
{
    if (auto home = AbsoluteEnv("HOME")) return *home;
#ifdef _WIN32
    if (auto profile = AbsoluteEnv("USERPROFILE")) return *profile;
#endif
    return fs::temp_directory_path();
}

const fs::path kVendorApp = fs::path("BrunvaleSoftware") / "NimbraWriter";

} // namespace

bool PathsEqual(const fs::path& a, const fs::path& b)
{
    const auto na = a.lexically_normal(), nb = b.lexically_normal();
#ifdef _WIN32
    return EqualsNoCase(na.u16string(), nb.u16string());
#else
    return na == nb;
#endif
}

fs::path UserConfigFolder()
{
#ifdef _WIN32
    if (auto appData = AbsoluteEnv("APPDATA")) return *appData / kVendorApp;
#endif
    if (auto xdg = AbsoluteEnv("XDG_CONFIG_HOME")) return *xdg / kVendorApp;
    return HomeFolder() / ".config" / kVendorApp;
}

fs::path UserDataFolder()
{
#ifdef _WIN32
    if (auto appData = AbsoluteEnv("APPDATA")) return *appData / kVendorApp;
#endif
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return *xdg / kVendorApp;
    return HomeFolder() / ".local" / "share" / kVendorApp;
}

#ifndef _WIN32

namespace {

// Makes `dir` (or accepts it) as a private directory of this user.
bool EnsurePrivateDir(const fs::path& dir, std::error_code& error)
{
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error.assign(errno, std::generic_category());
        return false;
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    // Someone else's folder, or a link planted in a shared place, must never be used.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        error = std::make_error_code(std::errc::permission_denied);
        return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    return true;
}

} // namespace

std::optional<fs::path> PrivateFolder(std::u16string_view leaf, bool runtime, std::error_code& error)
{
    error.clear();
    fs::path base;
    std::error_code ignored;
    if (runtime) {
        if (auto xdg = AbsoluteEnv("XDG_RUNTIME_DIR"); xdg && fs::is_directory(*xdg, ignored)) base = *xdg / "NimbraWriter";
    }
    if (base.empty()) {
        fs::path tmp = AbsoluteEnv("TMPDIR").value_or(fs::path("/tmp"));
        base = tmp / ("nimbra-writer-" + std::to_string(::geteuid()));
    }
    if (!EnsurePrivateDir(base, error)) return std::nullopt;
    if (leaf.empty()) return base;
    const fs::path sub = base / fs::path(leaf);
    if (!EnsurePrivateDir(sub, error)) return std::nullopt;
    return sub;
}

std::optional<fs::path> CreateUniqueFile(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                                         std::error_code& error)
{
    error.clear();
    std::string pattern = (folder / std::string(prefix)).string() + "XXXXXX" + std::string(suffix);
    // mkstemps creates with O_CREAT|O_EXCL and mode 0600.
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        error.assign(errno, std::generic_category());
        return std::nullopt;
    }
    ::close(fd);
    return fs::path(pattern);
}

#else

std::optional<fs::path> PrivateFolder(std::u16string_view leaf, bool, std::error_code& error)
{
    error.clear();
    fs::path base = fs::temp_directory_path(error) / "NimbraWriter";
    if (error) return std::nullopt;
    if (!leaf.empty()) base /= fs::path(leaf);
    fs::create_directories(base, error);
    if (error) return std::nullopt;
    return base;
}

std::optional<fs::path> CreateUniqueFile(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                                         std::error_code& error)
{
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const fs::path p = folder / (std::string(prefix) + std::to_string(std::rand()) + std::string(suffix));
        FILE* f = nullptr;
        if (_wfopen_s(&f, p.c_str(), L"wx") == 0 && f) {
            std::fclose(f);
            return p;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

#endif

std::optional<fs::path> PrivateTempFolder(std::error_code& error)
{
    return PrivateFolder(u"", false, error);
}

} // namespace nw
