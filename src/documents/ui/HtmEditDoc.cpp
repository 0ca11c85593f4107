// Loading and saving go through the same pipeline as nimbra-cli; failures leave document and file as they
// were.
#include "documents/ui/HtmEditDoc.h"

#include "base/core/CodePages.h"
#include "base/core/Settings.h"
#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/PaneEvents.h"
#include "base/ui/Shell.h"
#include "base/ui/StcPlainStyling.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentErrors.h"
#include "documents/core/DocumentFile.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/DocumentState.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/LanguageTemplate.h"
#include "documents/core/RemoteDocuments.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/OutlineRunner.h"

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stc/stc.h>

wxIMPLEMENT_DYNAMIC_CLASS(CHtmEditDoc, wxDocument);

namespace docs = nw::documents;
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

constexpr std::uint64_t kProgressFromBytes = 8u << 20; // smaller files load without a progress window
constexpr std::size_t kLongLineBytes = 64 * 1024; // lines this long are costly to lay out

std::filesystem::path ToPath(const wxString& file)
{
    return docs::PathFromText(FromWx(file));
}

} // namespace

CHtmEditDoc::CHtmEditDoc()
{
    m_nBackupMode = nw::Read(nw::ui::AppSettings(), docs::keys::BackupMode);
    for (const auto id : { docs::cmd::LineEndCrLf, docs::cmd::LineEndCr, docs::cmd::LineEndLf }) {
        Bind(wxEVT_MENU, &CHtmEditDoc::OnLineEndCommand, this, id.value);
        Bind(wxEVT_UPDATE_UI, &CHtmEditDoc::OnUpdateLineEnd, this, id.value);
    }
    Bind(wxEVT_MENU, &CHtmEditDoc::OnEncodingCommand, this, docs::cmd::EncodingAnsi.value,
        docs::cmd::EncodingRangeLast.value);
    Bind(wxEVT_UPDATE_UI, &CHtmEditDoc::OnUpdateEncoding, this, docs::cmd::EncodingAnsi.value,
        docs::cmd::EncodingRangeLast.value);
    Bind(wxEVT_UPDATE_UI, &CHtmEditDoc::OnUpdateEncoding, this, docs::cmd::EncodingForSaving.value);
    Bind(wxEVT_MENU, &CHtmEditDoc::OnReopenWithEncoding, this, docs::cmd::ReopenUtf8.value,
        docs::cmd::ReopenLast.value);
    Bind(wxEVT_UPDATE_UI, &CHtmEditDoc::OnUpdateReopenWithEncoding, this, docs::cmd::ReopenUtf8.value,
        docs::cmd::ReopenLast.value);
    Bind(wxEVT_UPDATE_UI, &CHtmEditDoc::OnUpdateSave, this, wxID_SAVE);
    Bind(wxEVT_MENU, &CHtmEditDoc::OnSaveAsToFtp, this, docs::cmd::SaveAsToFtp.value);
    Bind(wxEVT_UPDATE_UI, &CHtmEditDoc::OnUpdateSaveAsToFtp, this, docs::cmd::SaveAsToFtp.value);
    docs::ui::BindDocumentCommands(*this);
}

CHtmEditDoc::~CHtmEditDoc() = default;

const docs::LanguageTemplate* CHtmEditDoc::Language() const
{
    const auto& language = docs::ui::EnvironmentOf(this).language;
    return language ? language(*this) : nullptr;
}

bool CHtmEditDoc::OnCloseDocument()
{
    if (m_outline) m_outline->Free();
    // The toolkit closes a document once itself and once more through its last view: the rules run once.
    const auto& closing = docs::ui::EnvironmentOf(this).closing;
    if (!m_closeRulesRan && closing) {
        m_closeRulesRan = true;
        closing(*this);
    }
    return wxDocument::OnCloseDocument();
}

