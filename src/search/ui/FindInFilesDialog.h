// The Find In Files dialog: the three fields with their histories and the scope and option boxes.
#pragma once

#include "search/core/FindDialogModel.h"
#include "search/core/FindInFilesSettings.h"

#include <wx/dialog.h>

#include <cstddef>
#include <functional>
#include <vector>

class wxButton;
class wxCheckBox;
class wxComboBox;

namespace nw::search::ui
{

// Edits a copy of the record. The boxes follow the dialog model of search/core: a click reads the
// boxes into a FindDialogState, applies the model's rule and shows the result, so no enabling rule
// lives here. After Find, Settings() holds the record to keep and store.
class FindInFilesDialog : public wxDialog
{
public:
    FindInFilesDialog(wxWindow* parent, FindInFilesSettings edited, const FindDialogEnvironment& env);

    [[nodiscard]] const FindInFilesSettings& Settings() const noexcept { return m_edited; }

    // Who hears why Find cannot start (a message box unless replaced, e.g. in tests).
    void SetProblemReporter(std::function<void(const wxString&)> report) { m_report = std::move(report); }
    // "Advanced Search Features..." and Help reach the application through these; a button
    // without a handler is disabled.
    void SetAdvancedSearchHandler(std::function<void()> handler);
    void SetHelpHandler(std::function<void()> handler);

    // The boxes as the controls show them.
    [[nodiscard]] FindDialogState BoxStates() const;
    // What choosing entry `index` of RegexBuildingBlocks() from the menu of button 1431 does.
    void InsertRegexBlock(std::size_t index);

    [[nodiscard]] wxComboBox* FindWhatBox() const noexcept { return m_findWhat; }
    [[nodiscard]] wxComboBox* FileTypesBox() const noexcept { return m_fileTypes; }
    [[nodiscard]] wxComboBox* FolderBox() const noexcept { return m_folder; }
    [[nodiscard]] wxCheckBox* MatchCaseBox() const noexcept { return m_matchCase; }

    bool TransferDataFromWindow() override;

private:
    struct BoxBinding {
        wxCheckBox* box;
        BoxState FindDialogState::*state;
    };

    void BuildLayout();
    void FillCombos();
    void ReadBoxes();
    void ShowState();
    void OnBoxClicked(wxCommandEvent& event);
    void OnRegexMenu(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);

    FindInFilesSettings m_edited;
    FindDialogEnvironment m_env;
    FindDialogState m_state;
    std::function<void(const wxString&)> m_report;
    std::function<void()> m_advanced, m_help;
    // The find box's selection when it last lost the focus, in wx positions; a building block
    // replaces it. Negative until the box has lost the focus once: blocks then go at the end.
    long m_findSelFrom = -1, m_findSelTo = -1;

    wxComboBox* m_findWhat = nullptr;
    wxComboBox* m_fileTypes = nullptr;
    wxComboBox* m_folder = nullptr;
    wxCheckBox* m_matchCase = nullptr;
    wxButton* m_advancedButton = nullptr;
    wxButton* m_helpButton = nullptr;
    std::vector<BoxBinding> m_boxes;
    std::vector<wxWindow*> m_location; // 1427, 1413, 1428, 1414 and 1307
};

} // namespace nw::search::ui
