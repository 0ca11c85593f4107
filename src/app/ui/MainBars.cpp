// Menus and toolbars from the merged descriptors; the slots the window fills itself are filled here.
#include "app/ui/MainBars.h"

#include "app/core/AppCommands.h"
#include "app/core/Subsystems.h"
#include "app/ui/OptionsSheet.h"
#include "base/core/StringTable.h"
#include "base/ui/OptionChange.h"
#include "base/ui/OptionsPages.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/core/EditorOptions.h"
#include "documents/ui/LifecycleSupport.h"
#include "html/ui/HtmlToolbar.h"
#include "search/ui/FindTool.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/intl.h>
#include <wx/menu.h>

namespace nw::app::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// The list comes from the face stored in settings, the face wx uses for its default teletype font,
// and the installed faces; the second GetFacenames argument limits these to fixed-width fonts.
std::vector<UserFontItem> CurrentFontMenu(const ISettingsStore& settings)
{
    // The face wx takes for the default fixed-width font here names the default entry.
    const wxFont fallback(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    std::vector<std::u16string> installed;
    for (const auto& face : wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true))
        installed.push_back(FromWx(face));
    return EditorFontMenu(
        nw::Read(settings, nw::documents::keys::EditorFontFace), FromWx(fallback.GetFaceName()), installed);
}

// These three commands open a popup list instead of acting at once; BindToolbarPopupTools wires
// both their menu command and their drop-down arrow to it.
constexpr CmdId kPopupTools[] = { cmd::DocumentTypeTool, cmd::EditorFont, cmd::ToolbarsTool };

bool IsPopupTool(int id)
{
    return std::any_of(
        std::begin(kPopupTools), std::end(kPopupTools), [id](CmdId tool) { return tool.value == id; });
}

} // namespace

