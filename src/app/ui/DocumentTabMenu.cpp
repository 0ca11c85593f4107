// The tab menu's commands go to the tab's document, not through the frame to the active one.
#include "app/ui/DocumentTabMenu.h"

#include "app/core/AppCommands.h"
#include "app/core/FrameRules.h"
#include "base/core/StringTable.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace nw::app::ui
{

namespace
{

// Item i of the tab menu gets the id kFirstMenuId + i, and TabCommandOfMenuId maps an id back to a
// command by that same index, so this order sets both the menu's order and the mapping.
constexpr CmdId kTabCommands[]
    = { cmd::TabClose, cmd::TabReload, cmd::TabSave, cmd::TabOpenFolder, cmd::TabCloseOthers };
// The five items take the ids kFirstMenuId through kFirstMenuId + 4, counting up from an offset
// past wxID_HIGHEST.
constexpr int kFirstMenuId = wxID_HIGHEST + 640;

} // namespace

std::unique_ptr<wxMenu> BuildDocumentTabMenu(wxDocument& doc)
{
    auto menu = std::make_unique<wxMenu>();
    int menuId = kFirstMenuId;
    for (const auto id : kTabCommands) {
        const auto* row = FindCommand(AppCommands(), id);
        // A command missing from the table gets an empty label rather than being left out, so item
        // positions stay in step with kTabCommands.
        auto* item = menu->Append(menuId++, nw::ui::ToWx(row ? row->menuText : u""),
            nw::ui::ToWx(PromptPart(LoadStr(PromptStringFor(id)))));
        // The tab's document answers the item's state, as it answers its command.
        wxUpdateUIEvent update(id.value);
        // Enabling first means that a handler which takes the event without setting a state leaves
        // the item enabled; if no handler takes it, ProcessEvent is false and the item stays as
        // appended.
        update.Enable(true);
        if (doc.ProcessEvent(update) && update.GetSetEnabled()) item->Enable(update.GetEnabled());
    }
    return menu;
}

std::optional<CmdId> TabCommandOfMenuId(int menuId) noexcept
{
    // For example, kFirstMenuId + 2 gives index 2, which is TabSave. A dismissed popup returns
    // wxID_NONE, whose index is negative, so it maps to nothing.
    const int index = menuId - kFirstMenuId;
    if (index < 0 || index >= static_cast<int>(std::size(kTabCommands))) return std::nullopt;
    return kTabCommands[index];
}

void BindDocumentTabMenu(wxAuiMDIParentFrame& frame)
{
    auto* parent = &frame;
    frame.GetClientWindow()->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, [parent](wxAuiNotebookEvent& event) {
        // The event's selection is the clicked tab's page index; a page that is not a document
        // child frame casts to null and shows no menu.
        auto* child
            = dynamic_cast<wxDocChildFrameAnyBase*>(parent->GetClientWindow()->GetPage(event.GetSelection()));
        auto* manager = child && child->GetDocument() ? child->GetDocument()->GetDocumentManager() : nullptr;
        if (manager) ShowDocumentTabMenu(*parent, *manager, child->GetDocument());
    });
}

void ShowDocumentTabMenu(wxWindow& window, wxDocManager& manager, wxDocument* doc)
{
    if (!doc) return;
    const auto menu = BuildDocumentTabMenu(*doc);
    // The popup is modal and returns the chosen item's id, or wxID_NONE when the menu is
    // dismissed; only the tab menu's own ids become a command.
    const auto chosen = TabCommandOfMenuId(window.GetPopupMenuSelectionFromUser(*menu));
    if (chosen) RunTabCommand(manager, doc, *chosen);
}

void RunTabCommand(wxDocManager& manager, wxDocument* doc, CmdId id)
{
    // The manager must still list the document; otherwise the command is dropped without touching
    // it.
    if (!doc || manager.GetDocuments().IndexOf(doc) == wxNOT_FOUND) return;
    if (id == cmd::TabClose) {
        manager.CloseDocument(doc);
    } else if (id == cmd::TabSave) {
        doc->Save();
    } else if (id == cmd::TabReload) {
        // The document's own Reload Now, for this document whichever one is active.
        wxCommandEvent reload(wxEVT_MENU, id.value);
        // Sent straight to the document, so only that document's handler for this id answers it.
        doc->ProcessEvent(reload);
    } else if (id == cmd::TabOpenFolder) {
        // An unsaved document has no file name to take a folder from, so the user is told instead.
        if (!doc->GetDocumentSaved()) {
            Tell(nw::ui::Shell().Ask(), LoadStr(str::DocumentNotSaved));
            return;
        }
        // The folder goes to the desktop's file browser as one argument, never through a shell.
        wxLaunchDefaultApplication(wxFileName(doc->GetFilename()).GetPath());
    } else if (id == cmd::TabCloseOthers) {
        // Each other document is asked to close in turn; CloseDocument's result is not checked, so
        // one that stays open does not stop the rest.
        for (auto* other : manager.GetDocumentsVector())
            if (other != doc) manager.CloseDocument(other);
    }
}

} // namespace nw::app::ui
