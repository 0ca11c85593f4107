// The frame's "HTML" menu is built from the command table, with keys the toolkit takes as accelerators.
#include "html/ui/HtmlMenus.h"

#include "base/ui/MenuBuilder.h"
#include "base/ui/WxString.h"
#include "html/core/HtmlCommands.h"
#include "html/core/HtmlDescriptor.h"
#include "html/core/ViewCommands.h"
#include "html/ui/HtmlToolbar.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

#include <memory>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::html;
using namespace nw::html::ui;

// The HTML menu as the subsystem's descriptor contributes it, built as the main window builds its menus.
TEST(HtmlMenusTest, TheHtmlMenuOffersTheTagCommandsWithTheirTextsAndKeys)
{
    const SubsystemDescriptor* subsystems[] = { &html::Descriptor() };
    RegisterStringsOf(subsystems, StringTable::Instance());
    nw::ui::MenuBuildOptions options;
    options.fillSlot = [](wxMenu& into, const MenuItem& slot) {
        AppendHtmlElementsItem(into, nw::ui::ToWx(slot.text), nw::ui::ToWx(slot.prompt));
        return true;
    };
    auto built = nw::ui::BuildMenuBar(MergeMenus(subsystems), options);
    std::unique_ptr<wxMenuBar> bar(built.bar);
    wxMenu* menu = built.Menu("html");
    ASSERT_NE(menu, nullptr);
    std::vector<CmdId> expected { cmd::SelectTag, cmd::MatchBracket };
    for (const auto& f : FormattingCommands())
        expected.push_back(f.id);
    for (const auto id : expected) {
        const auto* row = FindViewCommandInfo(id);
        ASSERT_NE(row, nullptr) << id.value;
        const auto* item = menu->FindItem(ToolkitIdOf(*row));
        ASSERT_NE(item, nullptr) << id.value;
        EXPECT_EQ(item->GetItemLabelText(), nw::ui::ToWx(row->menuText));
        EXPECT_EQ(item->GetHelp(), nw::ui::ToWx(PromptPart(HtmlString(StrId { id.value }))));
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        EXPECT_EQ(accel != nullptr, !row->key.empty()) << id.value << " shows no key the toolkit understood";
    }
    // Commands without a menu text are reached by key and the context menu only.
    EXPECT_EQ(menu->FindItem(cmd::CommentOut.value), nullptr);
    EXPECT_EQ(menu->FindItem(cmd::SelectToBracket.value), nullptr);
    EXPECT_NE(menu->FindItem(kHtmlElementsMenuId), nullptr);
}

TEST(HtmlMenusTest, ContextMenuItemsMapToTheirCommandsBothWays)
{
    for (const bool isHtml : { true, false }) {
        const auto& menuSpec = ContextMenuFor(isHtml);
        const auto menu = BuildContextMenu(menuSpec, [](CmdId id) { return id != cmd::AddKeyword; });
        for (const auto id : menuSpec.items) {
            if (id == CmdId {}) continue;
            const int menuId = MenuIdOf(id);
            ASSERT_NE(menuId, 0) << id.value;
            EXPECT_LE(menuId, kMaxMenuId);
            EXPECT_EQ(CommandOfMenuId(menuId), id);
            const auto* item = menu->FindItem(menuId);
            ASSERT_NE(item, nullptr) << id.value;
            EXPECT_FALSE(item->GetItemLabelText().empty()) << id.value;
            EXPECT_EQ(item->GetItemLabel().Find('\n'), wxNOT_FOUND) << item->GetItemLabel();
            EXPECT_EQ(item->IsEnabled(), id != cmd::AddKeyword);
        }
    }
}

// Rows without a menu text take the second line of their string, never the command name after it.
TEST(HtmlMenusTest, ContextMenuLabelsOfRowsWithoutMenuTextAreTheTooltipLine)
{
    struct LabelCase {
        CmdId id;
        const char* label;
    };
    const LabelCase cases[] = { { cmd::CommentOut, "Comment out" }, { cmd::AddKeyword, "Add keyword" } };
    const auto menu = BuildContextMenu(ContextMenuFor(true), {});
    for (const auto& c : cases) {
        const auto* item = menu->FindItem(MenuIdOf(c.id));
        ASSERT_NE(item, nullptr) << c.id.value;
        EXPECT_EQ(item->GetItemLabelText(), c.label);
    }
}

} // namespace
