// The HTML commands on a real editor: menu events through the view, keys, typed characters, mouse chords.
#include "html/ui/HtmlViewBinder.h"

#include "base/ui/AppServices.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "html/core/HtmlCommands.h"
#include "html/core/HtmlSettings.h"
#include "html/ui/HtmlMenus.h"

#include "html/HtmlTestSupport.h"
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::html;
using namespace nw::html::ui;
using nw::html::test::MakeBuffer;
using nw::html::test::Render;
using nw::html::test::Show;

const ViewLanguage kHtml { u"HTML", "hypertext", { u"<!--", u"-->", u"" } };
const ViewLanguage kCpp { u"C/C++", "cpp", { u"/*", u"*/", u"//" } };

class HtmlViewBinderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto& settings = nw::ui::AppSettings();
        settings.Remove(keys::InsCase.section, keys::InsCase.name);
        settings.Remove(keys::XhtmlTags.section, keys::XhtmlTags.name);
        // The frame is shown and laid out before the commands are attached, so that the mouse
        // positions that AltClickAt and the chord test compute from text positions fall inside an
        // editor that has a real size.
        m_frame = new wxFrame(nullptr, wxID_ANY, "html", wxDefaultPosition, wxSize(640, 480));
        m_editor = NewEditor();
        m_frame->Show();
        m_frame->Layout();
        m_view = std::make_unique<wxEvtHandler>();
        AttachHtmlCommands(*m_view, *m_editor, Hooks());
    }
    // Destroy only queues the frame for deletion. ProcessIdle carries it out, so the editors go
    // before the view is reset. Clearing the tag definition files keeps the file of the
    // tag-definition test from reaching later tests.
    void TearDown() override
    {
        if (m_frame) m_frame->Destroy();
        wxTheApp->ProcessIdle();
        m_view.reset();
        SetTagDefinitionFiles({}, {});
    }

    // The sizer is created on the first call only, so each later editor is stacked below the
    // earlier ones with the same proportion. The UTF-8 code page makes Scintilla positions byte
    // offsets, which is why AltClickAt converts offsets to byte positions.
    wxStyledTextCtrl* NewEditor()
    {
        auto* editor = new wxStyledTextCtrl(m_frame, wxID_ANY);
        editor->SetCodePage(wxSTC_CP_UTF8);
        if (!m_frame->GetSizer()) m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_frame->GetSizer()->Add(editor, 1, wxEXPAND);
        return editor;
    }

    // Each port of the hooks writes into a fixture member so that a test can check what was
    // reported. ask always answers Ok. popupMenu keeps a snapshot of the menu and returns
    // m_popupChoice, which is wxID_NONE unless a test sets it, so by default no command runs from
    // a popup.
    HtmlViewHooks Hooks()
    {
        HtmlViewHooks hooks;
        // The language is read at each call, so a test can switch between kHtml, kCpp and none
        // while the binder stays attached.
        hooks.language = [this] { return m_language; };
        // Only names present in m_templates give markers. Any other name gives nullopt, which is
        // the case where the typed-star test expects plain typing.
        hooks.templateComments = [this](std::u16string_view name) -> std::optional<CommentMarkers> {
            const auto it = m_templates.find(std::u16string(name));
            if (it == m_templates.end()) return std::nullopt;
            return it->second;
        };
        hooks.showStatus = [this](const wxString& text) { m_status.push_back(text); };
        hooks.statusBar.showText = [this](const wxString& text) { m_busyTexts.push_back(text); };
        // The return to idle is recorded as the literal "(idle)", so the long-command test can
        // check that a busy text was followed by the idle state.
        hooks.statusBar.showIdleText = [this] { m_busyTexts.push_back("(idle)"); };
        hooks.ask = [this](const Question& q) {
            m_asked.push_back(q);
            return AskAnswer::Ok;
        };
        hooks.popupMenu = [this](wxMenu& menu, const wxPoint&) {
            m_menusShown.push_back(Items(menu));
            return m_popupChoice;
        };
        return hooks;
    }

    // Records each item's id and enabled state while the menu still exists. The popup menu is not
    // kept after the hook returns.
    static std::vector<std::pair<int, bool>> Items(wxMenu& menu)
    {
        std::vector<std::pair<int, bool>> items;
        for (const auto* item : menu.GetMenuItems())
            items.emplace_back(item->GetId(), item->IsEnabled());
        return items;
    }

    // The editor holds `marked` ("«" anchor, "»" caret, "‸" a lone caret) with "\n" line breaks.
    void Load(std::u16string_view marked, wxStyledTextCtrl* editor = nullptr)
    {
        // A null editor means the fixture's first editor. The marked text is parsed with LF line
        // ends and the live editor is also set to LF, so the offsets from the marks match the
        // editor's text.
        editor = editor ? editor : m_editor;
        const auto source = MakeBuffer(marked, LineEndMode::Lf);
        nw::ui::StcTextBuffer buffer(*editor);
        buffer.SetLineEndMode(LineEndMode::Lf);
        buffer.ResetText(source.ToString());
        const auto sel = source.GetSel();
        // Anchor and caret are set separately, so a reversed selection such as "»ab«" keeps the
        // caret before the anchor.
        buffer.SetSel(sel.anchor, sel.caret);
    }
    std::u16string Marked(wxStyledTextCtrl* editor = nullptr) const
    {
        const nw::ui::StcTextBuffer buffer(editor ? *editor : *m_editor);
        return Render(buffer);
    }

    // The event goes to the view rather than the editor, as a menu choice would come from the
    // frame. Whether any handler took it is ignored here; the command-messages test checks that
    // result directly.
    void SendMenu(CmdId id)
    {
        wxCommandEvent event(wxEVT_MENU, id.value);
        m_view->ProcessEvent(event);
    }
    // The event starts enabled, so false means a handler disabled it. With no handler bound, the
    // result stays true.
    bool MenuEnabled(CmdId id)
    {
        wxUpdateUIEvent event(id.value);
        event.Enable(true);
        m_view->ProcessEvent(event);
        return event.GetEnabled();
    }
    // KEY_DOWN goes through the editor's own handler chain, so the binder's key handling meets the
    // editor's built-in key bindings here.
    void PressKey(int code, bool ctrl, bool alt = false, bool shift = false)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetControlDown(ctrl);
        key.SetAltDown(alt);
        key.SetShiftDown(shift);
        key.SetEventObject(m_editor);
        m_editor->ProcessWindowEvent(key);
    }
    // Both the key code and the Unicode character are set, as a CHAR event from the keyboard would
    // carry both.
    void Type(wxChar c, bool alt = false, bool shift = false)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = c;
        key.m_uniChar = c;
        key.SetAltDown(alt);
        key.SetShiftDown(shift);
        key.SetEventObject(m_editor);
        m_editor->ProcessWindowEvent(key);
    }
    // A left click with Alt held on the middle of the character at UTF-16 offset `offset`.
    void AltClickAt(std::int64_t offset)
    {
        // Scintilla positions are UTF-8 byte offsets, so the UTF-16 offset is converted first.
        // Half a character's width and height are added so the click lands inside the glyph and
        // not on its left edge, where it could resolve to the character before it. Only a
        // button-down is sent.
        nw::ui::StcTextBuffer buffer(*m_editor);
        const int bytePos = buffer.BytePos(buffer.FromOffset(offset));
        const wxPoint at = m_editor->PointFromPosition(bytePos)
            + wxPoint(m_editor->TextWidth(wxSTC_STYLE_DEFAULT, "x") / 2, m_editor->TextHeight(0) / 2);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(at);
        down.SetAltDown(true);
        down.m_leftDown = true;
        down.SetEventObject(m_editor);
        m_editor->ProcessWindowEvent(down);
    }
    void RequestContextMenu()
    {
        // Context menu events carry screen coordinates, so the client point (10, 10) is converted
        // with ClientToScreen.
        wxContextMenuEvent event(
            wxEVT_CONTEXT_MENU, m_editor->GetId(), m_editor->ClientToScreen(wxPoint(10, 10)));
        event.SetEventObject(m_editor);
        m_editor->ProcessWindowEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxStyledTextCtrl* m_editor = nullptr;
    std::unique_ptr<wxEvtHandler> m_view;
    std::optional<ViewLanguage> m_language = kHtml;
    std::map<std::u16string, CommentMarkers> m_templates;
    std::vector<wxString> m_status;
    std::vector<wxString> m_busyTexts;
    std::vector<Question> m_asked;
    // Holds one entry per popup shown, each listing the (id, enabled) pairs of its items.
    std::vector<std::vector<std::pair<int, bool>>> m_menusShown;
    // The command id that the popup hook returns as the user's choice.
    int m_popupChoice = wxID_NONE;
};

