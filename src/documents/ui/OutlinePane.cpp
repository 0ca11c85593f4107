// The outline pane over a tree control. It watches the attached document's editor for changes and
// caret moves, and the document manager (at idle time) for another current document.
#include "documents/ui/OutlinePane.h"

#include "base/ui/OptionChange.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/OutlineOptionsDialog.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <utility>

namespace nw::documents::ui
{
namespace
{

// The pane most recently built; InstallOutlinePane's callbacks reach the pane through it, and the
// destructor clears it only while it still points at that pane.
OutlinePane* g_instance = nullptr;

constexpr int kOptionsCommand = 27022;
// While a document is attached, its length is counted in full this often, because edits only
// refresh it where the byte count alone decides (RefreshLength(false)).
constexpr int kLengthRefreshMs = 15000;

// The stored colour layout, as in the dialog: red in the lowest byte, blue in the third.
wxColour FromColourRef(std::uint32_t value)
{
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The pane's 52 images: a coloured badge with a letter per kind group; variants differ in shade.
struct ImageLook {
    unsigned colour;
    const char* letter;
};
// Groups of four indices up to 36, six heading levels from 36 to 41, then one entry per index from
// 42; the min clamp sends every index above 51 to the last grey dot.
ImageLook LookOf(int image)
{
    if (image < 8) return { 0x7B3FA0, image < 4 ? "f" : "f" }; // functions
    if (image < 12) return { 0xD07A1C, "C" }; // classes
    if (image < 16) return { 0x1C8A8A, "S" }; // structs, interfaces, enums
    if (image < 20) return { 0x7A5A3A, "N" }; // namespaces, modules, @media
    if (image < 24) return { 0x2A64C8, "v" }; // variables and fields
    if (image < 28) return { 0x3A8A3A, "#" }; // style rules
    if (image < 32) return { 0x707070, "i" }; // includes
    if (image < 36) return { 0x5A6A80, "<" }; // markup elements
    static const char* const kHeadings[] = { "1", "2", "3", "4", "5", "6" };
    // Index 36 takes "1" and 41 takes "6"; for example, 38 gives "3".
    if (image < 42) return { 0xB03030, kHeadings[image - 36] };
    static const ImageLook kOthers[]
        = { { 0xC09020, "J" }, { 0x3A8A3A, "S" }, { 0x8A4A8A, "F" }, { 0x2A7AA0, "T" }, { 0x4A7A4A, "L" },
              { 0x2A64C8, "a" }, { 0x909090, "." }, { 0x909090, "." }, { 0x909090, "." }, { 0x909090, "." } };
    return kOthers[std::min(image - 42, 9)];
}

// Draws each of the kOutlineImageCount 16-pixel badges as a filled rounded square in the look's
// colour, with its letter centred in bold white text.
std::unique_ptr<wxImageList> MakeImages(wxWindow* window)
{
    const int size = 16;
    auto images = std::make_unique<wxImageList>(size, size, true, kOutlineImageCount);
    wxFont font = window->GetFont();
    font.SetPixelSize(wxSize(0, 11));
    font.MakeBold();
    for (int image = 0; image < kOutlineImageCount; ++image) {
        const auto look = LookOf(image);
        // Below 36, each variant in a group of four is 18 darker per channel than the one before:
        // image 8 is unshaded, image 9 is 18 darker and image 11 is 54 darker. Channels stop at 0,
        // and from 36 on there is no shading.
        const int shade = (image < 36 ? image % 4 : 0) * 18;
        // Here look.colour holds red in its top byte, the reverse of the stored colour layout.
        const wxColour colour(std::max(0, static_cast<int>((look.colour >> 16) & 0xFF) - shade),
            std::max(0, static_cast<int>((look.colour >> 8) & 0xFF) - shade),
            std::max(0, static_cast<int>(look.colour & 0xFF) - shade));
        wxBitmap bitmap(size, size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetPen(wxPen(colour));
            dc.SetBrush(wxBrush(colour));
            dc.DrawRoundedRectangle(1, 1, size - 2, size - 2, 3);
            dc.SetFont(font);
            dc.SetTextForeground(*wxWHITE);
            const wxString letter = look.letter;
            const wxSize extent = dc.GetTextExtent(letter);
            dc.DrawText(letter, (size - extent.x) / 2, (size - extent.y) / 2);
        }
        images->Add(bitmap);
    }
    return images;
}

} // namespace

// The tree comes before the images because MakeImages takes the tree's font; m_images keeps the
// list alive, because SetImageList does not take it over.
OutlinePane::OutlinePane(wxWindow* parent, ISettingsStore& settings, wxDocManager& manager)
    : wxPanel(parent, kPaneId)
    , m_settings(settings)
    , m_manager(manager)
    , m_options(ReadOutlineOptions(settings))
    , m_updateTimer(this, kUpdateTimerId)
    , m_lengthTimer(this, kLengthTimerId)
{
    m_tree = new COutlineTreeCtrl(this, wxID_ANY);
    m_images = MakeImages(m_tree);
    m_tree->SetImageList(m_images.get());
    ApplyExtraInfoColour();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);

