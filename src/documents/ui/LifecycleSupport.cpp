// The window side of a document's lifecycle: outside changes and reload, HTML Tidy, pair files,
// document types and saving as a template.
#include "documents/ui/LifecycleSupport.h"

#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/PaneEvents.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentErrors.h"
#include "documents/core/DocumentFile.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/DocumentState.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/core/RemoteDocuments.h"
#include "documents/core/SaveAsTemplate.h"
#include "documents/core/TidyRunner.h"
#include "documents/ui/DocumentTemplates.h"
#include "documents/ui/FilePairsOptionsPage.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/OutlinePane.h"

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace nw::documents::ui
{

namespace docs = nw::documents;
namespace fs = std::filesystem;
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// Every file name coming from wx passes through here before reaching the document core. Empty text
// from PathOf for an unsaved document arrives here too, and is passed on unchanged.
fs::path ToPath(const wxString& file)
{
    return docs::PathFromText(FromWx(file));
}

// Turns a lifecycle string id into display text. OpenPairFile uses it for the message that comes
// back with a NotFound result.
wxString Text(StrId id)
{
    return ToWx(docs::LifecycleText(id));
}

// "Cannot complete operation because the document has not been saved."
constexpr StrId kDocumentNotSaved { 30518 };

// wx gives an untitled document a made-up file name ("unnamed1"); only a saved one has a real path.
bool HasPath(const wxDocument& doc)
{
    // Both tests are needed: an untitled document has a non-empty made-up name but is not saved.
    // So GetFilename alone would wrongly report a path for it.
    return doc.GetDocumentSaved() && !doc.GetFilename().empty();
}

wxString PathOf(const wxDocument& doc)
{
    // An empty result means "no file". RecordDocument records no time for it, Reload returns false
    // on it, and IsUpdateEnabled builds an empty local path from it.
    return HasPath(doc) ? doc.GetFilename() : wxString();
}

const CLexDocTemplate* LexTemplateOf(const wxDocument& doc)
{
    // Yields nullptr when the template is a plain wxDocTemplate rather than a CLexDocTemplate,
    // which is how a document without a type is recognised throughout this file.
    return dynamic_cast<const CLexDocTemplate*>(doc.GetDocumentTemplate());
}

// The entry of the set that is the document's type; nullptr for "no type". Document templates keep
// their own copy of the language, so the two are matched by name.
const docs::LanguageTemplate* CurrentType(const wxDocument& doc, const docs::LanguageTemplateSet& set)
{
    const auto* lex = LexTemplateOf(doc);
    if (!lex) return nullptr;
    // The first entry whose name equals the template's language name wins. A name missing from the
    // set, for example one dropped by a reload, gives nullptr just like an untyped document.
    for (const auto& language : set.Templates())
        if (language.name == lex->Language().name) return &language;
    return nullptr;
}

} // namespace

// Returns an empty menu unless the manager is a CLexDocManager. With no current document, nullptr
// is passed, so no entry is marked as the current type.
std::vector<docs::DocumentTypeMenuItem> ActiveDocumentTypeMenu(wxDocManager& manager)
{
    const auto* lexManager = dynamic_cast<const CLexDocManager*>(&manager);
    if (!lexManager) return {};
    const auto* doc = manager.GetCurrentDocument();
    return docs::DocumentTypeMenu(
        lexManager->Languages(), doc ? CurrentType(*doc, lexManager->Languages()) : nullptr);
}

// Only stores the references; nothing is hooked or bound until Install runs.
LifecycleSupport::LifecycleSupport(nw::ui::IShell& shell, wxDocManager& manager)
    : m_shell(shell)
    , m_manager(manager)
{
}

LifecycleSupport::~LifecycleSupport()
{
    // The environment hooks are cleared only while they still point at this object, so hooks set
    // by another LifecycleSupport are left alone. The saved callback captures this and must not
    // outlive it.
    if (auto* env = dynamic_cast<CDocumentManager*>(&m_manager); env && env->Environment().commands == this) {
        env->Environment().commands = nullptr;
        env->Environment().saved = {};
    }
    // Removes the File Pairs page that InstallLifecycleSupport registered, whose callback points
    // into this object's table.
    nw::ui::UnregisterOptionsPage(nw::ui::options_place::FilePairs);
}

