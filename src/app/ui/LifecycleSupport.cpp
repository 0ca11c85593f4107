// The window side of a document's lifecycle: outside changes and reload, HTML Tidy, pair files,
// document types and saving as a template.
#include "app/ui/LifecycleSupport.h"

#include "app/core/AppCommands.h"
#include "app/core/OutputNavigation.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/DocumentTemplates.h"
#include "app/ui/HtmEditApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WorkspaceBarWindow.h"
#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentErrors.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/DocumentState.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/core/SaveAsTemplate.h"
#include "documents/core/TidyRunner.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "html/ui/HtmlViewServices.h"

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <vector>

namespace nw::app::ui {

namespace docs = nw::documents;
namespace fs = std::filesystem;
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace {

fs::path ToPath(const wxString& file)
{
    return docs::PathFromText(FromWx(file));
}

wxString Text(StrId id)
{
    return ToWx(docs::LifecycleText(id));
}

// wx gives an untitled document a made-up file name ("unnamed1"); only a saved one has a real path.
bool HasPath(const wxDocument& doc)
{
    return doc.GetDocumentSaved() && !doc.GetFilename().empty();
}

wxString PathOf(const wxDocument& doc)
{
    // An untitled document gives an empty string, which the callers treat as having no file.
    return HasPath(doc) ? doc.GetFilename() : wxString();
}

const CLexDocTemplate* LexTemplateOf(const wxDocument& doc)
{
    // nullptr when the document's template is not a language template.
    return dynamic_cast<const CLexDocTemplate*>(doc.GetDocumentTemplate());
}

// The entry of the set that is the document's type; nullptr for "no type". Document templates keep
// their own copy of the language, so the two are matched by name.
const docs::LanguageTemplate* CurrentType(const wxDocument& doc, const docs::LanguageTemplateSet& set)
{
    const auto* lex = LexTemplateOf(doc);
    if (!lex) return nullptr;
    // The first entry with the same name is taken as the match.
    for (const auto& language : set.Templates())
        if (language.name == lex->Language().name) return &language;
    return nullptr;
}

} // namespace

// Saves happen in the document manager, the program's Save All and the child frames' autosave, none
// of which tells anyone. The observer notes which documents were modified before such an event and,
// once it has been handled, records the file time of those that got saved, so that the program's own
// writes never count as outside changes.
class LifecycleSupport::SaveObserver : public wxEventFilter {
public:
    // The filter is global from construction to destruction, so it sees the events of every window
    // while its owner lives.
    explicit SaveObserver(LifecycleSupport& owner) : m_owner(owner) { wxEvtHandler::AddFilter(this); }
    ~SaveObserver() override { wxEvtHandler::RemoveFilter(this); }

    // Never consumes an event: a snapshot may be taken, and the event goes on to its normal
    // handlers.
    int FilterEvent(wxEvent& event) override
    {
        if (IsSaveEvent(event)) Snapshot();
        return Event_Skip;
    }

private:
    struct State {
        wxDocument* doc;
        bool modified;
        wxString file;
    };

    // Save, Save As and Save All menu commands, and the child frames' autosave timer, count as
    // saves.
    static bool IsSaveEvent(const wxEvent& event)
    {
        const auto type = event.GetEventType();
        const int id = event.GetId();
        if (type == wxEVT_MENU) return id == wxID_SAVE || id == wxID_SAVEAS || id == nw::app::cmd::SaveAll.value;
        return type == wxEVT_TIMER && id == CChildFrame::kAutosaveTimerId;
    }

    // The snapshot is taken before the save handler runs, because filters see the event first; the
    // comparison is queued with CallAfter so it runs after that handler has returned.
    void Snapshot()
    {
        if (!m_owner.m_host.docManager) return;
        std::vector<State> before;
        for (auto* doc : m_owner.m_host.docManager->GetDocumentsVector())
            before.push_back({doc, doc->IsModified(), doc->GetFilename()});
        // The snapshot is captured by value because the lambda runs later, after this call has
        // returned.
        m_owner.CallAfter([this, before] {
            for (const auto& state : before) {
                // Documents closed in the meantime are skipped; IsOpen compares pointers only, so
                // a stale pointer is never dereferenced.
                if (!m_owner.IsOpen(state.doc)) continue;
                // A document counts as saved when it was modified before and is clean now; a
                // changed file name also counts, which catches Save As of an unmodified document.
                // Either way its new file time becomes the baseline.
                const bool saved = state.modified && !state.doc->IsModified();
                if (saved || state.doc->GetFilename() != state.file) m_owner.RecordDocument(state.doc);
            }
        });
    }

