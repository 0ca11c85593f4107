// The menu bar built from a merged layout: menu order, detached menus, items and their kinds, labels with
// keys, prompts, submenus, slots; and the generic update handler over the rows' enable rules.
#include "base/ui/MenuBuilder.h"
#include "base/ui/EnableRules.h"

#include "base/core/Utf16.h"
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace nw;

MenuItem Command(std::int32_t id, std::u16string text, std::u16string_view key = {},
    CommandKind kind = CommandKind::Normal, std::int32_t toolkitId = 0)
{
    // When toolkitId is 0 the command id is used in its place. The prompt is built from the id, so
    // 57601 gets "Prompt of 57601" and help texts can be checked.
    return { .kind = MenuItemKind::Command,
        .command = CmdId { id },
        .toolkitId = toolkitId ? toolkitId : id,
        .check = kind,
        .text = std::move(text),
        .key = key,
        .prompt = u"Prompt of " + ToU16(id) };
}

MenuItem Separator()
{
    return { .kind = MenuItemKind::Separator };
}

MenuItem Slot(std::string_view name, std::u16string text = {})
{
    return { .kind = MenuItemKind::Slot, .id = name, .text = std::move(text) };
}

// Four menus. SetUp detaches "window", "document-types" is a submenu that the window fills, and
// each slot row tests one way a slot can turn out.
std::vector<nw::Menu> Layout()
{
    MenuItem encoding { .kind = MenuItemKind::Submenu, .id = "file.encoding", .text = u"&Encoding" };
    encoding.items = { Command(30620, u"ANSI", {}, CommandKind::Radio),
        Command(30066, u"CR\t(Mac)", {}, CommandKind::Radio) };
    MenuItem types {
        .kind = MenuItemKind::Submenu, .id = "document-types", .windowFilled = true, .text = u"Document Type"
    };
    return {
        { "file", u"&File",
            { Command(57601, u"&Open...", u"Ctrl+O", CommandKind::Normal, wxID_OPEN), Separator(), encoding,
                Separator(), Slot("recent-files", u"Recent File"),
                Command(57665, u"E&xit", u"Alt+F4", CommandKind::Normal, wxID_EXIT) } },
        { "view", u"&View",
            { Command(30279, u"&Workspace", u"Alt+0", CommandKind::Check), types,
                Slot("own-item", u"Own") } },
        { "window", u"&Window",
            { Command(32001, u"&Split"), Separator(), Slot("window-tile", u"&Tile"),
                Slot("window-next", u"&Next") } },
        { "help", u"&Help",
            { Command(57664, u"About Nimbra Writer...", {}, CommandKind::Normal, wxID_ABOUT) } },
    };
}

struct ItemCase {
    const char* menu;
    std::size_t position;
    int id; // wxID_SEPARATOR for a separator, -1 for a submenu
    wxItemKind kind;
    const char* label; // with the key after a tab
    const char* help;
};
// The "own-item" slot becomes the item that fillSlot appends, id 4242 with its own help. The
// window slots become the toolkit's window-menu ids, keep the slot's text and get no help.
const ItemCase kItems[] = {
    { "file", 0, wxID_OPEN, wxITEM_NORMAL, "&Open...\tCtrl+O", "Prompt of 57601" },
    { "file", 1, wxID_SEPARATOR, wxITEM_SEPARATOR, "", "" },
    { "file", 2, -1, wxITEM_NORMAL, "&Encoding", "" },
    { "file", 3, wxID_SEPARATOR, wxITEM_SEPARATOR, "", "" },
    // The recent-file slot adds nothing: the window puts the list above Exit.
    { "file", 4, wxID_EXIT, wxITEM_NORMAL, "E&xit\tAlt+F4", "Prompt of 57665" },
    { "file.encoding", 0, 30620, wxITEM_CHECK, "ANSI", "Prompt of 30620" }, // radio rows are check items
    { "file.encoding", 1, 30066, wxITEM_CHECK, "CR  (Mac)", "Prompt of 30066" }, // a tab in a text is no key
    { "view", 0, 30279, wxITEM_CHECK, "&Workspace\tAlt+0", "Prompt of 30279" },
    { "view", 1, -1, wxITEM_NORMAL, "Document Type", "" },
    { "view", 2, 4242, wxITEM_NORMAL, "Own item", "Filled by the window" },
    { "window", 0, 32001, wxITEM_NORMAL, "&Split", "Prompt of 32001" },
    { "window", 1, wxID_SEPARATOR, wxITEM_SEPARATOR, "", "" },
    { "window", 2, wxID_MDI_WINDOW_TILE_HORZ, wxITEM_NORMAL, "&Tile", "" },
    { "window", 3, wxID_MDI_WINDOW_NEXT, wxITEM_NORMAL, "&Next", "" },
};

class MenuBuilderTest : public testing::Test
{
protected:
    // fillSlot claims only "own-item" and returns false for every other slot. The fixture takes
    // the bar and each detached menu into smart pointers so they are deleted after each test.
    void SetUp() override
    {
        nw::ui::MenuBuildOptions options;
        options.detach = { "window" };
        options.fillSlot = [](wxMenu& menu, const MenuItem& slot) {
            if (slot.id != "own-item") return false;
            menu.Append(4242, "Own item", "Filled by the window");
            return true;
        };
        m_built = nw::ui::BuildMenuBar(Layout(), options);
        m_bar.reset(m_built.bar);
        for (auto* menu : m_built.detached)
            m_detached.emplace_back(menu);
    }
    nw::ui::BuiltMenuBar m_built;
    std::unique_ptr<wxMenuBar> m_bar;
    std::vector<std::unique_ptr<wxMenu>> m_detached;
};