void LifecycleSupport::Install()
{
    // Hooks into the document environment before touching the frame, so save notifications reach
    // RecordDocument even when there is no main window and the function returns early.
    if (auto* env = dynamic_cast<CDocumentManager*>(&m_manager)) {
        env->Environment().commands = this;
        // Whoever asked a document to save, its new file time is its own.
        env->Environment().saved = [this](CHtmEditDoc& doc) { RecordDocument(&doc); };
    }
    auto* frame = m_shell.MainWindow();
    m_window = frame;
    if (!frame) return;
    // Bound on the frame rather than routed through Run, so the recompile command works with no
    // document open.
    frame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RecompileLanguageTemplates(); },
        docs::cmd::RecompileLexerTemplates.value);
    // Without a document the commands' rows disable them (the frame's one update handler); the type
    // list has no rows of its own.
    frame->Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            event.Enable(false);
            event.Check(false);
        },
        docs::cmd::DocumentTypeFirst.value, docs::cmd::DocumentTypeLast.value);
    frame->Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive()) ScheduleActivationCheck();
        // Skip lets the frame's own activation handling still run.
        event.Skip();
    });
    // Switching tabs inside the AUI client does not reactivate the frame, so a page change
    // schedules the same outside-change check. Frames without an AUI client window get only the
    // activation binding.
    if (auto* parent = dynamic_cast<wxAuiMDIParentFrame*>(frame); parent && parent->GetClientWindow()) {
        parent->GetClientWindow()->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& event) {
            ScheduleActivationCheck();
            event.Skip();
        });
    }
}

bool LifecycleSupport::Run(CHtmEditDoc& doc, CmdId id)
{
    // The type commands form an id range, so they are tested before the single ids. A true return
    // tells the caller the command was handled; false leaves it to other handlers.
    if (id >= docs::cmd::DocumentTypeFirst && id <= docs::cmd::DocumentTypeLast) {
        ChangeDocumentType(doc, id);
    } else if (id == docs::cmd::ReloadNow) {
        (void)Reload(doc);
    } else if (id == docs::cmd::HtmlTidy) {
        RunHtmlTidy(doc);
    } else if (id == docs::cmd::OpenPairFile) {
        OpenPairFile(doc);
    } else if (id == docs::cmd::SaveAsTemplate) {
        SaveAsTemplate(doc);
    } else if (id == docs::cmd::UpdateOutline) {
        doc.UpdateOutline(true);
    } else if (id == docs::cmd::UploadCurrentFile || id == docs::cmd::Upload) {
        // Both upload commands end up in the same routine.
        UploadDocument(doc);
    } else if (id == docs::cmd::BrowseFileFolder) {
        BrowseFileFolder(doc);
    } else {
        return false;
    }
    return true;
}

bool LifecycleSupport::Update(CHtmEditDoc& doc, wxUpdateUIEvent& event)
{
    // As with Run, returning false leaves the event to other updaters. The type rows are handled
    // here and the document-level commands below.
    const CmdId id { event.GetId() };
    if (id >= docs::cmd::DocumentTypeFirst && id <= docs::cmd::DocumentTypeLast) {
        const auto* manager = dynamic_cast<const CLexDocManager*>(&m_manager);
        // Type rows are enabled only under a CLexDocManager. The row whose item is checked gets
        // the mark, and rows with no matching item are left unchecked by this code.
        event.Enable(manager != nullptr);
        if (!manager) return true;
        const auto items
            = docs::DocumentTypeMenu(manager->Languages(), CurrentType(doc, manager->Languages()));
        for (const auto& item : items)
            if (item.id == id) event.Check(item.checked);
        return true;
    }
    if (std::find(std::begin(docs::kDocumentLevelCommands), std::end(docs::kDocumentLevelCommands), id)
        == std::end(docs::kDocumentLevelCommands))
        return false;
    event.Enable(IsUpdateEnabled(doc, id));
    return true;
}

