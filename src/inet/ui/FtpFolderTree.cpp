// The remote folder tree and the folder chooser: listings on a worker, results back through CallAfter.
#include "inet/ui/FtpFolderTree.h"

#include "base/core/Utf16.h"
#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/FtpListCtrl.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace nw::inet::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// These values are indexes into the image list, so they must follow the order of the Add calls in
// the constructor.
enum Image { ServerImage = 0, FolderImage = 1, OpenFolderImage = 2 };

// Per-folder listing state, attached as item data that the tree deletes along with its item.
class FolderState final : public wxTreeItemData
{
public:
    explicit FolderState(int state)
        : m_state(state)
    {
    }
    int m_state;
};

} // namespace

// Carries one listing from the worker thread to Finish on the UI thread, shared so that neither
// side outlives it.
struct CFTPFolderTree::Listed {
    FtpResult result;
    std::vector<std::string> folders;
};

// AssignImageList passes ownership of the list to the tree.
CFTPFolderTree::CFTPFolderTree(wxWindow* parent, wxWindowID id, IAsk& ask)
    : wxTreeCtrl(
        parent, id, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE | wxTR_SINGLE | wxBORDER_THEME)
    , m_ask(ask)
{
    auto* images = new wxImageList(16, 16);
    const wxSize size(16, 16);
    images->Add(wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_LIST, size));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, size));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_LIST, size));
    AssignImageList(images);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CFTPFolderTree::OnExpanding, this);
}

// The worker thread uses this, so it must be stopped and joined before the members go away.
CFTPFolderTree::~CFTPFolderTree()
{
    Abort();
}

// The pending listing is aborted before the items are deleted, so a late Finish cannot touch a
// removed item. The root is marked not listed and gets an expander, so expanding it triggers the
// first listing. A null account leaves the tree empty.
void CFTPFolderTree::AddServer(CFTPServerColl::Ptr account)
{
    Abort();
    DeleteAllItems();
    m_connection.reset();
    m_connected = false;
    m_account = std::move(account);
    if (!m_account) return;
    const auto root
        = AddRoot(ToWx(m_account->m_strServer), ServerImage, ServerImage, new FolderState(kNotListed));
    SetItemHasChildren(root, true);
}

// Items without FolderState count as listed, so expanding them never triggers a listing.
int CFTPFolderTree::StateOf(const wxTreeItemId& item) const
{
    const auto* state = dynamic_cast<FolderState*>(GetItemData(item));
    return state ? state->m_state : kListed;
}

// The path is built from the item up to the root, excluding the root, then joined in reverse. A
// "docs" item under "pub" gives parts [docs, pub] and the path "/pub/docs". The root itself gives
// an empty string.
std::u16string CFTPFolderTree::GetPathFromTree(const wxTreeItemId& item) const
{
    std::vector<std::u16string> parts;
    for (auto at = item; at.IsOk() && at != GetRootItem(); at = GetItemParent(at))
        parts.push_back(FromWx(GetItemText(at)));
    std::u16string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        path.append(u"/").append(*part);
    return path;
}

// Only items not listed yet are vetoed. While another listing runs, the veto stands and nothing is
// started, so the user has to expand again later.
void CFTPFolderTree::OnExpanding(wxTreeEvent& event)
{
    const auto item = event.GetItem();
    if (StateOf(item) != kNotListed) return;
    // Expanded when its folders have arrived.
    event.Veto();
    if (!IsBusy()) EnumChildFolders(item);
}