// The stored insert case is not reset inside the loop. The missing-value case runs first, so it
// sees the default, and it gives the same lowercase tags as 1. The value 0 gives upper case. Undo
// must restore the plain text and leave nothing more to undo, which relies on Load leaving no undo
// history.
TEST_F(HtmlViewBinderTest, BoldFromTheMenuWrapsTheSelectionInTheConfiguredCaseAsOneUndoStep)
{
    const struct {
        std::optional<int> insCase;
        std::u16string_view expected;
    } cases[] = {
        { std::nullopt, u"a «<b>word</b>» here" },
        { 1, u"a «<b>word</b>» here" },
        { 0, u"a «<B>word</B>» here" },
    };
    for (const auto& c : cases) {
        if (c.insCase) nw::ui::AppSettings().Set(keys::InsCase.section, keys::InsCase.name, *c.insCase);
        Load(u"a «word» here");
        SendMenu(cmd::Bold);
        EXPECT_EQ(Marked(), c.expected) << Show(Marked());
        m_editor->Undo();
        EXPECT_EQ(m_editor->GetText(), "a word here");
        EXPECT_FALSE(m_editor->CanUndo()) << "the command was more than one undo step";
    }
}

// For example, Ctrl+Enter replaces the selected "b" with "<br />" and leaves a lone caret after
// it. Ctrl+A is left to the editor, whose select-all puts the caret at 0 and the anchor at 2,
// which renders as "»ab«".
TEST_F(HtmlViewBinderTest, CommandKeysActBeforeTheEditorsOwnBindings)
{
    // Ctrl+L would cut the line, Ctrl+U lower the case and Ctrl+] move by paragraphs in the editor.
    const struct {
        const char* name;
        int code;
        bool ctrl, alt, shift;
        std::u16string_view before;
        std::u16string_view after;
    } cases[] = {
        { "Ctrl+B", 'B', true, false, false, u"a «word» here", u"a «<b>word</b>» here" },
        { "Ctrl+b as sent lower case", 'b', true, false, false, u"«x»", u"«<b>x</b>»" },
        { "Ctrl+L", 'L', true, false, false, u"«x»\ny", u"«<p align=\"left\">x</p>»\ny" },
        { "Ctrl+U", 'U', true, false, false, u"«X»", u"«<u>X</u>»" },
        { "Ctrl+Alt+2", '2', true, true, false, u"«t»", u"«<h2>t</h2>»" },
        { "Ctrl+Enter", WXK_RETURN, true, false, false, u"a «b» c", u"a <br />‸ c" },
        { "Ctrl+keypad Enter", WXK_NUMPAD_ENTER, true, false, false, u"a ‸c", u"a <br />‸c" },
        { "Alt+keypad /", WXK_NUMPAD_DIVIDE, false, true, false, u"«x»", u"«<!--x-->»" },
        { "Ctrl+]", ']', true, false, false, u"‸(a(b)c)", u"(a(b)c‸)" },
        { "Ctrl+Shift+]", ']', true, false, true, u"‸(a(b)c)", u"«(a(b)c)»" },
        { "Ctrl+A is not ours", 'A', true, false, false, u"a‸b", u"»ab«" },
    };
    for (const auto& c : cases) {
        Load(c.before);
        PressKey(c.code, c.ctrl, c.alt, c.shift);
        EXPECT_EQ(Marked(), c.after) << c.name << ": " << Show(Marked());
    }
}

