// The internet library as the program lists it: the FTP Accounts command, its prompt, its settings.
#pragma once

#include "base/core/Subsystem.h"

namespace nw::inet
{

namespace cmd
{
inline constexpr CmdId FtpAccounts { 30069 };
inline constexpr CmdId OpenHttpFile { 30095 };
inline constexpr CmdId UploadFilesToFtp { 30100 };
}

[[nodiscard]] const SubsystemDescriptor& Descriptor();

} // namespace nw::inet
