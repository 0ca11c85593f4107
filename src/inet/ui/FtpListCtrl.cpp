// The remote file list: listings run on a worker that never touches the window; the result comes back
// through CallAfter and is dropped when a newer listing or Abort came in between.
#include "inet/ui/FtpListCtrl.h"

#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RemotePath.h"
#include "inet/transfer/TransferJob.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/utils.h>

namespace nw::inet::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;

// Finish sends this with the list's own id, only after a successful listing, and only once the
// rows are filled and the recent folder is updated.
wxDEFINE_EVENT(CFTPListCtrl_DirChanged, wxCommandEvent);

namespace
{

const SettingKey<std::int32_t> kFileWidth { kSection, u"ListCtrlFileWidth", 225 };
const SettingKey<std::int32_t> kSizeWidth { kSection, u"ListCtrlSizeWidth", 60 };
const SettingKey<std::int32_t> kTypeWidth { kSection, u"ListCtrlTypeWidth", 118 };
// The constructor and StoreWidths index this by column number 0 to 2, so its order must match the
// captions Name, Size and Modified.
const SettingKey<std::int32_t>* const kWidths[] = { &kFileWidth, &kSizeWidth, &kTypeWidth };

// These indices follow the order in which the constructor adds the bitmaps: the folder bitmap
// first (0), then the file bitmap (1).
enum Image { FolderImage = 0, FileImage = 1 };

} // namespace

// The worker fills this and Finish reads it on the window thread; the shared_ptr keeps it alive
// from the worker through CallAfter.
struct CFTPListCtrl::Outcome {
    FtpResult result;
    std::string folder;
    std::vector<RemoteEntry> entries;
    std::u16string failure; // told to the user before the list shows what it has
};

CFTPListCtrl::CFTPListCtrl(wxWindow* parent, wxWindowID id, IAsk& ask, bool singleSelection)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
        wxLC_REPORT | (singleSelection ? wxLC_SINGLE_SEL : 0) | wxBORDER_THEME)
    , m_ask(ask)
{
    // AssignImageList hands the list to the control, which deletes it, so it is not freed here.
    auto* images = new wxImageList(16, 16);
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16)));
    AssignImageList(images, wxIMAGE_LIST_SMALL);
    const wxString captions[] = { _("Name"), _("Size"), _("Modified") };
    // Column 1 (Size) is right-aligned. Each width is read from the settings and clamped before
    // use.
    for (int i = 0; i < 3; ++i)
        InsertColumn(i, captions[i], i == 1 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
            ClampColumnWidth(Read(nw::ui::AppSettings(), *kWidths[i])));
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CFTPListCtrl::OnActivated, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CFTPListCtrl::OnSelection, this);
    // Both selection and deselection go to OnSelection, so the file-name text follows every
    // change.
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CFTPListCtrl::OnSelection, this);
}

CFTPListCtrl::~CFTPListCtrl()
{
    // Abort joins the worker, which holds this pointer, before the object is taken apart. It also
    // bumps the generation, so a queued Finish returns at once.
    Abort();
    StoreWidths();
}

void CFTPListCtrl::StoreWidths()
{
    // The loop is also bounded by GetColumnCount, so a list with fewer columns never asks for a
    // missing one.
    for (int i = 0; i < 3 && i < GetColumnCount(); ++i)
        Write(nw::ui::AppSettings(), *kWidths[i], ClampColumnWidth(GetColumnWidth(i)));
}

bool CFTPListCtrl::Initialise(CFTPServerColl::Ptr account)
{
    // Abort comes first so no worker is still using the connection that CloseConnection resets.
    Abort();
    CloseConnection();
    m_account = std::move(account);
    // The endpoint belonged to the old account; clearing it makes PrepareEndpoint derive it again,
    // and prompt again if needed.
    m_endpoint.reset();
    m_rows.clear();
    DeleteAllItems();
    // m_recentFolder is read and written only under m_folderLock.
    std::lock_guard lock(m_folderLock);
    m_recentFolder.assign(1, '/');
    // The state is reset even for a null account; only the return value reports that there is
    // nothing to show.
    return m_account != nullptr;
}

std::optional<FtpEndpoint> AccountEndpoint(CFTPServer& account, IAsk& ask)
{
    // An account with no server gives nothing. An account with no user keeps the empty password
    // and skips the keyring and the prompt.
    if (account.m_strServer.empty()) return std::nullopt;
    std::u16string password;
    if (!account.m_strUser.empty()) {
        auto known = KnownPassword(account, GetAccountStorage().credentials);
        if (!known) {
            NamePrompt prompt;
            prompt.caption = std::u16string(InetStr(str::PasswordCaption));
            prompt.label = FormatInet(str::PasswordPrompt, account.m_strUser, account.m_strServer);
            prompt.secret = true;
            known = ask.AskName(prompt);
            // A cancelled prompt gives nothing. A password the user enters is remembered, so later
            // connections need no prompt.
            if (!known) return std::nullopt;
            RememberPassword(account, *known);
        }
        password = *known;
    }
    return EndpointOf(account, password);
}