// Every table row that has a key must parse and must carry at least one modifier flag, so no plain
// key is taken from typing. The two explicit parses pin the keypad name and the Ctrl+Shift
// combination.
TEST_F(HtmlViewBinderTest, EveryCommandKeyOfTheTableIsOneTheToolkitUnderstands)
{
    for (const auto& row : TagCommands()) {
        if (row.key.empty()) continue;
        const auto key = ParseCommandKey(row.key);
        ASSERT_TRUE(key) << row.id.value;
        EXPECT_NE(key->flags, 0) << row.id.value << " is a key without a modifier";
    }
    EXPECT_EQ(ParseCommandKey(u"Alt+KP_Divide"), (CommandKey { wxACCEL_ALT, WXK_NUMPAD_DIVIDE }));
    EXPECT_EQ(ParseCommandKey(u"Ctrl+Shift+]"), (CommandKey { wxACCEL_CTRL | wxACCEL_SHIFT, ']' }));
}

// The selection stays around the wrapped text, so the second quote wraps the first result again.
// With no selection, the quote is typed as usual.
TEST_F(HtmlViewBinderTest, TypedQuotesWrapASelectionAndAreTypedOtherwise)
{
    Load(u"a «word» here");
    Type('"');
    EXPECT_EQ(Marked(), u"a «\"word\"» here");
    Type('\'');
    EXPECT_EQ(Marked(), u"a «'\"word\"'» here");

    Load(u"a‸b");
    Type('"');
    EXPECT_EQ(Marked(), u"a\"‸b");
}

