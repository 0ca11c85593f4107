// The options sheet over the page registry, and the command that opens it.
#include "app/ui/OptionsSheet.h"

#include "app/core/AppCommands.h"
#include "app/core/GeneralOptions.h"
#include "app/ui/GeneralOptionsPage.h"
#include "base/core/StringTable.h"
#include "base/ui/OptionChange.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

#include <algorithm>

namespace nw::app::ui
{
namespace
{

// What the command keeps between openings of the sheet.
struct OptionsCommandState {
    ISettingsStore* settings = nullptr;
    std::function<void()> changed;
    OptionsHelp help;
    int lastIndex = 0;
};

OptionsCommandState& CommandState()
{
    static OptionsCommandState state;
    return state;
}

} // namespace

// The list, the book and m_pages are built together, so an index means the same page in all three.
// m_broadcastRoot falls back to the parent when none is given.
COptionsSheet::COptionsSheet(wxWindow* parent, ISettingsStore& settings, int startIndex,
    std::function<void()> changed, wxWindow* broadcastRoot)
    : wxDialog(parent, wxID_ANY, nw::ui::ToWx(LoadStr(str::AppTitle)), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_settings(settings)
    , m_changed(std::move(changed))
    , m_help(CommandState().help)
    , m_broadcastRoot(broadcastRoot ? broadcastRoot : parent)
{
    m_list
        = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(170, -1)), 0, nullptr, wxLB_SINGLE);
    m_book = new wxSimplebook(this, wxID_ANY);
    // Entries with no factory, or whose factory returns null, are skipped. Indices in the sheet
    // count only the pages actually made.
    for (const auto& entry : nw::ui::OptionsPages()) {
        auto* page = entry.make ? entry.make(m_book) : nullptr;
        if (!page) continue; // a page whose library is absent is simply not there
        // Every page reads its values when the sheet is built, so each opening shows what the
        // store holds then.
        page->LoadValues(m_settings);
        // An entry without a caption function gets an empty label in both the book and the list.
        const auto caption = nw::ui::ToWx(entry.caption ? entry.caption() : std::u16string());
        m_book->AddPage(page, caption);
        m_list->Append(caption);
        m_pages.push_back(page);
        m_places.push_back(entry.place);
    }

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK);
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->AddButton(new wxButton(this, wxID_APPLY));
    buttons->AddButton(new wxButton(this, wxID_HELP));
    buttons->Realize();
    ok->SetDefault();
    // With these IDs, Enter and Escape go through the same OK and Cancel handlers bound below.
    SetAffirmativeId(wxID_OK);
    SetEscapeId(wxID_CANCEL);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_list, 0, wxEXPAND | wxRIGHT, FromDIP(8));
    body->Add(m_book, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);
    // The fitted size becomes the minimum, so the resizable sheet can grow but never cut off the
    // largest page.
    SetMinSize(GetSize());

    // The list drives the book. ShowPage leaves the list alone when it already has this selection.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { ShowPage(event.GetSelection()); });
    Bind(wxEVT_BUTTON, &COptionsSheet::OnOk, this, wxID_OK);
    // Apply ignores the result. On a refusal the refusing page stays in view and the sheet stays
    // open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { (void)ApplyPages(); }, wxID_APPLY);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OpenPageHelp(); }, wxID_HELP);
    // F1 anywhere in the sheet, whichever control has the focus.
    Bind(wxEVT_CHAR_HOOK, &COptionsSheet::OnCharHook, this);
    // Cancel stores nothing; what Apply stored before stays.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); }, wxID_CANCEL);
    // An out-of-range start index (for example -1, or 5 with three pages) falls back to page 0.
    ShowPage(startIndex >= 0 && startIndex < static_cast<int>(m_pages.size()) ? startIndex : 0);
    CentreOnParent();
}

void COptionsSheet::ShowPage(int index)
{
    // Out-of-range indices are ignored, including any index when there are no pages.
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
    m_book->ChangeSelection(static_cast<size_t>(index));
    if (m_list->GetSelection() != index) m_list->SetSelection(index);
}

int COptionsSheet::CurrentIndex() const
{
    // With no pages the book has no selection, so 0 is returned instead. Callers can store the
    // result as a start index.
    return m_pages.empty() ? 0 : m_book->GetSelection();
}

