// The editor's document: loading and saving through the shared pipeline, encodings, backups, titles.
#pragma once

#include "base/core/Ask.h"
#include "base/core/TextTypes.h"
#include "documents/core/DocumentOutline.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/FileLock.h"

#include <wx/docview.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace nw::documents
{
struct LanguageTemplate;
namespace ui
{
class OutlineRunner;
}
} // namespace nw::documents

class wxStyledTextCtrl;
class CHtmEditView;

class CHtmEditDoc : public wxDocument
{
public:
    CHtmEditDoc();
    ~CHtmEditDoc() override;

    bool OnNewDocument() override;
    bool OnCloseDocument() override;
    bool OnOpenDocument(const wxString& file) override;
    bool OnSaveDocument(const wxString& file) override;
    bool SaveAs() override;
    bool Save() override;
    bool IsModified() const override;
    // "Save changes?" through the program's ask port: Yes saves (false when that fails), No drops the
    // changes' claim to be saved, Cancel gives false.
    bool OnSaveModified() override;
    // The same question without acting on No: Yes (saved, or nothing to save), No, or Cancel (also
    // when the save failed). Several documents closing together ask all before dropping anything.
    [[nodiscard]] nw::AskAnswer AskToSave();
    void Modify(bool modified) override;
    // Splits "address?local-copy", sets the platform file name, the title and the lock.
    void SetPathName(const wxString& path, bool notifyViews = false);
    wxString GetUserReadableName() const override;

    [[nodiscard]] const nw::EncodingState& GetEncoding() const noexcept { return m_encoding; }
    void SetEncoding(const nw::EncodingState& state) noexcept { m_encoding = state; }
    [[nodiscard]] std::uint32_t Flags() const noexcept { return m_nDocFlags; }
    void SetFlag(std::uint32_t flag, bool on) noexcept;
    // The text of the encoding pane: "\tANSI", "\tUnicode", "\tUTF-8+" or "\tUTF-8-".
    [[nodiscard]] std::u16string EncodingPaneText() const;
    [[nodiscard]] bool IsRemote() const noexcept;
    // The server address of a remote document; empty for a local one.
    [[nodiscard]] const std::u16string& Address() const noexcept { return m_path.remoteUrl; }
    // Applies the title rules again (a setting they depend on changed).
    void UpdateTitle();
    void SetBackupMode(int mode) noexcept { m_nBackupMode = mode; }
    // Holds an advisory lock on the file while "Lock Open Files" is on.
    void LockFile(const wxString& path);
    void UnlockFile();
    // True while the document holds more text than the large-file threshold: no colouring, no wrap.
    [[nodiscard]] bool IsLarge() const noexcept { return m_large; }
    // True once the document belongs to a file; the toolkit gives untitled documents a made-up name.
    [[nodiscard]] bool HasPath() const { return GetDocumentSaved() && !GetFilename().empty(); }

    // The document's language template, as the program's document types know it; nullptr for none.
    [[nodiscard]] const nw::documents::LanguageTemplate* Language() const;

    // The outline: rebuilt on a worker by the document's language parser. Unforced requests keep an
    // existing tree, and above the large-file size they wait for a forced one (Update Outline).
    void UpdateOutline(bool forced);
    [[nodiscard]] const std::optional<nw::documents::OutlineTree>& OutlineTree() const;
    [[nodiscard]] bool IsOutlineBusy() const;

    [[nodiscard]] CHtmEditView* GetEditView() const;
    [[nodiscard]] wxStyledTextCtrl* GetEditor() const;

private:
    // Reads the file into the editor: in the detected encoding, or in `chosen` (Reopen With Encoding).
    bool LoadFile(const wxString& file, const std::optional<nw::EncodingState>& chosen = std::nullopt);
    bool SaveTo(const wxString& file, bool& cancelled);
    // Save As to an "ftp://" address: the local copy is written and uploaded through the remote port.
    bool SaveAsRemote(const std::u16string& address);
    // Writes the local copy of `target` and uploads it to its address.
    bool SaveRemote(const nw::documents::DocumentPath& target);
    void ReportError(int error, int errorNumber, const wxString& file, bool saving) const;
    void OnLineEndCommand(wxCommandEvent& event);
    void OnUpdateLineEnd(wxUpdateUIEvent& event);
    void OnEncodingCommand(wxCommandEvent& event);
    void OnReopenWithEncoding(wxCommandEvent& event);
    void OnUpdateReopenWithEncoding(wxUpdateUIEvent& event);
    void OnUpdateEncoding(wxUpdateUIEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnSaveAsToFtp(wxCommandEvent& event);
    void OnUpdateSaveAsToFtp(wxUpdateUIEvent& event);

    nw::EncodingState m_encoding { nw::EncodingKind::Utf8, false, nw::LineEndMode::Lf };
    // The encoding the file on disk has: a different choice makes the next Save write it.
    nw::EncodingState m_savedEncoding = m_encoding;
    std::uint32_t m_nDocFlags = 0;
    int m_nBackupMode = 0;
    nw::documents::DocumentPath m_path;
    nw::documents::FileLock m_fileLock;
    bool m_large = false;
    std::unique_ptr<nw::documents::ui::OutlineRunner> m_outline;
    bool m_closeRulesRan = false;

    wxDECLARE_DYNAMIC_CLASS(CHtmEditDoc);
};