    m_tree->Bind(wxEVT_LEFT_DOWN, &OutlinePane::OnTreeLeftDown, this);
    // A double click only sets the flag, and a new press clears it in OnTreeLeftDown;
    // OnItemActivated reads and clears it to tell a double click from another activation.
    m_tree->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        m_doubleClick = true;
        event.Skip();
    });
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &OutlinePane::OnItemActivated, this);
    m_tree->Bind(wxEVT_CONTEXT_MENU, &OutlinePane::OnContextMenu, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { RunScheduledUpdate(); }, kUpdateTimerId);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { RefreshLength(true); }, kLengthTimerId);
    // Bound on the application, so Follow runs on every idle event even while the pane is hidden;
    // the destructor must unbind it before the pane goes.
    wxTheApp->Bind(wxEVT_IDLE, &OutlinePane::OnIdle, this);
    // The options sheet (or its Outline Options button) changed the settings.
    Bind(EVT_NW_OPTION_CHANGE, [this](wxCommandEvent& event) {
        event.Skip();
        ReadOptions();
    });
    g_instance = this;
}

OutlinePane::~OutlinePane()
{
    wxTheApp->Unbind(wxEVT_IDLE, &OutlinePane::OnIdle, this);
    Unwatch();
    if (g_instance == this) g_instance = nullptr;
}

OutlinePane* OutlinePane::Instance() noexcept
{
    return g_instance;
}

// Compares the pointer with the manager's open documents without dereferencing it, so a closed
// document's pointer can be tested; null counts as not open.
bool OutlinePane::IsOpen(const CHtmEditDoc* doc) const
{
    if (!doc) return false;
    for (auto* open : m_manager.GetDocumentsVector())
        if (open == doc) return true;
    return false;
}

wxStyledTextCtrl* OutlinePane::Editor() const
{
    return m_editor.get();
}

bool OutlinePane::PaneVisible() const
{
    return IsShownOnScreen();
}

// Unbinds both editor handlers before dropping the pointer; Follow clears m_editor without this
// when the document has closed.
void OutlinePane::Unwatch()
{
    if (auto* editor = m_editor.get()) {
        editor->Unbind(wxEVT_STC_MODIFIED, &OutlinePane::OnModified, this);
        editor->Unbind(wxEVT_STC_UPDATEUI, &OutlinePane::OnEditorUpdate, this);
    }
    m_editor = nullptr;
}

// True only when the tree was filled now. Returns false for the same document, for null, or when
// the pane is hidden; in that last case m_pendingFill leaves the fill to Follow. Timers and
// per-document state are reset first, so nothing scheduled for the previous document runs on this
// one.
bool OutlinePane::Attach(CHtmEditDoc* doc)
{
    if (doc == m_doc) return false;
    Unwatch();
    m_updateTimer.Stop();
    m_scheduledDelay = 0;
    Clear();
    m_doc = doc;
    m_currentLine = -1;
    m_length = 0;
    m_pendingRebuild = false;
    if (!doc) {
        m_lengthTimer.Stop();
        return false;
    }
    if (auto* editor = doc->GetEditor()) {
        m_editor = editor;
        editor->Bind(wxEVT_STC_MODIFIED, &OutlinePane::OnModified, this);
        editor->Bind(wxEVT_STC_UPDATEUI, &OutlinePane::OnEditorUpdate, this);
        m_currentLine = editor->GetCurrentLine();
    }
    // A full count now, so the first delay DocumentChanged works out rests on the real length.
    RefreshLength(true);
    m_lengthTimer.Start(kLengthRefreshMs);
    if (!PaneVisible()) {
        m_pendingFill = true;
        return false;
    }
    // A tree the document already has shows at once; a newer one comes through OutlineChanged.
    Fill(doc->OutlineTree() ? &*doc->OutlineTree() : nullptr);
    return true;
}

