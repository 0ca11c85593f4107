// The Outline tab: the active document's outline tree. Picking an entry moves the caret there; the
// entry that holds the caret is marked; the tree is rebuilt a while after typing stops, later for larger
// documents, or only on request.
#pragma once

#include "base/core/Settings.h"
#include "base/ui/HelpContexts.h"
#include "documents/core/OutlineView.h"
#include "documents/ui/OutlineTreeCtrl.h"

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

class CHtmEditDoc;
class wxDocManager;
class wxIdleEvent;
class wxImageList;
class wxStyledTextCtrl;
class wxStyledTextEvent;

namespace nw::ui
{
class IShell;
}

namespace nw::documents::ui
{

class OutlinePane final : public wxPanel, public nw::ui::IHelpContextSource
{
public:
    static constexpr int kPaneId = 22005;
    [[nodiscard]] std::int32_t HelpContext() const override { return nw::ui::kWindowHelpBase + kPaneId; }
    static constexpr int kUpdateTimerId = 61568;
    static constexpr int kLengthTimerId = 61583;

    // The pane follows the manager's current document by itself.
    OutlinePane(wxWindow* parent, ISettingsStore& settings, wxDocManager& manager);
    ~OutlinePane() override;

    // The pane of the program (the last one made), or nullptr.
    [[nodiscard]] static OutlinePane* Instance() noexcept;

    // Shows `doc` (or nothing); true when its outline should be built now (a document, and the pane is
    // visible). Attaching the attached document does nothing.
    bool Attach(CHtmEditDoc* doc);
    // The attached document's outline changed (a new tree, or none).
    void OutlineChanged(CHtmEditDoc& doc);
    // The attached document's text changed: the automatic rebuild is scheduled again.
    void DocumentChanged();
    // The caret is on `line` (0-based): its entry becomes the current item.
    void CaretMoved(int line);
    // Goes to an item's entry in the document's view.
    bool GoTo(wxTreeItemId item);
    // Stores the items' expanded state in the document's tree before it is parsed again.
    void RecordState(const CHtmEditDoc& doc, OutlineTree& tree) const;
    // Whether `doc` is the document the pane shows, in a visible pane.
    [[nodiscard]] bool Shows(const CHtmEditDoc& doc) const;
    // Reads the options again (after the Outline Options dialog).
    void ReadOptions();
    // The Outline Options dialog; true when it was confirmed.
    bool ShowOptionsDialog();

    [[nodiscard]] COutlineTreeCtrl* Tree() const noexcept { return m_tree; }
    [[nodiscard]] CHtmEditDoc* Attached() const noexcept { return m_doc; }
    [[nodiscard]] wxTreeItemId CurrentItem() const noexcept { return m_current; }
    [[nodiscard]] wxTreeItemId ItemOfNode(std::int32_t node) const;
    [[nodiscard]] std::int32_t NodeOf(wxTreeItemId item) const;
    [[nodiscard]] const OutlineLineMap& LineMap() const noexcept { return m_map; }
    [[nodiscard]] const OutlineOptions& Options() const noexcept { return m_options; }
    // The delay of the scheduled rebuild in milliseconds, 0 when none is scheduled.
    [[nodiscard]] int ScheduledDelay() const;
    // Runs the scheduled rebuild now (what the timer does when it fires).
    void RunScheduledUpdate();
    // Follows the current document and the pane's visibility (done at idle time).
    void Follow();

private:
    void Fill(const OutlineTree* tree);
    void Clear();
    void SetCurrent(wxTreeItemId item);
    void ApplyExtraInfoColour();
    [[nodiscard]] bool PaneVisible() const;
    [[nodiscard]] wxStyledTextCtrl* Editor() const;
    void Unwatch();
    [[nodiscard]] bool IsOpen(const CHtmEditDoc* doc) const;
    void RefreshLength(bool countAll);

    void OnModified(wxStyledTextEvent& event);
    void OnEditorUpdate(wxStyledTextEvent& event);
    void OnTreeLeftDown(wxMouseEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnIdle(wxIdleEvent& event);

    ISettingsStore& m_settings;
    wxDocManager& m_manager;
    COutlineTreeCtrl* m_tree = nullptr;
    std::unique_ptr<wxImageList> m_images;
    OutlineOptions m_options;
    CHtmEditDoc* m_doc = nullptr;
    wxWeakRef<wxStyledTextCtrl> m_editor;
    std::vector<wxTreeItemId> m_items; // by node index of the tree last filled
    OutlineLineMap m_map;
    wxTreeItemId m_current;
    int m_currentLine = -1;
    std::uint64_t m_length = 0; // characters of the attached document
    wxTimer m_updateTimer;
    wxTimer m_lengthTimer;
    int m_scheduledDelay = 0;
    bool m_pendingFill = false; // the tree changed while the pane was hidden
    bool m_pendingRebuild = false; // a scheduled rebuild was due while the pane was hidden
    bool m_wasVisible = false;
    bool m_doubleClick = false;
};

// Makes the program's outline pane the Outline tab of the workspace bar and plugs it into the
// documents: their outline changes, its expanded states and its visibility.
void InstallOutlinePane(nw::ui::IShell& shell, wxDocManager& manager);

} // namespace nw::documents::ui
