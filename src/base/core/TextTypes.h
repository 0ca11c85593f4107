// Positions, ranges and the encoding state that the editor, documents and commands share.
#pragma once

#include "base/core/CodePages.h"

#include <cstdint>
#include <optional>

namespace nw
{

// (line, column) from 0; columns count UTF-16 code units.
struct TextPos {
    std::int32_t line = 0;
    std::int32_t col = 0;
    friend constexpr bool operator==(TextPos, TextPos) = default;
    friend constexpr auto operator<=>(TextPos, TextPos) = default;
};

// A range of text; -1 in both end fields means the end of the document.
struct TEXTBAND {
    std::int32_t startLine = 0;
    std::int32_t startCol = 0;
    std::int32_t endLine = -1;
    std::int32_t endCol = -1;
    [[nodiscard]] constexpr bool RunsToEnd() const noexcept { return endLine == -1 && endCol == -1; }
    [[nodiscard]] constexpr TextPos Start() const noexcept { return { startLine, startCol }; }
    [[nodiscard]] constexpr TextPos End() const noexcept { return { endLine, endCol }; }
    [[nodiscard]] static constexpr TEXTBAND Between(TextPos a, TextPos b) noexcept
    {
        return { a.line, a.col, b.line, b.col };
    }
    [[nodiscard]] static constexpr TEXTBAND WholeDocument() noexcept { return { 0, 0, -1, -1 }; }
    friend constexpr bool operator==(const TEXTBAND&, const TEXTBAND&) = default;
};

// The stored numbers are what settings and workspace files hold: never renumber.
enum class EncodingKind : std::int32_t { Ansi = 1, Unicode = 2, Utf8 = 3 };
enum class LineEndMode : std::int32_t { CrLf = 0, Cr = 1, Lf = 2 };

// What the next save writes.
struct EncodingState {
    constexpr EncodingState() = default;
    constexpr EncodingState(EncodingKind k, bool b = false, LineEndMode l = LineEndMode::CrLf,
        std::optional<CodePage> p = std::nullopt)
        : kind(k)
        , bom(b)
        , lineEnd(l)
        , page(p)
    {
    }

    EncodingKind kind = EncodingKind::Ansi;
    bool bom = false;
    LineEndMode lineEnd = LineEndMode::CrLf;
    // The code page of an ANSI file, as it was read; none: the system's ANSI code page (the setting).
    std::optional<CodePage> page;
    friend constexpr bool operator==(const EncodingState&, const EncodingState&) = default;
};

} // namespace nw
