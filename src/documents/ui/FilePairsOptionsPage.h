// The File Pairs page of the options sheet: the extension pairs Open Pair File uses, edited as a list
// and stored in the program's table only when the sheet is confirmed.
#pragma once

#include "base/core/Ask.h"
#include "base/ui/OptionsPages.h"
#include "documents/core/FilePairsPage.h"

#include <functional>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

namespace nw::documents::ui
{

class CFilePairsOptions final : public nw::ui::OptionsPage
{
public:
    static constexpr int kListId = 1303;
    static constexpr int kAddId = 1307;
    static constexpr int kDeleteId = 1485;
    static constexpr int kResetId = 1488;
    static constexpr int kKeyEditId = 1486;
    static constexpr int kLookupEditId = 1110;
    static constexpr int kKeyLabelId = 1476;
    static constexpr int kLookupLabelId = 1477;

    // `table` gives the program's table (loaded on first use); `ask` asks the page's questions.
    CFilePairsOptions(wxWindow* parent, std::function<FilePairsTable*()> table, IAsk& ask);

    void LoadValues(ISettingsStore& settings) override;
    bool CheckValues() override;
    void StoreValues(ISettingsStore& settings) override;
    [[nodiscard]] std::u16string HelpTopic() const override { return u"options_file_pairs"; }

    // Reset All: asks first; true when the list was reset.
    bool ResetAll();
    [[nodiscard]] const FilePairsPageModel& Model() const noexcept { return m_model; }
    [[nodiscard]] wxListCtrl* List() const noexcept { return m_list; }
    [[nodiscard]] wxTextCtrl* KeyEdit() const noexcept { return m_key; }
    [[nodiscard]] wxTextCtrl* LookupEdit() const noexcept { return m_lookup; }

private:
    void FillList();
    void ShowSelection();
    void OnItemSelected(wxListEvent& event);
    void OnListClick(wxMouseEvent& event);

    std::function<FilePairsTable*()> m_table;
    IAsk& m_ask;
    FilePairsPageModel m_model;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_key = nullptr;
    wxTextCtrl* m_lookup = nullptr;
    bool m_updating = false;
};

// Registers the page with the options sheet.
void RegisterFilePairsPage(std::function<FilePairsTable*()> table);

} // namespace nw::documents::ui
