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
    [[nodiscard]] CHtmEditView* GetEditView() const;
    [[nodiscard]] wxStyledTextCtrl* GetEditor() const;

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    nw::EncodingState m_encoding{nw::EncodingKind::Utf8, false, nw::LineEndMode::Lf};

    wxDECLARE_DYNAMIC_CLASS(CHtmEditDoc);
};
