// The structure commands of the HTML view: lists, definition lists, tables, forms and the table of
// contents, with their command rows, texts and dialog parameters.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StringTable.h"
#include "html/core/ListCommands.h"
#include "html/core/TableConversion.h"
#include "html/core/TableStyles.h"
#include "html/core/TocGenerator.h"
#include "html/core/ViewCommands.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nw::html
{

namespace cmd
{
inline constexpr CmdId BulletList { 30160 };
inline constexpr CmdId OrderedList { 30187 };
inline constexpr CmdId InsertListItem { 30151 };
inline constexpr CmdId InsertTableRow { 30155 };
inline constexpr CmdId InsertTableRowAndCell { 30156 };
inline constexpr CmdId InsertTableCell { 30154 };
inline constexpr CmdId NewDefinitionList { 30145 };
inline constexpr CmdId InsertDefinedTerm { 30144 };
inline constexpr CmdId InsertDefinitionDescription { 30142 };
inline constexpr CmdId InsertTermAndDescription { 30143 };
inline constexpr CmdId ConvertToTable { 30169 };
inline constexpr CmdId NewForm { 30108 };
inline constexpr CmdId FormTextBox { 30116 };
inline constexpr CmdId FormTextArea { 30115 };
inline constexpr CmdId FormPassword { 30110 };
inline constexpr CmdId FormListbox { 30107 };
inline constexpr CmdId FormCombobox { 30105 };
inline constexpr CmdId FormOption { 30109 };
inline constexpr CmdId FormRadioButton { 30112 };
inline constexpr CmdId FormCheckButton { 30104 };
inline constexpr CmdId FormSubmitButton { 30114 };
inline constexpr CmdId FormResetButton { 30113 };
inline constexpr CmdId FormPicture { 30111 };
inline constexpr CmdId FormFileBrowser { 30103 };
inline constexpr CmdId FormHidden { 30106 };
inline constexpr CmdId CreateToc { 30141 };
} // namespace cmd

namespace str
{
inline constexpr StrId TableStyleNames { 356 };
inline constexpr StrId GridCancel { 30507 };
inline constexpr StrId GridTableOf { 30559 };
inline constexpr StrId ColourDefault { 30517 };
inline constexpr StrId ColourCustom { 30515 };
inline constexpr StrId CellColour { 30510 };
inline constexpr StrId EvenRowColour { 30511 };
inline constexpr StrId NumberedListTypes { 30535 };
inline constexpr StrId BulletListTypes { 30536 };
} // namespace str

// The names of the dialog parameters, as nimbra-cli and the window's dialogs pass them. A parameter
// left out keeps the stored setting; a dialog-driven command without any of its dialog's parameters
// asks for them (NeedsInput) unless the dialog is switched off.
namespace param
{
// List dialog: type index, start index, compact 0/1, askAgain 0/1.
inline constexpr std::string_view ListType = "type";
inline constexpr std::string_view ListStart = "start";
inline constexpr std::string_view ListCompact = "compact";
inline constexpr std::string_view AskAgain = "askAgain";
// Grid picker: columns and rows.
inline constexpr std::string_view GridColumns = "gridColumns";
inline constexpr std::string_view GridRows = "gridRows";
// Table conversion dialog.
inline constexpr std::string_view Style = "style";
inline constexpr std::string_view Separator = "separator"; // space tab semicolon pattern symbol none, or 0-5
inline constexpr std::string_view Symbol = "symbol";
inline constexpr std::string_view Pattern = "pattern";
inline constexpr std::string_view Columns = "columns";
inline constexpr std::string_view Border = "border"; // pixels; empty: none
inline constexpr std::string_view Align = "align"; // none left center right, or 0-3
inline constexpr std::string_view RowColour = "rowColour"; // default, hide, keep or RRGGBB
inline constexpr std::string_view OddColour = "oddColour";
inline constexpr std::string_view HeadColour = "headColour";
inline constexpr std::string_view HeadTextColour = "headTextColour";
inline constexpr std::string_view TextColour = "textColour";
inline constexpr std::string_view Header = "header";
inline constexpr std::string_view Bold = "bold";
// Table of contents dialog.
inline constexpr std::string_view TocFlags = "flags"; // the nine numbers, "1:1:1:0:0:0:0:1:1"
inline constexpr std::string_view TocTag = "tag";
inline constexpr std::string_view TocTemplate = "template"; // template1 .. template6
inline constexpr std::string_view Seed = "seed"; // anchor names from this seed instead of the clock
// Every view also gives its tab width; a script may name one.
inline constexpr std::string_view TabWidth = "tabWidth";
} // namespace param

// What the structure commands take from the view besides ViewServices; the window's services
// implement it, and without it the commands use a tab width of 4, the built-in table styles and a
// clock-seeded random source.
class IStructureResources
{
public:
    virtual ~IStructureResources() = default;
    [[nodiscard]] virtual int TabWidth() const = 0;
    // Loaded once per process from the user's Tables.ini.
    [[nodiscard]] virtual const std::vector<TableStyleRecord>& TableStyles() = 0;
    [[nodiscard]] virtual std::uint32_t NextRandom() = 0;
};

[[nodiscard]] inline IStructureResources* StructureResourcesOf(ViewServices& services) noexcept
{
    return dynamic_cast<IStructureResources*>(&services);
}

[[nodiscard]] CommandTableView StructureCommandTable();
[[nodiscard]] StringTableView StructureStrings();
[[nodiscard]] std::u16string_view StructureString(StrId id) noexcept;
[[nodiscard]] std::span<const ViewCommand> StructureViewCommands() noexcept;
// The items of a "|"-separated string ("None|Standard HTML 3D|...").
[[nodiscard]] std::vector<std::u16string> SplitStringItems(std::u16string_view text);

// "Make First Row A Header" and "Force Bold" of the table conversion: kept while the program runs,
// never stored; a conversion without the dialog uses them as they were last chosen.
struct TableProcessFlags {
    bool firstRowHeader = false;
    bool forceBold = false;
};
[[nodiscard]] TableProcessFlags& TableFlagsOfProcess() noexcept;

// A dialog's result as the parameters of its command.
[[nodiscard]] CommandParams ListParams(const ListOptions& options);
[[nodiscard]] CommandParams TableParams(const TableConversionOptions& options);
[[nodiscard]] CommandParams TocParams(const TocSettings& toc);

// Which input a dialog-driven command needs when it answers NeedsInput: its missing parameter.
inline constexpr std::string_view kNeedsListDialog = "type";
inline constexpr std::string_view kNeedsGridPicker = "gridColumns";
inline constexpr std::string_view kNeedsTableDialog = "separator";
inline constexpr std::string_view kNeedsTocDialog = "tag";

} // namespace nw::html