// ReloadNow is decided from the saved path (empty when untitled) and the remote flag. HtmlTidy
// needs a typed, saved document with an HTML lexer. Every other listed command is enabled.
bool LifecycleSupport::IsUpdateEnabled(const CHtmEditDoc& doc, CmdId id) const
{
    if (id == docs::cmd::ReloadNow) {
        docs::DocumentPath path;
        path.localPath = ToPath(PathOf(doc));
        path.remote = doc.IsRemote();
        // A remote document reloads from its server: not without the internet library.
        if (path.remote && !docs::RemoteDocuments().Available()) return false;
        return docs::IsReloadEnabled(path, doc.Flags());
    }
    if (id == docs::cmd::HtmlTidy) {
        const auto* lex = LexTemplateOf(doc);
        return lex && HasPath(doc) && docs::IsHtmlLexer(lex->Language().lexer);
    }
    // Uploading needs a server to upload to.
    if (id == docs::cmd::UploadCurrentFile || id == docs::cmd::Upload)
        return docs::RemoteDocuments().Available();
    return true;
}

void LifecycleSupport::AdoptDocumentTypeMenu(wxMenu& menu)
{
    FillDocumentTypeMenu(menu);
    // The menu pointer is kept so that RecompileLanguageTemplates can rebuild the menu after the
    // templates change.
    m_typeMenu = &menu;
}

void LifecycleSupport::FillDocumentTypeMenu(wxMenu& menu) const
{
    // Destroying position 0 until the count reaches zero empties the menu. Items are appended with
    // no current type; their check marks come from Update.
    while (menu.GetMenuItemCount() > 0)
        menu.Destroy(menu.FindItemByPosition(0));
    const auto* manager = dynamic_cast<const CLexDocManager*>(&m_manager);
    if (!manager) return;
    for (const auto& item : docs::DocumentTypeMenu(manager->Languages(), nullptr))
        menu.AppendCheckItem(item.id.value, ToWx(item.text));
}

void LifecycleSupport::RecompileLanguageTemplates()
{
    auto* manager = dynamic_cast<CLexDocManager*>(&m_manager);
    if (!manager) return;
    // ReloadTemplates returns the templates that failed, and the rest are in use from here on. The
    // type menu is rebuilt first, then every view of every CHtmEditDoc reapplies its editor setup.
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
        m_shell.ShowStatusMessage(_("The language templates were loaded again."));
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
    // A saved document with changes goes through OnSaveModified, which may prompt; an untitled one
    // goes through SaveAs. A refusal in either ends the upload.
    if (HasPath(doc)) {
        if (doc.IsModified() && !doc.OnSaveModified()) return;
    } else if (!doc.SaveAs()) {
        return;
    }
    // Checked again because the save step can return without the document gaining a real path.
    if (!HasPath(doc)) {
        nw::Tell(m_shell.Ask(), nw::LoadStr(kDocumentNotSaved));
        return;
    }
    // The upload dialog belongs to the internet library.
    const auto result = docs::RemoteDocuments().Upload(ToPath(doc.GetFilename()));
    // A cancelled upload stays silent. NotAvailable is reported as information and every other
    // failure as a warning.
    if (!result.Ok() && result.status != docs::RemoteStatus::Cancelled)
        nw::Tell(m_shell.Ask(), result.message,
            result.status == docs::RemoteStatus::NotAvailable ? nw::AskIcon::Information
                                                              : nw::AskIcon::Warning);
}

