// The standard File and Edit commands and the other ids that more than one subsystem names.
#pragma once

#include "base/core/CommandTable.h"

#include <cstdint>

namespace nw
{

namespace stdcmd
{
inline constexpr CmdId FileNew { 57600 };
inline constexpr CmdId FileOpen { 57601 };
inline constexpr CmdId FileClose { 57602 };
inline constexpr CmdId FileSave { 57603 };
inline constexpr CmdId FileSaveAs { 57604 };
// The recent-file list: 16 ids from RecentFirst.
inline constexpr CmdId RecentFirst { 57616 };
inline constexpr CmdId RecentLast { 57631 };
inline constexpr CmdId EditCopy { 57634 };
inline constexpr CmdId EditCut { 57635 };
inline constexpr CmdId EditPaste { 57637 };
inline constexpr CmdId EditSelectAll { 57642 };
inline constexpr CmdId EditUndo { 57643 };
inline constexpr CmdId EditRedo { 57644 };
// Reload the document from its file: the document selector's row, handled by the document.
inline constexpr CmdId ReloadNow { 30096 };
} // namespace stdcmd

// The toolkit's stock ids that the standard commands map to; the window layer checks them against
// the toolkit's own constants at compile time.
namespace stock
{
inline constexpr std::int32_t Open = 5000, Close = 5001, New = 5002, Save = 5003, SaveAs = 5004, Exit = 5006,
                              Undo = 5007, Redo = 5008, About = 5014, HelpContents = 5015, CloseAll = 5021,
                              Cut = 5031, Copy = 5032, Paste = 5033, SelectAll = 5037, File1 = 5051;
} // namespace stock

} // namespace nw
