// The editor's document: loading and saving through the shared pipeline, encodings, backups, titles.
#pragma once

#include "base/core/TextTypes.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/FileLock.h"

#include <wx/docview.h>

#include <cstdint>
#include <functional>
#include <string>

class wxStyledTextCtrl;
class CHtmEditView;

class CHtmEditDoc : public wxDocument {
public:
    CHtmEditDoc();
    ~CHtmEditDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& file) override;
    bool OnSaveDocument(const wxString& file) override;
    bool SaveAs() override;
    bool Save() override;
    bool IsModified() const override;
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
    // Applies the title rules again (a setting they depend on changed).
    void UpdateTitle();
    // How a view's frame takes a new title; the program holds titles still while a batch loads.
    using TitleSetter = std::function<void(wxWindow* frame, const wxString& title)>;
    static void SetTitleSetter(TitleSetter setter);
    void SetBackupMode(int mode) noexcept { m_nBackupMode = mode; }
    // Holds an advisory lock on the file while "Lock Open Files" is on.
    void LockFile(const wxString& path);
    void UnlockFile();
    // True while the document holds more text than the large-file threshold: no colouring, no wrap.
    [[nodiscard]] bool IsLarge() const noexcept { return m_large; }
    // True once the document belongs to a file; the toolkit gives untitled documents a made-up name.
    [[nodiscard]] bool HasPath() const { return GetDocumentSaved() && !GetFilename().empty(); }

    [[nodiscard]] CHtmEditView* GetEditView() const;
    [[nodiscard]] wxStyledTextCtrl* GetEditor() const;

private:
    bool LoadFile(const wxString& file);
    bool SaveTo(const wxString& file, bool& cancelled);
    void ReportError(int error, int errorNumber, const wxString& file, bool saving) const;
    void OnLineEndCommand(wxCommandEvent& event);
    void OnUpdateLineEnd(wxUpdateUIEvent& event);
    void OnEncodingCommand(wxCommandEvent& event);
    void OnUpdateEncoding(wxUpdateUIEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnSaveAsToFtp(wxCommandEvent& event);
    void OnUpdateSaveAsToFtp(wxUpdateUIEvent& event);

    nw::EncodingState m_encoding{nw::EncodingKind::Utf8, false, nw::LineEndMode::Lf};
    std::uint32_t m_nDocFlags = 0;
    int m_nBackupMode = 0;
    nw::documents::DocumentPath m_path;
    nw::documents::FileLock m_fileLock;
    bool m_large = false;

    wxDECLARE_DYNAMIC_CLASS(CHtmEditDoc);
};
