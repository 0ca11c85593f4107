// The insertion primitives of the HTML commands, Comment out, Add keyword and the bracket commands.
#include "html/core/TagInsertion.h"

#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "html/core/TagDefinitionStore.h"
#include "html/core/TagText.h"

#include <algorithm>

namespace nw::html
{
namespace
{

std::int64_t CountOf(std::u16string_view text, char16_t c) noexcept
{
    return std::count(text.begin(), text.end(), c);
}

constexpr TEXTBAND kWholeDocument = TEXTBAND::WholeDocument();

std::optional<TEXTBAND> FindForward(
    const ITextBuffer& buffer, TextPos from, std::u16string_view what, bool wholeWord)
{
    const auto m
        = FindTextW(buffer, TEXTBAND { from.line, from.col, -1, -1 }, what, true, false, wholeWord, false);
    if (!m) return std::nullopt;
    return m->range;
}

} // namespace

std::int64_t CaretLength(std::u16string_view text) noexcept
{
    std::int64_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        ++n;
    }
    return n;
}

void WrapSelection(
    ITextBuffer& buffer, std::u16string_view open, std::u16string_view close, bool keepSelected)
{
    buffer.ReplaceSelAutoUndo(WrapSelectionText(buffer.GetSelectedText(), open, close), keepSelected);
}

void InsertAround(ITextBuffer& buffer, std::u16string_view open, std::u16string_view close,
    std::int64_t caretFromStart, std::int64_t caretFromEnd)
{
    const TextSelection before = buffer.GetSel();
    WrapSelection(buffer, open, close, false);
    TextPos caret;
    if (!before.Empty())
        caret = buffer.MoveBy(before.Start(), caretFromStart);
    else
        caret = buffer.MoveBy(buffer.Caret(), caretFromEnd + CountOf(close, u'\r'));
    buffer.SetSel(caret, caret);
}

void WrapWithTag(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings,
    std::u16string_view key, std::u16string_view defaultOpen, std::u16string_view defaultClose)
{
    if (!buffer.HasSelection()) SelectWordAtCursor(buffer);
    const TagCase tagCase = CurrentTagCase(settings);
    TagPair pair = tags.Lookup(key, tagCase)
                       .value_or(TagPair { std::u16string(defaultOpen), std::u16string(defaultClose) });
    const auto open = CloseXhtmlEmptyTags(ApplyTagCase(pair.open, tagCase), settings, tags);
    const auto close = ApplyTagCase(pair.close, tagCase);
    if (buffer.HasSelection()) {
        WrapSelection(buffer, open, close, true);
        return;
    }
    // The caret goes directly in front of close, however its line breaks are written. Counting the
    // positions close takes gives that for any text; the older arithmetic on CR and LF counts
    // (length plus |LF - CR|) agrees with it except for a lone LF, where it went one too far.
    InsertAround(buffer, open, close, CaretLength(open), -(CaretLength(close) + CountOf(close, u'\r')));
}

void InsertSingleTag(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings,
    std::u16string_view key, std::u16string_view defaultText)
{
    const TagCase tagCase = CurrentTagCase(settings);
    auto pair = tags.Lookup(key, tagCase);
    const auto text = ApplyTagCase(pair ? std::u16string_view(pair->open) : defaultText, tagCase);
    buffer.ReplaceSelAutoUndo(CloseXhtmlEmptyTags(text, settings, tags), false);
}

CommentMarkers CommentOutMarkers(const std::optional<CommentMarkers>& markers, bool isHtml)
{
    CommentMarkers m;
    if (markers) {
        m.blockOn = markers->blockOn;
        if (!m.blockOn.empty())
            m.blockOff = markers->blockOff;
        else
            m.blockOn = markers->inlineComment;
    }
    if (m.blockOn.empty()) {
        m.blockOn = isHtml ? u"<!-- " : u"/* ";
        m.blockOff = isHtml ? u" -->" : u" */";
    }
    return m;
}

void CommentOut(ITextBuffer& buffer, const std::optional<CommentMarkers>& markers, bool isHtml)
{
    const auto m = CommentOutMarkers(markers, isHtml);
    if (buffer.HasSelection()) {
        WrapSelection(buffer, m.blockOn, m.blockOff, true);
        return;
    }
    buffer.ReplaceSelAutoUndo(m.blockOn + m.blockOff, false);
    const TextPos caret = buffer.MoveBy(buffer.Caret(), -CaretLength(m.blockOff));
    buffer.SetSel(caret, caret);
}

namespace
{

// The content value of the first meta element, when that element is a keywords one: the position
// right after `content="`. Only the first "<meta" counts, and every part must lie inside it.
std::optional<TextPos> KeywordsContentStart(const ITextBuffer& buffer)
{
    const auto meta = FindForward(buffer, { 0, 0 }, u"<meta", true);
    if (!meta) return std::nullopt;
    const auto lt = FindForward(buffer, meta->End(), u"<", false);
    const auto gt = FindForward(buffer, meta->End(), u">", false);
    if (!lt || !gt || lt->Start() < gt->Start()) return std::nullopt;
    TextPos from = meta->End();
    for (const auto& [what, wholeWord] : { std::pair { u"http-equiv", true }, std::pair { u"keywords", true },
             std::pair { u"content", true }, std::pair { u"=\"", false } }) {
        const auto found = FindForward(buffer, from, what, wholeWord);
        if (!found || found->Start() > gt->Start()) return std::nullopt;
        from = found->End();
    }
    return from;
}

} // namespace

AddKeywordResult AddKeyword(ITextBuffer& buffer, std::u16string_view keyword)
{
    if (const auto at = KeywordsContentStart(buffer)) {
        // Only the caret moves; the selected word stays in the text where it is.
        buffer.SetSel(*at, *at);
        std::u16string text(keyword);
        if (IsAlnum(buffer.CharAt(*at))) text += u',';
        buffer.InsertAtPosition(*at, text);
        return AddKeywordResult::Extended;
    }
    const auto head = FindForward(buffer, { 0, 0 }, u"<HEAD>", false);
    if (!head) return AddKeywordResult::NeedsHead;
    buffer.InsertAtPosition(
        head->End(), FormatPrintf(u"\r\n<meta http-equiv=\"keywords\" content=\"%s\">", { keyword }));
    return AddKeywordResult::Inserted;
}

TextSelection BracketSelection(const ITextBuffer& buffer, const BraceMatch& match)
{
    // Whether the caret's bracket stood before or after the caret, selecting from the earlier
    // bracket through the later one is what "one position earlier" and "ends at the caret" mean.
    const TextPos first = std::min(match.brace, match.match);
    const TextPos last = std::max(match.brace, match.match);
    return { first, buffer.MoveBy(last, 1) };
}

bool GoToMatchingBracket(ITextBuffer& buffer)
{
    const auto match = FindMatchingBrace(buffer, buffer.Caret());
    if (!match) return false;
    buffer.SetSel(match->match, match->match);
    return true;
}

bool SelectToMatchingBracket(ITextBuffer& buffer)
{
    const auto match = FindMatchingBrace(buffer, buffer.Caret());
    if (!match) return false;
    const auto sel = BracketSelection(buffer, *match);
    buffer.SetSel(sel.anchor, sel.caret);
    return true;
}

} // namespace nw::html
