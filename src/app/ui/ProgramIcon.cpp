// The program's icon: one scalable file, rendered at each size a window asks for.
#include "app/ui/ProgramIcon.h"

#include "app/core/AppCommands.h"
#include "app/core/DesktopFiles.h"
#include "app/ui/ShippedResources.h"
#include "base/core/StringTable.h"
#include "base/ui/WxString.h"

#include <wx/aboutdlg.h>
#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/toplevel.h>

#include <memory>

namespace nw::app::ui
{
namespace
{

// The sizes of the hicolor theme's fixed-size folders: what panels, switchers and title bars pick from.
constexpr int kIconSizes[] = { 16, 24, 32, 48, 64, 128, 256 };

// The system creates a top-level window's native window when it is first shown; wx reports that with
// wxEVT_CREATE, the one moment every such window passes through, whoever made it.
class ProgramIconFilter final : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_CREATE) return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
        // A document's MDI child is a frame class but lives in a tab of the main window: no icon of its own.
        if (window && window->IsTopLevel() && window->GetIcons().IsEmpty()) {
            if (m_icons.IsEmpty()) m_icons = ProgramIconBundle();
            if (!m_icons.IsEmpty()) window->SetIcons(m_icons);
        }
        return Event_Skip;
    }

private:
    wxIconBundle m_icons;
};

// Runs when wx starts, before the application makes its first window, in the program and in tests.
class ProgramIconModule final : public wxModule
{
public:
    bool OnInit() override
    {
        m_filter = std::make_unique<ProgramIconFilter>();
        wxEvtHandler::AddFilter(m_filter.get());
        return true;
    }
    void OnExit() override
    {
        if (m_filter) wxEvtHandler::RemoveFilter(m_filter.get());
        m_filter.reset();
    }

private:
    std::unique_ptr<ProgramIconFilter> m_filter;
    wxDECLARE_DYNAMIC_CLASS(ProgramIconModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(ProgramIconModule, wxModule);

} // namespace

std::filesystem::path ProgramIconFile()
{
    return ShippedResourcesFolder() / "icons" / std::string(kIconFileName);
}

wxBitmapBundle ProgramIcon(const std::filesystem::path& file)
{
    // A missing icon is not worth a message box: windows then show the system's default.
    wxLogNull quiet;
    return wxBitmapBundle::FromSVGFile(wxString::FromUTF8(file.string()), wxSize(64, 64));
}

wxIconBundle ProgramIconBundle()
{
    wxIconBundle icons;
    const auto bundle = ProgramIcon();
    if (!bundle.IsOk()) return icons;
    for (const int size : kIconSizes)
        icons.AddIcon(bundle.GetIcon(wxSize(size, size)));
    return icons;
}

void ShowAboutBox(wxWindow* parent)
{
    wxAboutDialogInfo info;
    info.SetName(nw::ui::ToWx(nw::LoadStr(nw::app::str::AppTitle)));
    info.SetVersion(NW_VERSION_TEXT);
    info.SetDescription(_("An editor for HTML, style sheets, scripts and source code."));
    // Without an icon of its own the box would show the toolkit's missing-image picture.
    if (const auto icon = ProgramIcon(); icon.IsOk())
        info.SetIcon(icon.GetIcon(parent ? parent->FromDIP(wxSize(64, 64)) : wxSize(64, 64)));
    wxAboutBox(info, parent);
}

} // namespace nw::app::ui
