// The dialogs of the structure commands, shown when a command asks for its input (NeedsInput), and
// the table style file every view shares.
#pragma once

#include "html/core/StructureCommands.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class wxDialog;
class wxStyledTextCtrl;
class wxWindow;

namespace nw::html::ui
{

// True when `missing` names the input of one of the structure dialogs.
[[nodiscard]] bool IsStructureDialogInput(std::string_view missing) noexcept;

// Shows the dialog (or the grid picker) the command asks for, over the editor, and gives its result
// as the command's parameters; nothing when the user cancels.
[[nodiscard]] std::optional<CommandParams> CollectStructureInput(
    wxStyledTextCtrl& editor, ViewServices& services, CmdId id, std::string_view missing);

// How the dialogs are run: ShowModal by default. Tests put a function here that works the dialog's
// controls and returns the button, so a whole command runs without a modal loop.
using StructureDialogRunner = std::function<int(wxDialog& dialog)>;
void SetStructureDialogRunner(StructureDialogRunner runner);

// The table styles: the user's Tables.ini, first copied from the shipped one when the user has none;
// loaded at first use and kept until the program ends.
void SetTableStyleFiles(const std::filesystem::path& userFile, const std::filesystem::path& shippedFile);
[[nodiscard]] const std::vector<TableStyleRecord>& SharedTableStyles();

} // namespace nw::html::ui
