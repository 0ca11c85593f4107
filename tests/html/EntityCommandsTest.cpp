// The entity and clean-up commands through the view command dispatcher: table rows, enabling,
// results with their selections, undo steps, and the window's feedback.
#include "html/core/EntityCommands.h"

#include "HtmlTestSupport.h"
#include "html/core/CommandFeedback.h"
#include "html/core/HtmlCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace nw::html
{
namespace
{

using test::MakeBuffer;
using test::Render;
using test::Show;

// Each row gives the menu text and key the command's table entry must carry, and whether it needs
// a selection; needsSelection drives both the enabling check and which rows the Disabled test
// runs.
struct RowCase {
    CmdId id;
    std::u16string_view menuText, key;
    bool needsSelection;
};
constexpr RowCase kRows[] = {
    { cmd::AnsiToEntity, u"ANSI to Entity", u"", true },
    { cmd::EntityToAnsi, u"Entity to ANSI", u"", true },
    { cmd::Canonicalize, u"Canonicalize", u"", true },
    { cmd::Uncanonicalize, u"Un-canonicalize", u"", true },
    { cmd::StripTags, u"Strip Tags", u"", true },
    { cmd::EntityGt, u"Entity GT", u"", false },
    { cmd::EntityLt, u"Entity LT", u"", false },
    { cmd::EntityQuote, u"Entity Quote", u"Alt+\"", false },
    { cmd::EntityAmpersand, u"Entity Ampersand", u"", false },
    { cmd::EntityNbSpace, u"Entity NbSpace", u"Alt+Space", false },
    { cmd::InsertEntity, u"Insert Entity", u"", false },
    { cmd::HyphenateCyrillic, u"Hyphenate Selection (Cyrillic)", u"", true },
    { cmd::EscapeQuotes, u"Escape Quotes", u"", true },
    { cmd::TrimTrailingSpace, u"Trim Trailing Space", u"", false },
};
TEST(EntityCommandTableTest, RowsPromptsAndEnabling)
{
    test::ScriptedViewServices services;
    // In these texts ‸ marks a bare caret and « » enclose a selection, as the after-texts of the
    // run cases show.
    auto caret = MakeBuffer(u"ab‸c");
    auto selection = MakeBuffer(u"«ab»c");
    for (const auto& r : kRows) {
        const auto* info = FindViewCommandInfo(r.id);
        ASSERT_NE(info, nullptr) << r.id.value;
        ASSERT_NE(FindViewCommand(r.id), nullptr) << r.id.value;
        EXPECT_EQ(info->menuText, r.menuText) << r.id.value;
        EXPECT_EQ(info->key, r.key) << r.id.value;
        // A command that needs a selection is disabled at a bare caret and every other row is
        // enabled there; with a selection all fourteen rows are enabled.
        EXPECT_EQ(IsViewCommandEnabled(caret, services, r.id), !r.needsSelection) << r.id.value;
        EXPECT_TRUE(IsViewCommandEnabled(selection, services, r.id)) << r.id.value;
        // The help string is looked up with the command's own number as its string id, so a
        // command without a prompt text fails here.
        EXPECT_FALSE(PromptPart(HtmlString(StrId { r.id.value })).empty()) << r.id.value;
    }
    // The stored strings hold the help text and the menu prompt split by a line break, and are
    // compared exactly as stored, spelling included.
    EXPECT_EQ(
        HtmlString(StrId { 30057 }), u"Inserts the non-breaking space\nInsert non-breaking space (&&nbsp;)");
    EXPECT_EQ(
        HtmlString(StrId { 27026 }), u"Inserts \\ before each \" and ' not preceeded with \\\nEscape Quotes");
    EXPECT_EQ(HtmlString(str::Hyphenating), u"Hyphnating... Press Escape to abort.");
    // Look-up by name accepts both the joined name and the menu text form.
    EXPECT_EQ(FindViewCommandByName(u"HyphenateSelectionCyrillic")->id, cmd::HyphenateCyrillic);
    EXPECT_EQ(FindViewCommandByName(u"Un-canonicalize")->id, cmd::Uncanonicalize);
}

TEST(EntityCommandTableTest, SelectionCommandsDoNothingWithoutASelection)
{
    test::ScriptedViewServices services;
    for (const auto& r : kRows) {
        if (!r.needsSelection) continue;
        // The buffer is rebuilt for each row so one command's effect cannot carry into the next;
        // the text holds a tag, an entity and quotes that these commands would change if they ran.
        auto buffer = MakeBuffer(u"a<b>&amp; \"c\" ‸");
        EXPECT_EQ(RunViewCommand(buffer, services, r.id).status, CommandStatus::Disabled) << r.id.value;
        // Render includes the caret mark, so this also checks that the caret did not move.
        EXPECT_EQ(Show(Render(buffer)), Show(u"a<b>&amp; \"c\" ‸")) << r.id.value;
        EXPECT_FALSE(buffer.CanUndo()) << r.id.value;
    }
}

struct RunCase {
    CmdId id;
    std::u16string_view before;
    std::u16string_view after; // with the selection marks
};
// In the second case the selection is written with its marks reversed and converts the same as a
// forward one.
constexpr RunCase kRuns[] = {
    // Conversions put the caret after the result.
    { cmd::AnsiToEntity, u"x «5 > 3 & ©» y", u"x 5 &gt; 3 &amp; &copy;‸ y" },
    { cmd::AnsiToEntity, u"»<é>«", u"&lt;&eacute;&gt;‸" },
    { cmd::EntityToAnsi, u"«a&shy;b &lt;&COPY;»", u"ab <&COPY;‸" },
    // URL, tag and quote commands leave the result selected.
    { cmd::Canonicalize, u"«a b.htm?x y»", u"«a%20b.htm?x y»" },
    { cmd::Uncanonicalize, u"«a%20b%3C»", u"«a b<»" },
    { cmd::StripTags, u"«a<b>b</b>c» d<i>", u"«abc» d<i>" },
    { cmd::StripTags, u"«a < b»", u"«a < b»" },
    { cmd::EscapeQuotes, u"«\"a\" \\\"b\\\" it's»", u"«\\\"a\\\" \\\"b\\\" it\\'s»" },
    // Single entities replace the selection, or go in at the caret.
    { cmd::EntityGt, u"a«x»b", u"a&gt;‸b" },
    { cmd::EntityLt, u"a‸b", u"a&lt;‸b" },
    { cmd::EntityAmpersand, u"«and»", u"&amp;‸" },
    { cmd::EntityNbSpace, u"a‸b", u"a&nbsp;‸b" },
    // Entity Quote wraps a selection and keeps it selected; without one it inserts.
    { cmd::EntityQuote, u"say «hi»!", u"say «&quot;hi&quot;»!" },
    { cmd::EntityQuote, u"say ‸!", u"say &quot;‸!" },
    // Hyphenation keeps the result selected; the first of several words is never hyphenated.
    { cmd::HyphenateCyrillic, u"«программирование программирование»",
        u"«программирование прог&shy;рамми&shy;рова&shy;ние»" },
    { cmd::HyphenateCyrillic, u"«программирование»", u"«прог&shy;рамми&shy;рова&shy;ние»" },
    { cmd::HyphenateCyrillic, u"«кот привет»", u"«кот привет»" },
    // Trim works on the whole lines the selection touches and then selects them.
    { cmd::TrimTrailingSpace, u"a  \nb«b \t\nc»c \nd ", u"a  \n«bb\ncc»\nd " },
    { cmd::TrimTrailingSpace, u"x \ny ‸ \nz ", u"x \n«y»\nz " },
    { cmd::TrimTrailingSpace, u"«a \nb\n»c ", u"«a\nb»\nc " },
};
TEST(EntityCommandRunTest, ResultsAndSelections)
{
    for (const auto& r : kRuns) {
        // Fresh services and a fresh buffer for each case keep settings, state and undo history
        // apart.
        test::ScriptedViewServices services;
        auto buffer = MakeBuffer(r.before, LineEndMode::Lf);
        const auto result = RunViewCommand(buffer, services, r.id);
        // Ok is checked apart from the text so a command that reports failure while leaving the
        // expected text is still caught.
        EXPECT_TRUE(result.Ok()) << r.id.value << " " << Show(r.before);
        EXPECT_EQ(Show(Render(buffer)), Show(r.after)) << r.id.value << " " << Show(r.before);
    }
}

TEST(EntityCommandRunTest, EachChangeIsOneUndoStep)
{
    for (const auto& r : kRuns) {
        test::ScriptedViewServices services;
        auto buffer = MakeBuffer(r.before, LineEndMode::Lf);
        ASSERT_TRUE(RunViewCommand(buffer, services, r.id).Ok());
        // Cases whose command leaves no undo step are skipped; every other must go back to the
        // before-text in exactly one undo.
        if (!buffer.CanUndo()) continue;
        EXPECT_TRUE(buffer.Undo());
        EXPECT_FALSE(buffer.CanUndo()) << r.id.value;
        // Render shows the selection marks, so the undo must restore the selection as well as the
        // text.
        EXPECT_EQ(Show(Render(buffer)), Show(r.before)) << r.id.value << " " << Show(r.before);
    }
}

TEST(EntityCommandRunTest, TrimWithNothingToTrimAddsNoUndoStep)
{
    test::ScriptedViewServices services;
    // No line has trailing blanks (" b" has only a leading one), so nothing changes; unlike the
    // "«a \nb\n»c" run case, whose selection ends up as "«a\nb»", the selection here stays as it
    // was.
    auto buffer = MakeBuffer(u"«a\n b\n»c", LineEndMode::Lf);
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::TrimTrailingSpace).Ok());
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(Show(Render(buffer)), Show(u"«a\n b\n»c"));
}

