// The options sheet's "General Options" page and its "Output Pane" page.
#pragma once

#include "app/core/GeneralOptions.h"
#include "app/core/OutputPaneSettings.h"
#include "base/ui/OptionsPages.h"

#include <functional>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxComboBox;
class wxMenu;
class wxTextCtrl;

namespace nw::html::ui
{
class ColourPickerButton;
}

namespace nw::app::ui
{

// Whether the program is in the file manager's menu, and putting it there or taking it out; the
// program's own form works on the desktop entry in the user's data folder.
struct FileManagerEntryPort {
    std::function<bool()> present;
    std::function<void(bool wanted)> set;
};
[[nodiscard]] FileManagerEntryPort DesktopEntryPort();

class CVariousOptionsPage final : public nw::ui::OptionsPage
{
public:
    // Control ids, as the page has always numbered them (help texts are keyed by them).
    static constexpr int kAllowMultipleId = 1206;
    static constexpr int kReloadWspId = 1264;
    static constexpr int kReloadProjectId = 1266;
    static constexpr int kAlreadyOpenId = 1310;
    static constexpr int kAutoSaveProjectId = 1318;
    static constexpr int kFollowDocId = 1322;
    static constexpr int kShowLogoId = 1383;
    static constexpr int kHelpFileId = 1121;
    static constexpr int kHelpBrowseId = 1120;
    static constexpr int kRecentFilesId = 1096;
    static constexpr int kFullPathId = 1403;
    static constexpr int kBackupsId = 1401;
    static constexpr int kBackupModeId = 1405;
    static constexpr int kLockFilesId = 1400;
    static constexpr int kAutosaveId = 1402;
    static constexpr int kIntervalId = 1406;
    static constexpr int kAskAgainId = 1198;
    static constexpr int kPanesId = 1307;
    static constexpr int kTrayId = 1399;
    static constexpr int kOutlineOptionsId = 1308;
    static constexpr int kFileManagerId = 1320;

    CVariousOptionsPage(wxWindow* parent, bool allowMultipleAtStart, FileManagerEntryPort fileManager);

    void LoadValues(ISettingsStore& settings) override;
    bool CheckValues() override;
    void StoreValues(ISettingsStore& settings) override;
    [[nodiscard]] std::u16string HelpTopic() const override { return u"options_general"; }

    // The page's values as the controls hold them now.
    [[nodiscard]] GeneralOptions Values() const;
    // The popup menus of the three buttons, checked as the values stand, and what choosing does.
    [[nodiscard]] wxMenu* MakeBackupModeMenu() const;
    [[nodiscard]] wxMenu* MakePanesMenu() const;
    [[nodiscard]] wxMenu* MakeTrayMenu() const;
    void ChooseMenuItem(int id);

    [[nodiscard]] wxCheckBox* Check(int id) const;
    [[nodiscard]] wxTextCtrl* Field(int id) const;
    [[nodiscard]] wxButton* Button(int id) const;
    [[nodiscard]] wxCheckListBox* AskAgainList() const noexcept { return m_askAgain; }

private:
    void BuildControls();
    void UpdateEnabled();
    void PopUp(int buttonId, wxMenu* menu);
    void BrowseHelpFile();

    bool m_allowMultipleAtStart;
    FileManagerEntryPort m_fileManager;
    GeneralOptions m_values; // what the popup menus hold, and what the boxes held at load
    bool m_fileManagerAtLoad = false;
    wxCheckListBox* m_askAgain = nullptr;
    wxChoice* m_codePage = nullptr;
    wxCheckBox* m_plainAscii = nullptr;
    wxChoice* m_newEncoding = nullptr;
    wxChoice* m_newLineEnds = nullptr;
};

class COutputPaneProperties final : public nw::ui::OptionsPage
{
public:
    static constexpr int kFaceId = 1059;
    static constexpr int kSizeId = 1060;
    static constexpr int kBoldId = 1061;
    static constexpr int kBackgroundId = 1307;
    static constexpr int kTextId = 1308;

    explicit COutputPaneProperties(wxWindow* parent);

    void LoadValues(ISettingsStore& settings) override;
    void StoreValues(ISettingsStore& settings) override;
    [[nodiscard]] std::u16string HelpTopic() const override { return u"options_output"; }

    [[nodiscard]] wxComboBox* Face() const noexcept { return m_face; }
    [[nodiscard]] wxComboBox* Size() const noexcept { return m_size; }
    [[nodiscard]] wxCheckBox* Bold() const noexcept { return m_bold; }
    // The size box's text read and corrected as typing it does.
    void CorrectSize();

private:
    void FillSizes();

    wxComboBox* m_face = nullptr;
    wxComboBox* m_size = nullptr;
    wxCheckBox* m_bold = nullptr;
    nw::html::ui::ColourPickerButton* m_background = nullptr;
    nw::html::ui::ColourPickerButton* m_text = nullptr;
};

} // namespace nw::app::ui
