// The view's entity and character clean-up commands, as the dispatcher runs them.
#pragma once

#include "html/core/ViewCommands.h"

#include <string_view>

namespace nw::html
{

// The status text while Strip Tags runs.
inline constexpr std::u16string_view kStrippingTagsText = u"Stripping tags...";

// Parameter names: the entity text Insert Entity puts in ("&euro;"), and "1" to hyphenate as with
// Shift held (where the window is not there to say).
inline constexpr std::string_view kEntityParam = "entity";
inline constexpr std::string_view kShiftParam = "shift";

CommandResult RunAnsiToEntity(ViewCommandContext& c);
CommandResult RunEntityToAnsi(ViewCommandContext& c);
CommandResult RunCanonicalize(ViewCommandContext& c); // encode or decode by the command's id
CommandResult RunStripTags(ViewCommandContext& c);
CommandResult RunSingleEntity(ViewCommandContext& c); // Entity GT, LT, Ampersand, NbSpace
CommandResult RunEntityQuote(ViewCommandContext& c);
CommandResult RunInsertEntity(ViewCommandContext& c);
CommandResult RunHyphenateCyrillic(ViewCommandContext& c);
CommandResult RunEscapeQuotes(ViewCommandContext& c);
CommandResult RunTrimTrailingSpace(ViewCommandContext& c);

} // namespace nw::html