    LifecycleSupport& m_owner;
};

LifecycleSupport::LifecycleSupport(LifecycleHost host) : m_host(std::move(host))
{
    // Questions default to a message box owned by the main frame, returning the code of the
    // pressed button, such as wxYES or wxOK.
    m_ask = [this](const wxString& text, long style) {
        return wxMessageBox(text, _("Nimbra Writer"), style, static_cast<wxWindow*>(m_host.frame));
    };
    // Characters from the excluded list are refused as they are typed and the length is capped; a
    // cancelled dialog gives std::nullopt.
    m_askName = [this](const wxString& initial) -> std::optional<wxString> {
        wxTextEntryDialog dialog(static_cast<wxWindow*>(m_host.frame), _("Template name:"),
                                 _("Save This File As Template"), initial);
        wxTextValidator filter(wxFILTER_EXCLUDE_CHAR_LIST);
        filter.SetCharExcludes("<>*/\\\"':|");
        dialog.SetTextValidator(filter);
        dialog.SetMaxLength(static_cast<unsigned long>(docs::kMaxTemplateNameLength));
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.GetValue();
    };
    m_saveObserver = std::make_unique<SaveObserver>(*this);
}

LifecycleSupport::~LifecycleSupport() = default;

// Commands and update handlers are bound first; the activation hooks need the frame and are
// skipped without one.
void LifecycleSupport::Install()
{
    BindCommands();
    BindUpdates();
    auto* frame = m_host.frame;
    if (!frame) return;
    // Only activation, not deactivation, schedules a check; Skip keeps the frame's own activation
    // handling.
    frame->Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive()) ScheduleActivationCheck();
        event.Skip();
    });
    if (auto* client = frame->GetClientWindow()) {
        // A tab change in the MDI client also makes another document active, so it schedules the
        // same check.
        client->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& event) {
            ScheduleActivationCheck();
            event.Skip();
        });
    }
}

void LifecycleSupport::BindCommands()
{
    auto* frame = m_host.frame;
    if (!frame) return;
    // Turns a member function into a menu handler that runs it on the active document, and does
    // nothing when no CHtmEditDoc is active.
    const auto onDocument = [this](void (LifecycleSupport::*action)(CHtmEditDoc&)) {
        return [this, action](wxCommandEvent&) {
            if (auto* doc = ActiveDocument()) (this->*action)(*doc);
        };
    };
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        if (auto* doc = ActiveDocument()) (void)Reload(*doc);
    }, docs::cmd::ReloadNow.value);
    frame->Bind(wxEVT_MENU, onDocument(&LifecycleSupport::RunHtmlTidy), docs::cmd::HtmlTidy.value);
    frame->Bind(wxEVT_MENU, onDocument(&LifecycleSupport::OpenPairFile), docs::cmd::OpenPairFile.value);
    frame->Bind(wxEVT_MENU, onDocument(&LifecycleSupport::SaveAsTemplate), docs::cmd::SaveAsTemplate.value);
    // One handler covers the whole document-type id range; the event's id tells which type was
    // picked.
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        if (auto* doc = ActiveDocument()) ChangeDocumentType(*doc, CmdId{event.GetId()});
    }, docs::cmd::DocumentTypeFirst.value, docs::cmd::DocumentTypeLast.value);
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { RecompileLanguageTemplates(); },
                docs::cmd::RecompileLexerTemplates.value);
    frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        if (auto* doc = ActiveDocument()) doc->UpdateOutline(true);
    }, docs::cmd::UpdateOutline.value);
    // Both upload commands run the same action.
    for (const auto id : {docs::cmd::UploadCurrentFile, docs::cmd::Upload})
        frame->Bind(wxEVT_MENU, onDocument(&LifecycleSupport::UploadDocument), id.value);
    frame->Bind(wxEVT_MENU, onDocument(&LifecycleSupport::BrowseFileFolder), docs::cmd::BrowseFileFolder.value);
}

