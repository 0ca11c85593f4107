// zelinet, the internet library: its code lives in core/, transfer/ and ui/; this file starts the
// transfer library once when the program loads it.
#include "inet/transfer/FtpConnection.h"

namespace
{

struct LoadTime {
    LoadTime() { nw::inet::InitTransferLibrary(); }
} const kLoadTime;

} // namespace