TEST(EntityCommandRunTest, TheCyrillicCodePageKeepsItsLetters)
{
    test::ScriptedViewServices services;
    // 1251 is the value UsesCyrillicCodePage looks for; é is 0xE9, at or above 192, so it stays,
    // while © (0xA9) and < still become entities.
    services.settings.Set(u"System", u"AnsiCodePage", 1251);
    auto buffer = MakeBuffer(u"«é © <»");
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::AnsiToEntity).Ok());
    EXPECT_EQ(Show(Render(buffer)), Show(u"é &copy; &lt;‸"));

    // The decoded bytes are read in code page 1251, where 0xE9 and 0xF2 are й and т rather than
    // the Latin-1 é and ò.
    auto url = MakeBuffer(u"«%E9%F2»");
    ASSERT_TRUE(RunViewCommand(url, services, cmd::Uncanonicalize).Ok());
    EXPECT_EQ(Show(Render(url)), Show(u"«йт»"));
}

TEST(EntityCommandRunTest, InsertEntityPutsInTheChosenEntity)
{
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(u"1 «EUR»");
    // Without the "entity" parameter the command reports NeedsInput, names kEntityParam as missing
    // and leaves the buffer alone.
    const auto missing = RunViewCommand(buffer, services, cmd::InsertEntity);
    EXPECT_EQ(missing.status, CommandStatus::NeedsInput);
    EXPECT_EQ(missing.missingParam, kEntityParam);
    EXPECT_EQ(Show(Render(buffer)), Show(u"1 «EUR»"));

    // With the parameter the chosen text replaces the selection and the caret lands after it.
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::InsertEntity, { { "entity", u"&euro;" } }).Ok());
    EXPECT_EQ(Show(Render(buffer)), Show(u"1 &euro;‸"));
}

