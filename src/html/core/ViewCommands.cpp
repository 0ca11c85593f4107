// The view command dispatcher: every editing command of the HTML view by number, over the editor buffer.
#include "html/core/ViewCommands.h"

#include "base/core/Utf16.h"
#include "html/core/EntityCommands.h"
#include "html/core/HtmlCommands.h"
#include "html/core/StructureCommands.h"
#include "html/core/TagDefinitionStore.h"
#include "html/core/TagScope.h"
#include "html/core/TypedChars.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace nw::html
{
namespace
{

// A default CommandResult has status Done and no message.
CommandResult Done()
{
    return {};
}

CommandResult WithStatus(CommandStatus status)
{
    CommandResult r;
    r.status = status;
    return r;
}

// Carries both the string id and its resolved text, so the window can show the text or look it up
// by id.
CommandResult Message(StrId id, MessageKind kind, CommandStatus status)
{
    CommandResult r;
    r.status = status;
    r.messageKind = kind;
    r.messageId = id;
    r.message = std::u16string(HtmlString(id));
    return r;
}

// Every row from Bold to HorzRule comes here. The formatting row for c.id chooses between wrapping
// the selection, which gets both default tags, and inserting one tag, which gets only the opening
// one. Without such a row the command is NotHandled.
CommandResult RunFormatting(ViewCommandContext& c)
{
    const auto* f = FindFormattingCommand(c.id);
    if (!f) return WithStatus(CommandStatus::NotHandled);
    if (f->operation == TagOperation::WrapWithTag)
        WrapWithTag(
            c.buffer, c.services.Tags(), c.services.Settings(), f->key, f->defaultOpen, f->defaultClose);
    else
        InsertSingleTag(c.buffer, c.services.Tags(), c.services.Settings(), f->key, f->defaultOpen);
    return Done();
}

CommandResult RunCommentOut(ViewCommandContext& c)
{
    CommentOut(c.buffer, c.services.DocumentComments(), c.services.IsHtml());
    return Done();
}

CommandResult RunAddKeyword(ViewCommandContext& c)
{
    // The selected text is the keyword. NeedsHead turns into Failed with an information box that
    // asks for a head first.
    if (AddKeyword(c.buffer, c.buffer.GetSelectedText()) == AddKeywordResult::NeedsHead)
        return Message(str::AddHeadFirst, MessageKind::Information, CommandStatus::Failed);
    return Done();
}

CommandResult RunSelectTag(ViewCommandContext& c)
{
    if (SelectTagScope(c.buffer)) return Done();
    // Failure is shown only on the status bar, for kScopeMessageSeconds.
    auto r = Message(str::CannotDefineScope, MessageKind::StatusBar, CommandStatus::Failed);
    r.statusSeconds = kScopeMessageSeconds;
    return r;
}

CommandResult RunMatchBracket(ViewCommandContext& c)
{
    // No matching bracket: nothing happens, and nothing is said.
    (void)GoToMatchingBracket(c.buffer);
    return Done();
}

CommandResult RunSelectToBracket(ViewCommandContext& c)
{
    (void)SelectToMatchingBracket(c.buffer);
    return Done();
}

// clang-format off
constexpr ViewCommand kViewCommands[] = {
    {cmd::Bold,               u"Bold",            RunFormatting},
    {cmd::Italic,             u"Italic",          RunFormatting},
    {cmd::Underline,          u"Underline",       RunFormatting},
    {cmd::Subscript,          u"Subscript",       RunFormatting},
    {cmd::Superscript,        u"Superscript",     RunFormatting},
    {cmd::Preformatted,       u"Preformatted",    RunFormatting},
    {cmd::Paragraph,          u"Paragraph",       RunFormatting},
    {cmd::Quotation,          u"Quotation",       RunFormatting},
    {cmd::AlignLeft,          u"AlignLeft",       RunFormatting},
    {cmd::AlignRight,         u"AlignRight",      RunFormatting},
    {cmd::AlignCentre,        u"AlignCentre",     RunFormatting},
    {cmd::AlignJustify,       u"AlignJustify",    RunFormatting},
    {HeadingCommand(1),       u"Heading1",        RunFormatting},
    {HeadingCommand(2),       u"Heading2",        RunFormatting},
    {HeadingCommand(3),       u"Heading3",        RunFormatting},
    {HeadingCommand(4),       u"Heading4",        RunFormatting},
    {HeadingCommand(5),       u"Heading5",        RunFormatting},
    {HeadingCommand(6),       u"Heading6",        RunFormatting},
    {cmd::Break,              u"Break",           RunFormatting},
    {cmd::HorzRule,           u"HorzRule",        RunFormatting},
    {cmd::CommentOut,         u"CommentOut",      RunCommentOut},
    {cmd::AddKeyword,         u"AddKeyword",      RunAddKeyword},
    {cmd::SelectTag,          u"SelectTag",       RunSelectTag},
    {cmd::MatchBracket,       u"MatchBracket",    RunMatchBracket},
    {cmd::SelectToBracket,    u"SelectToBracket", RunSelectToBracket},
    {cmd::AnsiToEntity,       u"AnsiToEntity",    RunAnsiToEntity},
    {cmd::EntityToAnsi,       u"EntityToAnsi",    RunEntityToAnsi},
    {cmd::Canonicalize,       u"Canonicalize",    RunCanonicalize},
    {cmd::Uncanonicalize,     u"Uncanonicalize",  RunCanonicalize},
    {cmd::StripTags,          u"StripTags",       RunStripTags},
    {cmd::EntityGt,           u"EntityGt",        RunSingleEntity},
    {cmd::EntityLt,           u"EntityLt",        RunSingleEntity},
    {cmd::EntityQuote,        u"EntityQuote",     RunEntityQuote},
    {cmd::EntityAmpersand,    u"EntityAmpersand", RunSingleEntity},
    {cmd::EntityNbSpace,      u"EntityNbSpace",   RunSingleEntity},
    {cmd::InsertEntity,       u"InsertEntity",    RunInsertEntity},
    {cmd::HyphenateCyrillic,  u"HyphenateSelectionCyrillic", RunHyphenateCyrillic},
    {cmd::EscapeQuotes,       u"EscapeQuotes",    RunEscapeQuotes},
    {cmd::TrimTrailingSpace,  u"TrimTrailingSpace", RunTrimTrailingSpace},
};
// clang-format on

// The command tables whose rows the view's commands take their enable rules from.
const std::array<CommandTableView, 2>& CommandTables()
{
    // A function-local static, built once on first use. FindViewCommandInfo searches it in this
    // order, tag commands first.
    static const std::array<CommandTableView, 2> tables = { TagCommands(), StructureCommandTable() };
    return tables;
}

// The dispatcher's rows: the tag commands above, then each command family's own table.
const std::vector<ViewCommand>& AllViewCommands()
{
    // Built once by the lambda. Because the vector never changes afterwards, the span from
    // ViewCommands and the pointers from FindViewCommand and FindViewCommandByName stay valid.
    // Lookups scan it front to back, so the first row with an id wins.
    static const std::vector<ViewCommand> all = [] {
        std::vector<ViewCommand> rows(std::begin(kViewCommands), std::end(kViewCommands));
        const auto structure = StructureViewCommands();
        rows.insert(rows.end(), structure.begin(), structure.end());
        return rows;
    }();
    return all;
}

// "Align-Left" and "align left" name the same command as "AlignLeft".
std::u16string NameKey(std::u16string_view s)
{
    // Drops blanks, "-" and "_" and lowers the rest, so "Align-Left" becomes "alignleft".
    std::u16string key;
    for (const char16_t c : s)
        if (c != u' ' && c != u'-' && c != u'_') key += ToLower(c);
    return key;
}

} // namespace

const std::u16string* ViewCommandContext::Param(std::string_view name) const
{
    // Null when the parameter is absent. Otherwise it points into the caller's map and lives as
    // long as that map.
    const auto it = params.find(name);
    return it == params.end() ? nullptr : &it->second;
}

std::span<const ViewCommand> ViewCommands() noexcept
{
    // The static vector converts to a span over its rows.
    return AllViewCommands();
}

std::span<const CommandTableView> ViewCommandTables() noexcept
{
    return CommandTables();
}

const ViewCommand* FindViewCommand(CmdId id) noexcept
{
    const auto& all = AllViewCommands();
    const auto it = std::find_if(all.begin(), all.end(), [id](const ViewCommand& c) { return c.id == id; });
    return it == all.end() ? nullptr : &*it;
}

const ViewCommand* FindViewCommandByName(std::u16string_view text)
{
    // Text made only of digits is taken as a command number, for example "30157". A number above
    // INT32_MAX gives null rather than a wrapped id. If ParseInt rejects the text, the name search
    // below runs instead.
    std::int64_t number = 0;
    if (!text.empty()
        && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })
        && ParseInt(text, number))
        return number <= INT32_MAX ? FindViewCommand(CmdId { static_cast<std::int32_t>(number) }) : nullptr;
    const auto key = NameKey(text);
    // Text of only blanks, "-" and "_" has an empty key and matches nothing.
    if (key.empty()) return nullptr;
    for (const auto& c : AllViewCommands())
        if (NameKey(c.name) == key) return &c;
    // The menu text is compared with the text as given, ignoring only case, so "Pre-formatted"
    // matches only with its hyphen.
    for (const auto& c : AllViewCommands()) {
        const auto* info = FindViewCommandInfo(c.id);
        if (info && !info->menuText.empty() && EqualsNoCase(info->menuText, text)) return &c;
    }
    return nullptr;
}

