// What the workspace code needs from the window side: questions and dialogs, the documents and the
// frame, and (once it exists) the FTP library.
#pragma once

#include "base/core/Ask.h"
#include "base/core/StringTable.h"
#include "workspace/core/WorkspaceFile.h"
#include "workspace/core/WorkspaceRecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::workspace
{

// A document as the window side names it; core never looks inside. Zero names no document.
struct DocumentHandle {
    std::uintptr_t value = 0;
    explicit operator bool() const noexcept { return value != 0; }
    friend bool operator==(DocumentHandle, DocumentHandle) = default;
};

// The program's one ask port speaks these; a workspace question adds which question it is.
using nw::AskButtons;
using nw::AskIcon;
using Answer = nw::AskAnswer;

struct WorkspaceQuestion {
    StrId id; // which question, so that tests can script the answer
    std::u16string text;
    AskButtons buttons = AskButtons::YesNo;
    AskIcon icon = AskIcon::Question;
};

// The same question in the ask port's form.
[[nodiscard]] inline nw::Question ToQuestion(const WorkspaceQuestion& question)
{
    nw::Question result;
    result.text = question.text;
    result.buttons = question.buttons;
    result.icon = question.icon;
    result.id = question.id;
    return result;
}

enum class FileDialogMode : std::int32_t { Open = 0, Save = 1 };

// Message boxes and dialogs; the window shows them, tests script them.
class IWorkspaceAsk
{
public:
    virtual ~IWorkspaceAsk() = default;
    virtual Answer Ask(const WorkspaceQuestion& question) = 0;
    // The question with a check box under it; `checked` goes in as the box's state and comes back as
    // the user left it.
    virtual Answer AskWithCheckBox(
        const WorkspaceQuestion& question, std::u16string_view checkBoxText, bool& checked)
        = 0;
    // The program's file dialog with the filter of WorkspaceText(str::WorkspaceFilter) and the default
    // extension kWorkspaceExtension. Nothing when cancelled.
    [[nodiscard]] virtual std::optional<fs::path> ChooseWorkspaceFile(FileDialogMode mode) = 0;
    // An error message box.
    virtual void ReportError(std::u16string_view text) = 0;
    // The Pick Files dialog: a multi-selection list of `items`; the indices chosen, in list order, or
    // nothing when cancelled. OK is enabled only while something is selected.
    [[nodiscard]] virtual std::optional<std::vector<std::size_t>> PickFiles(
        std::u16string_view caption, std::span<const std::u16string> items)
        = 0;
};

// The application, its documents and its main frame.
class IWorkspaceHost : public IWorkspaceDocumentSource
{
public:
    // ---- documents
    [[nodiscard]] virtual bool HasDocuments() const = 0;
    // The save questions for every modified document; false when one was refused.
    [[nodiscard]] virtual bool RunSaveQuestions() = 0;
    virtual void CloseAllDocuments() = 0;
    // Every document in the order of the document selector (the tab order).
    [[nodiscard]] virtual std::vector<OpenDocumentInfo> DocumentsInSelectorOrder() const = 0;

    // ---- opening a record's files
    // The document-open routine; a zero handle when nothing opened.
    virtual DocumentHandle OpenDocument(const fs::path& path) = 0;
    // Handed to the document's first view, when it is an editor view, to apply when it is first
    // activated (clamped to the text then: ClampViewState). A word wrap of kKeepWordWrap leaves the
    // view's mode. Until then the document reports this state when a record is captured.
    virtual void SetFirstActivationState(DocumentHandle document, const ViewState& state) = 0;
    // A read-only placeholder for a file that did not load, made through the template for its name:
    // not modified, `pathName` set (added to the recent-file list when `addToRecent`), registered with
    // the document manager, marked DF_NOT_LOADED. It reports `entry`'s view state when captured.
    virtual DocumentHandle CreatePlaceholder(
        const fs::path& pathName, bool addToRecent, const CPersistFileInfo& entry)
        = 0;
    // A new, empty editor document of the template for `name`; a zero handle when there is none.
    virtual DocumentHandle CreateDocumentFor(const fs::path& name) = 0;
    // Loads a local file into a document made by CreateDocumentFor.
    [[nodiscard]] virtual bool LoadDocumentFrom(DocumentHandle document, const fs::path& file) = 0;
    // Ends a remote document: not modified, path name set without touching the recent-file list,
    // registered with the document manager, marked DF_NOT_LOADED unless `loaded`.
    virtual void FinishRemoteDocument(
        DocumentHandle document, const fs::path& pathName, bool loaded, const CPersistFileInfo& entry)
        = 0;
    virtual void ActivateDocument(DocumentHandle document) = 0;
    virtual void CloseDocuments(std::span<const DocumentHandle> documents) = 0;
    virtual void LockWindowUpdates(bool locked) = 0;
    virtual void ClearOutput() = 0;
    virtual void AppendOutputLine(std::u16string_view line) = 0;

    // ---- the main frame's layout; full screen is left around the capture and entered again after
    [[nodiscard]] virtual FrameState CaptureFrameState() = 0;
    virtual void ApplyFrameState(const FrameState& state) = 0;

    // ---- the application
    // The batch-loading flag: set while a workspace loads; ending the batch refreshes the frames.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
    [[nodiscard]] virtual bool IsBatchLoading() const = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Empty when no project is open.
    [[nodiscard]] virtual fs::path OpenProjectPath() const = 0;
    // The main window's title shows this path's file name, marked when changed (MainTitle).
    virtual void SetMainTitle(const fs::path& shownPath, bool changed) = 0;
};

// Where a remote address is kept locally, as the FTP library resolves it.
struct RemoteMirror {
    fs::path localPath;
    bool accountHasLocalFolder = false; // without one the copy lives in the temporary folder
    bool inTempFolder = false; // the copy lies in the system's temporary folder
};

// The part of the FTP library that opening a workspace uses.
class IRemoteWorkspaceFiles
{
public:
    virtual ~IRemoteWorkspaceFiles() = default;
    virtual void ResetConnectionAttempts() = 0;
    virtual void CloseAllConnections() = 0;
    // Nothing when no account serves the address.
    [[nodiscard]] virtual std::optional<RemoteMirror> Resolve(std::u16string_view url) = 0;
    // Downloads over the local copy; nothing on success, else the library's description of the error.
    [[nodiscard]] virtual std::optional<std::u16string> Download(
        std::u16string_view url, const fs::path& localPath)
        = 0;
};

} // namespace nw::workspace
