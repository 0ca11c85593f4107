// The documents subsystem as the program lists it: commands, texts, settings, menu and toolbar entries.
#pragma once

#include "base/core/Subsystem.h"

namespace nw::documents
{

[[nodiscard]] const SubsystemDescriptor& Descriptor();

} // namespace nw::documents
