// Caret references in the window: menu texts, opening in the editor or on the desktop, copying.
#include "documents/ui/CaretReferenceCommands.h"

#include "base/core/FileCodec.h"
#include "base/core/OsLayer.h"
#include "base/core/StringTable.h"
#include "base/core/TextBufferOps.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/core/CaretReference.h"
#include "documents/ui/HtmEditView.h"

#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace nw::documents::ui
{
namespace
{

namespace fs = std::filesystem;
using nw::ui::FromWx;
using nw::ui::ToWx;

// The reference the last menu update resolved; the command reads it.
std::optional<CaretReference> g_reference;

// Reads the first of the two shared-mime-info globs2 files that opens, whole, and keeps it for the
// rest of the process. Later edits to those files are not seen. If neither file opens, the table
// is an empty string.
const std::string& MimeGlobs()
{
    static const std::string globs = [] {
        for (const char* path : { "/usr/share/mime/globs2", "/usr/local/share/mime/globs2" }) {
            std::ifstream in(path, std::ios::binary);
            if (in) return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return std::string();
    }();
    return globs;
}

// Judges a file from at most its first 64 KiB, through the same pre-filter the loader uses. A file
// that cannot be opened counts as not text.
bool IsTextFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Shrinks the sample to the bytes actually read, so the zero fill past the end of a short file
    // is not judged along with its content.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return EncodingKindOf(PreFilterFile(head).nature).has_value();
}

// Works only when the document's first view is a CHtmEditView with an editor. Each search text is
// tried in order; the first match is selected and scrolled into view. If none match, a warning is
// shown.
void SelectBookmark(wxDocument& doc, std::u16string_view name)
{
    auto* view = dynamic_cast<CHtmEditView*>(doc.GetFirstView());
    auto* editor = view ? view->GetEditor() : nullptr;
    if (!editor) return;
    nw::ui::StcTextBuffer buffer(*editor);
    for (const auto& text : BookmarkSearchTexts(name)) {
        if (const auto found = FindTextW(buffer, TEXTBAND::WholeDocument(), text, true, false, true, false)) {
            buffer.SetSel(found->range.Start(), found->range.End());
            editor->EnsureCaretVisible();
            return;
        }
    }
    Tell(nw::ui::Shell().Ask(), BookmarkNotFoundText(name), AskIcon::Warning);
}

} // namespace

void UpdateCaretReferenceItem(wxStyledTextCtrl& editor, wxDocument* doc, wxUpdateUIEvent& event, bool copy)
{
    // Cleared first, so that the command never acts on a reference left by an earlier caret
    // position. The reference is resolved against the document's file name and the current folder.
    // If the current folder cannot be read, an empty path is passed.
    g_reference.reset();
    const nw::ui::StcTextBuffer buffer(editor);
    if (const auto token = CaretReferenceToken(buffer, buffer.Caret()); token && doc) {
        std::error_code error;
        g_reference = ResolveCaretReference(*token, FromWx(doc->GetFilename()), fs::current_path(error));
    }
    if (!g_reference) {
        event.SetText(copy ? _("Copy This File To...") : _("Open file..."));
        event.Enable(false);
        return;
    }
    event.SetText(ToWx(copy ? CopyFileMenuText(*g_reference) : OpenFileMenuText(*g_reference)));
    event.Enable(true);
}

// The executable test is made only for files that are not text. The chosen target decides between
// the editor, the desktop and a refusal.
bool OpenReferencedFile(const fs::path& path, const std::u16string& bookmark)
{
    const bool text = IsTextFile(path);
    const auto mime = MimeTypeFromGlobs(MimeGlobs(), path.filename().u16string());
    switch (ChooseOpenTarget(mime, text, !text && nw::os::IsExecutable(path))) {
    case OpenTarget::Editor: {
        auto* doc = nw::ui::Shell().OpenDocument(path);
        // The bookmark's first character is dropped before searching, so a one-character bookmark
        // selects nothing.
        if (doc && bookmark.size() > 1) SelectBookmark(*doc, std::u16string_view(bookmark).substr(1));
        return doc != nullptr;
    }
    case OpenTarget::Desktop: {
#ifdef _WIN32
        return wxLaunchDefaultApplication(path.wstring());
#else
        // The desktop's opener gets the file as one argument: no shell sees the name.
        const wxString file = path.wstring();
        const wchar_t* argv[] = { L"xdg-open", file.wc_str(), nullptr };
        // Succeeds when the asynchronous launch returned a process id above zero. It does not wait
        // for the opener's own result.
        return wxExecute(argv, wxEXEC_ASYNC) > 0;
#endif
    }
    case OpenTarget::Refused:
        nw::ui::Shell().ShowStatusMessage(wxString::Format(
            _("\"%s\" is neither text nor a document type; it is not opened."), path.wstring()));
        return false;
    }
    // Reached only for a value outside the enum's listed targets.
    return false;
}

void OpenCaretReference()
{
    // Acts on the reference resolved by the last menu update, not on the caret's current position.
    if (!g_reference) return;
    (void)OpenReferencedFile(g_reference->path, g_reference->bookmark);
}

void CopyCaretReference(wxDocument* doc)
{
    // Only a reference relative to the document names a file to copy.
    if (!g_reference || !doc || fs::path(g_reference->displayName).is_absolute()) return;
    // Resolves ".." and links in the existing part of the path. The copy's name is therefore the
    // real file or folder name, and the dialog opens in the document's own folder.
    const fs::path source = fs::weakly_canonical(g_reference->path);
    const wxString folder = fs::path(doc->GetFilename().wc_str()).parent_path().wstring();
    wxDirDialog dialog(
        nw::ui::Shell().MainWindow(), wxString(), folder, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    const fs::path target = fs::path(dialog.GetPath().wc_str()) / source.filename();
    std::error_code error;
    // An error while testing whether the target exists counts as "does not exist". A No answer
    // stops before anything is copied.
    if (fs::exists(target, error)
        && !AskYes(nw::ui::Shell().Ask(),
            FromWx(wxString::Format(_("%s already exists.\nDo you want to replace it?"), target.wstring()))))
        return;
    // A folder is copied with its contents, replacing same-named files inside it. Either branch
    // reports into one error_code, so a failure is shown once.
    if (fs::is_directory(source, error))
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    else
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error)
        Tell(nw::ui::Shell().Ask(),
            FromWx(wxString::Format(_("Cannot copy %s to %s:\n%s"), source.wstring(), target.wstring(),
                wxString(error.message()))),
            AskIcon::Error);
}

} // namespace nw::documents::ui
