// Connects the HTML commands to one editor of a view: menu commands, keys, typed characters, mouse chords.
#pragma once

#include "html/core/MouseChords.h"
#include "html/core/ViewCommands.h"
#include "html/ui/HtmlViewServices.h"

#include <wx/event.h>
#include <wx/weakref.h>

class wxStyledTextCtrl;

namespace nw::html::ui
{

// One per editor, alive as long as the editor. Menu commands and their update handlers are bound on
// the view: the frame hands menu events to the document manager, which hands them to the active view,
// never to the view's windows. When a view has two editors (a split pane), the one that last had the
// focus takes its commands. Keys, typed characters, clicks and the context menu are bound on the editor
// itself, ahead of the editor component's own handlers, so they act before the component does.
//
// Bindings name the binder as their handler object, so wx drops them by itself when either side goes:
// the view may be deleted before its frame destroys the editor, or the other way round.
class HtmlViewBinder final : public wxEvtHandler
{
public:
    HtmlViewBinder(const HtmlViewBinder&) = delete;
    HtmlViewBinder& operator=(const HtmlViewBinder&) = delete;

    // The binder of `editor`, created on first use. Attaching again (the document's template changed,
    // or the program set the editor up anew) takes the new view and hooks.
    static HtmlViewBinder& Attach(wxEvtHandler& view, wxStyledTextCtrl& editor, HtmlViewHooks hooks);
    [[nodiscard]] static HtmlViewBinder* Of(const wxStyledTextCtrl& editor);

    // The binder that takes the view's commands: of the view's editors, the one that had the focus last.
    [[nodiscard]] static HtmlViewBinder* ActiveFor(const wxEvtHandler& view);

    // Runs one command on this editor and shows what it has to say; the menu, the keys and the
    // context menu all end here. A tool that collected a command's input passes it as `params`.
    CommandResult Run(CmdId id, const CommandParams& params = {});
    [[nodiscard]] bool IsEnabled(CmdId id);
    [[nodiscard]] WindowViewServices& Services() noexcept { return m_services; }
    [[nodiscard]] const MouseChords& Chords() const noexcept { return m_chords; }

private:
    HtmlViewBinder(wxEvtHandler& view, wxStyledTextCtrl& editor, HtmlViewHooks hooks);
    ~HtmlViewBinder() override;

    void BindView();
    void ClearComponentKeys();
    [[nodiscard]] bool TakesViewCommands() const;
    void ShowStatus(std::u16string_view text);
    void Report(const CommandResult& result);

    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnEditorDestroyed(wxWindowDestroyEvent& event);
    void RunContextItem(int menuId);
    [[nodiscard]] bool RunKey(int keyCode, int flags, bool ignoreShift);

    // Weak: the document manager may delete the view while its frame, and this editor, live on until
    // idle time, and a new view can then take the old one's address.
    wxWeakRef<wxEvtHandler> m_view;
    wxStyledTextCtrl* m_editor = nullptr;
    HtmlViewHooks m_hooks;
    WindowViewServices m_services;
    MouseChords m_chords;
    unsigned long m_focusOrder = 0;
    bool m_forwardingClick = false;
};

// The program's one call per editor (from its editor-set-up hook).
inline HtmlViewBinder& AttachHtmlCommands(wxEvtHandler& view, wxStyledTextCtrl& editor, HtmlViewHooks hooks)
{
    return HtmlViewBinder::Attach(view, editor, std::move(hooks));
}

} // namespace nw::html::ui
