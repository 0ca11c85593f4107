// The HTML subsystem as the program lists it: commands, texts, settings, its menu and toolbar.
#pragma once

#include "base/core/Subsystem.h"

namespace nw::html
{

[[nodiscard]] const SubsystemDescriptor& Descriptor();

} // namespace nw::html