// m_length is in characters. When OutlineLengthFromBytes can settle it from the byte count, its
// answer is taken. Otherwise countAll decides: Attach and the length timer count at once, while
// edits keep the previous value.
void OutlinePane::RefreshLength(bool countAll)
{
    auto* editor = Editor();
    if (!editor) {
        m_length = 0;
        return;
    }
    const auto bytes = static_cast<std::uint64_t>(editor->GetLength());
    // Counting walks the text character by character (seconds for 100 MB): only where the size in bytes
    // leaves the update delay open.
    if (const auto length = OutlineLengthFromBytes(bytes, m_options)) {
        m_length = *length;
        return;
    }
    if (countAll) m_length = static_cast<std::uint64_t>(editor->CountCharacters(0, editor->GetLength()));
}

// Only the attached document's outline is shown; while the pane is hidden the change is only
// marked, and Follow fills the tree when the pane shows again.
void OutlinePane::OutlineChanged(CHtmEditDoc& doc)
{
    if (&doc != m_doc) return;
    if (!PaneVisible()) {
        m_pendingFill = true;
        return;
    }
    Fill(doc.OutlineTree() ? &*doc.OutlineTree() : nullptr);
}

// m_items, m_map and m_current hold ids and node numbers of the deleted items, so they are reset
// with the tree.
void OutlinePane::Clear()
{
    m_tree->DeleteAllItems();
    m_items.clear();
    m_map.Clear();
    m_current = wxTreeItemId();
}

void OutlinePane::Fill(const OutlineTree* tree)
{
    m_pendingFill = false;
    m_tree->Freeze();
    // The first visible entry is kept by its node number before Clear, because item ids die with
    // their items.
    const wxTreeItemId first = m_tree->GetFirstVisibleItem();
    const std::int32_t firstNode = first.IsOk() ? NodeOf(first) : -1;
    Clear();
    if (tree && !tree->Empty()) {
        const auto& nodes = tree->Nodes();
        m_items.assign(nodes.size(), wxTreeItemId());
        const wxTreeItemId root = m_tree->AddRoot();
        // Depth first with an explicit stack: trees may be deep.
        std::vector<std::pair<std::int32_t, wxTreeItemId>> stack;
        const auto top = OutlineTopEntries(*tree);
        // Pushed in reverse so that the first entry is popped and appended first, keeping document
        // order under each parent; the children below are handled the same way.
        for (auto it = top.rbegin(); it != top.rend(); ++it)
            stack.emplace_back(*it, root);
        std::vector<std::int32_t> expanded;
        while (!stack.empty()) {
            const auto [node, parent] = stack.back();
            stack.pop_back();
            const auto& entry = nodes[static_cast<std::size_t>(node)];
            const auto image = OutlineImage(entry.kind, entry.variant);
            // The item data is the node number, which NodeOf reads back; kinds without an image
            // get -1.
            const wxTreeItemId item = m_tree->AppendItem(parent, entry.name, image ? *image : -1, node);
            m_items[static_cast<std::size_t>(node)] = item;
            // Expanding waits until all items exist, because an item expanded before its children
            // were appended would have nothing to show.
            if (entry.expanded && entry.firstChild >= 0) expanded.push_back(node);
            std::vector<std::int32_t> children;
            for (std::int32_t child = entry.firstChild; child >= 0;
                 child = nodes[static_cast<std::size_t>(child)].nextSibling)
                children.push_back(child);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.emplace_back(*it, item);
        }
        for (const auto node : expanded)
            m_tree->Expand(m_items[static_cast<std::size_t>(node)]);
        auto* editor = Editor();
        // Without an editor the map is built for one line.
        m_map.Build(*tree, editor ? editor->GetLineCount() : 1);
        // The scroll position stays with the entry that was first in view.
        if (firstNode >= 0 && static_cast<std::size_t>(firstNode) < m_items.size()
            && m_items[static_cast<std::size_t>(firstNode)].IsOk())
            m_tree->ScrollTo(m_items[static_cast<std::size_t>(firstNode)]);
    }
    m_tree->Thaw();
    if (auto* editor = Editor()) m_currentLine = editor->GetCurrentLine();
    // The caret line is read again after the rebuild; with no entries there is no current item.
    SetCurrent(m_items.empty() ? wxTreeItemId() : ItemOfNode(m_map.EntryAt(m_currentLine)));
}

