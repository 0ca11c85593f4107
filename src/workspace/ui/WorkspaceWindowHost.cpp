// The program's documents, views and main frame behind the workspace core's host interface.
#include "workspace/ui/WorkspaceWindowHost.h"

#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/DocumentState.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "workspace/core/WorkspaceApply.h"

#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <algorithm>

namespace nw::workspace::ui
{
namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;
namespace docs = nw::documents;
using nw::ui::FromWx;
using nw::ui::ToWx;

// Scintilla's wrap modes (none, word, char, whitespace); anything else from a file is left alone.
constexpr int kMaxWrapMode = 3;

// Only the document's first view is looked at, and only a CHtmEditView gives an editor; a null
// document or any other view yields null.
wxStyledTextCtrl* EditorOf(wxDocument* doc)
{
    auto* view = doc ? dynamic_cast<CHtmEditView*>(doc->GetFirstView()) : nullptr;
    return view ? view->GetEditor() : nullptr;
}

// "address?local copy" for a remote document: its file name is only the local copy, and a workspace
// that kept that would reopen it as a local file whose saves never reach the server.
fs::path PathNameOf(wxDocument* doc)
{
    // For a remote CHtmEditDoc, the address and local copy are joined into one path. Any other
    // document gives its file name as it stands.
    const auto local = docs::PathFromText(FromWx(doc->GetFilename()));
    const auto* edit = dynamic_cast<const CHtmEditDoc*>(doc);
    return edit && edit->IsRemote() ? docs::JoinDocumentPath(edit->Address(), local) : local;
}

wxString PathText(const fs::path& path)
{
    return ToWx(docs::PathToText(path));
}

ws::ViewState ReadViewState(wxStyledTextCtrl& editor)
{
    ws::ViewState state;
    // Anchor then caret: applying them in this order gives back the direction of the selection too.
    state.selStart = editor.GetAnchor();
    state.selEnd = editor.GetCurrentPos();
    // The raw wrap mode is stored; WriteViewState accepts only 0 to kMaxWrapMode when it reads it
    // back.
    state.wordWrap = editor.GetWrapMode();
    for (int line = editor.MarkerNext(0, 1 << kBookmarkMarker); line >= 0;
         line = editor.MarkerNext(line + 1, 1 << kBookmarkMarker))
        state.bookmarks.push_back(static_cast<std::uint32_t>(line));
    return state;
}

void WriteViewState(wxStyledTextCtrl& editor, const ws::ViewState& stored, bool large)
{
    // ClampViewState is given the editor's current length and line count, and only the state it
    // returns is applied.
    const auto state
        = ws::ClampViewState(stored, editor.GetLength(), static_cast<std::uint32_t>(editor.GetLineCount()));
    // Word wrap stays off for a large document: wrapping it would stall the editor.
    if (state.wordWrap != ws::kKeepWordWrap && state.wordWrap >= 0 && state.wordWrap <= kMaxWrapMode
        && !large)
        editor.SetWrapMode(state.wordWrap);
    // Existing bookmarks are removed first, so the stored set replaces them instead of being
    // merged with them.
    editor.MarkerDeleteAll(kBookmarkMarker);
    for (const auto line : state.bookmarks)
        editor.MarkerAdd(static_cast<int>(line), kBookmarkMarker);
    // wxStyledTextCtrl::SetSelection orders its ends; a selection made leftwards must keep its anchor.
    editor.SetAnchor(state.selStart);
    editor.SetCurrentPos(state.selEnd);
    // Scrolls so the restored caret is on screen.
    editor.EnsureCaretVisible();
}

} // namespace

WxWorkspaceHost::WxWorkspaceHost(wxDocManager& manager, nw::ui::IShell& shell)
    : m_manager(manager)
    , m_shell(shell)
    , m_frame(shell.MainWindow())
{
    // Idle time is when waiting view states get applied to the current view.
    if (m_frame) m_frame->Bind(wxEVT_IDLE, &WxWorkspaceHost::OnIdle, this);
}

WxWorkspaceHost::~WxWorkspaceHost()
{
    if (m_frame) m_frame->Unbind(wxEVT_IDLE, &WxWorkspaceHost::OnIdle, this);
    // Undoes what is still outstanding when the host goes: a busy cursor left on, and one Thaw for
    // each Freeze never released, because Freeze calls nest.
    if (m_busy) wxEndBusyCursor();
    for (; m_locks > 0 && m_frame; --m_locks)
        m_frame->Thaw();
}

wxDocument* WxWorkspaceHost::DocumentOf(ws::DocumentHandle handle) noexcept
{
    // A handle is the document's address and nothing more, so it is not checked here; callers
    // check it with IsOpen before using the document.
    return reinterpret_cast<wxDocument*>(handle.value);
}

ws::DocumentHandle WxWorkspaceHost::HandleOf(wxDocument* doc) noexcept
{
    return ws::DocumentHandle { reinterpret_cast<std::uintptr_t>(doc) };
}

bool WxWorkspaceHost::IsOpen(wxDocument* doc) const
{
    // A document counts as open only while it is in the manager's list, so the handle of a closed
    // document is refused.
    return doc && m_manager.GetDocuments().IndexOf(doc) != wxNOT_FOUND;
}