// Alt and Shift are both set on the CHAR event. The character alone identifies the command, which
// wraps the selection in &quot; entities.
TEST_F(HtmlViewBinderTest, AKeyWrittenAsAShiftedCharacterWorksWhenTyped)
{
    // "Alt+\"" comes down as Alt+Shift+' on a US keyboard and only the typed character says '"'.
    Load(u"say «hi»!");
    Type('"', true, true);
    EXPECT_EQ(Marked(), u"say «&quot;hi&quot;»!");
    // An Alt chord of no command types nothing.
    Load(u"a‸b");
    Type('q', true);
    EXPECT_EQ(Marked(), u"a‸b");
}

TEST_F(HtmlViewBinderTest, TypedStarCommentsInTheLanguageOfTheSelectedText)
{
    m_templates[u"JavaScript"] = { u"/*", u"*/", u"//" };
    m_editor->SetLexerLanguage("hypertext");
    const std::u16string_view page = u"<p>x</p>\n<script>\nvar a = 1;\n</script>\n";
    Load(page);
    m_editor->Colourise(0, -1);

    nw::ui::StcTextBuffer buffer(*m_editor);
    buffer.SetSel({ 2, 0 }, { 2, 10 });
    Type('*');
    EXPECT_EQ(buffer.LineText(2), u"/*var a = 1;*/");
    buffer.SetSel({ 0, 3 }, { 0, 4 });
    Type('*');
    EXPECT_EQ(buffer.LineText(0), u"<p><!--x--></p>");

    // Without a template the character is only typed.
    m_language.reset();
    buffer.SetSel({ 0, 0 }, { 0, 3 });
    Type('*');
    EXPECT_EQ(buffer.LineText(0), u"*<!--x--></p>");
}

// Each click string is searched in the text and clicked at its first character. "b>two" lands on
// the tag name of "<b>", which selects only that tag. A click inside the text of <b> or <p>
// selects the whole element.
TEST_F(HtmlViewBinderTest, AltClickSelectsTheScopeUnderTheMouse)
{
    const std::u16string_view text = u"<p>one <b>two</b> three</p>\nplain";
    const struct {
        std::u16string_view clickOn;
        std::u16string_view selected;
    } cases[] = {
        { u"wo", u"<b>two</b>" },
        { u"ne", u"<p>one <b>two</b> three</p>" },
        { u"b>two", u"<b>" },
    };
    for (const auto& c : cases) {
        Load(text);
        AltClickAt(static_cast<std::int64_t>(text.find(c.clickOn)));
        EXPECT_EQ(m_editor->GetSelectedText(), nw::ui::ToWx(c.selected)) << Show(c.clickOn);
        EXPECT_EQ(m_editor->GetSelectionMode(), wxSTC_SEL_STREAM);
        // A plain click would start a drag selection with the mouse captured, so the capture must
        // be released once the chord is handled.
        EXPECT_FALSE(m_editor->HasCapture()) << "the editor kept selecting after the chord";
    }
    EXPECT_TRUE(m_status.empty());

    // Releasing the Alt of the chord is swallowed once.
    ASSERT_TRUE(HtmlViewBinder::Of(*m_editor)->Chords().SwallowAltRelease());
    wxKeyEvent release(wxEVT_KEY_UP);
    release.m_keyCode = WXK_ALT;
    m_editor->ProcessWindowEvent(release);
    EXPECT_FALSE(HtmlViewBinder::Of(*m_editor)->Chords().SwallowAltRelease());

    Load(text);
    // "lain" is on the second line, outside any block tag, so the scope cannot be found and
    // exactly one status message is expected.
    AltClickAt(static_cast<std::int64_t>(text.find(u"lain")));
    ASSERT_EQ(m_status.size(), 1u);
    EXPECT_EQ(m_status[0], "Cannot define the scope (orphan text without a block tag?)");
}

