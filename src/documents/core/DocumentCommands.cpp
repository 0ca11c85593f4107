// Rows and texts of the document's commands, and the rules that set and mark encodings and line ends.
#include "documents/core/DocumentCommands.h"

#include "documents/core/DocumentState.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <string>

namespace nw::documents
{
namespace
{

// Shared by the FTP command row and SaveAsToFtpMenuText, so the menu item returns to exactly this
// wording for local documents.
constexpr std::u16string_view kSaveAsToFtpText = u"\"Save As\" Current File To FTP Server...";

// The four encoding rows must stay contiguous in the order ANSI, Unicode, UTF-8, UTF-8 without
// BOM, because EncodingAfterCommand turns an id into an ordinal by subtracting the ANSI id. Each
// ReopenFirstPage+n row is resolved through SupportedCodePages()[n], so the labels must follow
// that list's order. Rows marked Custom get their enabled state from other code (IsSaveEnabled for
// Save). Radio rows are mutually exclusive choices.
constexpr CommandInfo kDocumentCommands[] = {
    // id                    menu text                   key       enable                 scope toolkit id
    { cmd::LineEndCrLf, u"CRLF\t(Windows)", u"", EnableRule::Always, KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::LineEndCr, u"CR\t(Mac)", u"", EnableRule::Always, KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::LineEndLf, u"LF\t(Unix)", u"", EnableRule::Always, KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::EncodingAnsi, u"ANSI", u"", EnableRule::Always, KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::EncodingUnicode, u"Unicode", u"", EnableRule::Always, KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::EncodingUtf8, u"UTF-8", u"", EnableRule::Always, KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::EncodingUtf8NoBom, u"UTF-8 (without BOM)", u"", EnableRule::Always, KeyScope::Frame, 0,
        CommandKind::Radio },
    { cmd::EncodingForSaving, u"Encoding for Saving:", u"", EnableRule::Custom, KeyScope::Frame },
    { cmd::ReopenUtf8, u"UTF-8", u"", EnableRule::Custom, KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::ReopenUtf16, u"UTF-16 LE", u"", EnableRule::Custom, KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 0 }, u"Western (Windows-1252)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 1 }, u"Cyrillic (Windows-1251)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 2 }, u"Central European (Windows-1250)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 3 }, u"Greek (Windows-1253)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 4 }, u"Turkish (Windows-1254)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 5 }, u"Baltic (Windows-1257)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 6 }, u"Cyrillic (KOI8-R)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 7 }, u"Cyrillic (IBM866)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 8 }, u"Western (ISO-8859-1)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 9 }, u"Central European (ISO-8859-2)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 10 }, u"Cyrillic (ISO-8859-5)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 11 }, u"Greek (ISO-8859-7)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { CmdId { cmd::ReopenFirstPage.value + 12 }, u"Western (ISO-8859-15)", u"", EnableRule::Custom,
        KeyScope::Frame, 0, CommandKind::Radio },
    { cmd::FileSave, u"&Save", u"Ctrl+S", EnableRule::Custom, KeyScope::Frame, kToolkitSaveId },
    { cmd::SaveAsToFtp, kSaveAsToFtpText, u"", EnableRule::Custom, KeyScope::Frame },
};