void CHtmEditDoc::UpdateOutline(bool forced)
{
    if (!forced && m_large) return;
    if (!m_outline) m_outline = std::make_unique<docs::ui::OutlineRunner>();
    docs::ui::OutlineJob job;
    if (const auto* language = Language()) {
        job.parser = language->outlineParser;
        job.languageName = language->name;
    }
    job.fileName = HasPath() ? FromWx(wxFileName(GetFilename()).GetFullName()) : FromWx(GetTitle());
    const auto text = [this] {
        const auto* editor = GetEditor();
        if (!editor) return std::string();
        const char* bytes = editor->GetCharacterPointer();
        return bytes ? std::string(bytes, static_cast<std::size_t>(editor->GetLength())) : std::string();
    };
    const auto notify = [this](const docs::DocumentOutline::Result&) {
        if (const auto& changed = docs::ui::EnvironmentOf(this).outlineChanged) changed(*this);
    };
    const auto& environment = docs::ui::EnvironmentOf(this);
    const bool shown = environment.outlineShown && environment.outlineShown(*this);
    std::function<void(docs::OutlineTree&)> record;
    if (environment.recordOutlineState)
        record
            = [this, &environment](docs::OutlineTree& tree) { environment.recordOutlineState(*this, tree); };
    const auto outcome = m_outline->Request(job, forced, shown, text, record, notify);
    if (const auto& changed = docs::ui::EnvironmentOf(this).outlineChanged;
        outcome == docs::ui::OutlineRunner::Outcome::Cleared && changed)
        changed(*this);
}

const std::optional<docs::OutlineTree>& CHtmEditDoc::OutlineTree() const
{
    static const std::optional<docs::OutlineTree> none;
    return m_outline ? m_outline->Tree() : none;
}

bool CHtmEditDoc::IsOutlineBusy() const
{
    return m_outline && m_outline->Busy();
}

CHtmEditView* CHtmEditDoc::GetEditView() const
{
    return dynamic_cast<CHtmEditView*>(GetFirstView());
}

wxStyledTextCtrl* CHtmEditDoc::GetEditor() const
{
    const auto* view = GetEditView();
    return view ? view->GetEditor() : nullptr;
}

void CHtmEditDoc::SetFlag(std::uint32_t flag, bool on) noexcept
{
    m_nDocFlags = docs::WithFlag(m_nDocFlags, static_cast<docs::DocumentFlags>(flag), on);
}

bool CHtmEditDoc::IsRemote() const noexcept
{
    return docs::HasFlag(m_nDocFlags, docs::DF_REMOTE);
}

std::u16string CHtmEditDoc::EncodingPaneText() const
{
    return docs::EncodingIndicator(m_encoding, docs::ReadAnsiCodePage(nw::ui::AppSettings()));
}

bool CHtmEditDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument()) return false;
    // A new document is saved in the encoding and with the line ends the options give.
    m_encoding = docs::ReadNewDocumentEncoding(nw::ui::AppSettings());
    m_savedEncoding = m_encoding;
    if (auto* editor = GetEditor()) editor->SetEOLMode(nw::ui::StcEolMode(m_encoding.lineEnd));
    // The type's name for new documents, or the platform's.
    SetTitle(ToWx(docs::NewDocumentTitle(Language())));
    UpdateTitle();
    return true;
}

nw::AskAnswer CHtmEditDoc::AskToSave()
{
    if (!IsModified()) return nw::AskAnswer::Yes;
    nw::Question question;
    question.text = FromWx(wxString::Format(_("Do you want to save changes to %s?"), GetUserReadableName()));
    question.buttons = nw::AskButtons::YesNoCancel;
    question.icon = nw::AskIcon::Question;
    const auto answer = docs::ui::AskFor(this).Ask(question);
    if (answer == nw::AskAnswer::Yes) return Save() ? nw::AskAnswer::Yes : nw::AskAnswer::Cancel;
    return answer == nw::AskAnswer::No ? nw::AskAnswer::No : nw::AskAnswer::Cancel;
}

bool CHtmEditDoc::OnSaveModified()
{
    switch (AskToSave()) {
    case nw::AskAnswer::Cancel:
        return false;
    case nw::AskAnswer::No:
        Modify(false);
        return true;
    default:
        return true;
    }
}