ws::ViewState WxWorkspaceHost::ViewStateOf(wxDocument* doc) const
{
    // A state still waiting for first activation wins over the editor's own state, because the
    // editor has not been given it yet.
    if (const auto it = m_pending.find(doc); it != m_pending.end()) return it->second;
    auto* editor = EditorOf(doc);
    return editor ? ReadViewState(*editor) : ws::ViewState {};
}

void WxWorkspaceHost::ForgetDocument(wxDocument* doc)
{
    m_pending.erase(doc);
}

void WxWorkspaceHost::ApplyPendingState(wxDocument* doc)
{
    const auto it = m_pending.find(doc);
    if (it == m_pending.end()) return;
    // The state is copied and its entry erased before the open check, so a stale entry goes away
    // even when the document has closed.
    const auto state = it->second;
    m_pending.erase(it);
    if (!IsOpen(doc)) return;
    auto* edit = dynamic_cast<CHtmEditDoc*>(doc);
    // Only a CHtmEditDoc can be large; any other document is treated as not large.
    if (auto* editor = EditorOf(doc)) WriteViewState(*editor, state, edit && edit->IsLarge());
}

void WxWorkspaceHost::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // While a batch is loading nothing is applied; the states wait for a later idle event.
    if (m_pending.empty() || IsBatchLoading()) return;
    // Documents closed without a word to the host: their addresses must not match a later document.
    std::erase_if(m_pending, [this](const auto& entry) { return !IsOpen(entry.first); });
    // Only the current view's document gets its state now; other waiting documents keep theirs
    // until they become current.
    if (auto* view = m_manager.GetCurrentView()) ApplyPendingState(view->GetDocument());
}

// ---- documents

std::vector<ws::OpenDocumentInfo> WxWorkspaceHost::AllEditDocuments() const
{
    std::vector<ws::OpenDocumentInfo> result;
    for (auto* node = m_manager.GetDocuments().GetFirst(); node; node = node->GetNext()) {
        // Documents that are not CHtmEditDoc are left out of the list.
        auto* doc = dynamic_cast<CHtmEditDoc*>(static_cast<wxDocument*>(node->GetData()));
        if (doc) result.push_back({ PathNameOf(doc), ViewStateOf(doc) });
    }
    return result;
}

fs::path WxWorkspaceHost::TopViewDocumentPath() const
{
    auto* doc = m_manager.GetCurrentDocument();
    // With no current document, the path is empty.
    return doc ? PathNameOf(doc) : fs::path();
}

bool WxWorkspaceHost::HasDocuments() const
{
    return !m_manager.GetDocuments().empty();
}

bool WxWorkspaceHost::RunSaveQuestions()
{
    // Every question before any change is dropped: Cancel leaves every document as it was.
    return nw::documents::ui::AskToSaveAll(m_manager);
}

void WxWorkspaceHost::CloseAllDocuments()
{
    // Documents are closed with force, so every waiting state has lost its document and is
    // cleared.
    m_manager.CloseDocuments(true);
    m_pending.clear();
}

std::vector<ws::OpenDocumentInfo> WxWorkspaceHost::DocumentsInSelectorOrder() const
{
    std::vector<wxDocument*> ordered;
    // A document already listed keeps its first position, so the tab order wins over the manager's
    // order.
    auto add = [&ordered](wxDocument* doc) {
        if (doc && std::find(ordered.begin(), ordered.end(), doc) == ordered.end()) ordered.push_back(doc);
    };
    for (auto* doc : m_shell.DocumentsInTabOrder())
        add(doc);
    // Documents without a tab (a view in a window of its own) follow in the manager's order.
    for (auto* node = m_manager.GetDocuments().GetFirst(); node; node = node->GetNext())
        add(static_cast<wxDocument*>(node->GetData()));
    std::vector<ws::OpenDocumentInfo> result;
    result.reserve(ordered.size());
    for (auto* doc : ordered)
        result.push_back({ PathNameOf(doc), ViewStateOf(doc) });
    return result;
}

// ---- opening a record's files

ws::DocumentHandle WxWorkspaceHost::OpenDocument(const fs::path& path)
{
    return HandleOf(m_shell.OpenDocument(path));
}

void WxWorkspaceHost::SetFirstActivationState(ws::DocumentHandle document, const ws::ViewState& state)
{
    auto* doc = DocumentOf(document);
    // The state is kept only for an open document that has an editor; otherwise it is dropped.
    if (IsOpen(doc) && EditorOf(doc)) m_pending[doc] = state;
}

