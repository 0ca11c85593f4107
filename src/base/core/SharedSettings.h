// Settings that more than one subsystem reads or writes, declared once with their defaults.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>
#include <string_view>

namespace nw::sharedkeys
{

// The single-byte code page of "ANSI" text: Windows code page numbers (see CodePages.h).
inline constexpr SettingKey<std::int32_t> AnsiCodePage { u"System", u"AnsiCodePage", 1252 };

// The named workspace in use at the end of the last run; empty for the default workspace.
inline constexpr SettingKey<std::u16string_view> WorkspaceFile { u"Workspace", u"WorkspaceFile", u"" };
// The default workspace's record (record only, no frame state).
inline const SettingKey<Bytes> WspFiles { u"Workspace", u"WspFiles", {} };
// Reopen the last workspace at start-up.
inline constexpr SettingKey<std::int32_t> ReloadWsp { u"Workspace", u"ReloadWsp", 1 };

} // namespace nw::sharedkeys
