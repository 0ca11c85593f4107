// The workspace subsystem as the program lists it: commands, texts, settings, menu and toolbar entries.
#pragma once

#include "base/core/Subsystem.h"

namespace nw::workspace
{

[[nodiscard]] const SubsystemDescriptor& Descriptor();

} // namespace nw::workspace