wxTreeItemId OutlinePane::ItemOfNode(std::int32_t node) const
{
    if (node < 0 || static_cast<std::size_t>(node) >= m_items.size()) return {};
    return m_items[static_cast<std::size_t>(node)];
}

std::int32_t OutlinePane::NodeOf(wxTreeItemId item) const
{
    return m_tree->GetItemData(item);
}

// Marks on the previous item are removed only when it differs, and the marks are applied again for
// the same item, so ReadOptions can pass m_current to apply new bold and background options.
void OutlinePane::SetCurrent(wxTreeItemId item)
{
    if (m_current.IsOk() && m_current != item) {
        m_tree->SetItemBold(m_current, false);
        m_tree->SetItemBackgroundColour(m_current, wxNullColour);
    }
    m_current = item;
    if (!item.IsOk()) return;
    m_tree->SetItemBold(item, m_options.boldCurrent);
    if (m_options.background != kOutlineDefaultColour)
        m_tree->SetItemBackgroundColour(item, FromColourRef(m_options.background));
    else
        m_tree->SetItemBackgroundColour(item, wxNullColour);
    // Into view without opening what the user closed: a collapsed ancestor stands in for the item.
    wxTreeItemId shown = item;
    // Walks up to the root, and each collapsed ancestor found overwrites `shown`, so the outermost
    // one wins: with entry C under B under A, and A and B both collapsed, A is made visible.
    for (auto parent = m_tree->GetItemParent(item); parent.IsOk() && parent != m_tree->GetRootItem();
         parent = m_tree->GetItemParent(parent))
        if (!m_tree->IsExpanded(parent)) shown = parent;
    m_tree->EnsureVisible(shown);
}

// The same line with a current item already set needs nothing. The line is recorded even while
// hidden or empty, so Fill and Follow start from it later.
void OutlinePane::CaretMoved(int line)
{
    if (line == m_currentLine && m_current.IsOk()) return;
    m_currentLine = line;
    if (!PaneVisible() || m_items.empty()) return;
    SetCurrent(ItemOfNode(m_map.EntryAt(line)));
}

// Each edit restarts the one-shot timer, so steady typing puts the update off until a pause longer
// than the delay; when OutlineUpdateDelay gives no delay, nothing is scheduled.
void OutlinePane::DocumentChanged()
{
    m_updateTimer.Stop();
    m_scheduledDelay = 0;
    if (!m_doc) return;
    RefreshLength(false);
    if (const auto delay = OutlineUpdateDelay(PaneVisible(), m_length, m_options)) {
        m_scheduledDelay = static_cast<int>(*delay);
        m_updateTimer.StartOnce(m_scheduledDelay);
    }
}

int OutlinePane::ScheduledDelay() const
{
    return m_updateTimer.IsRunning() ? m_scheduledDelay : 0;
}

// The attached document may have closed since the update was scheduled, so it is asked to update
// only while still open.
void OutlinePane::RunScheduledUpdate()
{
    m_updateTimer.Stop();
    m_scheduledDelay = 0;
    if (IsOpen(m_doc)) m_doc->UpdateOutline(true);
}

