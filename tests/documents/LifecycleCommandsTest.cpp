// The lifecycle command rows and texts: consistent with the document's table, every row with its prompt.
#include "documents/core/LifecycleCommands.h"

#include "base/core/Utf16.h"
#include "documents/core/DocumentCommands.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::documents;

TEST(LifecycleCommands, RowsHavePromptsAndClashWithNothing)
{
    StringTable::Instance().Register(DocumentStrings());
    StringTable::Instance().Register(LifecycleStrings());
    const NamedCommandTable tables[]
        = { { u"document", DocumentCommands() }, { u"lifecycle", LifecycleCommands() } };
    const auto problems = CheckCommandTables(tables, StringTable::Instance());
    for (const auto& p : problems)
        ADD_FAILURE() << Utf16ToUtf8(p);
}

} // namespace
