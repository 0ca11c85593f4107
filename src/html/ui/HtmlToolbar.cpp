// The HTML bar's table of tag buttons, and text insertion at the active view's caret.
#include "html/ui/HtmlToolbar.h"

#include "base/core/LineEnds.h"
#include "base/core/StringTable.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "html/core/HtmlCommands.h"
#include "html/ui/HtmlViewBinder.h"
#include "html/ui/InsertEntityTool.h"

#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/stc/stc.h>

namespace nw::html::ui {
namespace {

struct TagButton {
    CmdId id;
    const char* label;
};
// The formatting tags the bar offers, in its order.
constexpr TagButton kTagButtons[] = {
    {cmd::Bold, "B"},      {cmd::Italic, "I"},  {cmd::Underline, "U"},   {cmd::Paragraph, "P"},
    {cmd::Break, "BR"},    {cmd::Heading1, "H1"}, {cmd::AlignCentre, "C"}, {cmd::CommentOut, "<!>"},
};

const CommandInfo* RowOf(CmdId id)
{
    for (const auto& row : TagCommands())
        if (row.id == id) return &row;
    return nullptr;
}

} // namespace

wxAuiToolBar* CreateHtmlToolbar(wxWindow* parent, int id, wxDocManager& manager)
{
    auto* bar = new wxAuiToolBar(parent, id, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_TEXT);
    auto* entities = new InsertEntityTool(bar, [&manager](std::u16string_view entity) {
        auto* view = manager.GetCurrentView();
        if (auto* binder = view ? HtmlViewBinder::ActiveFor(*view) : nullptr)
            binder->Run(cmd::InsertEntity, {{"entity", std::u16string(entity)}});
    });
    bar->AddControl(entities, _("Insert Entity"));
    bar->AddSeparator();
    for (const auto& tag : kTagButtons) {
        const auto* row = RowOf(tag.id);
        if (!row) continue;
        bar->AddTool(ToolkitIdOf(*row), tag.label, wxNullBitmap,
                     nw::ui::ToWx(TooltipPart(LoadStr(StrId{tag.id.value}))));
    }
    bar->SetToolTextOrientation(wxAUI_TBTOOL_TEXT_RIGHT);
    bar->Realize();
    return bar;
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