void LifecycleSupport::BrowseFileFolder(CHtmEditDoc& doc)
{
    // Remote documents are refused with the same "not saved" message as untitled ones.
    if (!HasPath(doc) || doc.IsRemote()) {
        nw::Tell(m_shell.Ask(), nw::LoadStr(kDocumentNotSaved));
        return;
    }
    // The Files tab comes forward and shows the document's folder.
    m_shell.ShowPane(nw::ui::Pane::Files);
    const auto folder = ToPath(doc.GetFilename()).parent_path();
    // When the folder broadcast returns false, the folder is shown in the status bar instead.
    if (!BroadcastBrowseFolder(m_shell.MainWindow(), folder))
        m_shell.ShowStatusMessage(ToWx(docs::PathToText(folder)));
}

CHtmEditDoc* LifecycleSupport::ActiveDocument() const
{
    // Returns nullptr when there is no current document or it is not a CHtmEditDoc.
    return dynamic_cast<CHtmEditDoc*>(m_manager.GetCurrentDocument());
}

bool LifecycleSupport::IsOpen(wxDocument* doc) const
{
    // Compares pointers only, so it tells whether a raw document pointer still names an open
    // document after a modal box or a load.
    for (auto* open : m_manager.GetDocumentsVector())
        if (open == doc) return true;
    return false;
}

void LifecycleSupport::ForgetClosedDocuments()
{
    // Drops watches of documents no longer open. Keys are raw pointers, so a stale entry would
    // otherwise be found again for a new document at the same address.
    std::erase_if(m_watches, [this](const auto& entry) { return !IsOpen(entry.first); });
}

void LifecycleSupport::ScheduleActivationCheck()
{
    // The check runs after the activation is over: a message box inside an activation handler would
    // cause activations of its own while wx is still switching pages.
    if (m_checkPending) return;
    // The flag merges a burst of activations into one queued check; it is cleared when the queued
    // call runs.
    m_checkPending = true;
    CallAfter([this] {
        m_checkPending = false;
        auto* doc = ActiveDocument();
        if (!doc) return;
        CheckOutsideChange(doc);
        // The document that became active builds its outline once, off this thread.
        if (auto* active = ActiveDocument()) active->UpdateOutline(false);
    });
}

void LifecycleSupport::Warn(const wxString& text) const
{
    // Uses Tell with its default icon; callers needing another icon call Tell directly.
    nw::Tell(m_shell.Ask(), FromWx(text));
}

void LifecycleSupport::RecordDocument(wxDocument* doc)
{
    if (!doc) return;
    ForgetClosedDocuments();
    // Prunes first, then creates or refreshes the entry. The file name is stored so that a later
    // rename can be detected. No time is recorded for an untitled document or when the file time
    // cannot be read.
    auto& entry = m_watches[doc];
    entry.file = PathOf(*doc);
    entry.watch.Record(entry.file.empty() ? std::nullopt : docs::LastWriteTimeOf(ToPath(entry.file)));
}

// Returns nullptr for a document never recorded. The pointer stays valid only while the watch map
// is unchanged.
const documents::OutsideChangeWatch* LifecycleSupport::WatchOf(wxDocument* doc) const
{
    const auto found = m_watches.find(doc);
    return found == m_watches.end() ? nullptr : &found->second.watch;
}

void LifecycleSupport::CheckOutsideChange(wxDocument* wxdoc)
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(wxdoc);
    if (!doc || !HasPath(*doc)) return;
    ForgetClosedDocuments();
    auto& entry = m_watches[doc];
    // A document that took another file (Save As, a reused address) starts from that file's time.
    if (entry.file != doc->GetFilename()) {
        RecordDocument(doc);
        return;
    }
    const auto file = ToPath(entry.file);
    auto flags = doc->Flags();
    // OnActivate works on a copy of the flags and may change DF_RELOADING, which is written back
    // to the document whether or not a question follows.
    const auto check = entry.watch.OnActivate(flags, file, docs::LastWriteTimeOf(file));
    doc->SetFlag(docs::DF_RELOADING, docs::HasFlag(flags, docs::DF_RELOADING));
    if (!check.ask) return;
    nw::Question question;
    question.text = check.question;
    question.buttons = nw::AskButtons::YesNo;
    question.icon = nw::AskIcon::Question;
    question.id = docs::str::OutsideChange;
    const bool yes = m_shell.Ask().Ask(question) == nw::AskAnswer::Yes;
    // The box may have outlived the document (closed from a queued event): look it up again.
    if (!IsOpen(doc)) return;
    // The flags and the watch entry are fetched afresh because the modal question may have changed
    // both while it was open.
    flags = doc->Flags();
    const bool reload = m_watches[doc].watch.OnAnswer(flags, yes);
    doc->SetFlag(docs::DF_RELOADING, docs::HasFlag(flags, docs::DF_RELOADING));
    // askFirst is false because the user has just answered the outside-change question.
    if (reload) (void)Reload(*doc, false);
}

