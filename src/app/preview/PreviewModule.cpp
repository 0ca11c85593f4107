// The preview pane's browser engine, built as a module the program loads when the pane is first wanted.
#include "app/ui/PreviewBrowser.h"

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include <optional>
#include <utility>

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
        m_retry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Restore(); });
        m_deferred.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowPage(m_pendingHtml, m_pendingBase, true); });
    }
    ~WebViewPreview() override
    {
        // The parent destroys the view; it may already be gone.
        m_retry.Stop();
        m_deferred.Stop();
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
        // This text replaces any that waits to be shown.
        const unsigned request = ++m_requests;
        m_deferred.Stop();
        m_showAfterWait = false;
        // A page still loading, or still being put back, has no scroll position of its own yet: the
        // one asked for before stays.
        if (!keepScroll) {
            m_scroll.clear();
            m_target.clear();
            m_retry.Stop();
            m_restoreAfterWait = false;
        } else if (!m_loading && m_target.empty()) {
            // Asked from inside the wait for another script's answer (a timer firing in its loop):
            // a question asked now would be handed the other one's answer, so the page is shown
            // once that wait is over.
            if (m_waiting > 0) {
                m_pendingHtml = html;
                m_pendingBase = baseUrl;
                m_showAfterWait = true;
                return;
            }
            // The page being left is marked: the engine may still report it loaded after the new
            // page was asked for, and a position it holds must not count as the new page's.
            const auto position = Ask(
                "(window.nwLeaving = true, Math.round(window.scrollX) + ',' + Math.round(window.scrollY))");
            // A newer text came while the page answered: that one is shown (or waits) instead.
            if (request != m_requests) return;
            // A page busy with a script of its own may not answer: the new page waits a moment
            // rather than lose the place.
            if (!position && ++m_askFailures <= kAskDeferrals) {
                Defer(html, baseUrl);
                return;
            }
            if (position) m_scroll = *position;
        }
        m_askFailures = 0;
        m_loading = true;
        m_view->SetPage(html, baseUrl);
    }

    bool RunScript(const wxString& script, wxString* result) override
    {
        bool ran = false;
        {
            const Waiting waiting(m_waiting);
            ran = m_view->RunScript(script, result);
        }
        // What came to rest during the wait goes on now, before the caller's next script (a later
        // timer could fire inside that one's wait, and the next, and never get its turn).
        if (m_waiting == 0) ResumeAfterWait();
        return ran;
    }

private:
    // Counts the scripts whose answer is awaited. The engine answers in order, and a script run from
    // inside another one's wait is handed the earlier script's answer (and that one the next), so
    // none of ours starts while this is above zero.
    class Waiting
    {
    public:
        explicit Waiting(int& depth)
            : m_depth(depth)
        {
            ++m_depth;
        }
        ~Waiting() { --m_depth; }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        int& m_depth;
    };

    void Defer(const wxString& html, const wxString& baseUrl)
    {
        m_pendingHtml = html;
        m_pendingBase = baseUrl;
        m_deferred.StartOnce(kRestoreRetryMs);
    }

    void ResumeAfterWait()
    {
        if (std::exchange(m_showAfterWait, false)) ShowPage(m_pendingHtml, m_pendingBase, true);
        if (std::exchange(m_restoreAfterWait, false)) Restore();
    }

    // Runs one of our own scripts and gives its value. A script runs in a nested event loop, and a
    // script started from inside another one's loop (a timer firing while something else asks the
    // page) can be handed the other's result: each answer carries a mark of its question, and an
    // answer that is not ours is asked for again.
    std::optional<wxString> Ask(const wxString& expression)
    {
        for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
            const wxString mark = wxString::Format("nw%u:", ++m_questions);
            wxString answer;
            bool ran = false;
            {
                const Waiting waiting(m_waiting);
                ran = m_view->RunScript("'" + mark + "' + (" + expression + ")", &answer);
            }
            // Work that came to rest during our own wait goes on at its next round.
            if (m_waiting == 0) {
                if (std::exchange(m_showAfterWait, false)) m_deferred.StartOnce(kRestoreRetryMs);
                if (std::exchange(m_restoreAfterWait, false)) m_retry.StartOnce(kRestoreRetryMs);
            }
            if (!ran) return std::nullopt;
            if (answer.StartsWith(mark, &answer)) return answer;
        }
        return std::nullopt;
    }

    void OnLoaded(wxWebViewEvent& event)
    {
        m_loading = false;
        long x = 0, y = 0;
        if (!m_scroll.empty() && m_scroll.BeforeFirst(',').ToLong(&x) && m_scroll.AfterFirst(',').ToLong(&y)
            && (x != 0 || y != 0)) {
            m_target = wxString::Format("%ld,%ld", x, y);
            m_tries = 0;
            m_held = 0;
            Restore();
        }
        event.Skip();
    }

    // The engine may put a freshly loaded page back at its top after telling that it has loaded, and a
    // page whose style sheets are still loading may be too short to scroll that far yet: the position is
    // set again until the page holds it on two rounds in a row. It holds when the page is where it was,
    // or, once everything has loaded, as far as the page (now shorter) lets it go.
    void Restore()
    {
        if (m_target.empty() || m_loading) return;
        if (m_waiting > 0) { // inside another script's wait: goes on after it, at no cost
            m_restoreAfterWait = true;
            return;
        }
        // Positions compare within a pixel: a zoomed page scrolls by fractions.
        const wxString script
            = wxString::Format("(function (x, y) {"
                               " if (window.nwLeaving) return 'moved';"
                               " window.scrollTo(x, y);"
                               " var page = document.scrollingElement || document.documentElement;"
                               " var maxX = Math.max(0, page.scrollWidth - window.innerWidth);"
                               " var maxY = Math.max(0, page.scrollHeight - window.innerHeight);"
                               " function at(a, b) { return Math.abs(a - b) < 1; }"
                               " var there = at(window.scrollX, x) && at(window.scrollY, y);"
                               " var asFarAsItGoes = document.readyState == 'complete'"
                               " && at(window.scrollX, Math.min(x, maxX))"
                               " && at(window.scrollY, Math.min(y, maxY));"
                               " return there || asFarAsItGoes ? 'held' : 'moved'; })(%s)",
                m_target);
        m_held = Ask(script).value_or(wxString()) == "held" ? m_held + 1 : 0;
        if (m_held >= 2 || ++m_tries >= kRestoreTries) {
            m_target.clear();
            return;
        }
        m_retry.StartOnce(kRestoreRetryMs);
    }

    // Only a guard against a page that never settles: a page normally holds within a few rounds.
    static constexpr int kRestoreTries = 200;
    static constexpr int kRestoreRetryMs = 50;
    static constexpr int kAskAttempts = 3;
    static constexpr int kAskDeferrals = 20;

    wxWebView* m_view;
    wxWeakRef<wxWebView> m_alive;
    bool m_loading = false;
    wxString m_scroll; // "x,y" of the page before the edit
    wxString m_target; // the position being restored
    int m_tries = 0;
    int m_held = 0; // rounds in a row the page kept the position
    unsigned m_questions = 0;
    int m_waiting = 0; // scripts whose answer is awaited
    bool m_showAfterWait = false; // the pending page is shown once no answer is awaited
    unsigned m_requests = 0; // pages asked to be shown
    bool m_restoreAfterWait = false; // the position is set again once no answer is awaited
    wxTimer m_retry;
    wxString m_pendingHtml, m_pendingBase; // a page waiting for the position of the one it replaces
    int m_askFailures = 0;
    wxTimer m_deferred;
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