CHtmEditDoc* WxWorkspaceHost::NewDocumentOfTemplateFor(const fs::path& name)
{
    wxDocTemplate* type = m_manager.FindTemplateForPath(PathText(name));
    // When no template matches the path, the first registered template is used; with no templates
    // there is no document.
    if (!type)
        type = m_manager.GetTemplates().empty()
            ? nullptr
            : static_cast<wxDocTemplate*>(m_manager.GetTemplates().GetFirst()->GetData());
    if (!type) return nullptr;
    // Registers the document with the manager and makes its view; nothing is read.
    wxDocument* created = type->CreateDocument(wxString(), wxDOC_NEW | wxDOC_SILENT);
    auto* doc = dynamic_cast<CHtmEditDoc*>(created);
    // A document of another class is closed again, so no stray document stays registered.
    if (!doc) {
        if (created) m_manager.CloseDocument(created, true);
        return nullptr;
    }
    // If initialising the new document fails, it is closed and null is returned.
    if (!doc->OnNewDocument()) {
        m_manager.CloseDocument(doc, true);
        return nullptr;
    }
    return doc;
}

ws::DocumentHandle WxWorkspaceHost::CreatePlaceholder(
    const fs::path& pathName, bool addToRecent, const ws::CPersistFileInfo& entry)
{
    auto* doc = NewDocumentOfTemplateFor(pathName);
    // Without a document, the empty handle is returned.
    if (!doc) return {};
    // The placeholder is marked not loaded, given the path and left unmodified. Its stored view
    // state waits for its first activation.
    doc->SetFlag(docs::DF_NOT_LOADED, true);
    doc->SetPathName(PathText(pathName));
    doc->Modify(false);
    if (addToRecent) m_manager.AddFileToHistory(PathText(pathName));
    m_pending[doc] = entry.view;
    return HandleOf(doc);
}

ws::DocumentHandle WxWorkspaceHost::CreateDocumentFor(const fs::path& name)
{
    return HandleOf(NewDocumentOfTemplateFor(name));
}

bool WxWorkspaceHost::LoadDocumentFrom(ws::DocumentHandle document, const fs::path& file)
{
    auto* doc = DocumentOf(document);
    return IsOpen(doc) && doc->OnOpenDocument(PathText(file));
}

void WxWorkspaceHost::FinishRemoteDocument(
    ws::DocumentHandle document, const fs::path& pathName, bool loaded, const ws::CPersistFileInfo& entry)
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(DocumentOf(document));
    if (!IsOpen(doc)) return;
    // Unlike a placeholder, the not-loaded flag is cleared when the file was fetched and set when
    // it was not.
    doc->Modify(false);
    doc->SetPathName(PathText(pathName));
    doc->SetFlag(docs::DF_NOT_LOADED, !loaded);
    m_pending[doc] = entry.view;
}

void WxWorkspaceHost::ActivateDocument(ws::DocumentHandle document)
{
    auto* doc = DocumentOf(document);
    if (!IsOpen(doc)) return;
    auto* view = doc->GetFirstView();
    if (!view) return;
    // A view inside an AUI MDI child is activated through that frame; any other view is activated
    // directly.
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()))
        child->Activate();
    else
        view->Activate(true);
    // The waiting state is applied right after activation rather than at the next idle event.
    ApplyPendingState(doc);
}

void WxWorkspaceHost::CloseDocuments(std::span<const ws::DocumentHandle> documents)
{
    for (const auto handle : documents) {
        auto* doc = DocumentOf(handle);
        // The waiting state is erased even for a handle that is no longer open.
        m_pending.erase(doc);
        if (IsOpen(doc)) m_manager.CloseDocument(doc, true);
    }
}

void WxWorkspaceHost::LockWindowUpdates(bool locked)
{
    if (!m_frame) return;
    if (locked) {
        // Locks are counted so that each unlock thaws once and the destructor can release any that
        // remain. An unlock with no lock held does nothing.
        m_frame->Freeze();
        ++m_locks;
    } else if (m_locks > 0) {
        --m_locks;
        m_frame->Thaw();
    }
}

void WxWorkspaceHost::ClearOutput()
{
    m_shell.ClearOutput();
}

void WxWorkspaceHost::AppendOutputLine(std::u16string_view line)
{
    // Each line is sent with its own newline.
    m_shell.AppendOutput(std::u16string(line) + u"\n");
}

// ---- the frame

ws::FrameState WxWorkspaceHost::CaptureFrameState()
{
    // The layout of full screen is a passing state: the shell gives the one the user returns to.
    return ws::FrameState { m_shell.SaveLayout() };
}

void WxWorkspaceHost::ApplyFrameState(const ws::FrameState& state)
{
    // An empty layout leaves the frame as it is.
    if (!state.layout.empty()) m_shell.LoadLayout(state.layout);
}

// ---- the application

void WxWorkspaceHost::BeginBatch()
{
    m_shell.BeginBatch();
}

void WxWorkspaceHost::EndBatch()
{
    m_shell.EndBatch();
}

bool WxWorkspaceHost::IsBatchLoading() const
{
    return m_shell.IsBatchLoading();
}

void WxWorkspaceHost::SetWaitCursor(bool on)
{
    // Asking for the state already set does nothing, which keeps the begin and end calls paired.
    if (on == m_busy) return;
    m_busy = on;
    if (on)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

fs::path WxWorkspaceHost::OpenProjectPath() const
{
    // Always gives an empty path.
    return {};
}

void WxWorkspaceHost::SetMainTitle(const fs::path& shownPath, bool changed)
{
    m_shell.SetMainTitle(PathText(shownPath), changed);
}

} // namespace nw::workspace::ui