// Node numbers index both the tree and m_items, so flags are copied only for the attached document
// and only when the counts match; leaf items are skipped and keep their flag.
void OutlinePane::RecordState(const CHtmEditDoc& doc, OutlineTree& tree) const
{
    if (&doc != m_doc || tree.Nodes().size() != m_items.size()) return;
    for (std::size_t node = 0; node < m_items.size(); ++node) {
        const auto& item = m_items[node];
        if (!item.IsOk() || !m_tree->ItemHasChildren(item)) continue;
        tree.At(static_cast<std::int32_t>(node)).expanded = m_tree->IsExpanded(item) ? 1 : 0;
    }
}

bool OutlinePane::Shows(const CHtmEditDoc& doc) const
{
    return &doc == m_doc && PaneVisible();
}

// PaneVisible and other checks aside, the column counts characters: PositionAfter steps over whole
// characters and stops at the line end, so column 5 on a three-character line lands at the line
// end.
bool OutlinePane::GoTo(wxTreeItemId item)
{
    const std::int32_t node = NodeOf(item);
    if (node < 0 || !IsOpen(m_doc) || !m_doc->OutlineTree()) return false;
    const auto& nodes = m_doc->OutlineTree()->Nodes();
    if (static_cast<std::size_t>(node) >= nodes.size()) return false;
    // The entry goes to the document's first view, which must be an editor view.
    auto* view = dynamic_cast<CHtmEditView*>(m_doc->GetFirstView());
    auto* editor = view ? view->GetEditor() : nullptr;
    if (!editor) return false;
    const auto place = OutlineGotoPlace(nodes[static_cast<std::size_t>(node)], editor->GetLineCount());
    const int lineStart = editor->PositionFromLine(place.line);
    const int lineEnd = editor->GetLineEndPosition(place.line);
    int position = lineStart;
    for (int column = 0; column < place.column && position < lineEnd; ++column)
        position = editor->PositionAfter(position);
    editor->GotoPos(std::min(position, lineEnd));
    // The child frame is brought forward before the editor takes the focus.
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) child->Activate();
    editor->SetFocus();
    // The entry is marked now rather than waiting for the editor's next update event.
    CaretMoved(place.line);
    return true;
}

// No colour when extra information is hidden; the default marker takes the system's grey text
// colour.
void OutlinePane::ApplyExtraInfoColour()
{
    if (!m_options.showExtraInfo)
        m_tree->SetExtraInfoColour(std::nullopt);
    else if (m_options.extraInfoText == kOutlineDefaultColour)
        m_tree->SetExtraInfoColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    else
        m_tree->SetExtraInfoColour(FromColourRef(m_options.extraInfoText));
}

// Applies the colour and the current-item marks again and reschedules with the new timings. A full
// update is asked for only when showExtraInfo changed; the other options act on the existing
// items.
void OutlinePane::ReadOptions()
{
    const bool extraBefore = m_options.showExtraInfo;
    m_options = ReadOutlineOptions(m_settings);
    ApplyExtraInfoColour();
    SetCurrent(m_current);
    DocumentChanged();
    if (extraBefore != m_options.showExtraInfo && IsOpen(m_doc)) m_doc->UpdateOutline(true);
}

// No broadcast here: this pane reads the written options itself.
bool OutlinePane::ShowOptionsDialog()
{
    OutlineOptionsDialog dialog(this, m_options);
    if (dialog.ShowModal() != wxID_OK) return false;
    WriteOutlineOptions(m_settings, dialog.Options());
    ReadOptions();
    return true;
}

// Only insertions and deletions count. Shifting the map by the lines added or removed, from the
// line of the change, keeps its entries in step with the text until the next rebuild.
void OutlinePane::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    const int type = event.GetModificationType();
    if (!(type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) return;
    if (const int added = event.GetLinesAdded(); added != 0) {
        if (auto* editor = Editor()) {
            const int line = editor->LineFromPosition(event.GetPosition());
            if (added > 0)
                m_map.LinesAdded(line, added);
            else
                m_map.LinesRemoved(line, -added);
        }
    }
    DocumentChanged();
}

void OutlinePane::OnEditorUpdate(wxStyledTextEvent& event)
{
    event.Skip();
    if (auto* editor = Editor()) CaretMoved(editor->GetCurrentLine());
}

