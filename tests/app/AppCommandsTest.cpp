// Every command table of the program passes the checker, and every menu item names a known command.
#include "app/core/AppCommands.h"
#include "app/core/ToolCommands.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/LifecycleCommands.h"
#include "html/core/HtmlCommands.h"

#include <gtest/gtest.h>

namespace {

using namespace nw;

TEST(AppCommands, TablesAreConsistent)
{
    StringTable::Instance().Register(app::AppStrings());
    StringTable::Instance().Register(documents::DocumentStrings());
    StringTable::Instance().Register(app::ToolStrings());
    StringTable::Instance().Register(html::HtmlStrings());
    StringTable::Instance().Register(documents::LifecycleStrings());
    for (const auto& problem : CheckCommandTables(app::AllCommandTables(), StringTable::Instance()))
        ADD_FAILURE() << std::string(problem.begin(), problem.end());
}

TEST(AppCommands, MenusNameOnlyKnownCommands)
{
    for (const auto& menu : app::MainMenus()) {
        for (const auto id : menu.items) {
            if (id.value < 0) {
                ASSERT_LT(static_cast<std::size_t>(-id.value - 1), menu.submenus.size()) << id.value;
            } else if (id != CmdId{}) {
                EXPECT_NE(app::FindAnyCommand(id), nullptr) << id.value;
            }
        }
        for (const auto& sub : menu.submenus)
            for (const auto id : sub.items) EXPECT_NE(app::FindAnyCommand(id), nullptr) << id.value;
    }
}

} // namespace
