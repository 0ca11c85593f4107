// FTP passwords in the desktop keyring (the Secret Service, through libsecret).
#pragma once

#include "inet/core/Credentials.h"

#include <memory>

namespace nw::inet
{

// A keyring that is not reachable (no session bus, no Secret Service) makes Available() false; the
// check happens once, at the first use.
[[nodiscard]] std::unique_ptr<ICredentialStore> MakeDesktopKeyring();

} // namespace nw::inet
