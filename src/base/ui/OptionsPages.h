// The options sheet's pages. Each subsystem registers the pages it owns when it installs itself; the
// sheet (owned by the program) shows the registered pages ordered by their place, one at a time.
#pragma once

#include "base/core/Settings.h"

#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

namespace nw::ui
{

// A page of the options sheet. The sheet makes it when the sheet opens, calls LoadValues once, and on
// OK or Apply calls CheckValues on every page (the first page that refuses is shown and the sheet stays
// open), then StoreValues on every page, then broadcasts the option change. Cancel stores nothing.
class OptionsPage : public wxPanel
{
public:
    using wxPanel::wxPanel;

    // Reads the stored values into the controls.
    virtual void LoadValues(ISettingsStore& settings) = 0;
    // Checks the controls' values; on a problem it tells the user (through the ask port), puts the focus
    // on the field and returns false.
    virtual bool CheckValues() { return true; }
    // Writes the controls' values.
    virtual void StoreValues(ISettingsStore& settings) = 0;
    // The help topic F1 opens on this page; empty for none.
    [[nodiscard]] virtual std::u16string HelpTopic() const { return {}; }
};

// The places of the pages in the sheet (a page registered later with an unknown place goes by number).
namespace options_place
{
inline constexpr int General = 0;
inline constexpr int Editor = 10;
inline constexpr int Languages = 20;
inline constexpr int HtmlElements = 30;
inline constexpr int TextShortcuts = 40;
inline constexpr int FileTemplates = 50;
inline constexpr int FilePairs = 60;
inline constexpr int OutputPane = 70;
inline constexpr int Browsers = 80;
inline constexpr int WebServers = 90;
inline constexpr int FtpAccounts = 100;
} // namespace options_place

struct OptionsPageEntry {
    int place = 0;
    // The caption in the sheet's page list (already translated).
    std::function<std::u16string()> caption;
    std::function<OptionsPage*(wxWindow* parent)> make;
};

// Adds a page (a page of the same place replaces the one registered before: installing twice in tests
// stays harmless).
void RegisterOptionsPage(OptionsPageEntry entry);
// Removes the page of a place (a subsystem that uninstalls).
void UnregisterOptionsPage(int place);
// The registered pages by place.
[[nodiscard]] std::vector<OptionsPageEntry> OptionsPages();

} // namespace nw::ui
