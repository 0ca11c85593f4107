// The options pages of browser preview: "Browsers" (the browser programs, the execution mode, saving
// before a preview) and "Local Web Servers" (the folder-to-address map), with the dialog that edits one
// mapping.
#pragma once

#include "base/ui/OptionsPages.h"
#include "html/core/WebServerMap.h"

#include <wx/dialog.h>

#include <array>
#include <functional>
#include <optional>

class wxButton;
class wxCheckBox;
class wxGenericDirCtrl;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxTextCtrl;

namespace nw::html::ui
{

class CBrowserPage final : public nw::ui::OptionsPage
{
public:
    // Edits and browse buttons: Internet Explorer, Firefox, Opera, Chrome.
    static constexpr std::array<int, 4> kPathIds { 1000, 1012, 1010, 1007 };
    static constexpr std::array<int, 4> kBrowseIds { 1001, 1013, 1011, 1009 };
    static constexpr int kNormalModeId = 1008;
    static constexpr int kTerminateModeId = 1002;
    static constexpr int kAutoSaveId = 1306;
    static constexpr int kMaxPathLength = 260;

    explicit CBrowserPage(wxWindow* parent);

    void LoadValues(ISettingsStore& settings) override;
    void StoreValues(ISettingsStore& settings) override;
    [[nodiscard]] std::u16string HelpTopic() const override { return u"browsers"; }

    [[nodiscard]] wxTextCtrl* PathEdit(std::size_t browser) const { return m_paths.at(browser); }
    [[nodiscard]] wxRadioButton* TerminateMode() const noexcept { return m_terminate; }
    [[nodiscard]] wxCheckBox* AutoSave() const noexcept { return m_autoSave; }

private:
    void OnBrowse(wxCommandEvent& event);

    std::array<wxTextCtrl*, 4> m_paths {};
    wxRadioButton* m_normal = nullptr;
    wxRadioButton* m_terminate = nullptr;
    wxCheckBox* m_autoSave = nullptr;
};

// What dialog 250 edits: a folder and the address that serves it.
struct MappingEdit {
    std::u16string folder;
    std::u16string address;
};

// "Web server directory assignment": a folder tree, the folder and the address.
class CWebServerAssignDialog final : public wxDialog
{
public:
    static constexpr int kFolderId = 1348;
    static constexpr int kAddressId = 1349;

    // For Add the address starts as "http://localhost"; for Modify with the row's texts.
    CWebServerAssignDialog(wxWindow* parent, const std::optional<MappingEdit>& existing);

    [[nodiscard]] MappingEdit Result() const;
    // OK is on while the address has more than two characters or the folder is not empty.
    [[nodiscard]] bool CanAccept() const;
    [[nodiscard]] wxTextCtrl* FolderEdit() const noexcept { return m_folder; }
    [[nodiscard]] wxTextCtrl* AddressEdit() const noexcept { return m_address; }
    bool TransferDataFromWindow() override;

private:
    void OnTreeSelection(wxCommandEvent& event);

    wxGenericDirCtrl* m_tree = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxTextCtrl* m_address = nullptr;
};

class CWebServersDialog final : public nw::ui::OptionsPage
{
public:
    static constexpr int kListId = 1344;
    static constexpr int kManageId = 1345;
    static constexpr int kTipId = 1346;
    static constexpr int kAddId = 30213;
    static constexpr int kModifyId = 30214;
    static constexpr int kRemoveId = 30215;

    explicit CWebServersDialog(wxWindow* parent);

    void LoadValues(ISettingsStore& settings) override;
    void StoreValues(ISettingsStore& settings) override;
    [[nodiscard]] std::u16string HelpTopic() const override { return u"web-servers"; }

    // Asks for a mapping (Add: nothing given; Modify: the row's); dialog 250 unless replaced.
    using MappingEditor
        = std::function<std::optional<MappingEdit>(const std::optional<MappingEdit>& existing)>;
    void SetMappingEditor(MappingEditor editor) { m_editMapping = std::move(editor); }

    void AddMapping();
    void ModifySelected();
    void RemoveSelected();
    [[nodiscard]] const WebServerMap& Map() const noexcept { return m_map; }
    [[nodiscard]] wxListCtrl* List() const noexcept { return m_list; }

private:
    void Fill();
    void OnManage(wxCommandEvent& event);
    void OnCheck(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnKey(wxListEvent& event);
    [[nodiscard]] long Selected() const;

    WebServerMap m_map;
    wxListCtrl* m_list = nullptr;
    wxButton* m_manage = nullptr;
    MappingEditor m_editMapping;
    bool m_filling = false;
};

// Registers both pages with the options sheet.
void RegisterBrowserOptionsPages();

} // namespace nw::html::ui