// Acts only on a hit on an item's label or icon, and only in single-click mode.
void OutlinePane::OnTreeLeftDown(wxMouseEvent& event)
{
    event.Skip();
    m_doubleClick = false;
    if (!m_options.singleClick) return;
    int flags = 0;
    const wxTreeItemId item = m_tree->HitTest(event.GetPosition(), flags);
    if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON))) return;
    // After the tree has selected the item, so that its own click handling does not take the focus back.
    CallAfter([this, item] {
        // Skipped when the tree was emptied in the meantime.
        if (item.IsOk() && m_items.size() > 0) GoTo(item);
    });
}

void OutlinePane::OnItemActivated(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    const bool doubleClick = std::exchange(m_doubleClick, false);
    if (m_options.singleClick && doubleClick) {
        // In single-click mode the click went there already; a double click selects the entry's lines.
        const std::int32_t node = NodeOf(item);
        auto* editor = IsOpen(m_doc) && m_doc->OutlineTree() ? m_doc->GetEditor() : nullptr;
        if (!editor) return;
        if (const auto lines = OutlineEntryLines(*m_doc->OutlineTree(), node, editor->GetLineCount()))
            editor->SetSelection(
                editor->PositionFromLine(lines->first), editor->GetLineEndPosition(lines->last));
        return;
    }
    GoTo(item);
}

void OutlinePane::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.Append(kOptionsCommand, _("&Options..."));
    if (GetPopupMenuSelectionFromUser(menu) == kOptionsCommand) ShowOptionsDialog();
}

// Runs on each idle event. It drops a closed document and attaches the manager's current one; a
// current document of another type casts to null and detaches the pane. It also catches up when
// the pane becomes visible.
void OutlinePane::Follow()
{
    auto* current = dynamic_cast<CHtmEditDoc*>(m_manager.GetCurrentDocument());
    if (m_doc && !IsOpen(m_doc)) {
        // The document closed under the pane: forget it without touching it.
        m_editor = nullptr;
        m_doc = nullptr;
        Attach(nullptr);
    }
    if (current != m_doc && Attach(current) && current) current->UpdateOutline(false);
    const bool visible = PaneVisible();
    // On becoming visible: the pending fill, then the caret mark, then the rebuild put off while
    // hidden, or a first outline when the document has none.
    if (visible && !m_wasVisible && m_doc) {
        if (m_pendingFill) Fill(m_doc->OutlineTree() ? &*m_doc->OutlineTree() : nullptr);
        if (auto* editor = Editor()) CaretMoved(editor->GetCurrentLine());
        if (std::exchange(m_pendingRebuild, false))
            m_doc->UpdateOutline(true);
        else if (!m_doc->OutlineTree())
            m_doc->UpdateOutline(false);
    } else if (!visible && m_updateTimer.IsRunning()) {
        // Hidden, the pane only notes what is to do.
        m_updateTimer.Stop();
        m_scheduledDelay = 0;
        m_pendingRebuild = true;
    }
    m_wasVisible = visible;
}

void OutlinePane::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    Follow();
}

// The callbacks go through Instance, so they reach whichever pane exists and do nothing when there
// is none; they are set only when the manager is a CDocumentManager.
void InstallOutlinePane(nw::ui::IShell& shell, wxDocManager& manager)
{
    auto& settings = shell.Settings();
    // Settings and manager are captured by reference, so both must outlive every call of the
    // factory.
    shell.ProvidePane(nw::ui::Pane::Outline, [&settings, &manager](wxWindow* parent) -> wxWindow* {
        return new OutlinePane(parent, settings, manager);
    });
    auto* documents = dynamic_cast<CDocumentManager*>(&manager);
    if (!documents) return;
    auto& environment = documents->Environment();
    environment.outlineChanged = [](CHtmEditDoc& doc) {
        if (auto* pane = OutlinePane::Instance()) pane->OutlineChanged(doc);
    };
    environment.outlineShown = [](const CHtmEditDoc& doc) {
        const auto* pane = OutlinePane::Instance();
        return pane && pane->Shows(doc);
    };
    environment.recordOutlineState = [](const CHtmEditDoc& doc, OutlineTree& tree) {
        if (const auto* pane = OutlinePane::Instance()) pane->RecordState(doc, tree);
    };
}

} // namespace nw::documents::ui