void LifecycleSupport::BindUpdates()
{
    auto* frame = m_host.frame;
    // Reload is enabled from the document's local path, whether it is remote, and its flags; with
    // no active document it is disabled.
    frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const auto* doc = ActiveDocument();
        bool enable = false;
        if (doc) {
            docs::DocumentPath path;
            path.localPath = ToPath(PathOf(*doc));
            path.remote = doc->IsRemote();
            enable = docs::IsReloadEnabled(path, doc->Flags());
        }
        event.Enable(enable);
    }, docs::cmd::ReloadNow.value);
    // HTML Tidy needs a language template with an HTML lexer and a saved file, because it works on
    // the file on disk.
    frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const auto* doc = ActiveDocument();
        const auto* lex = doc ? LexTemplateOf(*doc) : nullptr;
        event.Enable(lex && HasPath(*doc) && nw::html::ui::IsHtmlLexer(lex->Language().lexer));
    }, docs::cmd::HtmlTidy.value);
    // These commands need only some active document.
    for (const auto id : {docs::cmd::OpenPairFile, docs::cmd::SaveAsTemplate, docs::cmd::UpdateOutline,
                          docs::cmd::UploadCurrentFile, docs::cmd::Upload, docs::cmd::BrowseFileFolder})
        frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(ActiveDocument() != nullptr); },
                    id.value);
    // The type list is built with the current type so its items carry check marks; only the item
    // whose id matches this event is checked or unchecked.
    frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const auto* doc = ActiveDocument();
        const auto* manager = dynamic_cast<const CLexDocManager*>(m_host.docManager);
        event.Enable(doc && manager);
        if (!doc || !manager) return;
        const auto items = docs::DocumentTypeMenu(manager->Languages(), CurrentType(*doc, manager->Languages()));
        for (const auto& item : items)
            if (item.id.value == event.GetId()) event.Check(item.checked);
    }, docs::cmd::DocumentTypeFirst.value, docs::cmd::DocumentTypeLast.value);
}

wxMenu* LifecycleSupport::CreateDocumentTypeMenu() const
{
    auto* menu = new wxMenu;
    FillDocumentTypeMenu(*menu);
    // Rebuilt when the templates are read again; the menu bar owns it and outlives this object.
    m_typeMenu = menu;
    return menu;
}

// All items are removed first, so a refill after a reload keeps no item of a template that went
// away; the list is built with no current type, and the check marks come from the update handler.
void LifecycleSupport::FillDocumentTypeMenu(wxMenu& menu) const
{
    while (menu.GetMenuItemCount() > 0) menu.Destroy(menu.FindItemByPosition(0));
    const auto* manager = dynamic_cast<const CLexDocManager*>(m_host.docManager);
    if (!manager) return;
    for (const auto& item : docs::DocumentTypeMenu(manager->Languages(), nullptr))
        menu.AppendCheckItem(item.id.value, ToWx(item.text));
}

// Problems do not stop the reload: the type menu is refilled, every editor view gets its type's
// setup again and open outlines are rebuilt.
void LifecycleSupport::RecompileLanguageTemplates()
{
    auto* manager = dynamic_cast<CLexDocManager*>(m_host.docManager);
    if (!manager) return;
    const auto problems = manager->ReloadTemplates();
    if (m_typeMenu) FillDocumentTypeMenu(*m_typeMenu);
    for (auto* wxdoc : manager->GetDocumentsVector()) {
        auto* doc = dynamic_cast<CHtmEditDoc*>(wxdoc);
        if (!doc) continue;
        for (auto* view : doc->GetViewsVector())
            if (auto* edit = dynamic_cast<CHtmEditView*>(view)) edit->ApplyEditorSetup();
        // The type may have a different outline parser now.
        if (doc->OutlineTree()) doc->UpdateOutline(true);
    }
    if (problems.empty()) {
        if (m_host.frame) m_host.frame->ShowStatusMessage(_("The language templates were loaded again."));
        return;
    }
    wxString text = _("These language templates could not be loaded and were left out:");
    for (const auto& problem : problems) {
        text += "\n" + ToWx(docs::PathToText(problem.file));
        if (problem.line > 0) text += wxString::Format(_(" (line %d)"), problem.line);
    }
    Warn(text);
}

