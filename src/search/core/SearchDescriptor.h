// The search subsystem as the program lists it: its texts and settings (Find in Files is an
// application command).
#pragma once

#include "base/core/Subsystem.h"

namespace nw::search
{

[[nodiscard]] const SubsystemDescriptor& Descriptor();

} // namespace nw::search