const CommandInfo* FindViewCommandInfo(CmdId id) noexcept
{
    // The first row with the id wins, searching the tables in CommandTables order.
    for (const auto table : CommandTables())
        for (const auto& row : table)
            if (row.id == id) return &row;
    return nullptr;
}

bool IsViewCommandEnabled(const ITextBuffer& buffer, const ViewServices& services, CmdId id)
{
    const auto* info = FindViewCommandInfo(id);
    // A dispatcher command without a table row is always enabled. An id the dispatcher lacks is
    // never enabled.
    if (!info) return FindViewCommand(id) != nullptr;
    switch (info->enable) {
    case EnableRule::HasSelection:
        return buffer.HasSelection();
    case EnableRule::IsHtml:
        return services.IsHtml();
    default:
        return true;
    }
}

CommandResult RunViewCommand(
    ITextBuffer& buffer, ViewServices& services, CmdId id, const CommandParams& params)
{
    const auto* command = FindViewCommand(id);
    // Unknown and disabled commands return before an undo group is opened, so they leave no empty
    // undo step.
    if (!command) return WithStatus(CommandStatus::NotHandled);
    if (!IsViewCommandEnabled(buffer, services, id)) return WithStatus(CommandStatus::Disabled);
    try {
        // All edits made by the command become one undo step. The group closes when this block is
        // left, whether by return or by a throw.
        UndoGroup oneStep(buffer);
        ViewCommandContext context { buffer, services, id, params };
        return command->run(context);
    } catch (const std::exception& e) {
        // A std::exception becomes Failed with an error message, its UTF-8 what() text converted
        // for display.
        CommandResult r;
        r.status = CommandStatus::Failed;
        r.messageKind = MessageKind::Error;
        r.message = Utf8ToUtf16(e.what());
        return r;
    }
}

bool HandleTypedCharacter(
    ITextBuffer& buffer, ViewServices& services, char16_t typed, const std::function<bool()>& autotext)
{
    // The comment markers are those of the language at the caret, so a script inside a page gets
    // the script's markers.
    return HandleTypedCharacter(buffer, typed, services.CommentsAt(buffer, buffer.Caret()), autotext);
}

} // namespace nw::html
