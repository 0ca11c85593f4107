// MLSD and LIST line parsers.
#include "inet/core/FtpListing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace nw::inet
{
namespace
{

std::string Lower(std::string_view text)
{
    std::string out(text);
    // Characters pass through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool AllDigits(std::string_view text) noexcept
{
    // An empty string is not a number here, so a missing field never counts as digits.
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<std::uint64_t> SizeOf(std::string_view digits)
{
    // Nineteen digits are at most 9999999999999999999, which still fits in uint64, so strtoull
    // cannot overflow; longer sizes give nothing.
    if (!AllDigits(digits) || digits.size() > 19) return std::nullopt;
    return std::strtoull(std::string(digits).c_str(), nullptr, 10);
}

bool IsMonth(std::string_view text)
{
    static constexpr std::array<std::string_view, 12> kMonths
        = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    const auto lower = Lower(text);
    return std::find(kMonths.begin(), kMonths.end(), lower) != kMonths.end();
}

struct Token {
    std::string_view text;
    std::size_t end = 0; // position just after the token
};

// The blank-separated tokens of the line, at most `count`.
std::vector<Token> Tokens(std::string_view line, std::size_t count)
{
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (tokens.size() < count) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size()) break;
        auto end = line.find_first_of(" \t", pos);
        if (end == std::string_view::npos) end = line.size();
        // Each token records where it ends, so the parsers can take the name from the original
        // line with its inner blanks.
        tokens.push_back({ line.substr(pos, end - pos), end });
        pos = end;
    }
    return tokens;
}

bool ParseUnixLine(std::string_view line, RemoteEntry& entry)
{
    // line[0] exists because ParseListLine rejects empty lines before calling. Only '-', 'd' and
    // 'l' pass, so "total 12" and device lines are refused here.
    const char kind = line[0];
    if (kind != '-' && kind != 'd' && kind != 'l') return false;
    // Permissions, links, owner, [group,] size, month, day, time or year, then the name after one blank.
    const auto tokens = Tokens(line, 8);
    std::size_t month = 0;
    // The month is token 4 without a group or 5 with one, between two all-digit tokens (size,
    // day). For "drwxr-xr-x 2 u g 4096 Jan 15 10:30 name", i = 3 and 4 fail and i = 5 matches.
    for (std::size_t i = 3; i + 2 < tokens.size() && i <= 5; ++i) {
        if (IsMonth(tokens[i].text) && AllDigits(tokens[i - 1].text) && AllDigits(tokens[i + 1].text)) {
            month = i;
            break;
        }
    }
    if (month == 0) return false;
    const auto& when = tokens[month + 2];
    // Exactly one blank is dropped after the time or year; a line with nothing after it is
    // refused.
    if (when.end + 1 >= line.size() || line[when.end] != ' ') return false;
    std::string name(line.substr(when.end + 1));
    entry.size = SizeOf(tokens[month - 1].text);
    // The modified text spans from the month to the end of the time or year, e.g. "Jan 15 10:30".
    entry.modified = std::string(line.substr(
        tokens[month].text.data() - line.data(), when.end - (tokens[month].text.data() - line.data())));
    entry.folder = kind == 'd';
    entry.link = kind == 'l';
    if (entry.link) {
        // The first " -> " separates a link's name from its target.
        const auto arrow = name.find(" -> ");
        if (arrow != std::string::npos) {
            entry.linkTarget = name.substr(arrow + 4);
            name.resize(arrow);
        }
    }
    entry.name = std::move(name);
    return IsUsableRemoteName(entry.name);
}

// "MM-DD-YY  HH:MM[AM|PM]  <DIR>|size  name"
bool ParseDosLine(std::string_view line, RemoteEntry& entry)
{
    const auto tokens = Tokens(line, 3);
    if (tokens.size() < 3) return false;
    const auto date = tokens[0].text;
    const auto time = tokens[1].text;
    // A date is at least eight characters, starts with a digit and contains '-', like "01-15-24";
    // the time needs a ':'.
    if (date.size() < 8 || !std::isdigit(static_cast<unsigned char>(date[0]))
        || date.find('-') == std::string_view::npos)
        return false;
    if (time.find(':') == std::string_view::npos) return false;
    std::size_t pos = tokens[2].end;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size()) return false;
    if (tokens[2].text == "<DIR>") {
        entry.folder = true;
    } else {
        entry.size = SizeOf(tokens[2].text);
        if (!entry.size) return false;
    }
    // Keeps the date and time as written, e.g. "01-15-24  10:30AM".
    entry.modified = std::string(line.substr(0, tokens[1].end));
    entry.name = std::string(line.substr(pos));
    return IsUsableRemoteName(entry.name);
}

} // namespace

bool IsUsableRemoteName(std::string_view name) noexcept
{
    if (name.empty() || name == "." || name == "..") return false;
    // The view is built with length 4 so the NUL is part of the searched set; a plain literal
    // would end before it.
    return name.find_first_of(std::string_view("/\r\n\0", 4)) == std::string_view::npos;
}

bool ParseMlsdLine(std::string_view line, RemoteEntry& entry)
{
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0) return false;
    auto facts = line.substr(0, blank);
    entry.name = std::string(line.substr(blank + 1));
    std::string type;
    while (!facts.empty()) {
        const auto semi = facts.find(';');
        auto fact = facts.substr(0, semi);
        facts = semi == std::string_view::npos ? std::string_view {} : facts.substr(semi + 1);
        const auto eq = fact.find('=');
        // A fact without '=' is skipped, including the empty one after a trailing ';'; keys are
        // compared in lower case.
        if (eq == std::string_view::npos) continue;
        const auto key = Lower(fact.substr(0, eq));
        const auto value = fact.substr(eq + 1);
        if (key == "type")
            type = Lower(value);
        else if (key == "size")
            entry.size = SizeOf(value);
        else if (key == "modify")
            entry.modified = std::string(value);
    }
    // A line without a type fact is refused, as are the folder's own "cdir" and "pdir" entries.
    if (type.empty() || type == "cdir" || type == "pdir") return false;
    entry.folder = type == "dir";
    // "OS.unix=slink:/target" or "OS.unix=symlink".
    entry.link = type.rfind("os.unix=slink", 0) == 0 || type == "os.unix=symlink";
    if (entry.link) {
        const auto colon = type.find(':');
        if (colon != std::string::npos) {
            // The target as the server wrote it, not lowered.
            const auto typeAt = Lower(line.substr(0, blank)).find("type=");
            // The type value was lowered, so the target is cut from the original line at the same
            // offset: for "Type=OS.unix=slink:/Target; x", raw is "OS.unix=slink:/Target" and the
            // target is "/Target".
            const auto raw = line.substr(typeAt + 5, type.size());
            entry.linkTarget = std::string(raw.substr(colon + 1));
        }
    }
    return IsUsableRemoteName(entry.name);
}

bool ParseListLine(std::string_view line, RemoteEntry& entry)
{
    if (line.empty()) return false;
    if (std::isdigit(static_cast<unsigned char>(line[0]))) return ParseDosLine(line, entry);
    return ParseUnixLine(line, entry);
}

std::vector<RemoteEntry> ParseListing(std::string_view text, bool mlsd)
{
    std::vector<RemoteEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Each line gets a fresh entry, so fields filled before a parser refused the line are
        // dropped; a final line without LF is still parsed.
        RemoteEntry entry;
        if (mlsd ? ParseMlsdLine(line, entry) : ParseListLine(line, entry))
            entries.push_back(std::move(entry));
        start = end + 1;
    }
    return entries;
}

} // namespace nw::inet
