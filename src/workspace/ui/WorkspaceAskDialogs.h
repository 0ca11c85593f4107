// The workspace questions as message boxes, the workspace file dialog and the Pick Files dialog.
#pragma once

#include "workspace/core/WorkspaceHost.h"

#include <wx/dialog.h>

class wxListBox;
class wxWindow;

namespace nw::workspace::ui
{

// Pick Files: a multi-selection list of a workspace's entries; OK only while something is selected.
// Its size and position are kept in the settings between runs.
class WorkspacePickFilesDialog final : public wxDialog
{
public:
    WorkspacePickFilesDialog(
        wxWindow* parent, std::u16string_view caption, std::span<const std::u16string> items);
    ~WorkspacePickFilesDialog() override;
    [[nodiscard]] wxListBox* List() const noexcept { return m_list; }
    // The selected rows in list order.
    [[nodiscard]] std::vector<std::size_t> Chosen() const;

private:
    wxListBox* m_list = nullptr;
};

class WxWorkspaceAsk final : public nw::workspace::IWorkspaceAsk
{
public:
    // Questions go to `ask`; the dialogs sit over `parent`, which may be null and must outlive the object
    // otherwise.
    WxWorkspaceAsk(wxWindow* parent, IAsk& ask)
        : m_parent(parent)
        , m_ask(ask)
    {
    }

    nw::workspace::Answer Ask(const nw::workspace::WorkspaceQuestion& question) override;
    nw::workspace::Answer AskWithCheckBox(const nw::workspace::WorkspaceQuestion& question,
        std::u16string_view checkBoxText, bool& checked) override;
    [[nodiscard]] std::optional<std::filesystem::path> ChooseWorkspaceFile(
        nw::workspace::FileDialogMode mode) override;
    void ReportError(std::u16string_view text) override;
    [[nodiscard]] std::optional<std::vector<std::size_t>> PickFiles(
        std::u16string_view caption, std::span<const std::u16string> items) override;

private:
    wxWindow* m_parent;
    IAsk& m_ask;
};

// The file dialog's filter from the string table's form "text|pattern||" (wx takes no empty tail).
[[nodiscard]] wxString WorkspaceDialogFilter();

} // namespace nw::workspace::ui
