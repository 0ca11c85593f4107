// The platform's Open and Save As dialogs, and the registered replacements.
#include "base/ui/FileDialogs.h"

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include <utility>

namespace nw::ui
{

namespace
{

// An empty std::function in any field means the default: the platform's dialog for open and save,
// or no note at all.
struct Choosers {
    OpenFilesChooser open;
    SaveFileChooser save;
    OpenedDocumentNote opened;
};

// A function-local static, so it is built on first use.
Choosers& Registered()
{
    static Choosers choosers;
    return choosers;
}

// The encoding choice of the platform's Save As dialog, added through its customisation hook.
class EncodingChoiceHook : public wxFileDialogCustomizeHook
{
public:
    explicit EncodingChoiceHook(int ordinal)
        : m_ordinal(ordinal)
    {
    }
    // The label order matches the ordinals 0 to 3 of SaveFileRequest::encodingOrdinal. The count 4
    // passed to AddChoice must stay equal to the array's length.
    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        const wxString labels[] = { "ANSI", "Unicode", "UTF-8", "UTF-8 (without BOM)" };
        customizer.AddStaticText(_("Encoding:"));
        m_choice = customizer.AddChoice(4, labels);
        m_choice->SetSelection(m_ordinal);
    }
    // The toolkit calls this only when the dialog is accepted, so after a cancel Ordinal() still
    // returns the requested encoding.
    void TransferDataFromCustomControls() override { m_ordinal = m_choice->GetSelection(); }
    [[nodiscard]] int Ordinal() const noexcept { return m_ordinal; }

private:
    int m_ordinal;
    wxFileDialogChoice* m_choice = nullptr;
};

} // namespace

// Both choosers are replaced together. An empty one restores the platform's dialog for that side
// only, and the opened-document note is left as it was.
void SetFileChoosers(OpenFilesChooser open, SaveFileChooser save)
{
    Registered().open = std::move(open);
    Registered().save = std::move(save);
}

std::vector<wxString> ChooseFilesToOpen(const OpenFilesRequest& request)
{
    // A registered chooser takes the whole request; the platform's dialog is not built at all.
    if (Registered().open) return Registered().open(request);
    wxFileDialog dialog(request.parent, _("Open"), request.folder, wxString(), request.filter,
        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    wxArrayString files;
    // After a cancel, files stays empty, so the caller gets an empty vector.
    if (dialog.ShowModal() == wxID_OK) dialog.GetPaths(files);
    return { files.begin(), files.end() };
}

std::optional<SaveFileChoice> ChooseSaveTarget(const SaveFileRequest& request)
{
    if (Registered().save) return Registered().save(request);
    wxFileDialog dialog(request.parent, _("Save As"), request.folder, request.name, request.filter,
        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EncodingChoiceHook hook(request.encodingOrdinal);
    dialog.SetCustomizeHook(hook);
    // Nothing is returned on cancel. Otherwise the hook's ordinal is read after the dialog has
    // closed.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return SaveFileChoice { dialog.GetPath(), hook.Ordinal() };
}

void SetOpenedDocumentNote(OpenedDocumentNote note)
{
    Registered().opened = std::move(note);
}

void NoteOpenedDocument(const wxString& target)
{
    // Does nothing until a note is set.
    if (const auto& note = Registered().opened) note(target);
}

} // namespace nw::ui
