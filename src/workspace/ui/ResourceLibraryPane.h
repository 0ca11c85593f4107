// The Library tab: the library folder as a tree; a double-click or Enter on a file inserts its text
// into the active document.
#pragma once

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace nw::workspace::ui
{

class ResourceLibraryPane final : public wxPanel
{
public:
    static constexpr int kPaneId = 22001;
    static constexpr int kRefreshId = 22010;
    // Inserts UTF-8 text into the active document; returns why it could not, or an empty text.
    using Inserter = std::function<wxString(std::string_view utf8)>;
    // Tells the user why a file was not inserted (a message box unless replaced).
    using Reporter = std::function<void(const wxString& message)>;

    ResourceLibraryPane(wxWindow* parent, std::filesystem::path folder);

    void SetInserter(Inserter inserter) { m_inserter = std::move(inserter); }
    void SetReporter(Reporter reporter) { m_reporter = std::move(reporter); }
    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return m_folder; }
    // Reads the folder again ("Refresh"); folders that were open are read when opened again.
    void Reload();
    [[nodiscard]] wxTreeCtrl* Tree() const noexcept { return m_tree; }
    // The line above the tree that says why it is empty (no folder yet, an empty folder); hidden otherwise.
    [[nodiscard]] wxStaticText* Hint() const noexcept { return m_hint; }
    // The item of a file or folder below the library folder, opening the folders on the way; an
    // invalid item when there is none.
    [[nodiscard]] wxTreeItemId ItemOf(const std::filesystem::path& path);
    [[nodiscard]] std::filesystem::path PathOf(wxTreeItemId item) const;
    // What activating an item does: a file's text goes into the active document. False for folders,
    // hints and files that were refused (the user was told why).
    bool InsertItem(wxTreeItemId item);

private:
    void FillChildren(wxTreeItemId parent, const std::filesystem::path& folder);
    void AddHint(wxTreeItemId parent, const wxString& text);
    void ShowHint(const wxString& text);
    void WrapHint();
    void Report(const wxString& message);
    void OnExpanding(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    std::filesystem::path m_folder;
    static constexpr int kHintBorder = 6;
    wxTreeCtrl* m_tree = nullptr;
    wxStaticText* m_hint = nullptr;
    wxString m_hintText;
    Inserter m_inserter;
    Reporter m_reporter;
};

} // namespace nw::workspace::ui