bool LifecycleSupport::Reload(CHtmEditDoc& doc, bool askFirst)
{
    // Untitled documents cannot reload, so the command reports failure at once.
    const wxString file = PathOf(doc);
    if (file.empty()) return false;
    // Reloading throws the edits away: a modified document asks first.
    if (askFirst && doc.IsModified()) {
        nw::Question question;
        question.text = FromWx(wxString::Format(
            _("Discard the changes to \"%s\" and reload it from its file?"), doc.GetUserReadableName()));
        question.buttons = nw::AskButtons::YesNo;
        question.icon = nw::AskIcon::Warning;
        question.defaultAnswer = nw::AskAnswer::No;
        if (m_shell.Ask().Ask(question) != nw::AskAnswer::Yes) return false;
    }
    if (doc.IsRemote()) {
        // A remote document first fetches its server copy into the local file; a cancelled fetch
        // fails quietly.
        const auto result = docs::RemoteDocuments().Reload(doc.Address(), ToPath(file));
        if (!result.Ok()) {
            if (result.status != docs::RemoteStatus::Cancelled) Warn(ToWx(result.message));
            return false;
        }
    }
    // The document's loader empties the editor when a load fails: check first, so a file that went
    // away leaves the text as it is.
    if (!docs::LastWriteTimeOf(ToPath(file))) {
        Warn(wxString::Format(_("Cannot reload \"%s\": the file cannot be read."), file));
        return false;
    }
    // A folder, pipe or device in the file's place is refused here too, before the text is touched.
    if (const auto check = docs::CheckDocumentFile(ToPath(file));
        check.error == docs::DocumentError::NotAFile) {
        Warn(ToWx(docs::MessageFor(check.error, ToPath(file), false)));
        return false;
    }
    // DF_RELOADING marks the load as a reload while OnOpenDocument runs. It is cleared, and the
    // new file time recorded, only if the document survived the load, so the reload itself is not
    // taken as an outside change.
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
    // Tidy reads the file from disk, so the document is saved first. The fresh save is recorded so
    // it does not count as an outside change.
    if (!doc.Save() || !HasPath(doc)) return;
    RecordDocument(&doc);
    const auto file = ToPath(doc.GetFilename());
    const auto* editor = doc.GetEditor();
    // The tab width comes from the editor, or 4 when the document has none.
    const auto options = docs::StandardTidyOptions(editor ? editor->GetTabWidth() : 4);
    const auto page = docs::ReadAnsiCodePage(m_shell.Settings());
    const auto result = docs::RunTidyOnFile(file, options, page);
    // Only CannotCreate stops before the output pane; every other status shows Tidy's report
    // lines, each ending in "\n".
    if (result.status == docs::TidyStatus::CannotCreate) {
        nw::Tell(m_shell.Ask(), docs::LifecycleText(docs::str::TidyInitFailed), nw::AskIcon::Error);
        return;
    }
    m_shell.BeginOutput(docs::TidyOutputTool());
    std::u16string text;
    for (const auto& line : docs::TidyOutputLines(file, result))
        text.append(line).append(u"\n");
    if (result.status == docs::TidyStatus::Cleaned) {
        // The cleaned text goes into a new document of the same type, so it is coloured as the page.
        auto* templ = doc.GetDocumentTemplate();
        auto* output = templ ? templ->CreateDocument(wxString(), wxDOC_NEW) : nullptr;
        auto* cleaned = dynamic_cast<CHtmEditDoc*>(output);
        // A document whose OnNewDocument fails has its views deleted and gets no text.
        if (output && !output->OnNewDocument()) {
            output->DeleteAllViews();
            cleaned = nullptr;
        }
        if (cleaned) {
            if (auto* target = cleaned->GetEditor()) {
                // The raw bytes are put in as they are and their line ends converted to the
                // editor's mode. The undo buffer is emptied so that undo cannot take the new
                // document back to empty.
                target->SetTextRaw(result.cleanedText.c_str());
                target->ConvertEOLs(target->GetEOLMode());
                target->EmptyUndoBuffer();
                target->GotoPos(0);
            }
            cleaned->SetTitle(ToWx(docs::TidyOutputTitle(file)));
            cleaned->UpdateTitle();
        }
    }
    m_shell.ShowPane(nw::ui::Pane::Output);
    m_shell.AppendOutput(text);
}