void LifecycleSupport::UploadDocument(CHtmEditDoc& doc)
{
    // A saved document is written first if it is modified, and an untitled one goes through Save
    // As; a refused Save As ends the command.
    if (HasPath(doc)) {
        if (doc.IsModified() && !doc.OnSaveModified()) return;
    } else if (!doc.SaveAs()) {
        return;
    }
    // The path is checked again after saving, and a document still without one gets the not-saved
    // warning.
    if (!HasPath(doc)) {
        if (m_ask) (void)m_ask(ToWx(nw::LoadStr(nw::app::str::DocumentNotSaved)), wxOK | wxICON_WARNING);
        return;
    }
    // The FTP upload dialog belongs to the internet library, which this build does not have yet.
    if (m_ask) (void)m_ask(_("Uploading to an FTP server is not available in this version."), wxOK | wxICON_INFORMATION);
}

void LifecycleSupport::BrowseFileFolder(CHtmEditDoc& doc)
{
    // Untitled and remote documents have no local folder to show.
    if (!HasPath(doc) || doc.IsRemote()) {
        if (m_ask) (void)m_ask(ToWx(nw::LoadStr(nw::app::str::DocumentNotSaved)), wxOK | wxICON_WARNING);
        return;
    }
    if (!m_host.frame) return;
    // The workspace bar is shown with its files pane brought forward, and the document's folder is
    // named in the status bar.
    m_host.frame->ShowBar(CMainFrame::kWorkspaceBarId, true);
    // The explorer pane is not built yet: its tab comes forward, and the folder it will show is named.
    if (auto* bar = m_host.frame->WorkspaceBar()) bar->ShowFilesPane();
    m_host.frame->ShowStatusMessage(ToWx(docs::PathToText(ToPath(doc.GetFilename()).parent_path())));
}

CHtmEditDoc* LifecycleSupport::ActiveDocument() const
{
    // nullptr as well when the current document is not a CHtmEditDoc.
    return m_host.docManager ? dynamic_cast<CHtmEditDoc*>(m_host.docManager->GetCurrentDocument()) : nullptr;
}

// Compares pointers only, so it can be asked about a document that may already be deleted.
bool LifecycleSupport::IsOpen(wxDocument* doc) const
{
    if (!m_host.docManager) return false;
    for (auto* open : m_host.docManager->GetDocumentsVector())
        if (open == doc) return true;
    return false;
}

void LifecycleSupport::ForgetClosedDocuments()
{
    // Watches of closed documents are dropped, so a new document created at a freed address never
    // inherits an old file time.
    std::erase_if(m_watches, [this](const auto& entry) { return !IsOpen(entry.first); });
}

void LifecycleSupport::ScheduleActivationCheck()
{
    // The check runs after the activation is over: a message box inside an activation handler would
    // cause activations of its own while wx is still switching pages.
    if (m_checkPending) return;
    // m_checkPending folds several triggers, such as an activation and a tab change together, into
    // one queued check.
    m_checkPending = true;
    CallAfter([this] {
        m_checkPending = false;
        auto* doc = ActiveDocument();
        if (!doc) return;
        // After the check, whose box may run other events, the active document is looked up again
        // before its outline is built.
        CheckOutsideChange(doc);
        // The document that became active builds its outline once, off this thread.
        if (auto* active = ActiveDocument()) active->UpdateOutline(false);
    });
}

void LifecycleSupport::Warn(const wxString& text) const
{
    m_ask(text, wxOK | wxICON_WARNING);
}

void LifecycleSupport::RecordDocument(wxDocument* doc)
{
    if (!doc) return;
    ForgetClosedDocuments();
    auto& entry = m_watches[doc];
    entry.file = PathOf(*doc);
    // An untitled document records no time; otherwise the file's current last-write time becomes
    // the baseline the next activation compares against.
    entry.watch.Record(entry.file.empty() ? std::nullopt : docs::LastWriteTimeOf(ToPath(entry.file)));
}