bool COptionsSheet::ApplyPages()
{
    // Every page is checked before any page stores, so a refusal stores nothing. For example, with
    // page 2 shown and page 1 refusing, page 1 stays shown and false is returned. When all pages
    // accept, each check ends by showing page 2 again.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        // The page must be in view before it puts the focus on the field it refuses.
        const int shown = CurrentIndex();
        ShowPage(static_cast<int>(i));
        if (!m_pages[i]->CheckValues()) return false;
        ShowPage(shown);
    }
    // The order matters: store every page, flush once, run the callback, and broadcast last.
    // Windows that reload on the broadcast then read the flushed values.
    for (auto* page : m_pages)
        page->StoreValues(m_settings);
    m_settings.Flush();
    if (m_changed) m_changed();
    BroadcastOptionChange(m_broadcastRoot);
    return true;
}

void COptionsSheet::OpenPageHelp()
{
    const int index = CurrentIndex();
    // An index outside the pages gives an empty topic, which is still passed to the help callback.
    const auto topic = index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[index]->HelpTopic()
                                                                              : std::u16string();
    // The message appears both when no help callback is set and when the callback returns false.
    if (m_help && m_help(topic)) return;
    nw::Tell(nw::ui::Shell().Ask(),
        nw::ui::FromWx(_("The help book is not installed, so there is no help for this page.")),
        AskIcon::Information);
}

void COptionsSheet::OnCharHook(wxKeyEvent& event)
{
    // Only an unmodified F1 is taken. Every other key is skipped on, so normal dialog keys keep
    // working.
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        OpenPageHelp();
        return;
    }
    event.Skip();
}

void COptionsSheet::OnOk(wxCommandEvent&)
{
    // OK closes the sheet only when every page accepted. Otherwise it stays open on the refusing
    // page.
    if (ApplyPages()) Finish(wxID_OK);
}

void COptionsSheet::Finish(int code)
{
    // A sheet shown modelessly is hidden with the code set instead of ending a modal loop.
    if (IsModal())
        EndModal(code);
    else {
        SetReturnCode(code);
        Hide();
    }
}

// This returns the first registry entry whose place is at or after the one asked for. For example,
// with places 10, 20 and 30, asking for 15 gives 1 and asking for 40 gives 0.
int OptionsPageIndexOf(int place)
{
    const auto pages = nw::ui::OptionsPages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].place >= place) return static_cast<int>(i);
    return 0;
}

int ShowOptionsSheet(
    wxWindow* parent, ISettingsStore& settings, int startIndex, std::function<void()> changed)
{
    // The sheet lives on the stack, so its index is read after ShowModal returns and before it is
    // destroyed.
    COptionsSheet sheet(parent, settings, startIndex, std::move(changed));
    sheet.ShowModal();
    return sheet.CurrentIndex();
}

void OpenOptionsAt(wxWindow& frame, int place)
{
    auto& state = CommandState();
    // The call does nothing until BindOptionsCommand has stored the settings.
    if (!state.settings) return;
    // The start page comes from the place, but the page left at is still kept for the next menu
    // opening.
    state.lastIndex = ShowOptionsSheet(&frame, *state.settings, OptionsPageIndexOf(place), state.changed);
}

void SetOptionsHelp(OptionsHelp help)
{
    CommandState().help = std::move(help);
}

void BindOptionsCommand(wxWindow& frame, ISettingsStore& settings, std::function<void()> changed)
{
    auto& state = CommandState();
    state.settings = &settings;
    state.changed = std::move(changed);
    // The handler reads the shared state on each use, so the callback and last index in effect at
    // that moment are used.
    frame.Bind(
        wxEVT_MENU,
        [&frame](wxCommandEvent&) {
            auto& current = CommandState();
            if (!current.settings) return;
            current.lastIndex
                = ShowOptionsSheet(&frame, *current.settings, current.lastIndex, current.changed);
        },
        cmd::Options.value);
}

void RegisterAppOptionsPages(bool allowMultipleAtStart)
{
    namespace place = nw::ui::options_place;
    // The General page factory captures the start-up flag by value. Each sheet's copy of the page
    // gets it.
    nw::ui::RegisterOptionsPage(
        { place::General, [] { return std::u16string(LoadStr(str::GeneralOptionsCaption)); },
            [allowMultipleAtStart](wxWindow* parent) -> nw::ui::OptionsPage* {
                return new CVariousOptionsPage(parent, allowMultipleAtStart, DesktopEntryPort());
            } });
    nw::ui::RegisterOptionsPage(
        { place::OutputPane, [] { return std::u16string(LoadStr(str::OutputPaneCaption)); },
            [](wxWindow* parent) -> nw::ui::OptionsPage* { return new COutputPaneProperties(parent); } });
}

} // namespace nw::app::ui
