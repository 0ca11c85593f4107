// Following a line of the output pane to a file, line and column through the producing tool's pattern.
#pragma once

#include "base/core/OutputTool.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nw::app
{

// What the pane needs to know about the producer of its text.
using OutputTool = nw::OutputTool;

// The highest usable group number: the pattern engine keeps nine groups.
inline constexpr std::int32_t kMaxOutputGroup = 8;

// Only this much of the line under the caret is looked at.
inline constexpr std::size_t kMaxOutputLineLength = 1024;

// The producers that are not user tools: Find in Files ("path(line,column): text"; the same name and
// pattern as search/core's kSearchToolName) and HTML Tidy ("path: line L column C - message"). Their
// names carry a fixed tag so that a user tool can never be mistaken for them.
[[nodiscard]] OutputTool SearchVirtualTool();
[[nodiscard]] OutputTool TidyVirtualTool();

// Where a line leads. Line and column are 1-based; 0 when the output gave none (or no number).
struct NavigationTarget {
    std::filesystem::path file;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::u16string statusText; // what the status bar shows after the jump
};

// True for a path that following output may open: an existing regular file (links followed) that
// is not a workspace (.nbw) or project (.nbpt), which the document-open routine would load as such.
[[nodiscard]] bool IsNavigableDocument(const std::filesystem::path& file);

// Matches the line with the tool's pattern and, when the file group names a file that
// IsNavigableDocument accepts, says where to go. Relative names are taken from the tool's folder.
// When the greedy match names no such file, shorter matches of the same pattern are tried, so
// "a.htm(3,4): f(1,2): x" still leads to a.htm. Nothing when the line doesn't lead anywhere.
[[nodiscard]] std::optional<NavigationTarget> ResolveOutputLine(
    std::u16string_view line, const OutputTool& tool);

// The producer that the pane navigates with: the last user tool that wrote to it or, when none
// did since the last other producer started, the registered virtual tool.
class OutputToolRegistry
{
public:
    // A non-tool producer (Find in Files, Tidy) starts writing: it forgets the last user tool and
    // registers its own pattern.
    void SetVirtualTool(OutputTool tool);
    void InvalidateLastActiveTool() noexcept { m_lastActive.reset(); }
    void SetLastActiveTool(OutputTool tool) { m_lastActive = std::move(tool); }
    // The tool navigation uses, or none.
    [[nodiscard]] const OutputTool* NavigationTool() const noexcept;
    [[nodiscard]] const OutputTool* LastActiveTool() const noexcept
    {
        return m_lastActive ? &*m_lastActive : nullptr;
    }
    [[nodiscard]] const OutputTool* VirtualTool() const noexcept { return m_virtual ? &*m_virtual : nullptr; }

private:
    std::optional<OutputTool> m_lastActive;
    std::optional<OutputTool> m_virtual;
};

} // namespace nw::app