TEST_F(MenuBuilderTest, MenusFollowTheLayoutAndDetachedOnesStayOffTheBar)
{
    // "window" is detached, so only three of the four menus reach the bar, in layout order.
    ASSERT_EQ(m_bar->GetMenuCount(), 3u);
    EXPECT_EQ(m_bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(m_bar->GetMenuLabel(1), "&View");
    EXPECT_EQ(m_bar->GetMenuLabel(2), "&Help");
    ASSERT_EQ(m_built.detached.size(), 1u);
    EXPECT_EQ(m_built.detached[0], m_built.Menu("window"));
    EXPECT_EQ(m_bar->GetMenu(0), m_built.Menu("file"));
    // A slot that added no item still reports the menu it sits in.
    EXPECT_EQ(m_built.MenuOfSlot("recent-files"), m_built.Menu("file"));
    EXPECT_EQ(m_built.Menu("nothing"), nullptr);
    // A window submenu is there, empty, for the window to fill.
    ASSERT_NE(m_built.Menu("document-types"), nullptr);
    EXPECT_EQ(m_built.Menu("document-types")->GetMenuItemCount(), 0u);
    // The submenu row at position 1 of "view" carries that same menu.
    EXPECT_EQ(m_built.Menu("view")->FindItemByPosition(1)->GetSubMenu(), m_built.Menu("document-types"));
}

TEST_F(MenuBuilderTest, ItemsHaveTheirIdsKindsLabelsAndPrompts)
{
    for (const auto& c : kItems) {
        SCOPED_TRACE(std::string(c.menu) + " #" + std::to_string(c.position));
        auto* menu = m_built.Menu(c.menu);
        ASSERT_NE(menu, nullptr);
        ASSERT_LT(c.position, menu->GetMenuItemCount());
        const auto* item = menu->FindItemByPosition(c.position);
        // -1 marks a submenu row; only its submenu is checked, not its id or kind.
        if (c.id == -1) {
            EXPECT_NE(item->GetSubMenu(), nullptr);
        } else {
            EXPECT_EQ(item->GetId(), c.id);
            EXPECT_EQ(item->GetKind(), c.kind);
        }
        // Separators have no label or help to check.
        if (c.kind == wxITEM_SEPARATOR) continue;
        EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(c.label));
        EXPECT_EQ(item->GetHelp(), wxString::FromUTF8(c.help));
    }
    // Six rows, minus the recent-files slot that added nothing.
    EXPECT_EQ(m_built.Menu("file")->GetMenuItemCount(), 5u);
    EXPECT_EQ(m_built.Menu("window")->GetMenuItemCount(), 4u);
}

// Rows of every rule: the handler asks for the context and decides; Custom and Always rows are not its.
constexpr CommandInfo kRows[] = {
    { CmdId { 30100 }, u"Always", u"" },
    { CmdId { 30101 }, u"Document", u"", EnableRule::HasDocument },
    { CmdId { 57635 }, u"Cut", u"", EnableRule::HasSelection, KeyScope::View, wxID_CUT },
    { CmdId { 30103 }, u"Path", u"", EnableRule::HasPath },
    { CmdId { 30104 }, u"Own", u"", EnableRule::Custom },
};
// Wraps kRows in one named table for the binder.
const NamedCommandTable kTables[] = { { u"rows", kRows } };

struct UpdateCase {
    int id;
    EnableContext context;
    bool decided;
    bool enabled;
};
// decided means the binder set an enabled state. The Always row, the Custom row and the id with no
// row are left undecided. The Cut row is found by its toolkit id, wxID_CUT, not by its command id.
const UpdateCase kUpdates[] = {
    { 30100, {}, false, false }, { 30101, {}, true, false }, { 30101, { .hasDocument = true }, true, true },
    { wxID_CUT, { .hasDocument = true }, true, false },
    { wxID_CUT, { .hasDocument = true, .hasSelection = true }, true, true },
    { 30103, { .hasDocument = true, .hasPath = true }, true, true }, { 30104, {}, false, false },
    { 30999, {}, false, false }, // no row
};

TEST(EnableRuleBinderTest, EnablesEachCommandAsItsRuleSays)
{
    // Created with new and released by Destroy at the end, not deleted.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rules");
    EnableContext current;
    int asked = 0;
    {
        // The binder calls this lambda for the current context. asked counts those calls, so the
        // check below can tell which ids led to a call.
        nw::ui::EnableRuleBinder binder(*frame, kTables, [&] {
            ++asked;
            return current;
        });
        for (const auto& c : kUpdates) {
            current = c.context;
            wxUpdateUIEvent event(c.id);
            event.SetEventObject(frame);
            frame->ProcessWindowEvent(event);
            EXPECT_EQ(event.GetSetEnabled(), c.decided) << c.id;
            if (c.decided) {
                EXPECT_EQ(event.GetEnabled(), c.enabled) << c.id;
            }
        }
        // Two updates of 30101, two of wxID_CUT and one of 30103 make the five decided cases.
        EXPECT_EQ(asked, 5); // only for the ids it decides
    }
    // Gone with the binder.
    wxUpdateUIEvent after(30101);
    frame->ProcessWindowEvent(after);
    EXPECT_FALSE(after.GetSetEnabled());
    frame->Destroy();
}

} // namespace
