// The pattern translator with the input as the pattern: translated, compiled for text and for bytes,
// and run over a fixed subject.
#include "base/core/Pattern.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nw;
    const std::string_view bytes = fuzz::AsBytes(data, size);
    // The same bytes serve twice: decoded by AsText as the text pattern, and raw below as the byte
    // pattern.
    const std::u16string dialect = fuzz::AsText(bytes);
    (void)TranslatePatternDialect(dialect);
    // Built once; the subject mixes markup, CRLF, a tab, non-ASCII letters, pattern
    // metacharacters, a backslash and a surrogate pair.
    static const std::u16string subject
        = u"<p class=\"x\">Hello, World_42\r\n\ttab\u00e9\u0416 (a+b) [c] {d} a|b \\ $5.00\n\xd83d\xde00 end";
    if (auto pattern = Pattern::Compile(dialect)) {
        // The low bits of size pick the third argument: size 3 sets it for both FindFirst and
        // FindLast, size 0 for neither.
        PatternMatch match;
        (void)pattern->FindFirst(subject, 0, std::u16string_view::npos, size & 1, match);
        (void)pattern->FindLast(subject, std::u16string_view::npos, size & 2, match);
        (void)pattern->MatchesWhole(subject, true);
        (void)pattern->ReplaceAll(subject, u"[\\1\\0\\\\]", false);
    }
    // A byte pattern may compile even when the text pattern did not, so this branch runs on its
    // own.
    if (auto pattern = BytePattern::Compile(bytes)) {
        static const std::string byteSubject = "Hello, World_42\r\n\tx\xe9\xff\x00 end";
        PatternMatch match;
        (void)pattern->FindFirst(byteSubject, 0, std::string_view::npos, size & 1, match);
    }
    return 0;
}
