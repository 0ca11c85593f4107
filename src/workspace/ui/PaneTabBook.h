// The workspace bar's tab control: pages with a strip of tabs of one fixed size that we draw ourselves,
// on any side of the pages. Tabs that do not fit in the strip shrink alike (their texts shortened, the
// full text in the tooltip), so every tab always shows.
#pragma once

#include <wx/bookctrl.h>
#include <wx/containr.h>
#include <wx/control.h>

#include <vector>

namespace nw::workspace::ui
{

class CPaneTabBook;

// The row (or column) of tabs of a CPaneTabBook. It never takes the keyboard focus: the selected page
// does.
class CPaneTabStrip final : public wxControl
{
public:
    explicit CPaneTabStrip(CPaneTabBook& book);

    // The tab under `point` (client coordinates), or wxNOT_FOUND.
    [[nodiscard]] int HitTest(const wxPoint& point) const;
    // The rectangle tab `position` takes now.
    [[nodiscard]] wxRect TabRect(int position) const;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void DrawTab(wxDC& dc, int position, const wxRect& rect, bool selected) const;

    CPaneTabBook& m_book;
    int m_tipTab = wxNOT_FOUND;
};

class CPaneTabBook final : public wxNavigationEnabled<wxBookCtrlBase>
{
public:
    // `style` takes the side of the tabs: wxBK_TOP, wxBK_BOTTOM, wxBK_LEFT or wxBK_RIGHT.
    CPaneTabBook(wxWindow* parent, wxWindowID id, long style);

    // Moves the tabs to another side of the pages (wxBK_TOP, wxBK_BOTTOM, wxBK_LEFT or wxBK_RIGHT).
    void SetTabSide(long side);
    // The size every tab has when the strip has room for all of them.
    void SetTabSize(const wxSize& size);
    [[nodiscard]] wxSize TabSize() const noexcept { return m_tabSize; }
    // The classic look: raised tabs with plain texts; otherwise flat tabs.
    void SetClassicLook(bool classic);
    [[nodiscard]] bool ClassicLook() const noexcept { return m_classic; }
    [[nodiscard]] CPaneTabStrip* Strip() const noexcept { return m_strip; }

    bool InsertPage(
        size_t n, wxWindow* page, const wxString& text, bool select = false, int imageId = NO_IMAGE) override;
    int SetSelection(size_t n) override { return DoSetSelection(n, SetSelection_SendEvent); }
    int ChangeSelection(size_t n) override { return DoSetSelection(n); }
    bool SetPageText(size_t n, const wxString& text) override;
    wxString GetPageText(size_t n) const override;
    bool SetPageImage(size_t n, int imageId) override;
    int GetPageImage(size_t n) const override;
    int HitTest(const wxPoint& point, long* flags = nullptr) const override;
    void SetFocus() override;
    bool SetFont(const wxFont& font) override;

protected:
    void UpdateSelectedPage(size_t newSelection) override;
    wxBookCtrlEvent* CreatePageChangingEvent() const override;
    void MakeChangedEvent(wxBookCtrlEvent& event) override;
    wxWindow* DoRemovePage(size_t page) override;
    void DoShowPage(wxWindow* page, bool show) override;

private:
    void Relayout();
    void OnCharHook(wxKeyEvent& event);

    CPaneTabStrip* m_strip = nullptr;
    std::vector<wxString> m_texts;
    std::vector<int> m_images;
    wxSize m_tabSize { 80, 24 };
    bool m_classic = false;
};

} // namespace nw::workspace::ui
