// The internet library's place in the program: its storage and keyring, the FTP Accounts command,
// and the remote-documents port.
#pragma once

#include "base/ui/Shell.h"

#include <memory>

namespace nw::inet::ui
{

class InetSupport
{
public:
    virtual ~InetSupport() = default;
};

// Registers the settings store, the keyring and the ask port of `shell`, binds command 30069 on the
// shell's main window and fills the remote-documents port. Undone when the result goes. The library's
// questions go through `ask` when given (tests), else through message boxes over the focused window.
[[nodiscard]] std::unique_ptr<InetSupport> InstallInetSupport(nw::ui::IShell& shell, IAsk* ask = nullptr);

} // namespace nw::inet::ui