// Each command's text is keyed by a StrId with the same value as the command id, so a command
// finds its own text through its id. Entries with a newline carry two texts split by it.
// Placeholders %1 to %4 are filled by the callers.
constexpr StringEntry kDocumentStrings[] = {
    { StrId { cmd::LineEndCrLf.value },
        u"Use CR+LF line ends (Windows) for subsequent file save operations\nCRLF" },
    { StrId { cmd::LineEndCr.value }, u"Use CR line ends (Mac) for subsequent file save operations\nCR" },
    { StrId { cmd::LineEndLf.value }, u"Use LF line ends (Unix) for subsequent file save operations\nLF" },
    { StrId { cmd::EncodingAnsi.value }, u"Select encoding for subsequent file save operations\nANSI" },
    { StrId { cmd::EncodingUnicode.value }, u"Select encoding for subsequent file save operations\nUnicode" },
    { StrId { cmd::EncodingUtf8.value }, u"Select encoding for subsequent file save operations\nUTF-8" },
    { StrId { cmd::EncodingUtf8NoBom.value },
        u"Select encoding for subsequent file save operations\nUTF-8 (without BOM)" },
    { StrId { cmd::EncodingForSaving.value },
        u"The items below set the encoding the next save writes; they do not change how the text is read" },
    { StrId { cmd::ReopenUtf8.value },
        u"Read the file again as UTF-8 (the text on screen changes, the file does not)" },
    { StrId { cmd::ReopenUtf16.value },
        u"Read the file again as UTF-16 little-endian (the text on screen changes, the file does not)" },
    { StrId { cmd::ReopenFirstPage.value + 0 },
        u"Read the file again in the Western (Windows-1252) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::ReopenFirstPage.value + 1 },
        u"Read the file again in the Cyrillic (Windows-1251) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::ReopenFirstPage.value + 2 },
        u"Read the file again in the Central European (Windows-1250) code page (the text on screen changes, "
        u"the file does not)" },
    { StrId { cmd::ReopenFirstPage.value + 3 },
        u"Read the file again in the Greek (Windows-1253) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::ReopenFirstPage.value + 4 },
        u"Read the file again in the Turkish (Windows-1254) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::ReopenFirstPage.value + 5 },
        u"Read the file again in the Baltic (Windows-1257) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::ReopenFirstPage.value + 6 },
        u"Read the file again in the Cyrillic (KOI8-R) code page (the text on screen changes, the file does "
        u"not)" },
    { StrId { cmd::ReopenFirstPage.value + 7 },
        u"Read the file again in the Cyrillic (IBM866) code page (the text on screen changes, the file does "
        u"not)" },
    { StrId { cmd::ReopenFirstPage.value + 8 },
        u"Read the file again in the Western (ISO-8859-1) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::ReopenFirstPage.value + 9 },
        u"Read the file again in the Central European (ISO-8859-2) code page (the text on screen changes, "
        u"the file does not)" },
    { StrId { cmd::ReopenFirstPage.value + 10 },
        u"Read the file again in the Cyrillic (ISO-8859-5) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::ReopenFirstPage.value + 11 },
        u"Read the file again in the Greek (ISO-8859-7) code page (the text on screen changes, the file does "
        u"not)" },
    { StrId { cmd::ReopenFirstPage.value + 12 },
        u"Read the file again in the Western (ISO-8859-15) code page (the text on screen changes, the file "
        u"does not)" },
    { StrId { cmd::FileSave.value }, u"Save the active document\nSave" },
    { StrId { cmd::SaveAsToFtp.value }, u"Save the active document to an FTP server\nSave As To FTP" },
    { str::Local, u"Local" },
    { str::Remote, u"Remote" },
    { str::FailedToOpenDoc, u"Failed to open document." },
    { str::FailedToSaveDoc, u"Failed to save document." },
    { str::InvalidFormat, u"Unexpected file format." },
    { str::InvalidPath,
        u"%1\nCannot find this file.\nPlease verify that the correct path and file name are given." },
    { str::DiskFull, u"Destination disk drive is full." },
    { str::AccessRead, u"Unable to read from %1, it is opened by someone else." },
    { str::AccessWrite, u"Unable to write to %1, it is read-only or opened by someone else." },
    { str::SystemError, u"%1\n%2." },
    { str::NotText, u"%1\nThis is not a text file, so it cannot be opened as a document." },
    { str::TooLarge, u"%1\nThe file is too large to be opened." },
    { str::Unrepresentable,
        u"%1 character(s) cannot be saved as %2; the first is at line %3, column %4.\n"
        u"Save anyway, with each of them replaced by \"?\"?" },
    { str::RevertToLocal, u"Revert To Local State" },
    { str::UnrepresentableChoice,
        u"%1 character(s) cannot be saved as %2; the first is at line %3, column %4.\n"
        u"Save the document as UTF-8 instead, or replace each of them with \"?\"?" },
    { str::ReopenDiscards,
        u"%1\nReading the file again in another encoding discards your changes to it. Reopen it?" },
    { str::NotAFile,
        u"%1\nThis is not a regular file (it is a folder, a pipe, a device or a socket), so it cannot be "
        u"opened as a document." },
};

} // namespace

// The table has static storage, so the returned view stays valid for the whole program.
CommandTableView DocumentCommands()
{
    return kDocumentCommands;
}

StringTableView DocumentStrings()
{
    return kDocumentStrings;
}

// Looks only in this file's table. Ids belonging to other tables are not found here.
std::u16string_view DocumentText(StrId id) noexcept
{
    return TextIn(kDocumentStrings, id);
}

std::optional<EncodingState> EncodingAfterCommand(CmdId id, const EncodingState& current) noexcept
{
    // Ids outside the four encoding commands give nothing, so line-end and reopen ids pass through
    // untouched.
    if (id < cmd::EncodingAnsi || id > cmd::EncodingUtf8NoBom) return std::nullopt;
    // The ordinal is 0 to 3 counted from the ANSI id. The current line end is carried into the new
    // state.
    auto next = StateFromOrdinal(id.value - cmd::EncodingAnsi.value, current.lineEnd);
    // ANSI again keeps the code page the file was read in.
    if (next && next->kind == EncodingKind::Ansi && current.kind == EncodingKind::Ansi)
        next->page = current.page;
    return next;
}

