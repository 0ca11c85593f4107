// Menus and toolbars from the merged descriptors; the slots the window fills itself are filled here.
#include "app/ui/MainBars.h"

#include "app/core/AppCommands.h"
#include "app/core/Subsystems.h"
#include "base/core/StringTable.h"
#include "base/ui/WxString.h"
#include "html/ui/HtmlToolbar.h"
#include "search/ui/FindTool.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/intl.h>
#include <wx/menu.h>

namespace nw::app::ui
{

using nw::ui::ToWx;

nw::ui::BuiltMenuBar BuildMainMenuBar()
{
    nw::ui::MenuBuildOptions options;
    // The tabbed client area keeps its own window menu (next, previous, close all): ours replaces it.
    options.detach = { "window" };
    options.fillSlot = [](wxMenu& menu, const MenuItem& slot) {
        if (slot.id != "html-elements") return false;
        nw::html::ui::AppendHtmlElementsItem(menu, wxGetTranslation(ToWx(slot.text)), ToWx(slot.prompt));
        return true;
    };
    return nw::ui::BuildMenuBar(MainMenuLayout(), options);
}

wxAuiToolBar* BuildMainToolbar(wxWindow* parent, int id, std::string_view name, wxDocManager& manager)
{
    const auto entries = MainToolbar(name);
    bool textButtons = false;
    for (const auto& entry : entries)
        textButtons = textButtons || !entry.label.empty();
    auto* bar = new wxAuiToolBar(parent, id, wxDefaultPosition, wxDefaultSize,
        wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT | (textButtons ? wxAUI_TB_TEXT : 0));
    for (const auto& entry : entries) {
        if (entry.slot == "insert-entity") {
            bar->AddControl(
                nw::html::ui::CreateInsertEntityControl(*bar, manager), wxGetTranslation(ToWx(entry.label)));
            continue;
        }
        if (entry.slot == "find-tool") {
            bar->AddControl(nw::search::ui::CreateFindTool(*bar));
            continue;
        }
        if (entry.command == CmdId {}) {
            bar->AddSeparator();
            continue;
        }
        const auto* row = FindAnyCommand(entry.command);
        const int toolId = row ? ToolkitIdOf(*row) : entry.command.value;
        const wxString tip = ToWx(TooltipPart(LoadStr(StrId { entry.command.value })));
        const wxBitmap bitmap = entry.art.empty()
            ? wxNullBitmap
            : wxArtProvider::GetBitmap(
                wxString::FromAscii(entry.art.data(), entry.art.size()), wxART_TOOLBAR, wxSize(16, 16));
        bar->AddTool(toolId, ToWx(entry.label), bitmap, tip);
        if (entry.dropDown) bar->SetToolDropDown(toolId, true);
    }
    if (textButtons) bar->SetToolTextOrientation(wxAUI_TBTOOL_TEXT_RIGHT);
    bar->Realize();
    return bar;
}

} // namespace nw::app::ui
