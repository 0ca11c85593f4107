// The document's commands (line ends, encodings, Save, Save As to FTP), its status panes and its texts.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StandardCommands.h"
#include "base/core/StringTable.h"
#include "base/core/TextTypes.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace nw::documents
{

namespace cmd
{
inline constexpr CmdId LineEndCrLf { 30067 };
inline constexpr CmdId LineEndCr { 30066 };
inline constexpr CmdId LineEndLf { 30068 };
inline constexpr CmdId EncodingAnsi { 30620 };
inline constexpr CmdId EncodingUnicode { 30621 };
inline constexpr CmdId EncodingUtf8 { 30622 };
inline constexpr CmdId EncodingUtf8NoBom { 30623 };
// The encoding handler's id range runs on to here; the ids after EncodingUtf8NoBom have no menu items.
inline constexpr CmdId EncodingRangeLast { 30679 };
inline constexpr const auto& FileSave = nw::stdcmd::FileSave;
inline constexpr CmdId SaveAsToFtp { 27040 };
// A caption over the encoding items, which set what the next save writes.
inline constexpr CmdId EncodingForSaving { 31900 };
// Reopen With Encoding: the file's bytes read again as UTF-8, UTF-16LE, or one of the code pages of
// SupportedCodePages() in its order, from ReopenFirstPage on.
inline constexpr CmdId ReopenUtf8 { 31901 };
inline constexpr CmdId ReopenUtf16 { 31902 };
inline constexpr CmdId ReopenFirstPage { 31903 };
inline constexpr CmdId ReopenLast { 31930 };
inline constexpr CmdId PaneEncoding { 59154 };
inline constexpr CmdId PaneOrigin { 59155 };
} // namespace cmd

namespace str
{
inline constexpr StrId Local { 367 };
inline constexpr StrId Remote { 368 };
// The platform's standard document messages keep the platform's own numbers.
inline constexpr StrId FailedToOpenDoc { 0xF101 };
inline constexpr StrId FailedToSaveDoc { 0xF102 };
inline constexpr StrId InvalidFormat { 0xF120 };
inline constexpr StrId InvalidPath { 0xF121 };
inline constexpr StrId DiskFull { 0xF122 };
inline constexpr StrId AccessRead { 0xF123 };
inline constexpr StrId AccessWrite { 0xF124 };
// Our own, next to them.
inline constexpr StrId SystemError { 0xF140 };
inline constexpr StrId NotText { 0xF141 };
inline constexpr StrId TooLarge { 0xF142 };
inline constexpr StrId Unrepresentable { 0xF143 };
inline constexpr StrId RevertToLocal { 0xF144 };
inline constexpr StrId NotAFile { 0xF145 };
inline constexpr StrId UnrepresentableChoice { 0xF146 };
inline constexpr StrId ReopenDiscards { 0xF147 };
} // namespace str

// Icons of the origin pane.
inline constexpr std::int32_t kIconLocal = 228;
inline constexpr std::int32_t kIconRemote = 229;

// The toolkit's id for Save (wx's stock save).
inline constexpr std::int32_t kToolkitSaveId = nw::stock::Save;

[[nodiscard]] CommandTableView DocumentCommands();
[[nodiscard]] StringTableView DocumentStrings();
// A text of DocumentStrings(), found without the shared table (so core works before registration).
[[nodiscard]] std::u16string_view DocumentText(StrId id) noexcept;

// 30620..30623 set (kind, BOM) for later saves and keep the line-end mode. Nothing for any other id:
// the rest of the handler's range (30624..30679) would give kinds 5..60, which no save can write.
[[nodiscard]] std::optional<EncodingState> EncodingAfterCommand(
    CmdId id, const EncodingState& current) noexcept;
// An encoding item is marked when its id is 30619 + kind, counting UTF-8 without BOM as 4.
[[nodiscard]] bool IsEncodingCommandChecked(CmdId id, const EncodingState& state) noexcept;

// 30067 CR+LF, 30066 CR, 30068 LF; nothing for other ids.
[[nodiscard]] std::optional<LineEndMode> LineEndOfCommand(CmdId id) noexcept;
[[nodiscard]] bool IsLineEndCommandChecked(CmdId id, LineEndMode mode) noexcept;

// Pane 59154: "\tANSI" (the system's code page; "\tANSI 1251" for another), "\tUnicode", "\tUTF-8+"
// (with BOM) or "\tUTF-8-" (without).
[[nodiscard]] std::u16string EncodingIndicator(const EncodingState& state, CodePage systemPage);

// The encoding a Reopen With Encoding item reads the file in; nothing for other ids.
[[nodiscard]] std::optional<EncodingState> ReopenEncodingOf(CmdId id) noexcept;
// Marked: the item of the encoding the document was read in.
[[nodiscard]] bool IsReopenChecked(CmdId id, const EncodingState& state, CodePage systemPage) noexcept;
// The menu texts of the Reopen With Encoding items: "UTF-8", "UTF-16 LE", "Cyrillic (Windows-1251)".
[[nodiscard]] std::u16string ReopenItemText(CmdId id);

// Pane 59155: "Local" or "Remote" with its icon; the status bar swaps the icon only when it changes.
struct OriginIndicator {
    StrId text;
    std::int32_t icon = 0;
    friend constexpr bool operator==(const OriginIndicator&, const OriginIndicator&) = default;
};
[[nodiscard]] OriginIndicator OriginIndicatorFor(bool remote) noexcept;

// Save is refused for a placeholder of a workspace file that failed to load.
[[nodiscard]] bool IsSaveEnabled(std::uint32_t documentFlags) noexcept;
// The 27040 item reads "Revert To Local State" on a remote document.
[[nodiscard]] std::u16string_view SaveAsToFtpMenuText(bool remote) noexcept;

} // namespace nw::documents
