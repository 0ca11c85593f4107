// Loading and saving through the codec; failures are reported and leave document and file as they were.
#include "documents/ui/HtmEditDoc.h"

#include "base/core/CodePages.h"
#include "base/core/FileCodec.h"
#include "base/core/Settings.h"
#include "base/ui/AppServices.h"
#include "base/ui/StcTextBuffer.h"
#include "documents/core/SafeSave.h"
#include "documents/ui/HtmEditView.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>

#include <fstream>
#include <sstream>

wxIMPLEMENT_DYNAMIC_CLASS(CHtmEditDoc, wxDocument);

namespace {

constexpr nw::SettingKey<std::int32_t> kAnsiCodePage{u"System", u"AnsiCodePage", 1252};

nw::CodePage AnsiPage()
{
    return nw::CodePageFromNumber(nw::Read(nw::ui::AppSettings(), kAnsiCodePage)).value_or(nw::kDefaultAnsiCodePage);
}

bool ReadWholeFile(const wxString& file, std::string& bytes)
{
    std::ifstream in(file.fn_str(), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    bytes = std::move(buffer).str();
    return true;
}

wxString ReasonOf(nw::documents::SaveError error)
{
    using nw::documents::SaveError;
    switch (error) {
    case SaveError::NotFound: return _("The folder does not exist.");
    case SaveError::BadPath: return _("The name is not a valid file name.");
    case SaveError::AccessDenied: return _("Access is denied.");
    case SaveError::DiskFull: return _("There is not enough space on the disk.");
    default: return _("The file could not be written.");
    }
}

} // namespace

CHtmEditView* CHtmEditDoc::GetEditView() const
{
    return dynamic_cast<CHtmEditView*>(GetFirstView());
}

wxStyledTextCtrl* CHtmEditDoc::GetEditor() const
{
    const auto* view = GetEditView();
    return view ? view->GetEditor() : nullptr;
}

std::u16string CHtmEditDoc::EncodingPaneText() const
{
    switch (m_encoding.kind) {
    case nw::EncodingKind::Ansi: return u"\tANSI";
    case nw::EncodingKind::Unicode: return u"\tUnicode";
    default: return m_encoding.bom ? u"\tUTF-8+" : u"\tUTF-8-";
    }
}

void CHtmEditDoc::UpdateTitle()
{
    SetTitle(wxFileName(GetFilename()).GetFullName());
    UpdateAllViews();
}

void CHtmEditDoc::LockFile(const wxString&) {}

void CHtmEditDoc::UnlockFile() {}

bool CHtmEditDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument()) return false;
    if (auto* editor = GetEditor()) editor->SetEOLMode(nw::ui::StcEolMode(m_encoding.lineEnd));
    return true;
}

bool CHtmEditDoc::IsModified() const
{
    const auto* editor = GetEditor();
    return wxDocument::IsModified() || (editor && editor->GetModify());
}

void CHtmEditDoc::Modify(bool modified)
{
    wxDocument::Modify(modified);
    auto* editor = GetEditor();
    // Setting the save point fires the save-point event again: only do it when it changes something.
    if (!modified && editor && editor->GetModify()) editor->SetSavePoint();
}

bool CHtmEditDoc::DoOpenDocument(const wxString& file)
{
    auto* editor = GetEditor();
    if (!editor) return false;
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
        wxMessageBox(wxString::Format(_("Cannot open the file \"%s\"."), file), _("Nimbra Writer"), wxOK | wxICON_ERROR);
        return false;
    }
    const nw::FileClass nature = nw::PreFilterFile(bytes);
    const auto kind = nw::EncodingKindOf(nature.nature);
    if (!kind) {
        wxMessageBox(wxString::Format(_("\"%s\" is not a text file."), file), _("Nimbra Writer"), wxOK | wxICON_ERROR);
        return false;
    }
    const nw::LineEndMode lineEnd = nw::DetectLineEnd(bytes, nature.nature, nw::LineEndMode::CrLf);
    auto decoded = nw::DecodeToUtf8(bytes, *kind, AnsiPage());
    m_encoding = {*kind, nature.bom, lineEnd};

    editor->SetEOLMode(nw::ui::StcEolMode(lineEnd));
    editor->ClearAll();
    editor->AppendTextRaw(decoded.text.data(), static_cast<int>(decoded.text.size()));
    // A file with mixed line ends shows and saves in the mode of its first line break.
    editor->ConvertEOLs(nw::ui::StcEolMode(lineEnd));
    editor->EmptyUndoBuffer();
    editor->SetSavePoint();
    editor->GotoPos(0);
    Modify(false);
    return true;
}

bool CHtmEditDoc::DoSaveDocument(const wxString& file)
{
    auto* editor = GetEditor();
    if (!editor) return false;
    nw::EncodeOptions options;
    options.state = m_encoding;
    options.ansiPage = AnsiPage();
    const std::string_view text(editor->GetCharacterPointer(), static_cast<std::size_t>(editor->GetLength()));
    auto encoded = nw::EncodeFromUtf8(text, options);
    if (!encoded.Ok()) {
        const int answer = wxMessageBox(
            wxString::Format(_("%zu character(s) cannot be saved in this encoding (the first is at line %d, column %d).\n"
                               "Save anyway with those characters replaced by \"?\"?"),
                             encoded.unrepresentable.count, encoded.firstPos.line + 1, encoded.firstPos.col + 1),
            _("Nimbra Writer"), wxYES_NO | wxICON_WARNING);
        if (answer != wxYES) return false;
        options.lossy = true;
        encoded = nw::EncodeFromUtf8(text, options);
    }
    const auto result = nw::documents::WriteFileSafely(std::filesystem::path(file.fn_str().data()), encoded.bytes);
    if (!result.Ok()) {
        wxMessageBox(wxString::Format(_("Cannot save \"%s\".\n%s"), file, ReasonOf(result.error)), _("Nimbra Writer"),
                     wxOK | wxICON_ERROR);
        return false;
    }
    Modify(false);
    return true;
}
