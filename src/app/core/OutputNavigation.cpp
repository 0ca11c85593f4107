// Output-line navigation: the pattern match, the file checks and the producer registry.
#include "app/core/OutputNavigation.h"

#include "base/core/Pattern.h"
#include "base/core/Utf16.h"
#include "documents/core/TidyRunner.h"
#include "search/core/FileSearchJob.h"

#include <algorithm>
#include <limits>

namespace nw::app
{
namespace
{

namespace fs = std::filesystem;

// Each failed try ends the next one earlier in the line, so a line has few candidates; the bound
// only keeps a pattern that can match anything from costing a file check per character.
constexpr int kMaxMatchTries = 32;

std::u16string_view GroupText(std::u16string_view line, const PatternMatch& match, std::int32_t group)
{
    if (group < 0 || group > kMaxOutputGroup || !match.HasGroup(group + 1)) return {};
    const auto start = match.start[group + 1];
    return line.substr(start, match.end[group + 1] - start);
}

// Leading decimal digits, clamped to the int range; 0 when there are none.
std::int32_t ParseNumber(std::u16string_view text)
{
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = std::min<std::int64_t>(value * 10 + (c - u'0'), std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(value);
}

fs::path ResolveFile(std::u16string_view name, const fs::path& folder)
{
    fs::path file(Utf16ToUtf8(name));
    if (file.is_relative() && !folder.empty()) file = folder / file;
    std::error_code ignored;
    auto absolute = fs::absolute(file, ignored);
    return absolute.empty() ? file : absolute.lexically_normal();
}

std::u16string StatusTextOf(std::u16string_view line, const PatternMatch& match)
{
    const auto rest = line.substr(match.end[0]);
    if (rest.size() >= 3) return std::u16string(rest);
    const auto from = match.HasGroup(1) ? match.start[1] : match.start[0];
    return std::u16string(line.substr(from));
}

} // namespace

OutputTool SearchVirtualTool()
{
    // Find in Files owns its line format: the tool follows it rather than keeping a copy.
    return search::SearchOutputTool();
}

OutputTool TidyVirtualTool()
{
    return documents::TidyOutputTool();
}

bool IsNavigableDocument(const fs::path& file)
{
    const auto ext = ToLower(Utf8ToUtf16(file.extension().string()));
    if (ext == u".nbw" || ext == u".nbpt") return false;
    std::error_code ignored;
    return fs::is_regular_file(file, ignored);
}

std::optional<NavigationTarget> ResolveOutputLine(std::u16string_view line, const OutputTool& tool)
{
    if (tool.pattern.empty() || tool.fileGroup < 0) return std::nullopt;
    const auto compiled = Pattern::Compile(tool.pattern);
    if (!compiled) return std::nullopt;
    line = line.substr(0, kMaxOutputLineLength);

    PatternMatch match;
    std::size_t limit = std::u16string_view::npos;
    for (int tries = 0; tries < kMaxMatchTries && compiled->FindFirst(line, 0, limit, true, match); ++tries) {
        const auto name = GroupText(line, match, tool.fileGroup);
        if (!name.empty()) {
            auto file = ResolveFile(name, tool.folder);
            if (IsNavigableDocument(file)) {
                return NavigationTarget { std::move(file),
                    ParseNumber(GroupText(line, match, tool.lineGroup)),
                    ParseNumber(GroupText(line, match, tool.columnGroup)), StatusTextOf(line, match) };
            }
        }
        if (match.end[0] == 0) break;
        limit = match.end[0] - 1;
    }
    return std::nullopt;
}

void OutputToolRegistry::SetVirtualTool(OutputTool tool)
{
    m_lastActive.reset();
    m_virtual = std::move(tool);
}

const OutputTool* OutputToolRegistry::NavigationTool() const noexcept
{
    if (m_lastActive) return &*m_lastActive;
    return m_virtual ? &*m_virtual : nullptr;
}

} // namespace nw::app
