// The mouse chords that select a tag scope, the flags they leave, and the view's context menus.
#include "html/core/MouseChords.h"

#include "HtmlTestSupport.h"
#include "html/core/HtmlCommands.h"
#include "html/core/ViewCommands.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::MakeBuffer;
using test::Render;

// The caret sits inside the "b" element, so the enclosing tag scope is the whole "<b>…</b>".
constexpr std::u16string_view kInBold = u"<p>a <b>b‸c</b></p>";
// After a successful chord, the anchor sits before the "b" element and the caret after it.
constexpr std::u16string_view kBoldSelected = u"<p>a «<b>bc</b>»</p>";
// The caret lies in text after the closing "</p>", inside no element, so the scope search finds
// nothing.
constexpr std::u16string_view kOrphan = u"<p>a</p> t‸ail";

// Each row gives the buttons held at the left press and the expected result. The expected result
// covers the result flags and the SuppressContextMenu and SwallowAltRelease flags read afterwards.
struct LeftCase {
    const char* name;
    std::u16string_view text;
    bool rightDown, altDown;
    bool tried, found, showFailure, suppressMenu, swallowAlt;
};
const LeftCase kLeftCases[] = {
    { "PlainClickDoesNothing", kInBold, false, false, false, false, false, false, false },
    { "BothButtonsSelectAndSwallowTheMenu", kInBold, true, false, true, true, false, true, false },
    { "AltClickSelectsAndSwallowsTheAltRelease", kInBold, false, true, true, true, false, false, true },
    { "AltWithBothButtons", kInBold, true, true, true, true, false, false, true },
    { "BothButtonsWithoutScopeShowsTheFailure", kOrphan, true, false, true, false, true, false, false },
    { "AltClickWithoutScopeShowsTheFailure", kOrphan, false, true, true, false, true, false, true },
};

TEST(MouseChordsTest, LeftButtonChords)
{
    for (const auto& c : kLeftCases) {
        // A new MouseChords per row keeps flags from leaking between cases.
        MouseChords chords;
        auto buffer = MakeBuffer(c.text);
        const auto r = chords.LeftButtonDown(buffer, c.rightDown, c.altDown);
        EXPECT_EQ(r.scopeTried, c.tried) << c.name;
        EXPECT_EQ(r.scopeFound, c.found) << c.name;
        EXPECT_EQ(r.showScopeFailure, c.showFailure) << c.name;
        EXPECT_EQ(chords.SuppressContextMenu(), c.suppressMenu) << c.name;
        EXPECT_EQ(chords.SwallowAltRelease(), c.swallowAlt) << c.name;
        // Only a found scope changes the selection. Every other case leaves the marked text as it
        // was.
        EXPECT_EQ(Render(buffer), c.found ? kBoldSelected : c.text) << c.name;
    }
}

TEST(MouseChordsTest, RightButtonWhileLeftIsDown)
{
    MouseChords chords;
    auto buffer = MakeBuffer(kInBold);
    EXPECT_FALSE(chords.RightButtonDown(buffer, false).scopeTried);
    EXPECT_FALSE(chords.SuppressContextMenu());

    // With the left button already down, a right press selects the scope and swallows the coming
    // menu.
    const auto r = chords.RightButtonDown(buffer, true);
    EXPECT_TRUE(r.scopeFound);
    EXPECT_FALSE(r.showScopeFailure);
    EXPECT_TRUE(chords.SuppressContextMenu());
    EXPECT_EQ(Render(buffer), kBoldSelected);

    auto orphan = MakeBuffer(kOrphan);
    // The same object is reused here. A miss shows no failure and clears the suppression that the
    // hit above set.
    const auto miss = chords.RightButtonDown(orphan, true);
    EXPECT_FALSE(miss.scopeFound);
    EXPECT_FALSE(miss.showScopeFailure);
    EXPECT_FALSE(chords.SuppressContextMenu());
}

TEST(MouseChordsTest, ASwallowedMenuIsSwallowedOnce)
{
    MouseChords chords;
    auto buffer = MakeBuffer(kInBold);
    (void)chords.LeftButtonDown(buffer, true, false);
    // The first menu request after a two-button chord returns nothing and uses up the suppression.
    EXPECT_FALSE(chords.ContextMenuRequest(true));
    // The second request gets the usual HTML menu.
    const auto next = chords.ContextMenuRequest(true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name, u"HTML");
}

TEST(MouseChordsTest, TheAltReleaseIsSwallowedOnce)
{
    MouseChords chords;
    auto buffer = MakeBuffer(kInBold);
    // With no Alt chord before it, the key-up is not swallowed.
    EXPECT_FALSE(chords.SystemKeyUp());
    (void)chords.LeftButtonDown(buffer, false, true);
    // The key-up is swallowed only on the first call after an Alt chord.
    EXPECT_TRUE(chords.SystemKeyUp());
    EXPECT_FALSE(chords.SystemKeyUp());
}

TEST(ContextMenuTest, HtmlDocumentsGetTheHtmlMenuOthersTheCommonFilesMenu)
{
    MouseChords chords;
    EXPECT_EQ(chords.ContextMenuRequest(true)->name, u"HTML");
    EXPECT_EQ(chords.ContextMenuRequest(false)->name, u"Common Files");
    EXPECT_EQ(kContextMenuOffset, -3);
}

TEST(ContextMenuTest, ItemsAreViewCommandsOrEditCommands)
{
    const CmdId editCommands[] = { cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditSelectAll };
    for (const bool isHtml : { true, false }) {
        const auto& menu = ContextMenuFor(isHtml);
        ASSERT_FALSE(menu.items.empty());
        // CmdId 0 marks a separator. It may be neither the first nor the last item.
        EXPECT_NE(menu.items.front(), CmdId { 0 });
        EXPECT_NE(menu.items.back(), CmdId { 0 });
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const CmdId id = menu.items[i];
            if (id == CmdId { 0 }) {
                // Because the first item is not a separator, the loop checks the item before each
                // separator for a second one in a row.
                EXPECT_NE(menu.items[i - 1], CmdId { 0 }) << "two separators in a row";
                continue;
            }
            // Every nonseparator item must be a view command or one of the four edit commands.
            const bool known = FindViewCommand(id)
                || std::find(std::begin(editCommands), std::end(editCommands), id) != std::end(editCommands);
            EXPECT_TRUE(known) << id.value;
        }
    }
}

} // namespace
} // namespace nw::html