bool IsEncodingCommandChecked(CmdId id, const EncodingState& state) noexcept
{
    const bool noBomUtf8 = state.kind == EncodingKind::Utf8 && !state.bom;
    // UTF-8 without BOM uses offset 4, and every other state uses its kind's numeric value.
    // Exactly one id is therefore checked for any state.
    return id.value == 30619 + (noBomUtf8 ? 4 : static_cast<std::int32_t>(state.kind));
}

std::optional<LineEndMode> LineEndOfCommand(CmdId id) noexcept
{
    // Only the three line-end commands map to a mode. Every other id gives nothing.
    if (id == cmd::LineEndCrLf) return LineEndMode::CrLf;
    if (id == cmd::LineEndCr) return LineEndMode::Cr;
    if (id == cmd::LineEndLf) return LineEndMode::Lf;
    return std::nullopt;
}

bool IsLineEndCommandChecked(CmdId id, LineEndMode mode) noexcept
{
    // An empty optional never equals a mode, so ids that are not line-end commands are never shown
    // checked.
    return LineEndOfCommand(id) == mode;
}

std::u16string EncodingIndicator(const EncodingState& state, CodePage systemPage)
{
    switch (state.kind) {
    case EncodingKind::Ansi:
        // With no recorded page, or the system's own page, only "ANSI" is shown. Any other page
        // adds its number: a page whose integer value is 1250 gives "\tANSI 1250".
        if (!state.page || *state.page == systemPage) return u"\tANSI";
        return u"\tANSI " + AsciiToUtf16(std::to_string(static_cast<int>(*state.page)));
    case EncodingKind::Unicode:
        return u"\tUnicode";
    case EncodingKind::Utf8:
        // The suffix marks the byte-order mark: "+" with one, "-" without.
        return state.bom ? u"\tUTF-8+" : u"\tUTF-8-";
    }
    // Reached only for a kind value outside the three cases above.
    return u"\tANSI";
}

std::optional<EncodingState> ReopenEncodingOf(CmdId id) noexcept
{
    if (id == cmd::ReopenUtf8) return EncodingState { EncodingKind::Utf8, false };
    if (id == cmd::ReopenUtf16) return EncodingState { EncodingKind::Unicode, false };
    const auto pages = SupportedCodePages();
    // Ids below the first page, or at an offset past the supported list, give nothing. Such an id
    // gets nothing even if a table row exists for it.
    if (id < cmd::ReopenFirstPage
        || id.value - cmd::ReopenFirstPage.value >= static_cast<std::int32_t>(pages.size()))
        return std::nullopt;
    // Every code-page reopen records CRLF line ends and the page at that offset.
    return EncodingState { EncodingKind::Ansi, false, LineEndMode::CrLf,
        pages[static_cast<std::size_t>(id.value - cmd::ReopenFirstPage.value)] };
}

bool IsReopenChecked(CmdId id, const EncodingState& state, CodePage systemPage) noexcept
{
    const auto chosen = ReopenEncodingOf(id);
    if (!chosen || chosen->kind != state.kind) return false;
    // Unicode and UTF-8 items match on kind alone. An ANSI item matches the state's page, or the
    // system page when the state has none. A file read without an explicit page therefore checks
    // the system page's item.
    return state.kind != EncodingKind::Ansi || chosen->page == state.page.value_or(systemPage);
}

std::u16string ReopenItemText(CmdId id)
{
    // A linear search over this file's rows only. An id with no row gives an empty label.
    const auto* it = std::find_if(std::begin(kDocumentCommands), std::end(kDocumentCommands),
        [id](const CommandInfo& row) { return row.id == id; });
    return it == std::end(kDocumentCommands) ? std::u16string() : std::u16string(it->menuText);
}

OriginIndicator OriginIndicatorFor(bool remote) noexcept
{
    // Pairs the string and the icon so the status display uses them together.
    return remote ? OriginIndicator { str::Remote, kIconRemote } : OriginIndicator { str::Local, kIconLocal };
}

bool IsSaveEnabled(std::uint32_t documentFlags) noexcept
{
    // Save is off only while DF_NOT_LOADED is set; all other flags are ignored.
    return !HasFlag(documentFlags, DF_NOT_LOADED);
}

std::u16string_view SaveAsToFtpMenuText(bool remote) noexcept
{
    // Remote documents show the revert text in the same menu slot. Local ones show the FTP save
    // text from the command row.
    return remote ? DocumentText(str::RevertToLocal) : kSaveAsToFtpText;
}

} // namespace nw::documents
