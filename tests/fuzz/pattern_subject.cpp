// The pattern translator's fixed patterns over the input as the subject: searching forward and
// backward from the position the input names, whole matches and replacement. The first byte picks
// the pattern (its low three bits) and where the searches start (the rest), so each run compiles
// nothing and searches once.
#include "base/core/Pattern.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{

const std::vector<nw::Pattern>& Patterns()
{
    static const std::vector<nw::Pattern> patterns = [] {
        std::vector<nw::Pattern> list;
        for (const char16_t* dialect : { u"^(\\w+)@$", u"<{[^>]}*>", u"(a|b)+#c", u"\\s*$", u"x?",
                 u"[A-Z]+_SUSPEND", u"(.)(.)(.)(.)(.)(.)(.)(.)(.)(.)", u"{ab|cd}*e" }) {
            auto compiled = nw::Pattern::Compile(dialect);
            if (!compiled) std::abort();
            list.push_back(std::move(*compiled));
        }
        return list;
    }();
    return patterns;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nw;
    const std::u16string text = fuzz::AsText(fuzz::AsBytes(data, size));
    const std::size_t pick = size ? data[0] : 0;
    const std::size_t from = (pick >> 3) % (text.size() + 1);
    {
        const Pattern& pattern = Patterns()[pick % Patterns().size()];
        PatternMatch match;
        if (pattern.FindFirst(text, from, std::u16string_view::npos, true, match)) {
            if (match.start[0] < from || match.end[0] > text.size() || match.start[0] > match.end[0])
                std::abort();
            (void)ExpandReplacement(u"\\0\\1\\9\\\\\\x", text, match);
        }
        if (pattern.FindLast(text, text.size() - from, false, match)) {
            if (match.end[0] > text.size() - from || match.start[0] > match.end[0]) std::abort();
        }
        (void)pattern.MatchesWhole(text, false);
        (void)pattern.ReplaceAll(text, u"<\\1>", true);
    }
    return 0;
}
