// zelinet's exported entry points.
#include "inet/ui/ZelInetApi.h"

#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/FtpConfigDialog.h"

#include <wx/tipwin.h>

namespace nw::inet::ui
{

// A null parent falls back to the main window. Any modal result other than wxID_OK counts as
// Cancel and returns 2.
int ShowFTPConfigDialog(wxWindow* parent, const char16_t* account)
{
    auto& shell = nw::ui::Shell();
    if (!parent) parent = shell.MainWindow();
    // The library's ask port puts its questions over the focused window: the editor's own boxes stay
    // in front of it.
    auto* ask = GetAccountStorage().ask ? GetAccountStorage().ask : &shell.Ask();
    CFTPServerConfigureDlg dialog(
        parent, *ask, account ? std::u16string_view(account) : std::u16string_view {});
    return dialog.ShowModal() == wxID_OK ? 1 : 2;
}

} // namespace nw::inet::ui

// With a null list pointer it appends nothing and returns false. Otherwise it appends one factory
// and one caption id at matching places in the two lists. The panel is made only when the sheet
// calls the factory, and apply and reset reach that same panel through the pointer they capture.
extern "C" bool GetPropPageRTC(
    std::vector<nw::inet::ui::OptionsPageFactory>* pages, std::vector<int>* captionIds)
{
    using namespace nw::inet::ui;
    if (!pages || !captionIds) return false;
    pages->push_back([](wxWindow* parent) {
        auto* ask = nw::inet::GetAccountStorage().ask;
        auto* panel = new CFTPServerConfigurePanel(
            parent, ask ? *ask : nw::ui::Shell().Ask(), {}, nw::inet::EditorMode::Page);
        return OptionsPage { panel, [panel] { return panel->Apply(); }, [panel] { panel->Reset(); } };
    });
    captionIds->push_back(nw::inet::str::AccountsCaption);
    return true;
}

extern "C" bool UtilityOnHelpInfo(wxWindow* dialog, int controlId)
{
    using namespace nw::inet::ui;
    constexpr int kHelpButton = 57670;
    // Returning false for these ids and for a null dialog leaves them to the caller's own help
    // handling. A control with no help text returns false as well.
    if (controlId == kHelpButton || controlId == wxID_HELP || !dialog) return false;
    const auto text = HelpTextFor(controlId);
    if (text.empty()) return false;
    wxRect bounds;
    if (auto* control = dialog->FindWindow(controlId)) {
        const auto origin = control->GetScreenPosition();
        bounds = wxRect(origin.x, origin.y + 12, 1, 1);
    } else {
        // When no control has that id, the tip opens at the mouse instead.
        bounds = wxRect(wxGetMousePosition(), wxSize(1, 1));
    }
    // No pointer is kept: a wxTipWindow deletes itself when it is dismissed.
    new wxTipWindow(dialog, nw::ui::ToWx(text), 320, nullptr, &bounds);
    return true;
}
