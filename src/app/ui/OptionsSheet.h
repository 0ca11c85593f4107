// The options sheet: the registered pages in one dialog, one page shown at a time, with OK, Cancel and
// Apply; and the program's "Options..." command, which remembers the page it was left at.
#pragma once

#include "base/core/Settings.h"
#include "base/ui/OptionsPages.h"

#include <wx/dialog.h>

#include <functional>
#include <string_view>
#include <vector>

class wxListBox;
class wxSimplebook;

namespace nw::app::ui
{

// Shows a help topic of the program's help; false when there is no help to show.
using OptionsHelp = std::function<bool(std::u16string_view topic)>;

class COptionsSheet final : public wxDialog
{
public:
    // Makes every registered page and loads its values; `startIndex` outside the list shows the first
    // page. `changed` runs after the pages stored their values (OK or Apply), before the option change
    // is broadcast from `broadcastRoot` (none: the parent).
    COptionsSheet(wxWindow* parent, ISettingsStore& settings, int startIndex,
        std::function<void()> changed = {}, wxWindow* broadcastRoot = nullptr);

    // Checks every page (the first that refuses is shown and nothing is stored), then stores every
    // page, then tells `changed` and broadcasts the option change. False when a page refused.
    bool ApplyPages();
    // The page shown now, by its index in the list.
    [[nodiscard]] int CurrentIndex() const;
    void ShowPage(int index);

    // F1 and the Help button: the help topic of the page shown now. Without help to show, the user is
    // told so.
    void OpenPageHelp();
    // Where the sheet's help goes (by default the program's, see SetOptionsHelp).
    void SetHelp(OptionsHelp help) { m_help = std::move(help); }

    [[nodiscard]] const std::vector<nw::ui::OptionsPage*>& Pages() const noexcept { return m_pages; }
    [[nodiscard]] wxListBox* PageList() const noexcept { return m_list; }

private:
    void OnOk(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void Finish(int code);

    ISettingsStore& m_settings;
    std::function<void()> m_changed;
    OptionsHelp m_help;
    wxWindow* m_broadcastRoot;
    wxListBox* m_list = nullptr;
    wxSimplebook* m_book = nullptr;
    std::vector<nw::ui::OptionsPage*> m_pages;
    std::vector<int> m_places;
};

// The index the sheet starts at for the page of a place (the first page at or after it); 0 when none.
[[nodiscard]] int OptionsPageIndexOf(int place);

// Shows the sheet modally at `startIndex`; gives the index of the page that was shown when it closed.
int ShowOptionsSheet(
    wxWindow* parent, ISettingsStore& settings, int startIndex, std::function<void()> changed);

// Binds command 22773 "Options..." on the frame: the sheet opens at the page it was left at (the first
// page the first time). `changed` runs whenever pages stored their values.
void BindOptionsCommand(wxWindow& frame, ISettingsStore& settings, std::function<void()> changed);
// Opens the sheet as the command does, at the page of `place` (the editor font's "Configure Fonts...").
void OpenOptionsAt(wxWindow& frame, int place);

// The program's help, which every sheet opened from now on uses (the main window sets it while it
// lives); none: the sheets tell that there is no help.
void SetOptionsHelp(OptionsHelp help);

// Registers the program's own pages (General, Output Pane); `allowMultipleAtStart` is what start-up read.
void RegisterAppOptionsPages(bool allowMultipleAtStart);

} // namespace nw::app::ui
