// The HTML view's tag commands: ids, menu texts, keys and enable rules, their texts, and what each inserts.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StandardCommands.h"
#include "base/core/StringTable.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace nw::html
{

namespace cmd
{
inline constexpr CmdId Bold { 30157 };
inline constexpr CmdId Italic { 30182 };
inline constexpr CmdId Underline { 30197 };
inline constexpr CmdId Subscript { 30195 };
inline constexpr CmdId Superscript { 30196 };
inline constexpr CmdId Preformatted { 30191 };
inline constexpr CmdId Paragraph { 30189 };
inline constexpr CmdId Quotation { 30192 };
inline constexpr CmdId AlignLeft { 30186 };
inline constexpr CmdId AlignRight { 30193 };
inline constexpr CmdId AlignCentre { 30168 };
inline constexpr CmdId AlignJustify { 30185 };
inline constexpr CmdId Heading1 { 30172 }; // Heading1..Heading6 are consecutive: level = id - 30171
inline constexpr CmdId Heading6 { 30177 };
inline constexpr CmdId Break { 30200 };
inline constexpr CmdId HorzRule { 30194 };
inline constexpr CmdId CommentOut { 30133 };
inline constexpr CmdId AddKeyword { 30134 };
inline constexpr CmdId SelectTag { 27015 };
inline constexpr CmdId MatchBracket { 27011 };
inline constexpr CmdId SelectToBracket { 27012 };

// Entities and character-level clean-ups.
inline constexpr CmdId AnsiToEntity { 30001 };
inline constexpr CmdId EntityToAnsi { 30061 };
inline constexpr CmdId Canonicalize { 30139 };
inline constexpr CmdId Uncanonicalize { 30201 };
inline constexpr CmdId StripTags { 30152 };
inline constexpr CmdId EntityGt { 30058 };
inline constexpr CmdId EntityLt { 30059 };
inline constexpr CmdId EntityQuote { 30060 };
inline constexpr CmdId EntityAmpersand { 30056 };
inline constexpr CmdId EntityNbSpace { 30057 };
inline constexpr CmdId InsertEntity { 23000 };
inline constexpr CmdId HyphenateCyrillic { 30704 };
inline constexpr CmdId EscapeQuotes { 27026 };
inline constexpr CmdId TrimTrailingSpace { 30700 };

// The application's standard edit commands, which the view's context menus offer too.
inline constexpr const auto& EditCut = nw::stdcmd::EditCut;
inline constexpr const auto& EditCopy = nw::stdcmd::EditCopy;
inline constexpr const auto& EditPaste = nw::stdcmd::EditPaste;
inline constexpr const auto& EditSelectAll = nw::stdcmd::EditSelectAll;
} // namespace cmd

[[nodiscard]] constexpr CmdId HeadingCommand(int level) noexcept
{
    return CmdId { cmd::Heading1.value + level - 1 };
}

namespace str
{
inline constexpr StrId CannotDefineScope { 307 };
inline constexpr StrId AddHeadFirst { 22805 };
inline constexpr StrId Hyphenating { 378 };
} // namespace str

// How long the status bar shows "Cannot define the scope".
inline constexpr int kScopeMessageSeconds = 5;

[[nodiscard]] CommandTableView TagCommands();
// Status prompts and tooltips of the commands (under their ids) and the messages above.
[[nodiscard]] StringTableView HtmlStrings();
// A text of HtmlStrings() by id, without going through the process-wide table; empty when unknown.
[[nodiscard]] std::u16string_view HtmlString(StrId id) noexcept;

// What a formatting command inserts: the definition key it looks up in the tag definitions and the
// texts it falls back on.
enum class TagOperation : std::int32_t { WrapWithTag = 0, InsertSingleTag = 1 };
struct FormattingCommand {
    CmdId id;
    TagOperation operation;
    std::u16string_view key;
    std::u16string_view defaultOpen;
    std::u16string_view defaultClose;
};
[[nodiscard]] std::span<const FormattingCommand> FormattingCommands() noexcept;
[[nodiscard]] const FormattingCommand* FindFormattingCommand(CmdId id) noexcept;

} // namespace nw::html