bool CHtmEditDoc::IsModified() const
{
    const auto* editor = GetEditor();
    return wxDocument::IsModified() || (editor && editor->GetModify());
}

void CHtmEditDoc::Modify(bool modified)
{
    m_nDocFlags = docs::FlagsAfterModify(m_nDocFlags, modified);
    const bool changed = modified != wxDocument::IsModified();
    wxDocument::Modify(modified);
    auto* editor = GetEditor();
    // Setting the save point fires the save-point event again: only do it when it changes something.
    if (!modified && editor && editor->GetModify()) editor->SetSavePoint();
    if (changed) UpdateTitle();
}

wxString CHtmEditDoc::GetUserReadableName() const
{
    if (!HasPath()) return wxDocument::GetUserReadableName();
    const bool showFullPath = nw::Read(nw::ui::AppSettings(), docs::keys::ShowFullPath) != 0;
    return ToWx(docs::ComputeTitle(FromWx(GetTitle()), m_path, showFullPath, false));
}

void CHtmEditDoc::UpdateTitle()
{
    // The frames show the readable name plus " *" while modified.
    const wxString title = GetUserReadableName() + (IsModified() ? " *" : "");
    for (auto* node = GetViews().GetFirst(); node; node = node->GetNext()) {
        auto* frame = static_cast<wxView*>(node->GetData())->GetFrame();
        if (!frame) continue;
        if (const auto& setter = docs::ui::EnvironmentOf(this).titleSetter) {
            setter(frame, title);
        } else if (frame->GetLabel() != title) {
            frame->SetLabel(title);
        }
    }
}

void CHtmEditDoc::SetPathName(const wxString& path, bool notifyViews)
{
    m_path = docs::SplitDocumentPath(ToPath(path));
    SetFlag(docs::DF_REMOTE, m_path.remote);
    wxDocument::SetFilename(ToWx(docs::PathToText(m_path.localPath)), notifyViews);
    SetTitle(wxFileName(GetFilename()).GetFullName());
    if (nw::Read(nw::ui::AppSettings(), docs::keys::LockOpenFiles) != 0) LockFile(GetFilename());
    UpdateTitle();
}

void CHtmEditDoc::LockFile(const wxString& path)
{
    if (path.empty() || !wxFileExists(path)
        || nw::Read(nw::ui::AppSettings(), docs::keys::LockOpenFiles) == 0)
        return;
    if (const auto error = m_fileLock.Lock(ToPath(path)))
        nw::Tell(docs::ui::AskFor(this),
            FromWx(wxString::Format(_("Cannot lock \"%s\": %s"), path, wxString(error.message()))));
}

void CHtmEditDoc::UnlockFile()
{
    m_fileLock.Unlock();
}

void CHtmEditDoc::ReportError(int error, int errorNumber, const wxString& file, bool saving) const
{
    const auto kind = static_cast<docs::DocumentError>(error);
    if (kind == docs::DocumentError::Cancelled || kind == docs::DocumentError::None) return;
    const auto text = docs::MessageFor(
        kind, ToPath(file), saving, errorNumber ? docs::SystemErrorText(errorNumber) : u"");
    if (!text.empty()) nw::Tell(docs::ui::AskFor(this), text);
}