// View services of a window: Shift and Escape as scripted, and a record of the status bar.
class FeedbackServices final : public ViewServices, public ICommandFeedback
{
public:
    TagDefinitionStore tags;
    MemorySettingsStore settings;
    bool shift = false;
    int escapeAfterLooks = -1; // the look on which Escape is found pending; -1: never
    // Counts the calls to EscapePending.
    int looks = 0;
    // Each status bar call in order, as one line of text.
    std::vector<std::u16string> log;

    bool ShiftHeld() const override { return shift; }
    // The count rises before the comparison, so with escapeAfterLooks 1 the first call returns
    // true, and with -1 no call ever does, since looks starts at 1.
    bool EscapePending() override { return ++looks == escapeAfterLooks; }
    void BeginBusy(std::u16string_view text, bool withProgress) override
    {
        log.push_back(u"begin " + std::u16string(text) + (withProgress ? u" +progress" : u""));
    }
    void SetProgress(int percent) override { log.push_back(u"progress " + ToU16(percent)); }
    void EndBusy() override { log.push_back(u"end"); }

    TagDefinitionStore& Tags() override { return tags; }
    ISettingsStore& Settings() override { return settings; }
    bool IsHtml() const override { return true; }
    std::optional<CommentMarkers> DocumentComments() const override { return std::nullopt; }
    // Every question is answered Cancel.
    AskAnswer Ask(const Question&) override { return AskAnswer::Cancel; }
};