nw::ui::BuiltMenuBar BuildMainMenuBar()
{
    nw::ui::MenuBuildOptions options;
    // The tabbed client area keeps its own window menu (next, previous, close all): ours replaces it.
    options.detach = { "window" };
    // Returning true tells the builder the slot was filled here; every other slot id is left to
    // the builder.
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
    // A single labelled entry turns on text buttons for the whole bar, and then every tool shows
    // its text to the right of its icon.
    bool textButtons = false;
    for (const auto& entry : entries)
        textButtons = textButtons || !entry.label.empty();
    auto* bar = new wxAuiToolBar(parent, id, wxDefaultPosition, wxDefaultSize,
        wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT | (textButtons ? wxAUI_TB_TEXT : 0));
    for (const auto& entry : entries) {
        // Slot entries become controls, and they are checked before the separator test.
        if (entry.slot == "insert-entity") {
            bar->AddControl(
                nw::html::ui::CreateInsertEntityControl(*bar, manager), wxGetTranslation(ToWx(entry.label)));
            continue;
        }
        if (entry.slot == "find-tool") {
            bar->AddControl(nw::search::ui::CreateFindTool(*bar));
            continue;
        }
        // An entry with the empty command id marks a separator.
        if (entry.command == CmdId {}) {
            bar->AddSeparator();
            continue;
        }
        const auto* row = FindAnyCommand(entry.command);
        // A command found in the table uses its toolkit id, so the tool fires the same event as
        // the menu item; an unknown command falls back to its raw value.
        const int toolId = row ? ToolkitIdOf(*row) : entry.command.value;
        // The tooltip is taken from the string whose id has the same number as the command.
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

std::unique_ptr<wxMenu> BuildDocumentTypePopup(wxDocManager& manager)
{
    auto menu = std::make_unique<wxMenu>();
    const auto items = nw::documents::ui::ActiveDocumentTypeMenu(manager);
    const bool document = manager.GetCurrentDocument() != nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // "Absolutely Plain Text", the last item, stands apart.
        if (i + 1 == items.size() && i > 0) menu->AppendSeparator();
        auto* item = menu->AppendCheckItem(items[i].id.value, ToWx(items[i].text));
        // Without a current document every type item is shown unchecked and disabled.
        item->Check(items[i].checked && document);
        item->Enable(document);
    }
    return menu;
}

std::unique_ptr<wxMenu> BuildEditorFontPopup(const ISettingsStore& settings)
{
    auto menu = std::make_unique<wxMenu>();
    for (const auto& font : CurrentFontMenu(settings))
        menu->AppendCheckItem(font.id, ToWx(font.text))->Check(font.checked);
    menu->AppendSeparator();
    menu->Append(kConfigureFontsItem, ToWx(LoadStr(str::ConfigureFonts)));
    return menu;
}

std::unique_ptr<wxMenu> BuildToolbarsPopup(const ICommandBars& bars)
{
    auto menu = std::make_unique<wxMenu>();
    // Item ids are positions in CommandBarList counted from 1; RunPopupChoice turns them back with
    // chosen - 1, so both calls must return the bars in the same order.
    int id = 1;
    for (const auto& bar : bars.CommandBarList())
        menu->AppendCheckItem(id++, ToWx(bar.caption))->Check(bar.shown);
    menu->AppendSeparator();
    const auto* row = FindAnyCommand(cmd::RestoreDefaultLayout);
    menu->Append(cmd::RestoreDefaultLayout.value, row ? ToWx(row->menuText) : _("Restore default layout"));
    return menu;
}

void RunPopupChoice(wxWindow& frame, CmdId tool, int chosen, ICommandBars& bars, ISettingsStore& settings)
{
    // A popup dismissed without a choice returns wxID_NONE.
    if (chosen == wxID_NONE) return;
    if (tool == cmd::EditorFont) {
        if (chosen == kConfigureFontsItem) {
            OpenOptionsAt(frame, nw::ui::options_place::Editor);
            return;
        }
        // The font list is built again and the chosen id looked up in it; the face is written and
        // flushed before the broadcast, so views that reread the settings find the new face.
        for (const auto& font : CurrentFontMenu(settings)) {
            if (font.id != chosen) continue;
            nw::Write(settings, nw::documents::keys::EditorFontFace, std::u16string_view(font.face));
            settings.Flush();
            // The open views take the font as they take any change of the options.
            BroadcastOptionChange(&frame);
        }
        return;
    }
    if (tool == cmd::ToolbarsTool) {
        const auto list = bars.CommandBarList();
        // An id outside 1..count, such as Restore Default Layout, is not a bar toggle and falls
        // through to the command dispatch below.
        if (chosen >= 1 && chosen <= static_cast<int>(list.size())) {
            const auto& bar = list[static_cast<std::size_t>(chosen - 1)];
            bars.ShowBar(bar.barId, !bar.shown);
            return;
        }
    }
    // Document types and Restore Default Layout are commands of the window (and of the document).
    wxCommandEvent command(wxEVT_MENU, chosen);
    command.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(command);
}

void BindToolbarPopupTools(wxWindow& frame, wxAuiToolBar& toolbar, wxDocManager& manager, ICommandBars& bars)
{
    // The lambda holds references to the frame, toolbar, manager and bars, so these must outlive
    // both bindings.
    auto open = [&frame, &toolbar, &manager, &bars](int id) {
        auto& settings = nw::ui::Shell().Settings();
        std::unique_ptr<wxMenu> menu;
        if (id == cmd::DocumentTypeTool.value)
            menu = BuildDocumentTypePopup(manager);
        else if (id == cmd::EditorFont.value)
            menu = BuildEditorFontPopup(settings);
        else
            menu = BuildToolbarsPopup(bars);
        int chosen = wxID_NONE;
        // When the tool is on screen the list drops down under it; otherwise, for instance when
        // called from the main menu with the bar hidden, it opens at the mouse.
        if (toolbar.IsShownOnScreen() && toolbar.FindTool(id)) {
            const wxRect rect = toolbar.GetToolRect(id);
            chosen = toolbar.GetPopupMenuSelectionFromUser(*menu, rect.GetBottomLeft());
        } else {
            chosen = frame.GetPopupMenuSelectionFromUser(*menu);
        }
        RunPopupChoice(frame, CmdId { id }, chosen, bars, settings);
    };
    for (const CmdId tool : kPopupTools)
        frame.Bind(
            wxEVT_MENU, [open](wxCommandEvent& event) { open(event.GetId()); }, tool.value);
    toolbar.Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [open](wxAuiToolBarEvent& event) {
        // Drop-downs of other tools are skipped, so other handlers still receive them.
        if (!IsPopupTool(event.GetId())) {
            event.Skip();
            return;
        }
        // The bar reports a press anywhere on a drop-down tool here, the arrow or the button: both open
        // the list.
        open(event.GetId());
    });
}

} // namespace nw::app::ui
