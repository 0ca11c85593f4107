// Percent-encoding of URL text and its reverse, for the Canonicalize and Un-canonicalize commands.
#pragma once

#include "base/core/CodePages.h"

#include <string>
#include <string_view>

namespace nw::html
{

enum class UrlCanonicalMode : std::int32_t { Encode = 0, Decode = 1 };

// Encode: every character that may not stand in a URL becomes "%XX" (upper-case hex) of each byte of
// its UTF-8 form: the controls U+0000..U+001F and U+007F, the space, " < > \ ^ ` { | }, and every
// character above U+007F. "%" stays (the text may already hold escapes, and encoding twice must not
// double them), and nothing from the first "#" or "?" on is touched: a query or fragment is the
// server's business. "." and ".." segments stay as they are.
// Decode: every "%XX" (either case of hex) becomes its byte; a run of such bytes is read as UTF-8
// where it forms valid UTF-8 and byte by byte in `ansiPage` elsewhere, so that escapes written by
// older ANSI tools come back as their characters. A "%" without two hex digits stays. Nothing is
// encoded.
[[nodiscard]] std::u16string CanonicalizeUrlText(
    std::u16string_view text, UrlCanonicalMode mode, CodePage ansiPage = kDefaultAnsiCodePage);

} // namespace nw::html