bool CHtmEditDoc::OnOpenDocument(const wxString& file)
{
    if (const auto address = docs::FtpAddressToOpen(FromWx(file))) {
        // Remote documents come through the internet library; without it the port says why not. A stored
        // document path ("address?local copy") gives the port the address alone.
        auto result = docs::RemoteDocuments().Open(*address);
        if (!result.Ok()) {
            if (result.status != docs::RemoteStatus::Cancelled)
                nw::Tell(docs::ui::AskFor(this), result.message);
            return false;
        }
        if (!LoadFile(ToWx(docs::PathToText(result.localCopy)))) return false;
        // Saved before the name: the title takes the path only from a document that is on disk.
        SetDocumentSaved(true);
        SetPathName(ToWx(docs::PathToText(docs::JoinDocumentPath(result.address, result.localCopy))), true);
        Modify(false);
        UpdateAllViews();
        SetFlag(docs::DF_MODIFIED_SINCE_OPEN, false);
        SetFlag(docs::DF_NOT_LOADED, false);
        nw::ui::NoteOpenedDocument(ToWx(result.address));
        return true;
    }
    if (!LoadFile(file)) return false;
    SetDocumentSaved(true);
    // Reading a remote document's local copy again (a reload) keeps the document the server's.
    if (IsRemote() && ToPath(file) == m_path.localPath)
        SetPathName(ToWx(docs::PathToText(docs::JoinDocumentPath(m_path))), true);
    else
        SetPathName(file, true);
    Modify(false);
    UpdateAllViews();
    SetFlag(docs::DF_MODIFIED_SINCE_OPEN, false);
    SetFlag(docs::DF_NOT_LOADED, false);
    nw::ui::NoteOpenedDocument(IsRemote() ? ToWx(m_path.remoteUrl) : file);
    return true;
}