bool CFTPListCtrl::PrepareEndpoint()
{
    // The endpoint is cached for the account. After a cancelled prompt it stays empty, so the next
    // call prompts again.
    if (!m_endpoint && m_account) m_endpoint = AccountEndpoint(*m_account, m_ask);
    return m_endpoint.has_value();
}

bool CFTPListCtrl::EnsureFTPConnected()
{
    // An existing connection is reused as it is; the login itself happens on the worker.
    if (m_connection) return true;
    if (!PrepareEndpoint()) return false;
    InitTransferLibrary();
    m_connection = std::make_unique<FtpConnection>(*m_endpoint);
    // The new connection is not logged in yet; the first worker that Start launches calls Connect
    // because this flag is false.
    m_connected = false;
    return true;
}

void CFTPListCtrl::CloseConnection()
{
    // Abort joins the worker first, because the worker holds a raw pointer into m_connection.
    Abort();
    m_connection.reset();
    m_connected = false;
}

void CFTPListCtrl::Abort()
{
    // Finish compares the generation it carries with this one and drops the result when they
    // differ.
    ++m_generation; // a result still on its way is dropped
    // A job sees the flag through the monitor it was handed; the join then waits for the job to
    // return.
    if (m_monitor) m_monitor->abort = true;
    if (m_worker.joinable()) m_worker.join();
    m_monitor.reset();
    m_finished = true;
}

std::u16string CFTPListCtrl::GetRecentFolder() const
{
    std::lock_guard lock(m_folderLock);
    return Utf8ToUtf16(m_recentFolder);
}

bool CFTPListCtrl::PreparePrefix(std::u16string& prefix) const
{
    if (!m_account || m_account->m_strServer.empty()) return false;
    // The prefix uses the account's name, not the server address. The server field only decides
    // success.
    prefix = u"ftp://<" + m_account->m_strName + u">";
    return true;
}

bool CFTPListCtrl::CanNavigate() const
{
    // Navigation needs an existing connection and a positive check for the account's server (an
    // empty name when there is no account).
    return m_connection != nullptr && EnsureInternetOnline(m_account ? m_account->m_strServer : u"");
}

void CFTPListCtrl::Start(Job job)
{
    Abort();
    // A password prompt can happen here, on the window thread, before any worker exists. Without a
    // connection nothing starts and the cursor is unchanged.
    if (!EnsureFTPConnected()) return;
    auto monitor = std::make_shared<TransferMonitor>();
    m_monitor = monitor;
    m_finished = false;
    // For example, if the generation is 7, Abort makes it 8 and this makes it 9. A Finish carrying
    // 8 or less is then ignored.
    const auto generation = ++m_generation;
    SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
    m_worker
        = std::thread([this, generation, monitor, job = std::move(job), connection = m_connection.get()] {
              auto outcome = std::make_shared<Outcome>();
              // Each connection logs in once. After a failed login Finish discards the connection,
              // so the next Start makes a new one.
              if (!m_connected) {
                  outcome->result = connection->Connect();
                  m_connected = outcome->result.Ok();
              }
              // The job is skipped when the login failed or an abort came first; Finish then sees
              // only the login result.
              if (m_connected && !monitor->abort) job(*connection, *outcome, *monitor);
              // This is set before posting, so IsListing is already false while Finish waits in
              // the queue.
              m_finished = true;
              // The worker's only contact with the window is this posted call, which runs Finish
              // on the window thread.
              CallAfter([this, generation, outcome] { Finish(generation, outcome); });
          });
}

void CFTPListCtrl::SetDirectory(const std::u16string& name, bool relative)
{
    const auto target
        = ResolveListTarget(Utf16ToUtf8(GetRecentFolder()), Utf16ToUtf8(name.substr(0, 260)), relative);
    Start([target](FtpConnection& connection, Outcome& outcome, TransferMonitor& monitor) {
        outcome.folder = target;
        outcome.result = connection.List(target, outcome.entries, &monitor);
        // A folder that cannot be entered is replaced by the root.
        if (outcome.result.error == FtpError::RemoteOpen && target != "/") {
            outcome.folder.assign(1, '/');
            outcome.result = connection.List("/", outcome.entries, &monitor);
        }
    });
}

