// The preview pane's browser engine, built as a module the program loads when the pane is first wanted.
#include "app/ui/PreviewBrowser.h"

#include <wx/weakref.h>
#include <wx/webview.h>

namespace
{

class WebViewPreview final : public nw::app::ui::IPreviewBrowser
{
public:
    explicit WebViewPreview(wxWebView* view)
        : m_view(view)
        , m_alive(view)
    {
        m_view->Bind(wxEVT_WEBVIEW_LOADED, &WebViewPreview::OnLoaded, this);
    }
    ~WebViewPreview() override
    {
        // The parent destroys the view; it may already be gone.
        if (m_alive) m_alive->Unbind(wxEVT_WEBVIEW_LOADED, &WebViewPreview::OnLoaded, this);
    }
    [[nodiscard]] wxWindow* Window() const override { return m_view; }
    void SetPage(const wxString& html, const wxString& baseUrl) override { m_view->SetPage(html, baseUrl); }
    void LoadURL(const wxString& url) override { m_view->LoadURL(url); }
    void Reload() override { m_view->Reload(); }
    [[nodiscard]] wxString GetCurrentURL() const override { return m_view->GetCurrentURL(); }
    [[nodiscard]] bool IsBusy() const override { return m_view->IsBusy(); }

    void ShowPage(const wxString& html, const wxString& baseUrl, bool keepScroll) override
    {
        // A page still loading has no scroll position of its own yet: the one asked for before stays.
        if (!keepScroll) {
            m_scroll.clear();
        } else if (!m_loading) {
            wxString position;
            if (m_view->RunScript("window.scrollX + ',' + window.scrollY", &position)) m_scroll = position;
        }
        m_loading = true;
        m_view->SetPage(html, baseUrl);
    }

    bool RunScript(const wxString& script, wxString* result) override
    {
        return m_view->RunScript(script, result);
    }

private:
    void OnLoaded(wxWebViewEvent& event)
    {
        m_loading = false;
        long x = 0, y = 0;
        if (!m_scroll.empty() && m_scroll.BeforeFirst(',').ToLong(&x) && m_scroll.AfterFirst(',').ToLong(&y)
            && (x != 0 || y != 0))
            m_view->RunScript(wxString::Format("window.scrollTo(%ld, %ld)", x, y));
        event.Skip();
    }

    wxWebView* m_view;
    wxWeakRef<wxWebView> m_alive;
    bool m_loading = false;
    wxString m_scroll; // "x,y" of the page before the edit
};

} // namespace

#ifdef _WIN32
#define NW_PREVIEW_EXPORT __declspec(dllexport)
#else
#define NW_PREVIEW_EXPORT __attribute__((visibility("default")))
#endif

extern "C" NW_PREVIEW_EXPORT nw::app::ui::IPreviewBrowser* nw_create_preview_browser(wxWindow* parent)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return nullptr;
    wxWebView* view = wxWebView::New(parent, wxID_ANY, wxWebViewDefaultURLStr);
    return view ? new WebViewPreview(view) : nullptr;
}
