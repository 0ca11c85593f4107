// "Configure Tools...": add, change, remove and order the user tools.
#pragma once

#include "app/core/UserTools.h"
#include "base/core/Settings.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxSpinCtrl;
class wxTextCtrl;

namespace nw::app::ui
{

// Edits a copy of the list; Tools() gives the result after OK. The dialog only collects: the
// caller stores the list (ConfigureUserTools does both).
class UserToolsDialog : public wxDialog
{
public:
    UserToolsDialog(wxWindow* parent, std::vector<UserTool> tools);

    [[nodiscard]] const std::vector<UserTool>& Tools() const noexcept { return m_tools; }
    // Who hears about a tool that can't be stored (a message box unless replaced, e.g. in tests).
    void SetProblemReporter(std::function<void(const wxString&)> report) { m_report = std::move(report); }

    // The list and the fields of the selected tool, for tests and the buttons.
    [[nodiscard]] int Selection() const noexcept { return m_selection; }
    void SelectTool(int index);
    void AddTool();
    void RemoveTool();
    void MoveTool(int delta);
    [[nodiscard]] wxListBox* List() const noexcept { return m_list; }
    [[nodiscard]] wxTextCtrl* NameField() const noexcept { return m_name; }
    [[nodiscard]] wxTextCtrl* ProgramField() const noexcept { return m_program; }
    [[nodiscard]] wxTextCtrl* ArgumentsField() const noexcept { return m_arguments; }
    [[nodiscard]] wxTextCtrl* PatternField() const noexcept { return m_pattern; }
    [[nodiscard]] wxButton* AddButton() const noexcept { return m_add; }

    bool TransferDataFromWindow() override;

private:
    void BuildLayout();
    void ShowSelected();
    void StoreSelected();
    void RefreshList();
    void UpdateButtons();
    void OnBrowseProgram(wxCommandEvent& event);
    void OnBrowseFolder(wxCommandEvent& event);
    void OnInsertPlaceholder(wxCommandEvent& event);

    std::vector<UserTool> m_tools;
    int m_selection = wxNOT_FOUND;
    bool m_showing = false; // fields are being filled: their change events are not edits
    std::function<void(const wxString&)> m_report;

    wxListBox* m_list = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_program = nullptr;
    wxTextCtrl* m_arguments = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxCheckBox* m_capture = nullptr;
    wxTextCtrl* m_pattern = nullptr;
    wxSpinCtrl* m_fileGroup = nullptr;
    wxSpinCtrl* m_lineGroup = nullptr;
    wxSpinCtrl* m_columnGroup = nullptr;
    std::vector<wxWindow*> m_fields;
};

// The whole command: shows the dialog with the stored tools and stores the result on OK.
// True when the list was stored (the Tool List menu then needs rebuilding).
bool ConfigureUserTools(wxWindow* parent, ISettingsStore& store);

} // namespace nw::app::ui
