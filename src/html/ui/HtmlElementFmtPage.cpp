// The "HTML Elements" options page: the tag definitions' open and close texts, and a dialog hosting it.
#include "html/ui/HtmlElementFmtPage.h"

#include "base/ui/OptionsPages.h"

#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "html/ui/HtmlViewServices.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace nw::html::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

CHTMLElementFmtPage::CHTMLElementFmtPage(
    wxWindow* parent, TagDefinitionStore& store, std::u16string preselection)
    : wxPanel(parent, wxID_ANY)
    , m_page(store)
{
    m_page.SetPreselection(std::move(preselection));

    auto* tip = new wxStaticText(this, kTipId,
        _("Each element's texts replace what the HTML commands insert. Write \\r for a line break, \\t for "
          "a tab and \\s for a space; letter case follows the tag case setting."));
    m_elements = new wxListBox(this, kElementsId);
    // One line each: a definition spells its line breaks as \r, and Enter is left to the dialog's OK.
    m_open = new wxTextCtrl(this, kOpenTagId);
    m_close = new wxTextCtrl(this, kCloseTagId);

    auto* fields = new wxBoxSizer(wxVERTICAL);
    fields->Add(new wxStaticText(this, wxID_ANY, _("&Open Tag:")), 0, wxBOTTOM, FromDIP(2));
    fields->Add(m_open, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
    fields->Add(new wxStaticText(this, wxID_ANY, _("&Close Tag:")), 0, wxBOTTOM, FromDIP(2));
    fields->Add(m_close, 0, wxEXPAND);

    auto* list = new wxBoxSizer(wxVERTICAL);
    list->Add(new wxStaticText(this, wxID_ANY, _("&Elements:")), 0, wxBOTTOM, FromDIP(2));
    list->Add(m_elements, 1, wxEXPAND);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(list, 1, wxEXPAND | wxRIGHT, FromDIP(8));
    columns->Add(fields, 2, wxEXPAND);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(columns, 1, wxEXPAND | wxALL, FromDIP(8));
    page->Add(tip, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizer(page);
    tip->Wrap(FromDIP(420));

    for (const auto& line : m_page.Lines())
        m_elements->Append(ToWx(line));
    if (const auto first = m_page.InitialLine()) {
        m_elements->SetSelection(static_cast<int>(*first));
        ShowLine(static_cast<int>(*first));
    }

    m_elements->Bind(wxEVT_LISTBOX, &CHTMLElementFmtPage::OnSelect, this);
    m_open->Bind(wxEVT_KILL_FOCUS, &CHTMLElementFmtPage::OnFieldLeft, this);
    m_close->Bind(wxEVT_KILL_FOCUS, &CHTMLElementFmtPage::OnFieldLeft, this);
}

void CHTMLElementFmtPage::ShowLine(int line)
{
    m_line = line;
    const auto pair = line >= 0 ? m_page.FieldsFor(static_cast<std::size_t>(line)) : TagPair {};
    // ChangeValue: showing a line is no edit.
    m_open->ChangeValue(ToWx(pair.open));
    m_close->ChangeValue(ToWx(pair.close));
}

void CHTMLElementFmtPage::StoreFields()
{
    if (m_line < 0) return;
    m_page.StoreFields(
        static_cast<std::size_t>(m_line), FromWx(m_open->GetValue()), FromWx(m_close->GetValue()));
}

void CHTMLElementFmtPage::SelectLine(int line)
{
    StoreFields();
    m_elements->SetSelection(line);
    ShowLine(line);
}

void CHTMLElementFmtPage::OnSelect(wxCommandEvent& event)
{
    // Where the focus leaves a field only through the list, the field's edit was already kept; keeping
    // it again here covers a selection changed with no focus change at all.
    StoreFields();
    ShowLine(event.GetSelection());
}

void CHTMLElementFmtPage::OnFieldLeft(wxFocusEvent& event)
{
    StoreFields();
    event.Skip();
}

bool CHTMLElementFmtPage::Apply(std::error_code& error)
{
    // OK can be pressed with the focus still in a field (Enter, or a button that takes no focus).
    StoreFields();
    return m_page.Apply(error);
}

HtmlElementsDialog::HtmlElementsDialog(wxWindow* parent, std::u16string preselection)
    : wxDialog(parent, wxID_ANY, _("HTML Elements"), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_page = new CHTMLElementFmtPage(this, SharedTagStore(), std::move(preselection));
    auto* ok = new wxButton(this, wxID_OK);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->AddButton(new wxButton(this, wxID_APPLY));
    buttons->Realize();
    // Enter in a field means OK, Escape means Cancel, as in every dialog of the program.
    ok->SetDefault();
    SetAffirmativeId(wxID_OK);
    SetEscapeId(wxID_CANCEL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_page, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);
    SetSize(FromDIP(wxSize(560, 380)));

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { (void)Apply(); }, wxID_APPLY);
    // A failed save keeps the dialog open, so the edits are not lost from view.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Apply()) EndModal(wxID_OK);
        },
        wxID_OK);
    // Cancel writes nothing; edits already taken stay in use until the program ends, as a page of the
    // options sheet keeps them.
}

bool HtmlElementsDialog::Apply()
{
    std::error_code error;
    if (m_page->Apply(error)) return true;
    nw::Tell(nw::ui::Shell().Ask(),
        nw::ui::FromWx(wxString::Format(_("The tag definitions could not be saved to \"%s\": %s"),
            wxString(SharedTagStore().FilePath().native()), wxString(error.message()))),
        nw::AskIcon::Error);
    return false;
}

int ShowHtmlElementsDialog(wxWindow* parent, std::u16string preselection)
{
    HtmlElementsDialog dialog(parent, std::move(preselection));
    return dialog.ShowModal();
}

namespace
{

// The page as the options sheet holds it.
class HtmlElementsOptionsPage final : public nw::ui::OptionsPage
{
public:
    explicit HtmlElementsOptionsPage(wxWindow* parent)
        : OptionsPage(parent, wxID_ANY)
    {
        m_page = new CHTMLElementFmtPage(this, SharedTagStore());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_page, 1, wxEXPAND);
        SetSizerAndFit(sizer);
    }

    // The definitions are read when the page is made.
    void LoadValues(ISettingsStore&) override { }
    void StoreValues(ISettingsStore&) override
    {
        std::error_code error;
        if (m_page->Apply(error)) return;
        // The edits stay in use until the program ends; only the file is behind.
        nw::Tell(nw::ui::Shell().Ask(),
            nw::ui::FromWx(wxString::Format(_("The tag definitions could not be saved to \"%s\": %s"),
                wxString(SharedTagStore().FilePath().native()), wxString(error.message()))),
            nw::AskIcon::Error);
    }
    [[nodiscard]] std::u16string HelpTopic() const override { return u"options_html_elements"; }

private:
    CHTMLElementFmtPage* m_page = nullptr;
};

} // namespace

void RegisterHtmlOptionsPages()
{
    nw::ui::RegisterOptionsPage(
        { nw::ui::options_place::HtmlElements, [] { return std::u16string(u"HTML Elements"); },
            [](wxWindow* parent) -> nw::ui::OptionsPage* { return new HtmlElementsOptionsPage(parent); } });
}

} // namespace nw::html::ui
