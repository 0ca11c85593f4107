// The view's entity and character clean-up commands, as the dispatcher runs them.
#include "html/core/EntityCommands.h"

#include "html/core/CommandFeedback.h"
#include "html/core/Entities.h"
#include "html/core/HtmlCommands.h"
#include "html/core/Hyphenation.h"
#include "html/core/TagInsertion.h"
#include "html/core/TextCleanup.h"
#include "html/core/UrlCanonical.h"

namespace nw::html
{
namespace
{

// Values for the last argument of ReplaceSelAutoUndo and WrapSelection. Commands that insert text
// pass kCaretAfter, and commands that rewrite the selection pass kKeepSelected.
constexpr bool kCaretAfter = false;
constexpr bool kKeepSelected = true;

struct SingleEntity {
    CmdId id;
    std::u16string_view entity;
};
// Entity Quote is not listed here, because with a selection it wraps the selection instead of
// replacing it.
constexpr SingleEntity kSingleEntities[] = {
    { cmd::EntityGt, u"&gt;" },
    { cmd::EntityLt, u"&lt;" },
    { cmd::EntityAmpersand, u"&amp;" },
    { cmd::EntityNbSpace, u"&nbsp;" },
};

// Returned instead of editing when a required parameter is absent. It names that parameter, and
// the other fields keep their defaults.
CommandResult NeedsInput(std::string_view param)
{
    CommandResult r;
    r.status = CommandStatus::NeedsInput;
    r.missingParam = param;
    return r;
}

} // namespace

CommandResult RunAnsiToEntity(ViewCommandContext& c)
{
    // The code page is read on every run, so a changed setting applies to the next conversion.
    // With 1251, "é" (U+00E9) stays as it is, while "©" (U+00A9) still becomes "&copy;".
    const bool cyrillic = UsesCyrillicCodePage(c.services.Settings());
    c.buffer.ReplaceSelAutoUndo(CharactersToEntities(c.buffer.GetSelectedText(), cyrillic), kCaretAfter);
    return {};
}

CommandResult RunEntityToAnsi(ViewCommandContext& c)
{
    c.buffer.ReplaceSelAutoUndo(EntitiesToCharacters(c.buffer.GetSelectedText()), kCaretAfter);
    return {};
}

CommandResult RunCanonicalize(ViewCommandContext& c)
{
    // Any id other than Uncanonicalize encodes. A code page number that cannot be read or is
    // unknown falls back to the default page.
    const auto mode = c.id == cmd::Uncanonicalize ? UrlCanonicalMode::Decode : UrlCanonicalMode::Encode;
    const auto page
        = CodePageFromNumber(Read(c.services.Settings(), keys::AnsiCodePage)).value_or(kDefaultAnsiCodePage);
    c.buffer.ReplaceSelAutoUndo(CanonicalizeUrlText(c.buffer.GetSelectedText(), mode, page), kKeepSelected);
    return {};
}

CommandResult RunStripTags(ViewCommandContext& c)
{
    // busy lives until the function returns, so it covers both the stripping and the replacement.
    BusyScope busy(FeedbackOf(c.services), kStrippingTagsText, false);
    c.buffer.ReplaceSelAutoUndo(StripTags(c.buffer.GetSelectedText()), kKeepSelected);
    return {};
}

CommandResult RunSingleEntity(ViewCommandContext& c)
{
    // An id that is missing from the table inserts nothing and still reports success.
    for (const auto& e : kSingleEntities)
        if (e.id == c.id) c.buffer.ReplaceSelAutoUndo(e.entity, kCaretAfter);
    return {};
}

CommandResult RunEntityQuote(ViewCommandContext& c)
{
    constexpr std::u16string_view kQuote = u"&quot;";
    // A selection "word" becomes "&quot;word&quot;". With no selection, a single "&quot;" goes in
    // at the caret.
    if (c.buffer.HasSelection())
        WrapSelection(c.buffer, kQuote, kQuote, kKeepSelected);
    else
        c.buffer.ReplaceSelAutoUndo(kQuote, kCaretAfter);
    return {};
}

CommandResult RunInsertEntity(ViewCommandContext& c)
{
    const auto* entity = c.Param(kEntityParam);
    if (!entity || entity->empty()) return NeedsInput(kEntityParam);
    // The text is inserted as given and is not checked against the entity table.
    c.buffer.ReplaceSelAutoUndo(*entity, kCaretAfter);
    return {};
}

CommandResult RunHyphenateCyrillic(ViewCommandContext& c)
{
    auto* feedback = FeedbackOf(c.services);
    const auto* shiftParam = c.Param(kShiftParam);
    // An explicit parameter wins: "1" means Shift, and any other value means no Shift. Without the
    // parameter, the live key state is asked, which gives false when there is no feedback.
    const bool shift = shiftParam ? *shiftParam == u"1" : feedback && feedback->ShiftHeld();
    const std::u16string text = c.buffer.GetSelectedText();

    BusyScope busy(feedback, HtmlString(str::Hyphenating), true);
    std::function<bool()> abort;
    std::function<void(int)> progress;
    // Without feedback, both functions stay empty when they are handed to HyphenateRussian.
    if (feedback) {
        abort = [feedback] { return feedback->EscapePending(); };
        progress = [feedback](int percent) { feedback->SetProgress(percent); };
    }
    const auto result
        = HyphenateRussian(text, shift ? kHyphenationShiftMinLength : kHyphenationMinLength, abort, progress);
    // Abandoned with Escape: the document stays as it was.
    if (result) c.buffer.ReplaceSelAutoUndo(*result, kKeepSelected);
    return {};
}

CommandResult RunEscapeQuotes(ViewCommandContext& c)
{
    c.buffer.ReplaceSelAutoUndo(EscapeQuotes(c.buffer.GetSelectedText()), kKeepSelected);
    return {};
}

CommandResult RunTrimTrailingSpace(ViewCommandContext& c)
{
    auto selected = c.buffer.GetSelectedLines();
    auto trimmed = TrimTrailingSpace(std::move(selected.lines));
    // Nothing to trim: no edit, so the command leaves no undo step and the document unmodified.
    if (!trimmed.changed) return {};
    // The rewritten lines come back as a band, and that band is then selected.
    const TEXTBAND lines = c.buffer.ReplaceLines(selected.first, selected.last, trimmed.lines);
    c.buffer.SetSel(lines.Start(), lines.End());
    return {};
}

} // namespace nw::html
