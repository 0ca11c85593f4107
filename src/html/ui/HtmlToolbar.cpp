// The HTML bar's table of tag buttons, and text insertion at the active view's caret.
#include "html/ui/HtmlToolbar.h"

#include "base/core/LineEnds.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "html/core/HtmlCommands.h"
#include "html/ui/HtmlElementFmtPage.h"
#include "html/ui/HtmlMenus.h"
#include "html/ui/HtmlViewBinder.h"
#include "html/ui/InsertEntityTool.h"

#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>

namespace nw::html::ui
{

wxControl* CreateInsertEntityControl(wxAuiToolBar& bar, wxDocManager& manager)
{
    return new InsertEntityTool(&bar, [&manager](std::u16string_view entity) {
        auto* view = manager.GetCurrentView();
        if (auto* binder = view ? HtmlViewBinder::ActiveFor(*view) : nullptr)
            binder->Run(cmd::InsertEntity, { { "entity", std::u16string(entity) } });
    });
}

void AppendHtmlElementsItem(wxMenu& menu, const wxString& text, const wxString& prompt)
{
    menu.Append(kHtmlElementsMenuId, text, prompt);
    // Bound to the menu itself: wx offers a menu's events to the menu before the window, so the entry
    // works with or without a document open and needs nothing from the frame.
    auto* owner = &menu;
    menu.Bind(
        wxEVT_MENU, [owner](wxCommandEvent&) { ShowHtmlElementsDialog(owner->GetWindow()); },
        kHtmlElementsMenuId);
}

wxString InsertIntoActiveView(wxDocManager& manager, std::string_view utf8)
{
    auto* view = dynamic_cast<CHtmEditView*>(manager.GetCurrentView());
    auto* editor = view ? view->GetEditor() : nullptr;
    if (!editor) {
        auto* doc = dynamic_cast<CHtmEditDoc*>(manager.GetCurrentDocument());
        editor = doc ? doc->GetEditor() : nullptr;
    }
    if (!editor) return _("Open a document to insert the file into.");
    if (editor->GetReadOnly()) return _("The active document is read-only.");
    // Scintilla's line-end modes have the numbers of the document's modes.
    const auto mode = static_cast<LineEndMode>(editor->GetEOLMode());
    const std::string text = WithLineEnds(utf8, mode);
    editor->BeginUndoAction();
    editor->ReplaceSelection(wxString());
    editor->AddTextRaw(text.data(), static_cast<int>(text.size()));
    editor->EndUndoAction();
    editor->EnsureCaretVisible();
    editor->SetFocus();
    return {};
}

} // namespace nw::html::ui
