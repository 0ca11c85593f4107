// Turning a running tool's output bytes into the lines the output pane shows.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace nw::app
{

// A line that never ends is cut here, so a tool writing binary data can't grow memory without end.
inline constexpr std::size_t kMaxToolLineBytes = 64 * 1024;

// Collects one stream's bytes and gives back whole lines as UTF-16, each ending in "\n" ("\r\n" from
// the tool becomes "\n"). Bytes that aren't UTF-8 become U+FFFD; a character split between two reads
// is joined first, never replaced.
class ToolOutputLines
{
public:
    void Add(std::string_view bytes, std::u16string& out);
    // The last line when the tool ended without a line break.
    void Finish(std::u16string& out);
    [[nodiscard]] std::size_t PendingBytes() const noexcept { return m_pending.size(); }

private:
    void EmitLine(std::string_view bytes, std::u16string& out);
    std::string m_pending;
};

// The command line as the pane shows it before the output: words with blanks or quotes are quoted,
// only for reading (nothing parses this text).
[[nodiscard]] std::u16string DisplayCommandLine(std::span<const std::u16string> argv);

} // namespace nw::app
