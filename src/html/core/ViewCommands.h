// The view command dispatcher: every editing command of the HTML view by number, over the editor buffer.
#pragma once

#include "base/core/Ask.h"
#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "base/core/TextBuffer.h"
#include "html/core/TagInsertion.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nw::html
{

class TagDefinitionStore;

// A question for the user goes through the program's one ask port.
using nw::AskAnswer;
using nw::AskButtons;
using nw::AskIcon;
using nw::Question;

// What a command needs from the view around the buffer. The window implements it over the document,
// its language template and message boxes; nimbra-cli and the tests over plain values.
class ViewServices
{
public:
    virtual ~ViewServices() = default;
    [[nodiscard]] virtual TagDefinitionStore& Tags() = 0;
    [[nodiscard]] virtual ISettingsStore& Settings() = 0;
    // The document is HTML (its type, not its contents).
    [[nodiscard]] virtual bool IsHtml() const = 0;
    // The comment markers of the document's language template; nothing without a template.
    [[nodiscard]] virtual std::optional<CommentMarkers> DocumentComments() const = 0;
    // Those of the language at a position (a script inside a page), else the document's.
    [[nodiscard]] virtual std::optional<CommentMarkers> CommentsAt(const ITextBuffer&, TextPos) const
    {
        return DocumentComments();
    }
    virtual AskAnswer Ask(const Question& question) = 0;
};

// Parameters of dialog-driven commands: the dialog's result, by name.
using CommandParams = std::map<std::string, std::u16string, std::less<>>;

enum class CommandStatus : std::int32_t {
    Done = 0,
    NotHandled = 1, // not a command of the view
    Disabled = 2, // its enable rule does not hold (for example Add keyword without a selection)
    NeedsInput = 3, // a parameter is missing; `missingParam` names it
    Failed = 4, // it ran and could not do its work; `message` says why
};

// Where the window shows a command's message.
enum class MessageKind : std::int32_t { None = 0, StatusBar = 1, Information = 2, Error = 3 };

struct CommandResult {
    CommandStatus status = CommandStatus::Done;
    MessageKind messageKind = MessageKind::None;
    StrId messageId {};
    std::u16string message;
    int statusSeconds = 0; // for StatusBar messages
    std::string missingParam;

    [[nodiscard]] bool Ok() const noexcept { return status == CommandStatus::Done; }
};

struct ViewCommandContext {
    ITextBuffer& buffer;
    ViewServices& services;
    CmdId id;
    const CommandParams& params;
    [[nodiscard]] const std::u16string* Param(std::string_view name) const;
};

using ViewCommandFunction = CommandResult (*)(ViewCommandContext&);

// One row per command: adding a command to the view is a row here plus its function.
struct ViewCommand {
    CmdId id;
    std::u16string_view name; // for scripts: "Bold", "AlignLeft", "Heading2"
    ViewCommandFunction run;
};

[[nodiscard]] std::span<const ViewCommand> ViewCommands() noexcept;
// The command tables of the view's commands (menu text, key, enable rule), for menus and keys.
[[nodiscard]] std::span<const CommandTableView> ViewCommandTables() noexcept;
[[nodiscard]] const ViewCommand* FindViewCommand(CmdId id) noexcept;
// By number ("30157"), by name without regard to case, blanks, '-' and '_' ("bold", "align-left"),
// or by menu text without regard to case ("Pre-formatted").
[[nodiscard]] const ViewCommand* FindViewCommandByName(std::u16string_view text);
// The table row (menu text, key, enable rule) of a view command, from the command tables.
[[nodiscard]] const CommandInfo* FindViewCommandInfo(CmdId id) noexcept;

// The enable rule of a command over this buffer and view; the window's update handlers ask this.
[[nodiscard]] bool IsViewCommandEnabled(const ITextBuffer& buffer, const ViewServices& services, CmdId id);

// Runs one command as one undo step. Never throws.
CommandResult RunViewCommand(
    ITextBuffer& buffer, ViewServices& services, CmdId id, const CommandParams& params = {});

// A typed character, before the editor types it (quotes, autotext, comment toggle); true when it was
// used up. The markers come from the language at the caret.
bool HandleTypedCharacter(
    ITextBuffer& buffer, ViewServices& services, char16_t typed, const std::function<bool()>& autotext = {});

} // namespace nw::html
