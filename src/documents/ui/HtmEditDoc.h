// The editor's document: file bytes in and out through the codec, the encoding kept for the next save.
#pragma once

#include "base/core/TextTypes.h"

#include <wx/docview.h>

#include <string>

class wxStyledTextCtrl;

namespace nw::ui {
class StcTextBuffer;
}

class CHtmEditView;

class CHtmEditDoc : public wxDocument {
public:
    CHtmEditDoc() = default;

    bool OnNewDocument() override;
    bool IsModified() const override;
    void Modify(bool modified) override;

    [[nodiscard]] const nw::EncodingState& GetEncoding() const noexcept { return m_encoding; }
    void SetEncoding(const nw::EncodingState& state) noexcept { m_encoding = state; }
    // The text of the encoding pane: "\tANSI", "\tUnicode", "\tUTF-8+" or "\tUTF-8-".
    [[nodiscard]] std::u16string EncodingPaneText() const;
    [[nodiscard]] bool IsRemote() const noexcept { return (m_nDocFlags & 2) != 0; }
    // Applies the title rules again (a setting they depend on changed).
    void UpdateTitle();
    void SetBackupMode(int mode) noexcept { m_nBackupMode = mode; }
    // Holds an advisory lock on the file while "Lock Open Files" is on.
    void LockFile(const wxString& path);
    void UnlockFile();

    [[nodiscard]] CHtmEditView* GetEditView() const;
    [[nodiscard]] wxStyledTextCtrl* GetEditor() const;

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    nw::EncodingState m_encoding{nw::EncodingKind::Utf8, false, nw::LineEndMode::Lf};
    std::uint32_t m_nDocFlags = 0;
    int m_nBackupMode = 0;
    int m_lockFd = -1;

    wxDECLARE_DYNAMIC_CLASS(CHtmEditDoc);
};
