// The path helpers: user folders, private folders and unique files; Windows keeps its simpler rules.
#include "base/core/Paths.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"

#include <cstdlib>
#include <string>

namespace nw
{
namespace
{

std::optional<fs::path> AbsoluteEnv(const char* name)
{
    // An unset or empty variable gives nothing.
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path HomeFolder()
{
    // HOME is tried first even on Windows, then USERPROFILE; the temp directory is the last
    // resort.
    if (auto home = AbsoluteEnv("HOME")) return *home;
#ifdef _WIN32
    if (auto profile = AbsoluteEnv("USERPROFILE")) return *profile;
#endif
    return fs::temp_directory_path();
}

// This subfolder is appended to each per-user folder.
const fs::path kVendorApp = fs::path("BrunvaleSoftware") / "NimbraWriter";

} // namespace

bool PathsEqual(const fs::path& a, const fs::path& b)
{
    // Purely lexical: links aren't resolved, and "a/b/" still differs from "a/b" because
    // normalising keeps a trailing separator.
    const auto na = a.lexically_normal(), nb = b.lexically_normal();
#ifdef _WIN32
    // On Windows normalising also turns "/" into "\", so "C:/A" equals "c:\a".
    return EqualsNoCase(na.u16string(), nb.u16string());
#else
    return na == nb;
#endif
}

fs::path UserConfigFolder()
{
#ifdef _WIN32
    // On Windows APPDATA wins for both, so the config and data folders are the same path there.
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

namespace
{

// Makes `dir` (or accepts it) as a private directory of this user.
bool EnsurePrivateDir(const fs::path& dir, std::error_code& error)
{
    // An existing folder is accepted here and then checked the same way as a new one.
    if (error = os::CreateFolder(dir, 0700); error && error != std::errc::file_exists) return false;
    // DontFollow makes a link at this path show up as Link, so the kind check rejects it.
    const auto info = os::Stat(dir, os::Links::DontFollow, error);
    if (!info) return false;
    // Someone else's folder, or a link planted in a shared place, must never be used.
    if (info->kind != os::FileKind::Folder || info->owner != os::CurrentUser()) {
        error = std::make_error_code(std::errc::permission_denied);
        return false;
    }
    // Only the permission bits are compared: a folder with 0755 is set back to 0700.
    if ((info->permissions & 0777) != 0700) {
        if ((error = os::SetPermissions(dir, 0700))) return false;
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
        // The runtime folder is used only when it is absolute and an existing directory.
        if (auto xdg = AbsoluteEnv("XDG_RUNTIME_DIR"); xdg && fs::is_directory(*xdg, ignored))
            base = *xdg / "NimbraWriter";
    }
    if (base.empty()) {
        fs::path tmp = AbsoluteEnv("TMPDIR").value_or(fs::path("/tmp"));
        // The numeric user id keeps users apart: uid 1000 gets "nimbra-writer-1000".
        base = tmp / ("nimbra-writer-" + std::to_string(os::CurrentUser()));
    }
    if (!EnsurePrivateDir(base, error)) return std::nullopt;
    if (leaf.empty()) return base;
    const fs::path sub = base / fs::path(leaf);
    // The leaf folder must pass the same owner, kind and mode checks as the base.
    if (!EnsurePrivateDir(sub, error)) return std::nullopt;
    return sub;
}

#else

std::optional<fs::path> PrivateFolder(std::u16string_view leaf, bool, std::error_code& error)
{
    error.clear();
    // Windows makes no owner or mode checks: the folder sits under the temp directory and an
    // existing one is used as it is.
    fs::path base = fs::temp_directory_path(error) / "NimbraWriter";
    if (error) return std::nullopt;
    if (!leaf.empty()) base /= fs::path(leaf);
    // Creates missing parents too, and an existing folder is not an error.
    fs::create_directories(base, error);
    if (error) return std::nullopt;
    return base;
}

#endif

std::optional<fs::path> CreateUniqueFile(
    const fs::path& folder, std::string_view prefix, std::string_view suffix, std::error_code& error)
{
    error.clear();
    // The temp file's handle closes when `made` goes away, leaving an empty file on disk; only its
    // path is returned.
    auto made = os::CreateTempFile(folder, prefix, suffix, error);
    if (!made) return std::nullopt;
    return std::move(made->path);
}

std::optional<fs::path> PrivateTempFolder(std::error_code& error)
{
    return PrivateFolder(u"", false, error);
}

} // namespace nw
