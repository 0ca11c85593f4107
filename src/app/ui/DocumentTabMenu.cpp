// The tab menu's commands go to the tab's document, not through the frame to the active one.
#include "app/ui/DocumentTabMenu.h"

#include "app/core/AppCommands.h"
#include "app/core/FrameRules.h"
#include "base/core/StringTable.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace nw::app::ui {

void ShowDocumentTabMenu(wxWindow& window, wxDocManager& manager, wxDocument* doc)
{
    if (!doc) return;
    wxMenu menu;
    for (auto id : {cmd::TabClose, cmd::TabReload, cmd::TabSave, cmd::TabOpenFolder, cmd::TabCloseOthers}) {
        const auto* row = FindCommand(AppCommands(), id);
        if (row)
            menu.Append(id.value, nw::ui::ToWx(row->menuText),
                        nw::ui::ToWx(PromptPart(LoadStr(PromptStringFor(id)))));
    }
    // The tab's document answers the items' state, as it answers their commands.
    for (auto* item : menu.GetMenuItems()) {
        wxUpdateUIEvent update(item->GetId());
        update.Enable(true);
        if (doc->ProcessEvent(update) && update.GetSetEnabled()) item->Enable(update.GetEnabled());
    }
    // The choice is taken here rather than sent to the frame: the frame would hand it to the active document.
    const int chosen = window.GetPopupMenuSelectionFromUser(menu);
    if (chosen != wxID_NONE) RunTabCommand(manager, doc, CmdId{chosen});
}

void RunTabCommand(wxDocManager& manager, wxDocument* doc, CmdId id)
{
    if (!doc || manager.GetDocuments().IndexOf(doc) == wxNOT_FOUND) return;
    if (id == cmd::TabClose) {
        manager.CloseDocument(doc);
    } else if (id == cmd::TabSave) {
        doc->Save();
    } else if (id == cmd::TabReload) {
        // The document's own Reload Now, for this document whichever one is active.
        wxCommandEvent reload(wxEVT_MENU, id.value);
        doc->ProcessEvent(reload);
    } else if (id == cmd::TabOpenFolder) {
        if (!doc->GetDocumentSaved()) {
            Tell(nw::ui::Shell().Ask(), LoadStr(str::DocumentNotSaved));
            return;
        }
        // The folder goes to the desktop's file browser as one argument, never through a shell.
        wxLaunchDefaultApplication(wxFileName(doc->GetFilename()).GetPath());
    } else if (id == cmd::TabCloseOthers) {
        for (auto* other : manager.GetDocumentsVector())
            if (other != doc) manager.CloseDocument(other);
    }
}

} // namespace nw::app::ui