void LifecycleSupport::OpenPairFile(CHtmEditDoc& doc)
{
    if (!HasPath(doc)) return;
    // Request returns nullptr when no table is available, and then nothing happens. A Nothing
    // result is likewise silent, while NotFound shows a status message and rings the bell.
    auto* table = m_pairs.Request(true, m_shell.Settings(), m_shell.IsFirstRun());
    if (!table) return;
    const auto found = docs::FindPairFile(ToPath(doc.GetFilename()), *table);
    switch (found.kind) {
    case docs::PairFileResult::Kind::Nothing:
        break;
    case docs::PairFileResult::Kind::Open:
        m_shell.OpenDocument(found.file);
        break;
    case docs::PairFileResult::Kind::NotFound:
        m_shell.ShowStatusMessage(Text(found.message));
        wxBell();
        break;
    }
}

void LifecycleSupport::ChangeDocumentType(CHtmEditDoc& doc, CmdId id)
{
    auto* manager = dynamic_cast<CLexDocManager*>(&m_manager);
    if (!manager) return;
    // A choice whose type is null means "no type", which matches a template that is not a
    // CLexDocTemplate.
    const auto choice = docs::DocumentTypeForCommand(id, manager->Languages());
    if (!choice) return;
    wxDocTemplate* target = nullptr;
    for (auto* templ : manager->GetTemplatesVector()) {
        const auto* lex = dynamic_cast<const CLexDocTemplate*>(templ);
        const bool matches = choice->type ? lex && lex->Language().name == choice->type->name : !lex;
        // The new template must also create the same document class, so only the template is
        // swapped and the document object stays.
        if (matches && templ->GetDocClassInfo() == doc.GetDocumentTemplate()->GetDocClassInfo()) {
            target = templ;
            break;
        }
    }
    // No matching template, or the one already in use, leaves the document untouched.
    if (!target || target == doc.GetDocumentTemplate()) return;
    doc.SetDocumentTemplate(target);
    // The title changes only when TitleAfterTypeChange returns one; whether the document is
    // untitled is passed in.
    if (const auto title = docs::TitleAfterTypeChange(!HasPath(doc), choice->type)) {
        doc.SetTitle(ToWx(*title));
        doc.UpdateTitle();
    }
    if (auto* view = doc.GetEditView()) view->ApplyEditorSetup();
    doc.UpdateAllViews();
}

