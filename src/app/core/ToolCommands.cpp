// Rows of the user-tool commands and their prompts.
#include "app/core/ToolCommands.h"

namespace nw::app
{
namespace
{

constexpr CommandInfo kToolCommands[] = {
    // id                  menu text               key     enable               scope
    { cmd::ConfigureTools, u"Configure Tools...", u"", EnableRule::Custom, KeyScope::Frame },
    { cmd::ToolListFirst, u"Tool List", u"", EnableRule::Custom, KeyScope::Frame },
};

constexpr StringEntry kToolStrings[] = {
    { str::UserToolList, u"(User Tool List)" },
    { StrId { cmd::ConfigureTools.value }, u"Add, change, remove and order the user tools\nConfigure Tools" },
    { StrId { cmd::ToolListFirst.value }, u"Run this user tool" },
};

} // namespace

CommandTableView ToolCommands()
{
    return kToolCommands;
}

StringTableView ToolStrings()
{
    return kToolStrings;
}

} // namespace nw::app
