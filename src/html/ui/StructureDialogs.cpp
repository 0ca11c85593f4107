// The dialogs of the structure commands, shown when a command asks for its input (NeedsInput), and
// the table style file every view shares.
#include "html/ui/StructureDialogs.h"

#include "base/core/Utf16.h"
#include "base/ui/WxString.h"
#include "html/core/IniFile.h"
#include "html/ui/ListStyleDialog.h"
#include "html/ui/TableConvertDialog.h"
#include "html/ui/TableGridPicker.h"
#include "html/ui/TocDialog.h"

#include <wx/stc/stc.h>

#include <memory>

namespace nw::html::ui
{
namespace
{

// Holds the function set by SetStructureDialogRunner. It is a function-local static, so it exists
// on first use and starts empty until a runner is set.
StructureDialogRunner& Runner()
{
    static StructureDialogRunner runner;
    return runner;
}

// When a runner is set, it gets the dialog and its return value stands for the pressed button;
// otherwise the dialog runs modally. Every Collect function below compares the result with
// wxID_OK, so a runner must return that id to accept.
int Run(wxDialog& dialog)
{
    return Runner() ? Runner()(dialog) : dialog.ShowModal();
}

// The two style file paths and the list loaded from them. A null `styles` means not loaded yet;
// SharedTableStyles fills it on demand and SetTableStyleFiles empties it.
struct StyleFiles {
    std::filesystem::path user;
    std::filesystem::path shipped;
    std::unique_ptr<std::vector<TableStyleRecord>> styles;
};

StyleFiles& Files()
{
    static StyleFiles files;
    return files;
}

// A BulletList id gives bullet options and any other id gives numbered ones. The stored options
// for that kind prefill the dialog, and cancelling yields nothing.
std::optional<CommandParams> CollectList(wxWindow* parent, ViewServices& services, CmdId id)
{
    const auto kind = id == cmd::BulletList ? ListKind::Bullet : ListKind::Numbered;
    ListStyleDialog dialog(parent, kind, ReadListOptions(services.Settings(), kind));
    if (Run(dialog) != wxID_OK) return std::nullopt;
    return ListParams(dialog.Options());
}

// Places the picker one pixel below the caret's line, in screen coordinates. For example, a caret
// at client (40, 100) on a 16-pixel line gives (40, 117), which is then turned into a screen
// point.
std::optional<CommandParams> CollectGrid(wxStyledTextCtrl& editor)
{
    const int pos = editor.GetCurrentPos();
    const wxPoint caret = editor.PointFromPosition(pos);
    const wxPoint below = editor.ClientToScreen(
        wxPoint(caret.x, caret.y + editor.TextHeight(editor.LineFromPosition(pos)) + 1));
    TableGridPicker picker(&editor, below);
    // OK without a stored choice counts as a cancel. Otherwise the pair's first value becomes the
    // column count and its second the row count.
    if (Run(picker) != wxID_OK || !picker.Choice()) return std::nullopt;
    return CommandParams { { std::string(param::GridColumns), ToU16(picker.Choice()->first) },
        { std::string(param::GridRows), ToU16(picker.Choice()->second) } };
}

// The header and bold flags come from TableFlagsOfProcess and override the stored settings. The
// view's own style list is used when the view has structure resources; otherwise the shared file
// list is used.
std::optional<CommandParams> CollectTable(wxWindow* parent, wxStyledTextCtrl& editor, ViewServices& services)
{
    auto options = ReadTableOptions(services.Settings());
    options.firstRowHeader = TableFlagsOfProcess().firstRowHeader;
    options.forceBold = TableFlagsOfProcess().forceBold;
    auto* resources = StructureResourcesOf(services);
    const auto& styles = resources ? resources->TableStyles() : SharedTableStyles();
    // The selected text goes to the dialog so it can count the columns for each separator.
    TableConvertDialog dialog(parent, styles, options, nw::ui::FromWx(editor.GetSelectedText()));
    if (Run(dialog) != wxID_OK) return std::nullopt;
    return TableParams(dialog.Options());
}

std::optional<CommandParams> CollectToc(wxWindow* parent, ViewServices& services)
{
    TocDialog dialog(parent, ReadTocSettings(services.Settings()));
    if (Run(dialog) != wxID_OK) return std::nullopt;
    return TocParams(dialog.Settings());
}

} // namespace

bool IsStructureDialogInput(std::string_view missing) noexcept
{
    return missing == kNeedsListDialog || missing == kNeedsGridPicker || missing == kNeedsTableDialog
        || missing == kNeedsTocDialog;
}

std::optional<CommandParams> CollectStructureInput(
    wxStyledTextCtrl& editor, ViewServices& services, CmdId id, std::string_view missing)
{
    // Dialogs are parented to the editor's top-level window rather than to the editor itself.
    wxWindow* parent = wxGetTopLevelParent(&editor);
    if (missing == kNeedsListDialog) return CollectList(parent, services, id);
    if (missing == kNeedsGridPicker) return CollectGrid(editor);
    if (missing == kNeedsTableDialog) return CollectTable(parent, editor, services);
    if (missing == kNeedsTocDialog) return CollectToc(parent, services);
    // A name that none of the four cases handles gives nothing, the same as a cancel.
    return std::nullopt;
}

// Passing an empty function makes Run fall back to ShowModal, because Run tests the function
// before calling it.
void SetStructureDialogRunner(StructureDialogRunner runner)
{
    Runner() = std::move(runner);
}

void SetTableStyleFiles(const std::filesystem::path& userFile, const std::filesystem::path& shippedFile)
{
    auto& files = Files();
    files.user = userFile;
    files.shipped = shippedFile;
    // Drops the loaded list, so the next SharedTableStyles call reads the files again from the new
    // paths.
    files.styles.reset();
}

// Loads once and then returns the cached list. The filesystem errors below go into `ignored`, so a
// failed copy or read simply falls through to the next source.
const std::vector<TableStyleRecord>& SharedTableStyles()
{
    auto& files = Files();
    if (files.styles) return *files.styles;
    std::error_code ignored;
    // The user's own copy is the one to edit; a missing shipped file only means the built-in styles.
    if (!files.user.empty() && !files.shipped.empty() && !std::filesystem::exists(files.user, ignored)
        && std::filesystem::is_regular_file(files.shipped, ignored)) {
        std::filesystem::create_directories(files.user.parent_path(), ignored);
        std::filesystem::copy_file(files.shipped, files.user, ignored);
    }
    // Reads the user file first. When there is no user path, or its read status is not Ok, the
    // shipped file is read instead. When both paths are empty, `read` stays default-constructed
    // and LoadTableStyles gets its empty file.
    IniFile::ReadResult read;
    if (!files.user.empty()) read = IniFile::Read(files.user);
    if (files.user.empty() || read.status != IniFile::ReadStatus::Ok) {
        if (!files.shipped.empty()) read = IniFile::Read(files.shipped);
    }
    files.styles = std::make_unique<std::vector<TableStyleRecord>>(LoadTableStyles(read.file));
    return *files.styles;
}

} // namespace nw::html::ui