TEST(EntityCommandFeedbackTest, ShiftHeldHyphenatesShorterWords)
{
    FeedbackServices services;
    services.shift = true;
    auto buffer = MakeBuffer(u"«кот привет»");
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::HyphenateCyrillic).Ok());
    // Without Shift the run case leaves "кот привет" unchanged; with Shift held the shorter word
    // "привет" gets a soft hyphen after "при".
    EXPECT_EQ(Show(Render(buffer)), Show(u"«кот при&shy;вет»"));
    // The status bar showed the progress text, the indicator moved, and all was taken down again.
    ASSERT_GE(services.log.size(), 3u);
    EXPECT_EQ(Show(services.log.front()), Show(u"begin Hyphnating... Press Escape to abort. +progress"));
    EXPECT_EQ(Show(services.log[services.log.size() - 2]), Show(u"progress 100"));
    EXPECT_EQ(Show(services.log.back()), Show(u"end"));

    // Where no window says, the shift parameter does.
    test::ScriptedViewServices plain;
    auto scripted = MakeBuffer(u"«кот привет»");
    // These services do not report Shift, so the parameter alone must produce the Shift-held
    // result.
    ASSERT_TRUE(RunViewCommand(scripted, plain, cmd::HyphenateCyrillic, { { "shift", u"1" } }).Ok());
    EXPECT_EQ(Show(Render(scripted)), Show(u"«кот при&shy;вет»"));
}

TEST(EntityCommandFeedbackTest, EscapeLeavesTheDocumentUnchanged)
{
    FeedbackServices services;
    // Escape is found on the first look. The loop adds the 17-character word and blank until the
    // text reaches 700: 1 + 42 × 17 = 715 characters before the closing mark, enough text for the
    // command to look for Escape.
    services.escapeAfterLooks = 1;
    std::u16string text = u"«";
    while (text.size() < 700)
        text += u"программирование ";
    text += u"»";
    auto buffer = MakeBuffer(text);
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::HyphenateCyrillic).Ok());
    // A single look shows the command stops at the first pending Escape; the text and selection
    // marks are as before, no undo step is left, and the status bar is still taken down.
    EXPECT_EQ(services.looks, 1);
    EXPECT_EQ(Render(buffer), text);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(Show(services.log.back()), Show(u"end"));
}

TEST(EntityCommandFeedbackTest, StripTagsShowsItsStatusText)
{
    FeedbackServices services;
    auto buffer = MakeBuffer(u"«<b>x</b>»");
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::StripTags).Ok());
    // Stripping logs no progress lines and its begin line has no progress flag.
    EXPECT_EQ(services.log, (std::vector<std::u16string> { u"begin Stripping tags...", u"end" }));
}

} // namespace
} // namespace nw::html