bool CHtmEditDoc::LoadFile(const wxString& file, const std::optional<nw::EncodingState>& chosen)
{
    auto* editor = GetEditor();
    if (!editor) return false;
    auto& settings = nw::ui::AppSettings();
    docs::LoadOptions options;
    options.ansiPage = docs::ReadAnsiCodePage(settings);
    options.plainAsciiIsAnsi = nw::Read(settings, docs::keys::PlainAsciiAsAnsi) != 0;
    options.chosen = chosen;
    const auto path = ToPath(file);
    // Only a regular file is read: anything else is refused before it is opened (a pipe would block
    // until a writer came) and before the editor's text is touched.
    const auto check = docs::CheckDocumentFile(path);
    if (!check.Ok()) {
        ReportError(static_cast<int>(check.error), check.errorNumber, file, false);
        return false;
    }
    const std::uintmax_t size = check.size;

    // Big files show progress and can be cancelled; the window keeps painting meanwhile.
    std::unique_ptr<wxProgressDialog> progress;
    std::atomic<bool> cancel { false };
    if (size != static_cast<std::uintmax_t>(-1) && size >= kProgressFromBytes) {
        progress = std::make_unique<wxProgressDialog>(_("Opening"),
            wxString::Format(_("Opening %s..."), file), 1000, wxGetTopLevelParent(editor),
            wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        options.cancel = &cancel;
        options.progress = [&](docs::LoadPhase, std::uint64_t done, std::uint64_t total) {
            const int value = total ? static_cast<int>(std::min<std::uint64_t>(999, done * 1000 / total)) : 0;
            if (!progress->Update(value)) cancel = true;
        };
    }
    const bool large = size != static_cast<std::uintmax_t>(-1)
        && docs::IsLargeFile(size, docs::ReadLargeFileThreshold(settings));

    const bool readOnly = editor->GetReadOnly();
    // Change notifications would copy every piece into a toolkit string for listeners that don't need it:
    // nobody listens while the text comes in.
    const int eventMask = editor->GetModEventMask();
    editor->SetModEventMask(0);
    // A reload that fails must leave the text the user had: keep it until the new text is in.
    std::string previous;
    const bool wasModified = editor->GetModify();
    if (editor->GetLength() > 0) previous.assign(editor->GetCharacterPointer(), editor->GetLength());
    editor->SetReadOnly(false);
    editor->SetUndoCollection(false);
    editor->ClearAll();
    if (large) editor->SetLexer(wxSTC_LEX_NULL);
    // Room for the whole text at once: each time the editor grows its buffers it holds the old and the new
    // copy. The text's length is foreseen from the first pieces, while the buffers are still small: in
    // UTF-8 it is the file's, in other encodings it follows the pieces' ratio. The room is kept close to
    // the text: spare room costs nothing until an edit near the start moves the text into it.
    const std::uint64_t known = size != static_cast<std::uintmax_t>(-1) ? size : 0;
    std::uint64_t room = 0;
    const auto reserve = [&](std::uint64_t bytes) {
        bytes = std::min<std::uint64_t>(bytes + 4096, (1u << 31) - 4096);
        if (bytes <= room) return;
        editor->Allocate(static_cast<int>(bytes));
        room = bytes;
    };
    std::uint64_t fileDone = 0;
    std::uint64_t textDone = 0;
    options.progress = [&fileDone, report = std::move(options.progress)](
                           docs::LoadPhase phase, std::uint64_t done, std::uint64_t total) {
        if (phase == docs::LoadPhase::Decoding) fileDone = done;
        if (report) report(phase, done, total);
    };
    // Pieces go straight into the editor: the text is never held twice.
    docs::LongestLineMeter lines;
    const auto result = docs::LoadDocumentFile(path, options, [&](std::string_view piece) {
        if (fileDone > 0 && known > fileDone) {
            const std::uint64_t foreseen = std::max(known * textDone / fileDone, textDone + piece.size());
            // A second guess means the ratio changed: leave some slack so as not to grow at every piece.
            if (foreseen > room) reserve(room == 0 ? foreseen : foreseen + foreseen / 32);
        }
        textDone += piece.size();
        editor->AppendTextRaw(piece.data(), static_cast<int>(piece.size()));
        lines.Feed(piece);
    });
    const std::size_t longestLine = lines.Longest();
    progress.reset();
    editor->SetModEventMask(eventMask);
    editor->SetUndoCollection(true);
    CHtmEditView::FitLineNumberMargin(*editor);
    if (!result.Ok()) {
        editor->ClearAll();
        if (!previous.empty()) editor->AppendTextRaw(previous.data(), static_cast<int>(previous.size()));
        editor->EmptyUndoBuffer();
        if (!wasModified) editor->SetSavePoint();
        editor->SetReadOnly(readOnly);
        ReportError(static_cast<int>(result.error), result.errorNumber, file, false);
        return false;
    }
    m_encoding = result.state;
    m_savedEncoding = m_encoding;
    // A line of megabytes is shown like a large file: colouring it would mean measuring it piece by piece.
    m_large = large || longestLine >= nw::ui::kHugeLineBytes;
    editor->SetEOLMode(nw::ui::StcEolMode(m_encoding.lineEnd));
    // A file with mixed line ends shows, and later saves, the line ends of its first line break.
    if (!large) editor->ConvertEOLs(nw::ui::StcEolMode(m_encoding.lineEnd));
    if (auto* view = GetEditView())
        view->ApplyEditorSetup(ToWx(docs::PathToText(docs::SplitDocumentPath(path).localPath)));
    if (m_large) editor->SetWrapMode(wxSTC_WRAP_NONE);
    // Styled now, before the caret's line is laid out: unstyled, a huge line would be measured the slow way.
    if (longestLine >= nw::ui::kHugeLineBytes) editor->Colourise(0, -1);
    if (longestLine >= kLongLineBytes) {
        // The editor measures a whole line to lay it out; a line of megabytes takes seconds. Keeping every
        // layout and many more measured pieces makes that happen once instead of at each repaint.
        editor->SetLayoutCache(wxSTC_CACHE_DOCUMENT);
        editor->SetPositionCacheSize(65536);
    }
    editor->EmptyUndoBuffer();
    editor->SetSavePoint();
    editor->GotoPos(0);
    editor->SetReadOnly(readOnly);
    if (result.invalid.count > 0)
        nw::Tell(docs::ui::AskFor(this),
            FromWx(wxString::Format(
                _("\"%s\" holds %zu byte sequence(s) that are not valid in its encoding; they "
                  "show as \uFFFD and saving will write that character instead."),
                file, result.invalid.count)));
    return true;
}

bool CHtmEditDoc::SaveTo(const wxString& file, bool& cancelled)
{
    cancelled = false;
    auto* editor = GetEditor();
    if (!editor) return false;
    auto& settings = nw::ui::AppSettings();
    const auto page = docs::ReadAnsiCodePage(settings);
    const std::string_view text(editor->GetCharacterPointer(), static_cast<std::size_t>(editor->GetLength()));
    docs::SaveOptions options;
    options.backupMode = m_nBackupMode;
    options.savedOnce = docs::HasFlag(m_nDocFlags, docs::DF_SAVED_ONCE);
    // The saved file replaces the locked one: release it and lock the new file afterwards.
    const bool relock = m_fileLock.Locked();
    m_fileLock.Unlock();
    auto outcome = docs::SaveDocumentFile(ToPath(file), text, m_encoding, page, options);
    if (outcome.error == docs::DocumentError::Unrepresentable) {
        const auto question = docs::UnrepresentableSaveQuestion(
            outcome.unrepresentable, m_encoding, page, outcome.firstUnrepresentable);
        const auto answer = docs::ui::AskFor(this).Ask(question);
        if (answer != nw::AskAnswer::Yes && answer != nw::AskAnswer::No) {
            cancelled = true;
            if (relock) LockFile(GetFilename());
            return false;
        }
        // UTF-8 holds every character; the line ends stay.
        if (answer == nw::AskAnswer::Yes)
            m_encoding = { nw::EncodingKind::Utf8, false, m_encoding.lineEnd };
        else
            options.lossy = true;
        outcome = docs::SaveDocumentFile(ToPath(file), text, m_encoding, page, options);
    }
    if (relock) LockFile(file);
    if (!outcome.Ok()) {
        ReportError(static_cast<int>(outcome.error), outcome.errorNumber, file, true);
        return false;
    }
    SetFlag(docs::DF_SAVED_ONCE, true);
    SetFlag(docs::DF_NOT_LOADED, false);
    m_savedEncoding = m_encoding;
    return true;
}

bool CHtmEditDoc::OnSaveDocument(const wxString& file)
{
    if (file.empty()) return false;
    bool cancelled = false;
    // "address?local copy" saves to that address; the own local copy of a remote document saves to the
    // document's address.
    auto target = docs::SplitDocumentPath(ToPath(file));
    if (!target.remote && IsRemote() && target.localPath == m_path.localPath) target = m_path;
    if (target.remote) return SaveRemote(target);
    if (!SaveTo(file, cancelled)) return false;
    Modify(false);
    SetDocumentSaved(true);
    SetPathName(file);
    if (const auto& saved = docs::ui::EnvironmentOf(this).saved) saved(*this);
    return true;
}

bool CHtmEditDoc::SaveRemote(const docs::DocumentPath& target)
{
    // Written to the local copy, then uploaded. When the upload fails the document stays modified, the
    // local copy keeps the text, and the user is told. A file that someone else changed on the server
    // since it was downloaded is not overwritten unasked.
    const auto choice = docs::RemoteDocuments().CheckServerCopy(target.remoteUrl);
    if (choice == docs::ServerCopyChoice::Cancel) return false;
    const wxString local = ToWx(docs::PathToText(target.localPath));
    bool cancelled = false;
    if (!SaveTo(local, cancelled)) return false;
    if (choice == docs::ServerCopyChoice::LocalOnly) {
        // The edits are safe in the local copy and closing may go on; the document stays modified
        // because the server does not have them.
        if (!(target == m_path)) SetPathName(ToWx(docs::PathToText(docs::JoinDocumentPath(target))));
        nw::ui::Shell().ShowStatusMessage(ToWx(docs::SavedLocallyOnlyText(target.localPath)));
        return true;
    }
    const auto uploaded = docs::RemoteDocuments().Save(target.remoteUrl, target.localPath);
    if (!uploaded.Ok()) {
        if (uploaded.status != docs::RemoteStatus::Cancelled)
            nw::Tell(docs::ui::AskFor(this), uploaded.message);
        return false;
    }
    Modify(false);
    SetDocumentSaved(true);
    if (!(target == m_path)) SetPathName(ToWx(docs::PathToText(docs::JoinDocumentPath(target))));
    if (const auto& saved = docs::ui::EnvironmentOf(this).saved) saved(*this);
    return true;
}

bool CHtmEditDoc::Save()
{
    if (docs::HasFlag(m_nDocFlags, docs::DF_NOT_LOADED)) return false;
    // An encoding or line end chosen since the last save is a change the file does not have yet.
    if (!IsModified() && GetDocumentSaved() && m_encoding == m_savedEncoding) return true;
    if (!HasPath()) return SaveAs();
    return OnSaveDocument(GetFilename());
}

bool CHtmEditDoc::SaveAs()
{
    auto* docTemplate = GetDocumentTemplate();
    // An untitled document proposes the name it shows ("unnamed"), not an empty one.
    wxString proposed = !HasPath() ? GetUserReadableName() : wxFileName(GetFilename()).GetFullName();
    if (!HasPath()) {
        if (auto* editor = GetEditor())
            if (auto name = docs::ProposedNameFromPage(
                    nw::Utf8ToUtf16(std::string_view(editor->GetCharacterPointer(), editor->GetLength()))))
                proposed = ToWx(*name);
        if (docTemplate && !docTemplate->GetDefaultExtension().empty()
            && wxFileName(proposed).GetExt().empty())
            proposed += "." + docTemplate->GetDefaultExtension();
    }
    const wxString folder = !HasPath() ? wxString() : wxFileName(GetFilename()).GetPath();
    const wxString filter = docTemplate && docTemplate->GetFileFilter() != "*"
        ? docTemplate->GetDescription() + " (" + docTemplate->GetFileFilter() + ")|"
            + docTemplate->GetFileFilter() + "|" + _("All files") + " (*)|*"
        : _("All files") + " (*)|*";
    nw::ui::SaveFileRequest request { wxGetTopLevelParent(GetEditor()), folder, proposed, filter,
        docTemplate ? docTemplate->GetDefaultExtension() : wxString(),
        static_cast<int>(docs::OrdinalFromState(m_encoding)) };
    if (docs::HasFlag(m_nDocFlags, docs::DF_SAVE_TO_FTP))
        request.side = nw::ui::SaveFileRequest::Side::Ftp;
    else if (docs::HasFlag(m_nDocFlags, docs::DF_SAVE_LOCAL))
        request.side = nw::ui::SaveFileRequest::Side::Local;
    const auto choice = nw::ui::ChooseSaveTarget(request);
    if (!choice) return false;
    wxString path = choice->target;
    if (docTemplate && wxFileName(path).GetExt().empty() && !docTemplate->GetDefaultExtension().empty())
        path += "." + docTemplate->GetDefaultExtension();

    // A failed Save As leaves the path name and the encoding as they were.
    const nw::EncodingState previous = m_encoding;
    if (auto state = docs::StateFromOrdinal(choice->encodingOrdinal, m_encoding.lineEnd)) {
        // ANSI again keeps the code page the file was read in.
        if (state->kind == nw::EncodingKind::Ansi && previous.kind == nw::EncodingKind::Ansi)
            state->page = previous.page;
        m_encoding = *state;
    }
    if (const auto address = docs::FtpAddressToOpen(FromWx(path))) {
        if (!SaveAsRemote(*address)) {
            m_encoding = previous;
            return false;
        }
        UpdateAllViews();
        return true;
    }
    if (!OnSaveDocument(path)) {
        m_encoding = previous;
        return false;
    }
    if (auto* manager = GetDocumentManager()) manager->AddFileToHistory(path);
    UpdateAllViews();
    // The Files pane lists the new file when it shows its folder.
    BroadcastFileOperation(nw::ui::Shell().MainWindow(), std::filesystem::path(path.utf8_string()));
    return true;
}

bool CHtmEditDoc::SaveAsRemote(const std::u16string& address)
{
    // The text goes to the address's local copy first, then up to the server, as any save of a remote
    // document does. A failed upload leaves the document with its old name, still modified, and the
    // copy written.
    const auto place = docs::RemoteDocuments().LocalCopyOf(address);
    if (!place || place->localCopy.empty()) {
        nw::Tell(docs::ui::AskFor(this), docs::RemoteNotAvailableText());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(place->localCopy.parent_path(), error);
    return SaveRemote(docs::SplitDocumentPath(docs::JoinDocumentPath(address, place->localCopy)));
}

void CHtmEditDoc::OnLineEndCommand(wxCommandEvent& event)
{
    if (auto mode = docs::LineEndOfCommand(nw::CmdId { event.GetId() })) {
        m_encoding.lineEnd = *mode;
        // The text follows the chosen mode so what is seen is what the next save writes.
        if (auto* editor = GetEditor()) {
            editor->SetEOLMode(nw::ui::StcEolMode(*mode));
            if (!m_large) editor->ConvertEOLs(nw::ui::StcEolMode(*mode));
        }
    }
}

void CHtmEditDoc::OnUpdateLineEnd(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(docs::IsLineEndCommandChecked(nw::CmdId { event.GetId() }, m_encoding.lineEnd));
}

void CHtmEditDoc::OnEncodingCommand(wxCommandEvent& event)
{
    if (auto state = docs::EncodingAfterCommand(nw::CmdId { event.GetId() }, m_encoding)) m_encoding = *state;
}

void CHtmEditDoc::OnUpdateEncoding(wxUpdateUIEvent& event)
{
    if (event.GetId() == docs::cmd::EncodingForSaving.value) {
        event.Enable(false); // a caption
        return;
    }
    event.Check(docs::IsEncodingCommandChecked(nw::CmdId { event.GetId() }, m_encoding));
}

void CHtmEditDoc::OnReopenWithEncoding(wxCommandEvent& event)
{
    const auto chosen = docs::ReopenEncodingOf(nw::CmdId { event.GetId() });
    if (!chosen || !HasPath() || IsRemote()) return;
    if (IsModified()) {
        nw::Question question;
        question.text
            = nw::FormatString(docs::DocumentText(docs::str::ReopenDiscards), { FromWx(GetFilename()) });
        question.buttons = nw::AskButtons::YesNo;
        question.icon = nw::AskIcon::Warning;
        question.id = docs::str::ReopenDiscards;
        question.defaultAnswer = nw::AskAnswer::No;
        if (docs::ui::AskFor(this).Ask(question) != nw::AskAnswer::Yes) return;
    }
    // The line ends stay as the file has them; the caret goes back near where it was.
    auto* editor = GetEditor();
    const int line = editor ? editor->GetCurrentLine() : 0;
    if (!LoadFile(GetFilename(), *chosen)) return;
    Modify(false);
    if (editor) editor->GotoLine(std::min(line, std::max(0, editor->GetLineCount() - 1)));
    UpdateAllViews();
}

void CHtmEditDoc::OnUpdateReopenWithEncoding(wxUpdateUIEvent& event)
{
    event.Enable(HasPath() && !IsRemote() && !docs::HasFlag(m_nDocFlags, docs::DF_NOT_LOADED));
    event.Check(docs::IsReopenChecked(
        nw::CmdId { event.GetId() }, m_encoding, docs::ReadAnsiCodePage(nw::ui::AppSettings())));
}

void CHtmEditDoc::OnUpdateSave(wxUpdateUIEvent& event)
{
    event.Enable(docs::IsSaveEnabled(m_nDocFlags));
}

void CHtmEditDoc::OnSaveAsToFtp(wxCommandEvent&)
{
    if (IsRemote()) {
        // Revert to the local state: the document keeps its local working copy only.
        SetPathName(ToWx(docs::PathToText(m_path.localPath)), true);
        return;
    }
    // Save As with its dialog open on the FTP side: the document goes to the chosen address (or, when
    // the user turns to the local side after all, to a local file) as any Save As does.
    SetFlag(docs::DF_SAVE_TO_FTP, true);
    (void)SaveAs();
    SetFlag(docs::DF_SAVE_TO_FTP, false);
}

void CHtmEditDoc::OnUpdateSaveAsToFtp(wxUpdateUIEvent& event)
{
    event.SetText(ToWx(docs::SaveAsToFtpMenuText(IsRemote())));
    // Reverting a remote document to its local copy needs no server; saving to one does.
    event.Enable(IsRemote() || docs::RemoteDocuments().Available());
}