const documents::OutsideChangeWatch* LifecycleSupport::WatchOf(wxDocument* doc) const
{
    // nullptr for a document that was never recorded.
    const auto found = m_watches.find(doc);
    return found == m_watches.end() ? nullptr : &found->second.watch;
}

void LifecycleSupport::CheckOutsideChange(wxDocument* wxdoc)
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(wxdoc);
    // Untitled documents have no file to compare and are skipped.
    if (!doc || !HasPath(*doc)) return;
    ForgetClosedDocuments();
    auto& entry = m_watches[doc];
    // A document that took another file (Save As, a reused address) starts from that file's time.
    if (entry.file != doc->GetFilename()) {
        RecordDocument(doc);
        return;
    }
    const auto file = ToPath(entry.file);
    // The watch works on a copy of the flags; only DF_RELOADING is copied back to the document
    // afterwards.
    auto flags = doc->Flags();
    const auto check = entry.watch.OnActivate(flags, file, docs::LastWriteTimeOf(file));
    doc->SetFlag(docs::DF_RELOADING, docs::HasFlag(flags, docs::DF_RELOADING));
    // When the watch finds nothing to ask about, the check ends here.
    if (!check.ask) return;
    const bool yes = m_ask(ToWx(check.question), wxYES_NO | wxICON_QUESTION) == wxYES;
    // The box may have outlived the document (closed from a queued event): look it up again.
    if (!IsOpen(doc)) return;
    flags = doc->Flags();
    // The entry is looked up again rather than kept from before the box, since events handled
    // while the box was open may have changed the map.
    const bool reload = m_watches[doc].watch.OnAnswer(flags, yes);
    doc->SetFlag(docs::DF_RELOADING, docs::HasFlag(flags, docs::DF_RELOADING));
    if (reload) (void)Reload(*doc);
}

bool LifecycleSupport::Reload(CHtmEditDoc& doc)
{
    if (doc.IsRemote()) {
        Warn(_("Reloading a remote document needs the internet library, which this version does not have yet."));
        return false;
    }
    const wxString file = PathOf(doc);
    if (file.empty()) return false;
    // The document's loader empties the editor when a load fails: check first, so a file that went
    // away leaves the text as it is.
    if (!docs::LastWriteTimeOf(ToPath(file))) {
        Warn(wxString::Format(_("Cannot reload \"%s\": the file cannot be read."), file));
        return false;
    }
    // DF_RELOADING stays set for the whole load; it is cleared and the new file time recorded only
    // if the document is still open afterwards. The result is OnOpenDocument's own.
    doc.SetFlag(docs::DF_RELOADING, true);
    const bool loaded = doc.OnOpenDocument(file);
    if (IsOpen(&doc)) {
        doc.SetFlag(docs::DF_RELOADING, false);
        RecordDocument(&doc);
    }
    return loaded;
}

void LifecycleSupport::RunHtmlTidy(CHtmEditDoc& doc)
{
    // Tidy reads the file, so the document is saved first; recording its time right after keeps
    // that save from looking like an outside change.
    if (!doc.Save() || !HasPath(doc)) return;
    RecordDocument(&doc);
    const auto file = ToPath(doc.GetFilename());
    const auto* editor = doc.GetEditor();
    // The tab width comes from the editor, or 4 when there is none.
    const auto options = docs::StandardTidyOptions(editor ? editor->GetTabWidth() : 4);
    const auto page = docs::ReadAnsiCodePage(m_host.settings ? *m_host.settings : nw::ui::AppSettings());
    const auto result = docs::RunTidyOnFile(file, options, page);
    // When Tidy cannot even be created an error box is shown and the output pane is left alone.
    if (result.status == docs::TidyStatus::CannotCreate) {
        m_ask(Text(docs::str::TidyInitFailed), wxOK | wxICON_ERROR);
        return;
    }
    auto* pane = m_host.frame ? m_host.frame->OutputPane() : nullptr;
    if (!pane) return;
    pane->BeginVirtualOutput(nw::app::TidyVirtualTool());
    std::u16string text;
    // Each output line ends with a newline; the whole text is appended to the pane at the end,
    // after any cleaned document has been made.
    for (const auto& line : docs::TidyOutputLines(file, result)) text.append(line).append(u"\n");
    if (result.status == docs::TidyStatus::Cleaned) {
        // The cleaned text goes into a new document of the same type, so it is coloured as the page.
        auto* templ = doc.GetDocumentTemplate();
        auto* output = templ ? templ->CreateDocument(wxString(), wxDOC_NEW) : nullptr;
        auto* cleaned = dynamic_cast<CHtmEditDoc*>(output);
        // A new document that fails to initialise has its views deleted and receives no text.
        if (output && !output->OnNewDocument()) {
            output->DeleteAllViews();
            cleaned = nullptr;
        }
        if (cleaned) {
            if (auto* target = cleaned->GetEditor()) {
                // The cleaned text is set as raw bytes, line ends are converted to the editor's
                // own mode, and the undo history is emptied so undo cannot take the new document
                // back to blank.
                target->SetTextRaw(result.cleanedText.c_str());
                target->ConvertEOLs(target->GetEOLMode());
                target->EmptyUndoBuffer();
                target->GotoPos(0);
            }
            cleaned->SetTitle(ToWx(docs::TidyOutputTitle(file)));
            cleaned->UpdateTitle();
        }
    }
    m_host.frame->ShowBar(CMainFrame::kOutputPaneId, true);
    pane->Append(text);
}

