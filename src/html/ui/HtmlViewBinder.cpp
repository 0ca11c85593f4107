// Connects the HTML commands to one editor of a view: menu commands, keys, typed characters, mouse chords.
#include "html/ui/HtmlViewBinder.h"

#include "base/ui/PasteCheck.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "html/core/HtmlCommands.h"
#include "html/ui/HtmlMenus.h"
#include "html/ui/StructureDialogs.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <vector>

namespace nw::html::ui
{
namespace
{

using nw::ui::StcTextBuffer;

struct KeyBinding {
    CommandKey key;
    CmdId id;
};

const std::vector<KeyBinding>& ViewKeys()
{
    static const std::vector<KeyBinding> keys = [] {
        std::vector<KeyBinding> out;
        for (const auto table : ViewCommandTables())
            for (const auto& row : table)
                if (row.scope == KeyScope::View)
                    if (const auto key = ParseCommandKey(row.key)) out.push_back({ *key, row.id });
        return out;
    }();
    return keys;
}

// The editor component's name for a key, for clearing its own binding; 0 for a key it has no name for.
int ComponentKeyOf(int keyCode) noexcept
{
    if (keyCode == WXK_RETURN) return wxSTC_KEY_RETURN;
    if (keyCode == WXK_NUMPAD_DIVIDE) return wxSTC_KEY_DIVIDE;
    if (keyCode > ' ' && keyCode < 127) return keyCode;
    return 0;
}

int ComponentModifiersOf(int flags) noexcept
{
    return ((flags & wxACCEL_CTRL) ? wxSTC_KEYMOD_CTRL : 0) | ((flags & wxACCEL_ALT) ? wxSTC_KEYMOD_ALT : 0)
        | ((flags & wxACCEL_SHIFT) ? wxSTC_KEYMOD_SHIFT : 0);
}

std::vector<HtmlViewBinder*>& Binders()
{
    static std::vector<HtmlViewBinder*> binders;
    return binders;
}

// Focus order across all binders: the highest is the editor that had the focus last.
unsigned long g_focusCounter = 0;

} // namespace

HtmlViewBinder& HtmlViewBinder::Attach(wxEvtHandler& view, wxStyledTextCtrl& editor, HtmlViewHooks hooks)
{
    // An editor belongs to one view for its whole life; attaching again only renews the hooks.
    if (auto* existing = Of(editor)) {
        existing->m_hooks = std::move(hooks);
        existing->m_services.SetStatusBarHooks(existing->m_hooks.statusBar);
        return *existing;
    }
    return *new HtmlViewBinder(view, editor, std::move(hooks));
}

HtmlViewBinder* HtmlViewBinder::Of(const wxStyledTextCtrl& editor)
{
    for (auto* binder : Binders())
        if (binder->m_editor == &editor) return binder;
    return nullptr;
}

HtmlViewBinder::HtmlViewBinder(wxEvtHandler& view, wxStyledTextCtrl& editor, HtmlViewHooks hooks)
    : m_view(&view)
    , m_editor(&editor)
    , m_hooks(std::move(hooks))
    , m_services(editor, m_hooks)
{
    Binders().push_back(this);
    BindView();
    editor.Bind(wxEVT_KEY_DOWN, &HtmlViewBinder::OnKeyDown, this);
    editor.Bind(wxEVT_KEY_UP, &HtmlViewBinder::OnKeyUp, this);
    editor.Bind(wxEVT_CHAR, &HtmlViewBinder::OnChar, this);
    editor.Bind(wxEVT_LEFT_DOWN, &HtmlViewBinder::OnLeftDown, this);
    editor.Bind(wxEVT_RIGHT_DOWN, &HtmlViewBinder::OnRightDown, this);
    editor.Bind(wxEVT_CONTEXT_MENU, &HtmlViewBinder::OnContextMenu, this);
    editor.Bind(wxEVT_SET_FOCUS, &HtmlViewBinder::OnFocus, this);
    editor.Bind(wxEVT_DESTROY, &HtmlViewBinder::OnEditorDestroyed, this);
    // The view's own menus replace the component's.
    editor.UsePopUp(wxSTC_POPUP_NEVER);
    ClearComponentKeys();
}

HtmlViewBinder::~HtmlViewBinder()
{
    auto& binders = Binders();
    binders.erase(std::remove(binders.begin(), binders.end(), this), binders.end());
}

void HtmlViewBinder::BindView()
{
    for (const auto table : ViewCommandTables())
        for (const auto& row : table) {
            const int menuId = ToolkitIdOf(row);
            if (menuId == 0) continue;
            m_view->Bind(wxEVT_MENU, &HtmlViewBinder::OnMenu, this, menuId);
            m_view->Bind(wxEVT_UPDATE_UI, &HtmlViewBinder::OnUpdateMenu, this, menuId);
        }
}

void HtmlViewBinder::ClearComponentKeys()
{
    // Our key handler runs before the component's, but a key of a command that is disabled falls
    // through to the component: it must not then cut a line (Ctrl+L), change case (Ctrl+U) or jump
    // paragraphs (Ctrl+]) instead.
    for (const auto& binding : ViewKeys())
        if (const int key = ComponentKeyOf(binding.key.keyCode); key != 0)
            m_editor->CmdKeyClear(key, ComponentModifiersOf(binding.key.flags));
}

HtmlViewBinder* HtmlViewBinder::ActiveFor(const wxEvtHandler& view)
{
    HtmlViewBinder* chosen = nullptr;
    for (auto* binder : Binders())
        if (binder->m_view == &view && binder->m_editor
            && (!chosen || binder->m_focusOrder > chosen->m_focusOrder))
            chosen = binder;
    return chosen;
}

bool HtmlViewBinder::TakesViewCommands() const
{
    return m_editor && m_view && ActiveFor(*m_view) == this;
}

CommandResult HtmlViewBinder::Run(CmdId id, const CommandParams& params)
{
    if (!m_editor) {
        CommandResult none;
        none.status = CommandStatus::NotHandled;
        return none;
    }
    StcTextBuffer buffer(*m_editor);
    auto result = RunViewCommand(buffer, m_services, id, params);
    // A structure command asks for its dialog's result: the dialog collects it and the command runs
    // again with it, so the window and nimbra-cli run the same code. Cancel leaves everything as it was.
    if (result.status == CommandStatus::NeedsInput && params.empty()
        && IsStructureDialogInput(result.missingParam)) {
        const auto input = CollectStructureInput(*m_editor, m_services, id, result.missingParam);
        if (!input || !m_editor) return CommandResult {};
        StcTextBuffer again(*m_editor);
        result = RunViewCommand(again, m_services, id, *input);
    }
    Report(result);
    return result;
}

bool HtmlViewBinder::IsEnabled(CmdId id)
{
    if (!m_editor) return false;
    const StcTextBuffer buffer(*m_editor);
    return IsViewCommandEnabled(buffer, m_services, id);
}

void HtmlViewBinder::ShowStatus(std::u16string_view text)
{
    if (m_hooks.showStatus) m_hooks.showStatus(nw::ui::ToWx(text));
}

void HtmlViewBinder::Report(const CommandResult& result)
{
    if (result.messageKind == MessageKind::None) return;
    if (result.messageKind == MessageKind::StatusBar) {
        ShowStatus(result.message);
        return;
    }
    Question box;
    box.text = result.message;
    box.icon = result.messageKind == MessageKind::Error ? AskIcon::Error : AskIcon::Information;
    (void)m_services.Ask(box);
}

void HtmlViewBinder::OnMenu(wxCommandEvent& event)
{
    const auto id = CommandOfMenuId(event.GetId());
    if (!id || !TakesViewCommands()) {
        event.Skip();
        return;
    }
    // A command that needs input this view can't give (the entity to insert) goes on to the frame,
    // which may have a tool or a dialog for it.
    if (Run(*id).status == CommandStatus::NeedsInput) event.Skip();
}

void HtmlViewBinder::OnUpdateMenu(wxUpdateUIEvent& event)
{
    const auto id = CommandOfMenuId(event.GetId());
    if (!id || !TakesViewCommands()) {
        event.Skip();
        return;
    }
    event.Enable(IsEnabled(*id));
}

void HtmlViewBinder::OnKeyDown(wxKeyEvent& event)
{
    if (!m_editor) {
        event.Skip();
        return;
    }
    int code = event.GetKeyCode();
    // The platform this program comes from knows one Enter key for both.
    if (code == WXK_NUMPAD_ENTER) code = WXK_RETURN;
    if (code >= 'a' && code <= 'z') code += 'A' - 'a';
    const int flags = (event.ControlDown() ? wxACCEL_CTRL : 0) | (event.AltDown() ? wxACCEL_ALT : 0)
        | (event.ShiftDown() ? wxACCEL_SHIFT : 0);
    if (!RunKey(code, flags, false)) event.Skip();
}

bool HtmlViewBinder::RunKey(int keyCode, int flags, bool ignoreShift)
{
    const int mask = ignoreShift ? ~wxACCEL_SHIFT : ~0;
    const auto& keys = ViewKeys();
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const KeyBinding& b) {
        return b.key.keyCode == keyCode && (b.key.flags & mask) == (flags & mask);
    });
    if (it == keys.end()) return false;
    (void)Run(it->id);
    return true;
}

