// Every command table of the program passes the checker, and every menu item names a known command.
#include "app/core/AppCommands.h"

#include <gtest/gtest.h>

namespace {

using namespace nw;

TEST(AppCommands, TablesAreConsistent)
{
    StringTable::Instance().Register(app::AppStrings());
    const NamedCommandTable tables[] = {{u"app", app::AppCommands()}};
    for (const auto& problem : CheckCommandTables(tables, StringTable::Instance()))
        ADD_FAILURE() << std::string(problem.begin(), problem.end());
}

TEST(AppCommands, MenusNameOnlyKnownCommands)
{
    for (const auto& menu : app::MainMenus())
        for (const auto id : menu.items)
            if (id != CmdId{}) EXPECT_NE(app::FindCommand(app::AppCommands(), id), nullptr) << id.value;
}

} // namespace