// A failing command reports through showStatus and leaves the text and caret as they were.
TEST_F(HtmlViewBinderTest, CommandMessagesGoToTheStatusBarAndTheAskPort)
{
    Load(u"<p>x</p> orphan‸");
    SendMenu(cmd::SelectTag);
    ASSERT_EQ(m_status.size(), 1u);
    EXPECT_EQ(m_status[0], "Cannot define the scope (orphan text without a block tag?)");
    EXPECT_EQ(Marked(), u"<p>x</p> orphan‸");

    // A command that needs input the view can't give passes the menu event on.
    wxCommandEvent insert(wxEVT_MENU, cmd::InsertEntity.value);
    // ProcessEvent returns false when no handler takes the event. That lets the menu event travel
    // on, while the buffer stays untouched.
    EXPECT_FALSE(m_view->ProcessEvent(insert));
    EXPECT_EQ(Marked(), u"<p>x</p> orphan‸");

    // The document has no head, so AddKeyword asks once with an information icon and changes
    // nothing. The ask hook's Ok answer does not make it proceed.
    Load(u"no head «word»");
    SendMenu(cmd::AddKeyword);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].text, u"You should first add a head description (<HEAD> tag).");
    EXPECT_EQ(m_asked[0].icon, AskIcon::Information);
    EXPECT_EQ(Marked(), u"no head «word»");
}

// Exactly two texts are expected: one non-empty busy text while the command runs, then the return
// to idle.
TEST_F(HtmlViewBinderTest, LongCommandsFindTheWindowsFeedback)
{
    Load(u"«<p>a</p>»");
    SendMenu(cmd::StripTags);
    EXPECT_EQ(Marked(), u"«a»");
    ASSERT_EQ(m_busyTexts.size(), 2u) << "the command did not find the status bar";
    EXPECT_FALSE(m_busyTexts[0].empty());
    EXPECT_EQ(m_busyTexts[1], "(idle)");
}

// AddKeyword needs a selection, while Bold is enabled even at a lone caret.
TEST_F(HtmlViewBinderTest, UpdateHandlersFollowTheEnableRules)
{
    Load(u"a‸b");
    EXPECT_FALSE(MenuEnabled(cmd::AddKeyword));
    EXPECT_TRUE(MenuEnabled(cmd::Bold));
    Load(u"«ab»");
    EXPECT_TRUE(MenuEnabled(cmd::AddKeyword));
}

// With a lone caret, Cut and AddKeyword are disabled while Bold stays enabled. Switching to kCpp
// must give a menu without the HTML keyword item, and choosing CommentOut there uses the C block
// markers.
TEST_F(HtmlViewBinderTest, ContextMenuFitsTheDocumentTypeAndRunsTheChosenCommand)
{
    Load(u"a‸b");
    RequestContextMenu();
    ASSERT_EQ(m_menusShown.size(), 1u);
    const auto& html = m_menusShown[0];
    // Returns the iterator of the first item with the given id, or end if the menu lacks it.
    const auto item = [](const auto& items, int id) {
        return std::find_if(items.begin(), items.end(), [id](const auto& i) { return i.first == id; });
    };
    ASSERT_NE(item(html, cmd::AddKeyword.value), html.end());
    EXPECT_FALSE(item(html, cmd::AddKeyword.value)->second) << "Add keyword without a selection";
    EXPECT_FALSE(item(html, wxID_CUT)->second);
    EXPECT_TRUE(item(html, cmd::Bold.value)->second);

    m_language = kCpp;
    m_popupChoice = cmd::CommentOut.value;
    Load(u"«x»");
    RequestContextMenu();
    ASSERT_EQ(m_menusShown.size(), 2u);
    EXPECT_EQ(item(m_menusShown[1], cmd::AddKeyword.value), m_menusShown[1].end()) << "HTML menu for C++";
    EXPECT_EQ(Marked(), u"«/*x*/»");
}

TEST_F(HtmlViewBinderTest, BothButtonsOnATagSwallowTheContextMenuThatFollows)
{
    const std::u16string_view text = u"<p>one <b>two</b></p>";
    Load(text);
    nw::ui::StcTextBuffer buffer(*m_editor);
    // Offset 12 falls on the "o" of "two", inside the <b> element.
    buffer.SetSel(buffer.FromOffset(12), buffer.FromOffset(12));
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    // Both button flags are set on the right-down, which makes it the two-button chord on a tag.
    right.m_leftDown = true;
    right.m_rightDown = true;
    right.SetPosition(m_editor->PointFromPosition(m_editor->GetCurrentPos()));
    right.SetEventObject(m_editor);
    m_editor->ProcessWindowEvent(right);
    EXPECT_EQ(m_editor->GetSelectedText(), "<b>two</b>");
    RequestContextMenu();
    EXPECT_TRUE(m_menusShown.empty());
    RequestContextMenu();
    // The first request after the chord shows no menu. The second shows one, so the swallow is
    // spent after a single request.
    EXPECT_EQ(m_menusShown.size(), 1u) << "only the one request after the chord is swallowed";
}

