// The numbered texts of Find in Files: folder-browser title, validation lines and output messages.
#pragma once

#include "base/core/StringTable.h"

namespace nw::search
{

namespace str
{
inline constexpr StrId SelectFolderTitle { 319 };
inline constexpr StrId FindWhatEmpty { 320 };
inline constexpr StrId FileMaskEmpty { 321 };
inline constexpr StrId NoLocation { 322 };
inline constexpr StrId InvalidRegex { 323 };
inline constexpr StrId ActiveNotSaved { 324 };
inline constexpr StrId Searching { 325 };
inline constexpr StrId DocumentNotSaved { 326 };
inline constexpr StrId NoMask { 327 };
inline constexpr StrId ProjectEmpty { 328 };
inline constexpr StrId NoActiveFile { 329 };
inline constexpr StrId ActiveFolderNoPath { 330 };
inline constexpr StrId ActiveFolderNoFile { 331 };
inline constexpr StrId NoFilesFound { 332 };
inline constexpr StrId Summary { 333 };
inline constexpr StrId NotAnsi { 334 };
inline constexpr StrId Terminated { 335 };
inline constexpr StrId AnsiPatternInvalid { 336 };
inline constexpr StrId UnicodePatternInvalid { 337 };
inline constexpr StrId BinaryFile { 338 };
} // namespace str

// The table above with its texts. The program registers it once at start-up; RegisterSearchStrings
// does so at most once per process for callers that may come first (nimbra-cli, tests).
[[nodiscard]] StringTableView SearchStrings();
void RegisterSearchStrings();

} // namespace nw::search
