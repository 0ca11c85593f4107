// The preview pane's browser engine, built as a module the program loads when the pane is first wanted.
#include "app/ui/PreviewBrowser.h"

#include <wx/webview.h>

namespace
{

class WebViewPreview final : public nw::app::ui::IPreviewBrowser
{
public:
    explicit WebViewPreview(wxWebView* view)
        : m_view(view)
    {
    }
    [[nodiscard]] wxWindow* Window() const override { return m_view; }
    void SetPage(const wxString& html, const wxString& baseUrl) override { m_view->SetPage(html, baseUrl); }
    void LoadURL(const wxString& url) override { m_view->LoadURL(url); }
    void Reload() override { m_view->Reload(); }
    [[nodiscard]] wxString GetCurrentURL() const override { return m_view->GetCurrentURL(); }

private:
    wxWebView* m_view;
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
