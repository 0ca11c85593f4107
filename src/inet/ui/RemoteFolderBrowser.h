// A small chooser of a folder on an account's server, for the accounts editor's "..." button.
#pragma once

#include "base/core/Ask.h"
#include "inet/core/FtpServer.h"

#include <optional>
#include <string>

class wxWindow;

namespace nw::inet::ui
{

// The chosen folder's path, or nothing (cancelled, or the server could not be reached: then told).
[[nodiscard]] std::optional<std::u16string> BrowseRemoteFolder(
    wxWindow* parent, CFTPServer& account, IAsk& ask);

} // namespace nw::inet::ui
