// Readings of the document's settings that clamp what a hand-edited settings file may hold.
#include "documents/core/DocumentSettings.h"

#include <algorithm>

namespace nw::documents
{

std::int32_t ReadRecentFileCount(const ISettingsStore& store)
{
    // A count out of range is clamped to 0..kMaxRecentFiles rather than replaced by the default.
    return std::clamp(Read(store, keys::MRUCount), 0, kMaxRecentFiles);
}

CodePage ReadAnsiCodePage(const ISettingsStore& store)
{
    // A number that CodePageFromNumber does not accept gives the default ANSI page.
    return CodePageFromNumber(Read(store, keys::AnsiCodePage)).value_or(kDefaultAnsiCodePage);
}

EncodingState EncodingOf(NewDocumentEncoding encoding, LineEndMode lineEnd) noexcept
{
    // Utf8WithBom and Unicode write a byte-order mark; Ansi does not. Plain Utf8, and any value
    // the switch does not list, becomes UTF-8 without one.
    switch (encoding) {
    case NewDocumentEncoding::Utf8WithBom:
        return { EncodingKind::Utf8, true, lineEnd };
    case NewDocumentEncoding::Ansi:
        return { EncodingKind::Ansi, false, lineEnd };
    case NewDocumentEncoding::Unicode:
        return { EncodingKind::Unicode, true, lineEnd };
    case NewDocumentEncoding::Utf8:
        break;
    }
    return { EncodingKind::Utf8, false, lineEnd };
}

EncodingState ReadNewDocumentEncoding(const ISettingsStore& store)
{
    auto encoding = Read(store, keys::NewDocEncoding);
    // Values outside the enumeration fall back to the key's default before the cast, so the cast
    // never sees them.
    if (encoding < 0 || encoding >= kNewDocumentEncodingCount) encoding = keys::NewDocEncoding.defaultValue;
    auto lineEnd = Read(store, keys::NewDocLineEnds);
    // Only 0, 1 and 2 are taken as line-end modes.
    if (lineEnd < 0 || lineEnd > 2) lineEnd = keys::NewDocLineEnds.defaultValue;
    return EncodingOf(static_cast<NewDocumentEncoding>(encoding), static_cast<LineEndMode>(lineEnd));
}

std::uint64_t ReadLargeFileThreshold(const ISettingsStore& store)
{
    std::int32_t megabytes = Read(store, keys::LargeFileThreshold);
    if (megabytes < 1 || megabytes > 2047) megabytes = keys::LargeFileThreshold.defaultValue;
    // Megabytes to bytes: 5 gives 5242880. 2047 gives 2146435072, just under kMaxDocumentBytes.
    return static_cast<std::uint64_t>(megabytes) << 20;
}

} // namespace nw::documents