void HtmlViewBinder::OnKeyUp(wxKeyEvent& event)
{
    // Releasing the Alt of an Alt+click must not activate the menu bar.
    if ((event.GetKeyCode() == WXK_ALT || event.AltDown()) && m_chords.SystemKeyUp()) return;
    event.Skip();
}

void HtmlViewBinder::OnChar(wxKeyEvent& event)
{
    const wxChar typed = event.GetUnicodeKey();
    // A Ctrl or an Alt chord types nothing in the editor, but both together are AltGr on many keyboards.
    const bool chord = event.ControlDown() != event.AltDown();
    if (!m_editor || typed == WXK_NONE || static_cast<unsigned long>(typed) > 0xFFFF) {
        event.Skip();
        return;
    }
    if (chord) {
        // A key written as a character that needs Shift ("Alt+\"") comes down as the unshifted key
        // ("'" with Shift on a US keyboard), so it is only recognised once typed, whatever Shift the
        // keyboard needed for it.
        const int flags = (event.ControlDown() ? wxACCEL_CTRL : 0) | (event.AltDown() ? wxACCEL_ALT : 0);
        if (!RunKey(static_cast<int>(typed), flags, true)) event.Skip();
        return;
    }
    StcTextBuffer buffer(*m_editor);
    if (!HandleTypedCharacter(buffer, m_services, static_cast<char16_t>(typed))) event.Skip();
}

