// Numbered user-visible texts (UTF-16), one table per subsystem, and the formatting they use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace nw
{

// A text's number; the same numbers address a command's status prompt and tooltip.
struct StrId {
    std::int32_t value = 0;
    friend constexpr bool operator==(StrId, StrId) = default;
    friend constexpr auto operator<=>(StrId, StrId) = default;
};

struct StringEntry {
    StrId id;
    std::u16string_view text;
};

// A subsystem's table, sorted by id or not; lookups don't care.
using StringTableView = std::span<const StringEntry>;

// The texts of all subsystems that registered. Registration happens once at start-up (or in a test's
// set-up), before any lookup from another thread.
class StringTable
{
public:
    static StringTable& Instance();
    void Register(StringTableView table);
    // Empty when the id is unknown, like a missing string resource.
    [[nodiscard]] std::u16string_view Get(StrId id) const noexcept;
    [[nodiscard]] bool Has(StrId id) const noexcept;

private:
    struct Impl;
    StringTable();
    Impl* m_impl;
};

// The text of `id` in one subsystem's own table, empty when the table has none: for texts a
// subsystem needs before (or without) registering its table.
[[nodiscard]] std::u16string_view TextIn(StringTableView table, StrId id) noexcept;

// Shorthand for StringTable::Instance().Get(id).
[[nodiscard]] std::u16string_view LoadStr(StrId id) noexcept;
[[nodiscard]] std::u16string_view LoadStr(std::int32_t id) noexcept;

// A command's string is "status prompt\ntooltip", sometimes with a third line (the command's name for
// macros) after the tooltip; either of the first two may be missing. The tooltip part is the second line
// only: it is also the menu text of a command without one.
[[nodiscard]] std::u16string_view PromptPart(std::u16string_view commandString) noexcept;
[[nodiscard]] std::u16string_view TooltipPart(std::u16string_view commandString) noexcept;

// "%1".."%9" are replaced by the matching argument; a '%' followed by anything else, or by a digit
// without an argument, stays as it is.
[[nodiscard]] std::u16string FormatString(
    std::u16string_view format, std::initializer_list<std::u16string_view> args);
[[nodiscard]] inline std::u16string FormatString1(std::u16string_view format, std::u16string_view arg)
{
    return FormatString(format, { arg });
}

// printf fields over UTF-16: %s, %d, %i, %u, %x, %X, %c and %%, with the '-' and '0' flags, a width and a
// precision (maximum characters for %s, minimum digits for numbers); 'l', 'h' and 'I64' size prefixes
// are accepted and ignored. A field without a matching argument, or of the wrong kind, prints as the
// argument allows: never undefined behaviour.
using FormatArg = std::variant<std::int64_t, std::u16string_view>;
[[nodiscard]] std::u16string FormatPrintf(std::u16string_view format, std::span<const FormatArg> args);
[[nodiscard]] inline std::u16string FormatPrintf(
    std::u16string_view format, std::initializer_list<FormatArg> args)
{
    return FormatPrintf(format, std::span<const FormatArg>(args.begin(), args.size()));
}

} // namespace nw
