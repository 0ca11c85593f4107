// The browser engine behind the preview pane. It lives in a module of its own that is loaded the first time
// the pane is wanted: the engine brings some ninety libraries, slow to load and heavy in memory, and most
// sessions never preview.
#pragma once

#include <wx/string.h>

#include <memory>

class wxWindow;

namespace nw::app::ui
{

class IPreviewBrowser
{
public:
    virtual ~IPreviewBrowser() = default;
    // The browser's window, a child of the parent it was made in; the parent destroys it.
    [[nodiscard]] virtual wxWindow* Window() const = 0;
    virtual void SetPage(const wxString& html, const wxString& baseUrl) = 0;
    virtual void LoadURL(const wxString& url) = 0;
    virtual void Reload() = 0;
    [[nodiscard]] virtual wxString GetCurrentURL() const = 0;
    // Shows a page's text with relative addresses resolved against `baseUrl`; with `keepScroll` the
    // view returns to where it was scrolled once the new text has loaded (an edit of the same page).
    virtual void ShowPage(const wxString& html, const wxString& baseUrl, bool keepScroll) = 0;
    // Runs a script in the page; its result as text in `result`. False when the page can't run it.
    virtual bool RunScript(const wxString& script, wxString* result) = 0;
    // True while a page is still loading.
    [[nodiscard]] virtual bool IsBusy() const = 0;
};

// The module's one export: makes the browser in `parent`, or returns null when the engine is missing.
using CreatePreviewBrowserFn = IPreviewBrowser* (*)(wxWindow* parent);
inline constexpr const char* kPreviewFactoryName = "nw_create_preview_browser";
inline constexpr const char* kPreviewModuleName = "nimbra-preview";

// Loads the module (next to the program, in ../lib/nimbra-writer, or in the build tree) and makes the
// browser. Null with the reason in `why` when the module or the engine is missing.
[[nodiscard]] std::unique_ptr<IPreviewBrowser> CreatePreviewBrowser(
    wxWindow* parent, wxString* why = nullptr);

// Puts the browser (or, without one, a text saying why) into `host`, a panel with a sizer; the browser
// shows a placeholder page until there is something to preview.
[[nodiscard]] std::unique_ptr<IPreviewBrowser> FillPreviewPane(wxWindow& host);

} // namespace nw::app::ui