void HtmlViewBinder::OnLeftDown(wxMouseEvent& event)
{
    if (m_forwardingClick || !m_editor || (!event.AltDown() && !event.RightIsDown())) {
        event.Skip();
        return;
    }
    // The component handles the click first, so the caret stands where the user clicked. It sees a
    // plain click: with Alt it would start a rectangular selection, which the scope then could not
    // replace (setting a selection leaves the component's rectangular mode on).
    wxMouseEvent plain(event);
    plain.SetAltDown(false);
    m_forwardingClick = true;
    m_editor->ProcessWindowEventLocally(plain);
    m_forwardingClick = false;
    // The component would go on selecting while the mouse moves. It keeps its own record of the mouse
    // capture, so releasing the capture behind its back would trip wx's capture checks at the real
    // button release: a release at the same place ends its selecting the way it expects.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(m_editor);
    up.SetId(m_editor->GetId());
    up.SetPosition(event.GetPosition());
    m_editor->ProcessWindowEventLocally(up);

    StcTextBuffer buffer(*m_editor);
    const auto result = m_chords.LeftButtonDown(buffer, event.RightIsDown(), event.AltDown());
    if (result.showScopeFailure) ShowStatus(HtmlString(str::CannotDefineScope));
}

void HtmlViewBinder::OnRightDown(wxMouseEvent& event)
{
    // The component handles the click after this handler and skips it, which is what makes GTK ask for
    // the context menu; the chord must have decided about that menu by then, so it runs first. The
    // component moves the caret only for a click outside the selection, and the scope found holds the
    // place the left button put the caret at.
    event.Skip();
    if (!m_editor || !event.LeftIsDown()) return;
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(m_editor);
    up.SetId(m_editor->GetId());
    up.SetPosition(event.GetPosition());
    m_editor->ProcessWindowEventLocally(up);
    StcTextBuffer buffer(*m_editor);
    (void)m_chords.RightButtonDown(buffer, true);
}

void HtmlViewBinder::OnContextMenu(wxContextMenuEvent& event)
{
    if (!m_editor) {
        event.Skip();
        return;
    }
    const auto menuSpec = m_chords.ContextMenuRequest(m_services.IsHtml());
    if (!menuSpec) return;
    // From the keyboard there is no mouse position: the menu opens at the caret instead.
    const wxPoint at = event.GetPosition() == wxDefaultPosition
        ? m_editor->PointFromPosition(m_editor->GetCurrentPos())
        : m_editor->ScreenToClient(event.GetPosition());
    const wxPoint where = at + wxPoint(kContextMenuOffset, kContextMenuOffset);
    auto menu = BuildContextMenu(*menuSpec, [this](CmdId id) {
        if (id == cmd::EditCut || id == cmd::EditCopy)
            return m_editor->GetSelectionStart() != m_editor->GetSelectionEnd();
        if (id == cmd::EditPaste) return nw::ui::CanPasteIntoNow(*m_editor);
        if (id == cmd::EditSelectAll) return true;
        return IsEnabled(id);
    });
    const int chosen = m_hooks.popupMenu ? m_hooks.popupMenu(*menu, where)
                                         : m_editor->GetPopupMenuSelectionFromUser(*menu, where);
    if (chosen != wxID_NONE) RunContextItem(chosen);
}

void HtmlViewBinder::RunContextItem(int menuId)
{
    if (!m_editor) return;
    const auto id = CommandOfMenuId(menuId);
    if (!id) return;
    // The menu came from this editor, so its edit commands act on it, not on the view's first editor.
    if (*id == cmd::EditCut)
        m_editor->Cut();
    else if (*id == cmd::EditCopy)
        m_editor->Copy();
    else if (*id == cmd::EditPaste)
        m_editor->Paste();
    else if (*id == cmd::EditSelectAll)
        m_editor->SelectAll();
    else
        (void)Run(*id);
}

void HtmlViewBinder::OnFocus(wxFocusEvent& event)
{
    m_focusOrder = ++g_focusCounter;
    event.Skip();
}

void HtmlViewBinder::OnEditorDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // The event also comes up from the component's own popup windows.
    if (event.GetEventObject() != m_editor) return;
    // The component is already gone here: nothing may touch it any more.
    m_editor = nullptr;
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(this);
    else
        delete this;
}

} // namespace nw::html::ui
