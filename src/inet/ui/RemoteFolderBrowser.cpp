// The accounts editor's "..." button: the folder chooser on the account's server.
#include "inet/ui/RemoteFolderBrowser.h"

#include "inet/ui/FtpFolderTree.h"

namespace nw::inet::ui
{

std::optional<std::u16string> BrowseRemoteFolder(wxWindow* parent, CFTPServer& account, IAsk& ask)
{
    // The browser works on a copy: the editor's account may not be applied yet.
    CFTPFolderBrowser dialog(std::make_shared<CFTPServer>(account), parent, ask);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Path();
}

} // namespace nw::inet::ui