TEST_F(HtmlViewBinderTest, TheEditorThatHadTheFocusLastTakesTheViewsCommands)
{
    // The second editor shares the first one's document, so an edit through either shows in
    // m_editor's text.
    auto* second = NewEditor();
    second->SetDocPointer(m_editor->GetDocPointer());
    AttachHtmlCommands(*m_view, *second, Hooks());
    m_frame->Layout();
    Load(u"«a» b");
    second->SetSelection(2, 3);

    // Neither has had the focus: the first attached takes them.
    SendMenu(cmd::Italic);
    EXPECT_EQ(Marked(), u"«<i>a</i>» b");

    wxFocusEvent focus(wxEVT_SET_FOCUS, second->GetId());
    focus.SetEventObject(second);
    second->ProcessWindowEvent(focus);
    // Positions 9 to 10 select the "b" in "<i>a</i> b", which the second editor now underlines.
    second->SetSelection(9, 10);
    SendMenu(cmd::Underline);
    EXPECT_EQ(m_editor->GetText(), "<i>a</i> <u>b</u>");
}

// Attaching the same editor again returns the existing binder, reached through Of. The one Bold
// wrap shows that its handlers were not bound a second time. The status message reaches only the
// new hook, so the old hooks were replaced.
TEST_F(HtmlViewBinderTest, AttachingAgainRenewsTheHooksWithoutBindingTwice)
{
    std::vector<wxString> renewed;
    auto hooks = Hooks();
    hooks.showStatus = [&renewed](const wxString& text) { renewed.push_back(text); };
    auto& again = AttachHtmlCommands(*m_view, *m_editor, hooks);
    EXPECT_EQ(&again, HtmlViewBinder::Of(*m_editor));
    Load(u"«x»");
    SendMenu(cmd::Bold);
    EXPECT_EQ(Marked(), u"«<b>x</b>»") << "a command bound twice would wrap twice";
    Load(u"orphan‸");
    SendMenu(cmd::SelectTag);
    EXPECT_EQ(renewed.size(), 1u);
    EXPECT_TRUE(m_status.empty());
}

// Keys are handled on the editor itself, so they keep working after the view is gone.
TEST_F(HtmlViewBinderTest, ViewAndEditorMayGoInEitherOrder)
{
    // The view first, as the document manager deletes it while the frame waits for idle time.
    m_view.reset();
    Load(u"«x»");
    PressKey('B', true);
    EXPECT_EQ(Marked(), u"«<b>x</b>»") << "keys still work on the editor";

    // Then the editor first, with a view that stays.
    m_view = std::make_unique<wxEvtHandler>();
    // The second editor is attached to the new view. m_editor is not attached to it, so once the
    // second editor is destroyed no binder should answer the view's events.
    auto* other = NewEditor();
    AttachHtmlCommands(*m_view, *other, Hooks());
    Load(u"«y»", other);
    SendMenu(cmd::Bold);
    EXPECT_EQ(Marked(other), u"«<b>y</b>»") << "the new view's editor takes its commands";
    other->Destroy();
    wxTheApp->ProcessIdle();
    // A menu event sent after the editor is gone must be handled without touching the destroyed
    // editor.
    SendMenu(cmd::Bold);
    wxUpdateUIEvent update(cmd::Bold.value);
    EXPECT_FALSE(m_view->ProcessEvent(update)) << "a binder of a destroyed editor answered";
}

TEST_F(HtmlViewBinderTest, TagDefinitionsComeFromTheUsersFileSeededFromTheShippedOne)
{
    // Only the shipped folder is created. The user's data folder must be made by
    // SetTagDefinitionFiles when it copies the shipped file, and the Bold command then uses the
    // <strong> pair from that copy.
    nw::html::test::TempFolder temp;
    const auto shipped = temp.Path() / "shipped" / "Tags.dat";
    const auto user = temp.Path() / "data" / "Tags.dat";
    std::filesystem::create_directories(shipped.parent_path());
    nw::html::test::WriteFile(shipped, "[b]\nOpenTag=<strong>\nCloseTag=</strong>\n");
    SetTagDefinitionFiles(user, shipped);
    EXPECT_TRUE(std::filesystem::exists(user));
    Load(u"«x»");
    SendMenu(cmd::Bold);
    EXPECT_EQ(Marked(), u"«<strong>x</strong>»");
}

} // namespace