void LifecycleSupport::OpenPairFile(CHtmEditDoc& doc)
{
    if (!HasPath(doc)) return;
    // The pair table is requested with the settings and the first-run switch; without a table
    // nothing happens.
    auto* table = m_pairs.Request(true, m_host.settings ? *m_host.settings : nw::ui::AppSettings(), m_host.firstRun);
    if (!table) return;
    const auto found = docs::FindPairFile(ToPath(doc.GetFilename()), *table);
    // A found pair is opened through the host's open routine; a missing one is named in the status
    // bar with a beep.
    switch (found.kind) {
    case docs::PairFileResult::Kind::Nothing:
        break;
    case docs::PairFileResult::Kind::Open:
        if (m_host.openDocument) m_host.openDocument(found.file);
        break;
    case docs::PairFileResult::Kind::NotFound:
        if (m_host.frame) m_host.frame->ShowStatusMessage(Text(found.message));
        wxBell();
        break;
    }
}

void LifecycleSupport::ChangeDocumentType(CHtmEditDoc& doc, CmdId id)
{
    auto* manager = dynamic_cast<CLexDocManager*>(m_host.docManager);
    if (!manager) return;
    // An id that maps to no known type gives no choice, and the command is ignored.
    const auto choice = docs::DocumentTypeForCommand(id, manager->Languages());
    if (!choice) return;
    wxDocTemplate* target = nullptr;
    for (auto* templ : manager->GetTemplatesVector()) {
        const auto* lex = dynamic_cast<const CLexDocTemplate*>(templ);
        // A chosen type matches the language template of that name; no type matches a template
        // that is not a language template. Either must make the same document class as the current
        // template.
        const bool matches = choice->type ? lex && lex->Language().name == choice->type->name : !lex;
        if (matches && templ->GetDocClassInfo() == doc.GetDocumentTemplate()->GetDocClassInfo()) {
            target = templ;
            break;
        }
    }
    // Nothing changes when no template matches or the document already uses it.
    if (!target || target == doc.GetDocumentTemplate()) return;
    doc.SetDocumentTemplate(target);
    // The title changes only when TitleAfterTypeChange gives one; it is told whether the document
    // is untitled.
    if (const auto title = docs::TitleAfterTypeChange(!HasPath(doc), choice->type)) {
        doc.SetTitle(ToWx(*title));
        doc.UpdateTitle();
    }
    // The editor is set up again for the new language, and every view is updated.
    if (auto* view = doc.GetEditView()) view->ApplyEditorSetup();
    doc.UpdateAllViews();
}