void CFTPListCtrl::MakeDirectory(const std::u16string& path, bool open)
{
    // The new folder is resolved from the root whatever is shown. The shown folder is captured now
    // for relisting.
    const auto created = ResolveListTarget("/", Utf16ToUtf8(path), false);
    const auto shown = Utf16ToUtf8(GetRecentFolder());
    Start([created, shown, open](FtpConnection& connection, Outcome& outcome, TransferMonitor& monitor) {
        outcome.result = connection.CreateDirectory(Utf8ToUtf16(created));
        // On failure, the text is kept for Finish and the shown folder is listed again. The result
        // is overwritten by the listing, so Finish's error path reflects only the listing.
        if (!outcome.result.Ok()) {
            outcome.failure = ErrorText(str::CannotCreateDirectory, outcome.result);
            outcome.folder = shown;
        } else {
            outcome.folder = open ? created : shown;
        }
        outcome.result = connection.List(outcome.folder, outcome.entries, &monitor);
    });
}

void CFTPListCtrl::Finish(std::uint64_t generation, std::shared_ptr<Outcome> outcome)
{
    // A stale result is dropped. Its thread was already joined by the Abort or Start that bumped
    // the generation.
    if (generation != m_generation) return;
    // The worker posts this call as its last step, so this join is brief.
    if (m_worker.joinable()) m_worker.join();
    m_monitor.reset();
    SetCursor(wxNullCursor);
    // A creation failure is told even when the listing succeeded; the list still shows what came
    // back.
    if (!outcome->failure.empty()) Tell(m_ask, outcome->failure, AskIcon::Error);
    if (!outcome->result.Ok()) {
        // A cancelled listing stays silent. Any other error message is cut to 256 characters.
        if (outcome->result.error != FtpError::Cancelled)
            Tell(m_ask, ErrorText(str::OpenRemoteFailed, outcome->result).substr(0, 256), AskIcon::Error);
        // The next listing connects again.
        m_connection.reset();
        m_connected = false;
        return;
    }
    {
        std::lock_guard lock(m_folderLock);
        m_recentFolder = outcome->folder;
    }
    // ArrangeRemoteRows orders the entries into rows for the folder; only then do the rows replace
    // the old ones.
    Fill(ArrangeRemoteRows(outcome->folder, std::move(outcome->entries)));
    wxCommandEvent changed(CFTPListCtrl_DirChanged, GetId());
    changed.SetEventObject(this);
    // The command event goes up to the parent, as the header describes.
    ProcessWindowEvent(changed);
}

void CFTPListCtrl::Fill(const std::vector<RemoteRow>& rows)
{
    // Freeze and Thaw keep the control from redrawing once per inserted item.
    Freeze();
    DeleteAllItems();
    m_rows = rows;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const auto& entry = m_rows[i].entry;
        const long item = InsertItem(
            static_cast<long>(i), wxString::FromUTF8(entry.name), entry.folder ? FolderImage : FileImage);
        // The parent row gets no size or date, and folders get no size.
        if (!m_rows[i].parent) {
            if (!entry.folder) SetItem(item, 1, ToWx(FormatRemoteSize(entry.size)));
            SetItem(item, 2, ToWx(FormatRemoteTime(entry.modified)));
        }
        // The item data stores the row index plus the folder mark. For example, folder row 3
        // stores 3 | 0x40000000, and RowAt masks the mark off to get 3 again.
        SetItemData(item, static_cast<long>(i) | (entry.folder ? kFolderItemBit : 0));
    }
    Thaw();
}

const RemoteRow& CFTPListCtrl::RowAt(long item) const
{
    // at() throws when the item data points past the current rows.
    return m_rows.at(static_cast<std::size_t>(GetItemData(item) & ~kFolderItemBit));
}

std::vector<long> CFTPListCtrl::SelectedItems() const
{
    std::vector<long> items;
    // Starting from -1 finds the first selected item; -1 ends the walk.
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        items.push_back(item);
    return items;
}

std::vector<std::u16string> CFTPListCtrl::SelectedFileNames() const
{
    std::vector<std::u16string> names;
    for (const long item : SelectedItems())
        if (!RowAt(item).entry.folder) names.push_back(Utf8ToUtf16(RowAt(item).entry.name));
    return names;
}

void CFTPListCtrl::OnActivated(wxListEvent& event)
{
    // Activation with an index outside the list is ignored.
    if (event.GetIndex() < 0 || event.GetIndex() >= GetItemCount()) return;
    const auto& row = RowAt(event.GetIndex());
    if (row.entry.folder)
        SetDirectory(Utf8ToUtf16(row.entry.name), true);
    else
        event.Skip(); // the page's owner decides what opening a file does
}

void CFTPListCtrl::OnSelection(wxListEvent& event)
{
    event.Skip();
    const auto text = SelectedNamesText(SelectedFileNames());
    // No callback is made for empty text or when no handler is set, so the field keeps its last
    // text.
    if (!text.empty() && onFileNames) onFileNames(text);
}

} // namespace nw::inet::ui