void LifecycleSupport::SaveAsTemplate(CHtmEditDoc& doc)
{
    auto& settings = m_shell.Settings();
    const auto* editor = doc.GetEditor();
    if (!editor) return;
    const auto path = ToPath(PathOf(doc));
    const auto* lex = LexTemplateOf(doc);
    docs::SaveAsTemplateFlow flow(docs::ReadTemplatesFolder(settings),
        docs::TemplateExtension(lex ? &lex->Language() : nullptr, path), doc.GetEncoding());
    wxString name = ToWx(docs::InitialTemplateName(path));
    // Each pass shows the name prompt. name keeps the last text typed, so a prompt shown again
    // starts from it.
    for (;;) {
        nw::NamePrompt prompt;
        prompt.caption = FromWx(_("Save This File As Template"));
        prompt.label = FromWx(_("Template name:"));
        prompt.initial = FromWx(name);
        prompt.excludedChars = u"<>*/\\\"':|";
        prompt.maxLength = docs::kMaxTemplateNameLength;
        const auto answer = m_shell.Ask().AskName(prompt);
        if (answer) name = ToWx(*answer);
        auto step = flow.OnDialogClosed(answer);
        // The overwrite question repeats for as long as the flow asks. Yes and No map directly,
        // and any other reply counts as Cancel.
        while (step.kind == docs::SaveAsTemplateFlow::Step::Kind::AskOverwrite) {
            nw::Question question;
            question.text = step.question;
            question.buttons = nw::AskButtons::YesNoCancel;
            question.icon = nw::AskIcon::Question;
            question.id = docs::str::TemplateExists;
            const auto reply = m_shell.Ask().Ask(question);
            step = flow.OnOverwriteAnswer(reply == nw::AskAnswer::Yes ? docs::TemplateOverwriteAnswer::Yes
                    : reply == nw::AskAnswer::No                      ? docs::TemplateOverwriteAnswer::No
                                                 : docs::TemplateOverwriteAnswer::Cancel);
        }
        // ShowDialog brings the name prompt back; any step other than Write ends the command.
        if (step.kind == docs::SaveAsTemplateFlow::Step::Kind::ShowDialog) continue;
        if (step.kind != docs::SaveAsTemplateFlow::Step::Kind::Write) return;
        // The editor's bytes are taken directly, with their length from GetLength.
        const std::string_view text(
            editor->GetCharacterPointer(), static_cast<std::size_t>(editor->GetLength()));
        const auto page = docs::ReadAnsiCodePage(settings);
        auto outcome = docs::WriteTemplateFile(step.target, text, step.encoding, page);
        // When some characters cannot be stored in the target encoding, the user is asked. A yes
        // writes again with the final true argument; a no abandons the save.
        if (outcome.error == docs::DocumentError::Unrepresentable) {
            const auto question = docs::UnrepresentableQuestion(
                outcome.unrepresentable, step.encoding, page, outcome.firstUnrepresentable);
            if (!nw::AskYes(m_shell.Ask(), question, nw::AskIcon::Warning)) return;
            outcome = docs::WriteTemplateFile(step.target, text, step.encoding, page, true);
        }
        // System error text is added only when a nonzero error number was returned.
        if (!outcome.Ok())
            Warn(ToWx(docs::MessageFor(outcome.error, step.target, true,
                outcome.errorNumber ? docs::SystemErrorText(outcome.errorNumber) : u"")));
        return;
    }
}

void LifecycleSupport::WriteAtExit()
{
    // Writes the file-pairs table through the settings when the program ends.
    m_pairs.WriteAtEnd(m_shell.Settings());
}

std::unique_ptr<LifecycleSupport> InstallLifecycleSupport(nw::ui::IShell& shell, wxDocManager& manager)
{
    auto support = std::make_unique<LifecycleSupport>(shell, manager);
    (void)support->FilePairs().Request(true, shell.Settings(), shell.IsFirstRun());
    if (const auto error = support->FilePairs().TakeLoadError())
        shell.ShowStatusMessage(wxString::Format(
            _("The stored table \"%s\" is damaged (%s); it starts empty."), ToWx(docs::kFilePairsArchiveName),
            wxString::FromUTF8(std::string(ArchiveErrorText(*error)))));
    support->Install();
    // The options sheet's File Pairs page edits this table; the Outline tab shows the active document.
    RegisterFilePairsPage([pairs = &support->FilePairs(), &shell] {
        return pairs->Request(true, shell.Settings(), shell.IsFirstRun());
    });
    InstallOutlinePane(shell, manager);
    return support;
}

} // namespace nw::documents::ui