void LifecycleSupport::SaveAsTemplate(CHtmEditDoc& doc)
{
    auto& settings = m_host.settings ? *m_host.settings : nw::ui::AppSettings();
    const auto* editor = doc.GetEditor();
    if (!editor) return;
    const auto path = ToPath(PathOf(doc));
    const auto* lex = LexTemplateOf(doc);
    // The flow holds the dialog state: the templates folder, the extension taken from the language
    // or the path, and the document's encoding.
    docs::SaveAsTemplateFlow flow(docs::ReadTemplatesFolder(settings),
                                  docs::TemplateExtension(lex ? &lex->Language() : nullptr, path), doc.GetEncoding());
    wxString name = ToWx(docs::InitialTemplateName(path));
    // The loop shows the name dialog again each time the flow asks for it, offering the last name
    // typed.
    for (;;) {
        const auto answer = m_askName(name);
        if (answer) name = *answer;
        auto step = flow.OnDialogClosed(answer ? std::optional(FromWx(*answer)) : std::nullopt);
        // Overwrite questions repeat until the flow moves on; any button other than Yes or No
        // counts as Cancel.
        while (step.kind == docs::SaveAsTemplateFlow::Step::Kind::AskOverwrite) {
            const int reply = m_ask(ToWx(step.question), wxYES_NO | wxCANCEL | wxICON_QUESTION);
            step = flow.OnOverwriteAnswer(reply == wxYES  ? docs::TemplateOverwriteAnswer::Yes
                                          : reply == wxNO ? docs::TemplateOverwriteAnswer::No
                                                          : docs::TemplateOverwriteAnswer::Cancel);
        }
        if (step.kind == docs::SaveAsTemplateFlow::Step::Kind::ShowDialog) continue;
        if (step.kind != docs::SaveAsTemplateFlow::Step::Kind::Write) return;
        // The text is the editor's stored bytes, read without a copy through GetCharacterPointer.
        const std::string_view text(editor->GetCharacterPointer(), static_cast<std::size_t>(editor->GetLength()));
        const auto page = docs::ReadAnsiCodePage(settings);
        auto outcome = docs::WriteTemplateFile(step.target, text, step.encoding, page);
        // When some characters cannot be written in the chosen encoding the user is asked, and a
        // yes writes again with the last argument set to true.
        if (outcome.error == docs::DocumentError::Unrepresentable) {
            const auto question =
                docs::UnrepresentableQuestion(outcome.unrepresentable, step.encoding, page, outcome.firstUnrepresentable);
            if (m_ask(ToWx(question), wxYES_NO | wxICON_WARNING) != wxYES) return;
            outcome = docs::WriteTemplateFile(step.target, text, step.encoding, page, true);
        }
        // A failed write is reported with the system's error text when an error number was given,
        // else with an empty one.
        if (!outcome.Ok())
            Warn(ToWx(docs::MessageFor(outcome.error, step.target, true,
                                       outcome.errorNumber ? docs::SystemErrorText(outcome.errorNumber) : u"")));
        return;
    }
}

void LifecycleSupport::WriteAtExit()
{
    m_pairs.WriteAtEnd(m_host.settings ? *m_host.settings : nw::ui::AppSettings());
}

std::unique_ptr<LifecycleSupport> InstallLifecycleSupport(CHtmEditApp& app, CMainFrame& frame)
{
    LifecycleHost host;
    host.docManager = frame.GetDocumentManager();
    host.frame = &frame;
    // The open routine holds the application by reference, so the application must outlive the
    // support object; files open through OpenDocumentFile.
    host.openDocument = [&app](const fs::path& file) { return app.OpenDocumentFile(file); };
    host.settings = &nw::ui::AppSettings();
    host.firstRun = app.m_bFirstRun != 0;
    auto support = std::make_unique<LifecycleSupport>(std::move(host));
    // The pair table is requested once here at start, so a damaged stored archive is reported in
    // the status bar now, and the table starts empty.
    auto& settings = nw::ui::AppSettings();
    (void)support->FilePairs().Request(true, settings, app.m_bFirstRun != 0);
    if (const auto error = support->FilePairs().TakeLoadError())
        frame.ShowStatusMessage(wxString::Format(_("The stored table \"%s\" is damaged (%s); it starts empty."),
                                                 ToWx(docs::kFilePairsArchiveName),
                                                 wxString::FromUTF8(std::string(ArchiveErrorText(*error)))));
    // Handlers are bound last, after the pair table is ready.
    support->Install();
    return support;
}

} // namespace nw::app::ui
