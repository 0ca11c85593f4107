// The multiple upload dialog (6003): local files and folders gathered into a list, an FTP account, a
// remote folder and three choices, then one upload of everything through the account's session.
#pragma once

#include "base/core/Ask.h"
#include "base/core/Settings.h"
#include "inet/core/UploadList.h"

#include <wx/dialog.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxMenu;
class wxTextCtrl;

namespace nw::inet
{
class CFTPServer;
}

namespace nw::inet::ui
{

// The commands of menu 6005 (52771 "Add Files...", 52772 "Add Folder...", 52773 "Add All Open Files",
// 52774 "Remove Selected from the List"). The toolkit refuses menu ids from 32767 on, so the window
// uses these in their place.
namespace upload_menu
{
inline constexpr int AddFiles = 22771;
inline constexpr int AddFolder = 22772;
inline constexpr int AddOpenFiles = 22773;
inline constexpr int RemoveSelected = 22774;
} // namespace upload_menu

class CFTPMultipleUploadDialog : public wxDialog
{
public:
    // With `paths` the dialog starts with exactly those and keeps no list; without, it shows the list
    // it kept last time and keeps the list again when it goes.
    CFTPMultipleUploadDialog(wxWindow* parent, IAsk& ask, ISettingsStore& settings,
        std::optional<std::vector<std::u16string>> paths = std::nullopt);
    ~CFTPMultipleUploadDialog() override;

    // Used by the list's drop handler and the menu.
    void AddFile(std::u16string_view path);
    void AddFolder(std::u16string_view path);
    void EnableOKButton();
    [[nodiscard]] bool IsFileInList(std::u16string_view path) const { return m_model.IsFileInList(path); }
    [[nodiscard]] bool HasFolders() const { return m_model.HasFolders(); }
    // Dropped paths: folders as folder entries, other existing paths as files, missing ones ignored.
    void DropPaths(const std::vector<std::filesystem::path>& paths);
    void RemoveSelected();
    void AddAllOpenFiles();
    // The accounts again (after the account editor), keeping the selected position when it exists.
    void RefillAccounts(int keepIndex);
    // Upload: remembers the choices, ends with OK and uploads. False when Upload is not possible.
    bool OnUpload();

    [[nodiscard]] const UploadListModel& Model() const noexcept { return m_model; }
    // Menu 6005 as "Manage Files..." shows it; "Remove Selected from the List" is off without a selection.
    [[nodiscard]] std::unique_ptr<wxMenu> MakeManageMenu() const;

    // The documents "Add All Open Files" adds, each asked to save its changes first (the program fills
    // this in; empty: nothing to add).
    std::function<std::vector<std::u16string>()> openDocuments;
    // The file and folder choosers (a test replaces them).
    std::function<std::vector<wxString>()> chooseFiles;
    std::function<std::optional<wxString>()> chooseFolder;
    // Runs the account editor; true for OK (a test replaces it).
    std::function<bool()> editAccounts;
    // The upload itself (a test may replace it): entries, remote folder and the three choices.
    std::function<bool(const std::vector<std::u16string>& entries, const std::u16string& remoteFolder,
        bool askOverwrite, bool subfolders, bool folderAsUnit)>
        upload;

    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_remoteDir = nullptr;
    wxChoice* m_accounts = nullptr;
    wxCheckBox* m_askOverwrite = nullptr;
    wxCheckBox* m_subfolders = nullptr;
    wxCheckBox* m_folderAsUnit = nullptr;
    wxButton* m_manage = nullptr;
    wxButton* m_uploadButton = nullptr;

private:
    void AddItem(const std::u16string& entry);
    void ShowManageMenu();
    void OnCommand(int id);
    void BrowseRemote();
    void EditAccounts();
    [[nodiscard]] std::vector<long> SelectedRows() const;

    IAsk& m_ask;
    ISettingsStore& m_settings;
    UploadListModel m_model;
    bool m_listGiven;
    std::vector<std::shared_ptr<CFTPServer>> m_accountList; // in the order the combo shows them
};

// Opens the dialog over `parent` (with `paths`, or the kept list) and runs it. wxID_OK when an upload ran.
int RunMultipleUpload(wxWindow* parent, IAsk& ask, ISettingsStore& settings,
    std::optional<std::vector<std::u16string>> paths,
    std::function<std::vector<std::u16string>()> openDocuments = {});

} // namespace nw::inet::ui
