// Line assembly of tool output and the command line shown in the pane.
#include "app/core/ToolOutput.h"

#include "base/core/Utf16.h"

namespace nw::app
{
namespace
{

// Where a cut at `limit` bytes keeps UTF-8 characters whole: back over continuation bytes, but no
// further than a character can be long.
std::size_t CharBoundary(std::string_view bytes, std::size_t limit)
{
    std::size_t cut = limit;
    while (cut > 0 && limit - cut < 3 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return cut == 0 ? limit : cut;
}

} // namespace

void ToolOutputLines::EmitLine(std::string_view bytes, std::u16string& out)
{
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    AppendUtf8AsUtf16(bytes, out);
    out += u'\n';
}

void ToolOutputLines::Add(std::string_view bytes, std::u16string& out)
{
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            m_pending.append(bytes);
            break;
        }
        m_pending.append(bytes.substr(0, lf));
        EmitLine(m_pending, out);
        m_pending.clear();
        bytes.remove_prefix(lf + 1);
    }
    while (m_pending.size() > kMaxToolLineBytes) {
        const auto cut = CharBoundary(m_pending, kMaxToolLineBytes);
        EmitLine(std::string_view(m_pending).substr(0, cut), out);
        m_pending.erase(0, cut);
    }
}

void ToolOutputLines::Finish(std::u16string& out)
{
    if (!m_pending.empty()) EmitLine(m_pending, out);
    m_pending.clear();
}

std::u16string DisplayCommandLine(std::span<const std::u16string> argv)
{
    std::u16string line;
    for (const auto& word : argv) {
        if (!line.empty()) line += u' ';
        const bool quote = word.empty() || word.find_first_of(u" \t\"") != std::u16string::npos;
        if (!quote) {
            line += word;
            continue;
        }
        line += u'"';
        for (const char16_t c : word) {
            if (c == u'"') line += u'\\';
            line += c;
        }
        line += u'"';
    }
    return line;
}

} // namespace nw::app
