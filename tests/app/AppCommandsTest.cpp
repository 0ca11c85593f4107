// Every subsystem of the program passes the command and settings checks, and the menus merged from
// their descriptors are the main window's menus, item by item.
#include "app/core/AppCommands.h"
#include "app/core/Subsystems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

using namespace nw;

// Builds the plain text used by the golden strings by casting each UTF-16 code unit to char, which
// keeps only its low byte, so the expected texts are written in ASCII.
std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text) {
        // A tab becomes the two characters backslash and t, so a label such as "CRLF" tab
        // "(Windows)" is rendered as CRLF\t(Windows) and the split between the label and its tail
        // stays visible in the golden text.
        if (c == u'\t')
            out.append("\\t");
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

// One line per item, indented per submenu: "57603 &Save [Ctrl+S] =5003", "30620 ANSI (radio)",
// "----", "> &Encoding", "> [document-types] Document Type" (the window makes its items),
// "[recent-files] Recent File".
void Render(const std::vector<MenuItem>& items, const std::string& indent, std::string& out)
{
    // Each item takes exactly one output line, and its children follow directly under it, one
    // indent level deeper.
    for (const auto& item : items) {
        out += indent;
        // The switch sets the shape of the line; the newline and any recursion happen after it, so
        // they apply to every kind.
        switch (item.kind) {
        case MenuItemKind::Separator:
            out += "----";
            break;
        case MenuItemKind::Command:
            // A command line starts with the numeric command id and then the label, so a change to
            // either the id or the label shows up as a golden mismatch.
            out.append(std::to_string(item.command.value)).append(" ").append(Narrow(item.text));
            // The key goes in brackets only when one is set; "57603 &Save [Ctrl+S]" has one, while
            // "30096 Reload Now" has none.
            if (!item.key.empty()) out.append(" [").append(Narrow(item.key)).append("]");
            // The toolkit id is printed only when it differs from the command id. For example,
            // Save is 57603 with toolkit id 5003, so it gets "=5003", while Find Next is 30029 on
            // both sides and gets no suffix.
            if (item.toolkitId != item.command.value) out.append(" =").append(std::to_string(item.toolkitId));
            // Check and radio are separate values of the same field, so an item gets at most one
            // of the two markers.
            if (item.check == CommandKind::Check) out += " (check)";
            if (item.check == CommandKind::Radio) out += " (radio)";
            break;
        case MenuItemKind::Submenu:
            out.append("> ");
            // A submenu that the window fills shows its id in brackets, as in "> [document-types]
            // Document Type". A submenu built from descriptors, such as "> &Encoding", shows only
            // its label, and its items follow on the next lines.
            if (item.windowFilled) out.append("[").append(item.id).append("] ");
            out.append(Narrow(item.text));
            break;
        case MenuItemKind::Slot:
            // Slots always show their id, because the id is what tells the window where to put its
            // own items, for example "[recent-files] Recent File".
            out.append("[").append(item.id).append("] ").append(Narrow(item.text));
            break;
        }
        // The line ends before the recursion, so a submenu's children start on the next line.
        out += "\n";
        // Every submenu is recursed with four more spaces of indent. Encoding's items therefore
        // sit at eight spaces and Reopen With Encoding's items at twelve.
        if (item.kind == MenuItemKind::Submenu) Render(item.items, indent + "    ", out);
    }
}

// Renders the whole bar. Each menu's header line is "id title" at column zero, as in "file &File",
// and its items follow indented by four spaces.
std::string Render(const std::vector<Menu>& menus)
{
    std::string out;
    for (const auto& menu : menus) {
        out.append(menu.id).append(" ").append(Narrow(menu.title)).append("\n");
        Render(menu.items, "    ", out);
    }
    return out;
}

// SetUp runs before every test of the fixture, so the subsystem strings are registered in the
// string table before any command table is checked or any menu is merged and read.
class AppSubsystems : public testing::Test
{
protected:
    void SetUp() override { app::RegisterSubsystemStrings(); }
};

// CheckCommandTables returns a list of problem texts. Each one is reported as a separate non-fatal
// failure, so a single run shows them all.
TEST_F(AppSubsystems, CommandTablesOfEverySubsystemAreConsistent)
{
    // The check is made against the global string table that SetUp has just filled.
    for (const auto& problem : CheckCommandTables(app::AllCommandTables(), StringTable::Instance()))
        ADD_FAILURE() << Narrow(problem);
    // The program's tables are exactly those of the list: none left out, none added on the side.
    std::size_t listed = 0;
    // Counts the tables each subsystem owns. If a table is dropped from AllCommandTables or added
    // to it without a subsystem, this count and the list size no longer agree.
    for (const auto* subsystem : app::AllSubsystems())
        listed += subsystem->commands.size();
    // Only the totals are compared, so the check catches a missing or extra table but not one
    // table swapped for another.
    EXPECT_EQ(app::AllCommandTables().size(), listed);
}

// The settings rows of all subsystems are checked together, and each problem found becomes its own
// failure.
TEST_F(AppSubsystems, EverySettingIsDeclaredOnce)
{
    // Collects problems over every subsystem at once, so the same setting declared by two
    // different subsystems can be found here.
    for (const auto& problem : CheckSettingRows(app::AllSubsystems()))
        ADD_FAILURE() << Narrow(problem);
}

// FindAnyCommand must return the address of the very row held in the subsystem's table. If two
// rows shared an id, one lookup result would serve both, so at least one of them would fail here.
TEST_F(AppSubsystems, EveryCommandOfEverySubsystemIsFound)
{
    for (const auto* subsystem : app::AllSubsystems())
        for (const auto& table : subsystem->commands)
            for (const auto& row : table.rows)
                EXPECT_EQ(app::FindAnyCommand(row.id), &row) << row.id.value;
}

// MainMenuLayout records merge problems into the vector it is given. The merged menus themselves
// are thrown away here; only the reported problems matter.
TEST_F(AppSubsystems, MenusMergeWithoutProblems)
{
    std::vector<MenuProblem> problems;
    (void)app::MainMenuLayout(&problems);
    // Each merge problem carries its own text, and each is reported as a separate failure.
    for (const auto& problem : problems)
        ADD_FAILURE() << Narrow(problem.text);
}

TEST_F(AppSubsystems, EveryMenuItemHasAPrompt)
{
    // The generic lambda takes itself as its first argument, because a lambda cannot name itself
    // to recurse.
    const auto check = [](const auto& self, const std::vector<MenuItem>& items) -> void {
        for (const auto& item : items) {
            // Every command item needs a prompt. So does any other item that is not a separator
            // but carries a non-empty command id, such as a submenu or slot tied to a command.
            if (item.kind == MenuItemKind::Command
                || (item.kind != MenuItemKind::Separator && item.command != CmdId {})) {
                // The failure names the command id and the label, so the item without a prompt can
                // be found in the descriptors.
                EXPECT_FALSE(item.prompt.empty()) << item.command.value << " " << Narrow(item.text);
            }
            // Recursion runs for every item, not only submenus, so the nested Encoding and Reopen
            // With Encoding items are reached as well.
            self(self, item.items);
        }
    };
    // Called without a problems vector; merge problems are checked by the separate test above.
    for (const auto& menu : app::MainMenuLayout())
        check(check, menu.items);
}

// The menu bar as the window shows it: the File and Edit menus with the document's and the workspace's
// groups, the HTML menu after Edit, the document types at the end of View, and the Window menu with the
// tabbed client area's own items. Labels are final (the About item names the program); keys follow "[".
constexpr const char* kMainMenuGolden = "file &File\n"
                                        "    57600 &Empty document [Ctrl+N] =5002\n"
                                        "    57601 &Open... [Ctrl+O] =5000\n"
                                        "    57602 &Close [Ctrl+F4] =5001\n"
                                        "    30096 Reload Now\n"
                                        "    27030 Open Pair File [Alt+O]\n"
                                        "    ----\n"
                                        "    57603 &Save [Ctrl+S] =5003\n"
                                        "    57604 Save &As... =5004\n"
                                        "    27040 \"Save As\" Current File To FTP Server...\n"
                                        "    30098 Save This File As Template...\n"
                                        "    30097 Save All [Ctrl+Shift+S]\n"
                                        "    30064 Close All\n"
                                        "    ----\n"
                                        "    27027 Open Workspace...\n"
                                        "    27028 Save Workspace\n"
                                        "    27029 Close Workspace\n"
                                        "    > [recent-workspaces] Recent Workspaces\n"
                                        "    > [pick-files-from-workspace] Pick Files From Recent Workspace\n"
                                        "    ----\n"
                                        "    30095 Open HTTP File...\n"
                                        "    27039 Upload Current File...\n"
                                        "    30100 Upload Files To FTP Server...\n"
                                        "    30698 Browse File Folder In Files Pane...\n"
                                        "    30069 F&TP Accounts...\n"
                                        "    ----\n"
                                        "    > &Encoding\n"
                                        "        31900 Encoding for Saving:\n"
                                        "        30620 ANSI (radio)\n"
                                        "        30621 Unicode (radio)\n"
                                        "        30622 UTF-8 (radio)\n"
                                        "        30623 UTF-8 (without BOM) (radio)\n"
                                        "        ----\n"
                                        "        > &Reopen With Encoding\n"
                                        "            31901 UTF-8 (radio)\n"
                                        "            31902 UTF-16 LE (radio)\n"
                                        "            ----\n"
                                        "            31903 Western (Windows-1252) (radio)\n"
                                        "            31904 Cyrillic (Windows-1251) (radio)\n"
                                        "            31905 Central European (Windows-1250) (radio)\n"
                                        "            31906 Greek (Windows-1253) (radio)\n"
                                        "            31907 Turkish (Windows-1254) (radio)\n"
                                        "            31908 Baltic (Windows-1257) (radio)\n"
                                        "            31909 Cyrillic (KOI8-R) (radio)\n"
                                        "            31910 Cyrillic (IBM866) (radio)\n"
                                        "            31911 Western (ISO-8859-1) (radio)\n"
                                        "            31912 Central European (ISO-8859-2) (radio)\n"
                                        "            31913 Cyrillic (ISO-8859-5) (radio)\n"
                                        "            31914 Greek (ISO-8859-7) (radio)\n"
                                        "            31915 Western (ISO-8859-15) (radio)\n"
                                        "    > &Line Ends\n"
                                        "        30067 CRLF\\t(Windows) (radio)\n"
                                        "        30066 CR\\t(Mac) (radio)\n"
                                        "        30068 LF\\t(Unix) (radio)\n"
                                        "    ----\n"
                                        "    57606 Pa&ge Setup... =27106\n"
                                        "    57609 Print Pre&view =27105\n"
                                        "    57607 &Print... [Ctrl+P] =27103\n"
                                        "    57608 Print Direct =27104\n"
                                        "    ----\n"
                                        "    [recent-files] Recent File\n"
                                        "    57665 E&xit [Alt+F4] =5006\n"
                                        "edit &Edit\n"
                                        "    57643 &Undo [Ctrl+Z] =5007\n"
                                        "    57644 &Redo [Ctrl+Y] =5008\n"
                                        "    ----\n"
                                        "    57635 Cu&t [Ctrl+X] =5031\n"
                                        "    57634 &Copy [Ctrl+C] =5032\n"
                                        "    57637 &Paste [Ctrl+V] =5033\n"
                                        "    ----\n"
                                        "    57642 Select &All [Ctrl+A] =5037\n"
                                        "    ----\n"
                                        "    57636 &Find... [Ctrl+F] =27100\n"
                                        "    57641 R&eplace... [Ctrl+H] =27101\n"
                                        "    30029 Find Next [F3]\n"
                                        "    27102 Find Previous [Shift+F3]\n"
                                        "    30037 Incremental Search... (check)\n"
                                        "    30101 Activate Find Tool [Ctrl+K]\n"
                                        "    27023 Copy To Find Tool\n"
                                        "    ----\n"
                                        "    30031 Go to Line [Ctrl+G]\n"
                                        "    > &Bookmarks\n"
                                        "        30043 Toggle Bookmark [Ctrl+F2]\n"
                                        "        30021 Go to Next Bookmark [F2]\n"
                                        "        30022 Go to Previous Bookmark [Shift+F2]\n"
                                        "        ----\n"
                                        "        30023 &Bookmark List...\n"
                                        "    ----\n"
                                        "    27016 Find In Files... [Ctrl+Shift+F]\n"
                                        "    ----\n"
                                        "    > Change &Case\n"
                                        "        30041 to lower\n"
                                        "        30042 TO UPPER\n"
                                        "        30024 Capitalize\n"
                                        "        30032 Invert Case\n"
                                        "    > &Lines\n"
                                        "        58371 Indent =27107\n"
                                        "        58372 Unindent =27108\n"
                                        "        ----\n"
                                        "        30028 Duplicate Line [Ctrl+D]\n"
                                        "        30033 Join Lines\n"
                                        "        27013 Join And Format To Margin\n"
                                        "        27014 Format Long Lines To Margin\n"
                                        "        27017 Sort Text...\n"
                                        "        ----\n"
                                        "        30040 Tabs To Spaces\n"
                                        "        30039 Spaces To Tabs\n"
                                        "    > Con&vert\n"
                                        "        30035 OEM 2 ANSI\n"
                                        "        30020 ANSI 2 OEM\n"
                                        "        30044 Trans-literate\n"
                                        "    ----\n"
                                        "    30216 Open file...\n"
                                        "    30702 Copy This File To...\n"
                                        "html &HTML\n"
                                        "    30157 Bold [Ctrl+B]\n"
                                        "    30182 Italic [Ctrl+I]\n"
                                        "    30197 Underline [Ctrl+U]\n"
                                        "    30195 Subscript\n"
                                        "    30196 Superscript\n"
                                        "    30191 Pre-formatted\n"
                                        "    ----\n"
                                        "    30189 Paragraph [Alt+P]\n"
                                        "    30192 Quotation\n"
                                        "    30186 Align Left [Ctrl+L]\n"
                                        "    30193 Align Right [Ctrl+R]\n"
                                        "    30168 Align Centre [Ctrl+E]\n"
                                        "    30185 Align Justify [Ctrl+J]\n"
                                        "    ----\n"
                                        "    30172 <H1> [Ctrl+Alt+1]\n"
                                        "    30173 <H2> [Ctrl+Alt+2]\n"
                                        "    30174 <H3> [Ctrl+Alt+3]\n"
                                        "    30175 <H4> [Ctrl+Alt+4]\n"
                                        "    30176 <H5> [Ctrl+Alt+5]\n"
                                        "    30177 <H6> [Ctrl+Alt+6]\n"
                                        "    ----\n"
                                        "    30200 Break (<BR>) [Ctrl+Enter]\n"
                                        "    30194 Horz Rule\n"
                                        "    ----\n"
                                        "    27015 Select HTML/XML tag (Alt+Click)\n"
                                        "    27011 Match Bracket [Ctrl+]]\n"
                                        "    ----\n"
                                        "    > &Lists\n"
                                        "        30160 Bullet list\n"
                                        "        30187 Ordered list\n"
                                        "        30151 Insert list item\n"
                                        "    > &Tables\n"
                                        "        30169 Convert to table\n"
                                        "        ----\n"
                                        "        30155 Insert table row\n"
                                        "        30156 Insert table row and cell\n"
                                        "        30154 Insert table cell\n"
                                        "    > &Definition List\n"
                                        "        30145 New Definition List\n"
                                        "        30144 Insert Defined Term\n"
                                        "        30142 Insert Definition Description\n"
                                        "        30143 Insert Term and Description\n"
                                        "    > &Form Elements\n"
                                        "        30108 New form\n"
                                        "        ----\n"
                                        "        30116 Text Box\n"
                                        "        30115 Text Multiline Area\n"
                                        "        30110 Password\n"
                                        "        30107 Listbox\n"
                                        "        30105 Combobox\n"
                                        "        30109 Option\n"
                                        "        ----\n"
                                        "        30112 Radio button\n"
                                        "        30104 Check button\n"
                                        "        30114 Submit button\n"
                                        "        30113 Reset button\n"
                                        "        30111 Picture\n"
                                        "        30103 File browser\n"
                                        "        30106 Hidden\n"
                                        "    30141 Create TOC...\n"
                                        "    ----\n"
                                        "    [html-elements] HTML &Elements...\n"
                                        "view &View\n"
                                        "    30279 &Workspace [Alt+0] (check)\n"
                                        "    30261 &Document Selector (check)\n"
                                        "    30272 &Output [Alt+2] (check)\n"
                                        "    30259 &Browser Preview [Alt+3] (check)\n"
                                        "    ----\n"
                                        "    30267 Fullscreen (check)\n"
                                        "    30275 Restore default layout\n"
                                        "    > [document-types] Document Type\n"
                                        "    30265 &Toolbars...\n"
                                        "    30263 Editor &Font...\n"
                                        "    ----\n"
                                        "    30278 Word Wrap (check)\n"
                                        "    30271 Line Numbers (check)\n"
                                        "    30701 Show Whitespace (check)\n"
                                        "    ----\n"
                                        "    22774 View File In Default Browser [Ctrl+F5]\n"
                                        "    > Preview In &Browser\n"
                                        "        30135 Internet Explorer [F11]\n"
                                        "        30136 FireFox [Shift+F11]\n"
                                        "        30138 Opera [Alt+F11]\n"
                                        "        30137 Chrome [Ctrl+F11]\n"
                                        "tools &Tools\n"
                                        "    30245 Clean with HTML Tidy\n"
                                        "    27020 Update Outline\n"
                                        "    30257 Recompile Lexer Templates\n"
                                        "    ----\n"
                                        "    27004 Image Mapper...\n"
                                        "    27006 Gradient Text Maker...\n"
                                        "    ----\n"
                                        "    30242 Configure Tools...\n"
                                        "    ----\n"
                                        "    30246 Tool List\n"
                                        "    ----\n"
                                        "    22773 &Options...\n"
                                        "window &Window\n"
                                        "    57653 &Split =32001\n"
                                        "    ----\n"
                                        "    [window-tile] &Tile\n"
                                        "    [window-next] &Next\n"
                                        "    [window-previous] &Previous\n"
                                        "help &Help\n"
                                        "    57670 Help Topics [F1] =5015\n"
                                        "    ----\n"
                                        "    30123 Search Language Extension Help\n"
                                        "    ----\n"
                                        "    57664 About Nimbra Writer... =5014\n";

// Compares the whole merged menu bar, item by item, with the golden text. Any change in order, id,
// label, key, toolkit id or check kind fails here.
TEST_F(AppSubsystems, MergedMenusAreTheMainWindowsMenus)
{
    // Renders the layout once and uses the result for both the comparison and the dump below.
    const std::string actual = Render(app::MainMenuLayout());
    EXPECT_EQ(actual, kMainMenuGolden);
    // On a mismatch the actual text is written to MainMenus.actual in the test temp folder, where
    // it can be diffed against the golden text or copied into it. The temporary stream is flushed
    // and closed at the end of the statement.
    if (actual != kMainMenuGolden) std::ofstream(testing::TempDir() + "MainMenus.actual") << actual;
}

// Renders a toolbar as one line of space-separated tools. For example, "27035v" is a command with
// a drop-down, "[find-tool]" is a slot, and "|" is a separator.
std::string RenderToolbar(std::string_view toolbar)
{
    std::string out;
    for (const auto& tool : app::MainToolbar(toolbar)) {
        // The space is added only between tools, so the line has no leading or trailing blank.
        if (!out.empty()) out += " ";
        // The slot is tested first, so a slot tool is never printed as a separator even when its
        // command id is empty.
        if (!tool.slot.empty())
            out.append("[").append(tool.slot).append("]");
        else if (tool.command == CmdId {})
            out += "|";
        else
            out.append(std::to_string(tool.command.value));
        // The label is appended after the id, as in "30157:B". Tools without a label show only the
        // id or slot.
        if (!tool.label.empty()) out.append(":").append(Narrow(tool.label));
        // The "v" marker comes last, after any label, as in "30262v".
        if (tool.dropDown) out += "v";
    }
    return out;
}

// The standard bar (file, clipboard, undo, the two workspace pop-up tools, the find box, the document
// type, editor font and toolbars drop-downs) and the HTML bar (the
// entity chooser, then the tags as text buttons), as the main window shows them.
TEST_F(AppSubsystems, ToolbarsAreTheMainWindowsToolbars)
{
    // The standard bar has three drop-down command tools, 27035, 27034 and 30262, besides the font
    // and toolbar ones, and the find box sits between separators as a slot.
    EXPECT_EQ(RenderToolbar("standard"),
        "57600 57601 57603 | 57635 57634 57637 | 57643 57644 | 27035v 27034v | 57636 57641 57607 | "
        "[find-tool] | 30262v 30263v 30265v");
    // The HTML bar shows its tags as text buttons, so every tool after the entity chooser carries
    // a label.
    EXPECT_EQ(RenderToolbar("html"),
        "[insert-entity]:Insert Entity | 30157:B 30182:I 30197:U 30189:P 30200:BR 30172:H1 30168:C "
        "30133:<!> | 30160:UL 30187:OL 30169:Table");
    // Every toolbar command must resolve through FindAnyCommand, so a toolbar cannot refer to an
    // id that has no command row.
    for (const auto* toolbar : { "standard", "html" })
        for (const auto& tool : app::MainToolbar(toolbar)) {
            // Tools whose command is the empty id are skipped, since FindAnyCommand has nothing to
            // resolve for them.
            if (tool.command != CmdId {}) {
                EXPECT_NE(app::FindAnyCommand(tool.command), nullptr) << tool.command.value;
            }
        }
}

} // namespace
