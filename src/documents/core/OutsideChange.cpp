// The outside-change check, its question and the Reload rule.
#include "documents/core/OutsideChange.h"

#include "base/core/StringTable.h"
#include "documents/core/DocumentState.h"
#include "documents/core/LifecycleCommands.h"

#include <system_error>

namespace nw::documents
{

std::optional<FileTime> LastWriteTimeOf(const fs::path& file)
{
    // An empty path or any filesystem error, such as a deleted file, gives nullopt instead of
    // throwing.
    if (file.empty()) return std::nullopt;
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    if (error) return std::nullopt;
    return time;
}

std::u16string OutsideChangeQuestion(const fs::path& file)
{
    return FormatString1(LifecycleText(str::OutsideChange), PathToText(file.filename()));
}

OutsideChangeCheck OutsideChangeWatch::OnActivate(
    std::uint32_t& flags, const fs::path& file, std::optional<FileTime> current)
{
    // While DF_RELOADING is set, or when the time can't be read, the recorded time stays as it
    // was.
    if (HasFlag(flags, DF_RELOADING) || !current) return {};
    const auto recorded = m_lastWrite;
    // The new time is stored before the answer comes, so later activations compare against it.
    m_lastWrite = current;
    if (!recorded || *recorded == *current) return {};
    flags = WithFlag(flags, DF_RELOADING, true);
    return { true, OutsideChangeQuestion(file) };
}

bool OutsideChangeWatch::OnAnswer(std::uint32_t& flags, bool yes) noexcept
{
    flags = WithFlag(flags, DF_RELOADING, false);
    return yes;
}

bool IsReloadEnabled(const DocumentPath& path, std::uint32_t flags) noexcept
{
    // A remote document without a local copy can still be reloaded while DF_NOT_LOADED marks it as
    // a placeholder.
    if (path.remote) return !path.localPath.empty() || HasFlag(flags, DF_NOT_LOADED);
    return !path.localPath.empty();
}

} // namespace nw::documents
