// Finding and loading the preview module.
#include "app/ui/PreviewBrowser.h"

#include "app/core/ProgramPaths.h"

#include <wx/dynlib.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

#include <vector>

namespace nw::app::ui
{

namespace
{

std::vector<wxString> ModuleFolders()
{
    const wxString programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    std::vector<wxString> folders { programFolder, programFolder + "/../lib/nimbra-writer" };
    // Run from the build tree (the tests are): the module built beside the program.
    if (const auto tree = FindBuildTree(ExecutablePath().parent_path()))
        folders.emplace_back(wxString(tree->modules.native()));
    return folders;
}

} // namespace

std::unique_ptr<IPreviewBrowser> CreatePreviewBrowser(wxWindow* parent, wxString* why)
{
    static CreatePreviewBrowserFn create = nullptr;
    static wxString failure;
    if (!create && failure.empty()) {
        const wxString file = wxString(kPreviewModuleName) + wxDynamicLibrary::GetDllExt(wxDL_MODULE);
        for (const auto& folder : ModuleFolders()) {
            const wxFileName path(folder, file);
            if (!path.FileExists()) continue;
            wxLogNull quiet; // a module that fails to load is reported below, not in a log window
            wxDynamicLibrary module(path.GetFullPath(), wxDL_DEFAULT);
            if (!module.IsLoaded()) continue;
            create = reinterpret_cast<CreatePreviewBrowserFn>(module.GetSymbol(kPreviewFactoryName));
            // The engine can't be unloaded safely: the module stays for the rest of the session.
            if (create) module.Detach();
            break;
        }
        if (!create)
            failure = wxString::Format(
                _("The browser preview module (%s) was not found or could not be loaded."), file);
    }
    if (!create) {
        if (why) *why = failure;
        return nullptr;
    }
    std::unique_ptr<IPreviewBrowser> browser(create(parent));
    if (!browser && why) *why = _("No browser engine is available for the preview.");
    return browser;
}

std::unique_ptr<IPreviewBrowser> FillPreviewPane(wxWindow& host)
{
    wxString why;
    auto preview = CreatePreviewBrowser(&host, &why);
    wxWindow* content = nullptr;
    if (preview) {
        preview->SetPage("<html><body style='font-family:sans-serif;color:#555'><p>"
                + _("The preview of the active document appears here.") + "</p></body></html>",
            "");
        content = preview->Window();
    } else {
        content = new wxStaticText(&host, wxID_ANY, why);
    }
    host.GetSizer()->Add(content, 1, wxEXPAND | wxALL, preview ? 0 : host.FromDIP(8));
    host.Layout();
    return preview;
}

} // namespace nw::app::ui