// Returns false when a listing is already running, when there is no account, or when no endpoint
// can be obtained. The connection is made once and reused; m_connected is false until the worker
// has connected it. A new generation is issued each time, and Finish drops any result that carries
// an older one.
bool CFTPFolderTree::EnumChildFolders(const wxTreeItemId& item)
{
    if (IsBusy() || !m_account) return false;
    if (!m_connection) {
        const auto endpoint = AccountEndpoint(*m_account, m_ask);
        if (!endpoint) return false;
        InitTransferLibrary();
        m_connection = std::make_unique<FtpConnection>(*endpoint);
        m_connected = false;
    }
    auto monitor = std::make_shared<TransferMonitor>();
    m_monitor = monitor;
    const auto generation = ++m_generation;
    const auto path = Utf16ToUtf8(GetPathFromTree(item));
    SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
    // The thread gets copies of the path, the item and the monitor, plus a raw pointer to the
    // connection, which stays alive until Abort or Finish has joined the thread.
    m_worker = std::thread([this, generation, item, monitor, path, connection = m_connection.get()] {
        auto listed = std::make_shared<Listed>();
        if (!m_connected) {
            listed->result = connection->Connect();
            m_connected = listed->result.Ok();
        }
        if (m_connected && !monitor->abort) {
            std::vector<RemoteEntry> entries;
            listed->result = connection->List(path.empty() ? "/" : path, entries, monitor.get());
            for (const auto& entry : entries)
                if (entry.folder) listed->folders.push_back(entry.name);
        }
        // Control returns to the UI thread to change the tree.
        CallAfter([this, generation, item, listed] { Finish(generation, item, listed); });
    });
    return true;
}

// A stale generation means Abort or a newer listing came first, so the result is dropped. On
// failure the connection is discarded so the next expansion reconnects from scratch. The item
// stays not listed, which lets the user try again. Cancellation is not reported.
void CFTPFolderTree::Finish(std::uint64_t generation, wxTreeItemId item, std::shared_ptr<Listed> listed)
{
    if (generation != m_generation) return;
    if (m_worker.joinable()) m_worker.join();
    m_monitor.reset();
    SetCursor(wxNullCursor);
    if (!listed->result.Ok()) {
        if (listed->result.error != FtpError::Cancelled)
            ReportClassError(
                m_ask, u"CFTPServer", u"EnumFolders", ErrorText(str::OpenRemoteFailed, listed->result));
        m_connection.reset();
        m_connected = false;
        return;
    }
    for (const auto& name : listed->folders) {
        const auto child = AppendItem(
            item, wxString::FromUTF8(name), FolderImage, FolderImage, new FolderState(kNotListed));
        SetItemImage(child, OpenFolderImage, wxTreeItemIcon_Expanded);
        SetItemHasChildren(child, true);
    }
    // With no subfolders the expander is removed; otherwise the item is opened to show the new
    // children.
    if (listed->folders.empty()) SetItemHasChildren(item, false);
    static_cast<FolderState*>(GetItemData(item))->m_state = kListed;
    if (!listed->folders.empty()) Expand(item);
}

// Bumping the generation discards any Finish still queued. The abort flag is then raised, and the
// join waits for the worker to stop.
void CFTPFolderTree::Abort()
{
    ++m_generation;
    if (m_monitor) m_monitor->abort = true;
    if (m_worker.joinable()) m_worker.join();
    m_monitor.reset();
}

// Lists the server's top level right away. OK stays enabled only while some item is selected.
CFTPFolderBrowser::CFTPFolderBrowser(CFTPServerColl::Ptr account, wxWindow* parent, IAsk& ask)
    : wxDialog(
        parent, 8004, _("Browse"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, _("Select a remote folder on this FTP server")), 0, wxALL,
        FromDIP(10));
    m_tree = new CFTPFolderTree(this, kTreeId, ask);
    m_tree->SetMinSize(FromDIP(wxSize(320, 300)));
    top->Add(m_tree, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    m_tree->AddServer(std::move(account));
    if (m_tree->GetRootItem().IsOk()) {
        m_tree->SelectItem(m_tree->GetRootItem());
        m_tree->EnumChildFolders(m_tree->GetRootItem());
    }
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_tree->GetSelection().IsOk()); }, wxID_OK);
    CentreOnParent();
}

CFTPFolderBrowser::~CFTPFolderBrowser()
{
    m_tree->Abort();
}

// Selecting the server itself yields an empty path, which is returned as "/".
bool CFTPFolderBrowser::TransferDataFromWindow()
{
    const auto selected = m_tree->GetSelection();
    if (!selected.IsOk()) return false;
    m_path = m_tree->GetPathFromTree(selected);
    if (m_path.empty()) m_path.assign(1, u'/');
    return true;
}

} // namespace nw::inet::ui
