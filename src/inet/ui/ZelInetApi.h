// What the program calls in zelinet by name: the account editor as a dialog and as an options page,
// and the context help of the editor's controls.
#pragma once

#include <functional>
#include <vector>

class wxWindow;

#if defined(_WIN32)
#define ZELINET_API __declspec(dllexport)
#else
#define ZELINET_API __attribute__((visibility("default")))
#endif

namespace nw::inet::ui
{

// Runs the FTP Accounts editor modally with `account` (may be null) selected first. The parent is
// taken as given when there is one, else the program's main window. 1 for OK, 2 for Cancel.
ZELINET_API int ShowFTPConfigDialog(wxWindow* parent, const char16_t* account);

// A page of the options sheet: made on demand inside the sheet's page area. Apply returns false to
// keep the sheet on the page; Reset starts over from the stored accounts.
struct OptionsPage {
    wxWindow* window = nullptr;
    std::function<bool()> apply;
    std::function<void()> reset;
};
using OptionsPageFactory = std::function<OptionsPage(wxWindow* parent)>;

} // namespace nw::inet::ui

// Appends the accounts page and its caption id (8300, "FTP Accounts") to the sheet's lists. Found by
// name in the loaded library.
extern "C" ZELINET_API bool GetPropPageRTC(
    std::vector<nw::inet::ui::OptionsPageFactory>* pages, std::vector<int>* captionIds);

// The context help of a control of the editor, shown as a pop-up at its left edge, 12 pixels below its
// top. False for the Help button (57670): the caller's own handling takes over.
extern "C" ZELINET_API bool UtilityOnHelpInfo(wxWindow* dialog, int controlId);
