// Rows and texts of the document's commands, and the rules that set and mark encodings and line ends.
#include "documents/core/DocumentCommands.h"

#include "documents/core/DocumentState.h"

#include <algorithm>

namespace nw::documents
{
namespace
{

constexpr std::u16string_view kSaveAsToFtpText = u"\"Save As\" Current File To FTP Server...";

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
    { cmd::FileSave, u"&Save", u"Ctrl+S", EnableRule::Custom, KeyScope::Frame, kToolkitSaveId },
    { cmd::SaveAsToFtp, kSaveAsToFtpText, u"", EnableRule::Custom, KeyScope::Frame },
};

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
    { str::NotAFile,
        u"%1\nThis is not a regular file (it is a folder, a pipe, a device or a socket), so it cannot be "
        u"opened as a document." },
};

} // namespace

CommandTableView DocumentCommands()
{
    return kDocumentCommands;
}

StringTableView DocumentStrings()
{
    return kDocumentStrings;
}

std::u16string_view DocumentText(StrId id) noexcept
{
    const auto* it = std::find_if(std::begin(kDocumentStrings), std::end(kDocumentStrings),
        [id](const StringEntry& e) { return e.id == id; });
    return it == std::end(kDocumentStrings) ? std::u16string_view {} : it->text;
}

std::optional<EncodingState> EncodingAfterCommand(CmdId id, const EncodingState& current) noexcept
{
    if (id < cmd::EncodingAnsi || id > cmd::EncodingUtf8NoBom) return std::nullopt;
    return StateFromOrdinal(id.value - cmd::EncodingAnsi.value, current.lineEnd);
}

bool IsEncodingCommandChecked(CmdId id, const EncodingState& state) noexcept
{
    const bool noBomUtf8 = state.kind == EncodingKind::Utf8 && !state.bom;
    return id.value == 30619 + (noBomUtf8 ? 4 : static_cast<std::int32_t>(state.kind));
}

std::optional<LineEndMode> LineEndOfCommand(CmdId id) noexcept
{
    if (id == cmd::LineEndCrLf) return LineEndMode::CrLf;
    if (id == cmd::LineEndCr) return LineEndMode::Cr;
    if (id == cmd::LineEndLf) return LineEndMode::Lf;
    return std::nullopt;
}

bool IsLineEndCommandChecked(CmdId id, LineEndMode mode) noexcept
{
    return LineEndOfCommand(id) == mode;
}

std::u16string_view EncodingIndicator(const EncodingState& state) noexcept
{
    switch (state.kind) {
    case EncodingKind::Ansi:
        return u"\tANSI";
    case EncodingKind::Unicode:
        return u"\tUnicode";
    case EncodingKind::Utf8:
        return state.bom ? u"\tUTF-8+" : u"\tUTF-8-";
    }
    return u"\tANSI";
}

OriginIndicator OriginIndicatorFor(bool remote) noexcept
{
    return remote ? OriginIndicator { str::Remote, kIconRemote } : OriginIndicator { str::Local, kIconLocal };
}

bool IsSaveEnabled(std::uint32_t documentFlags) noexcept
{
    return !HasFlag(documentFlags, DF_NOT_LOADED);
}

std::u16string_view SaveAsToFtpMenuText(bool remote) noexcept
{
    return remote ? DocumentText(str::RevertToLocal) : kSaveAsToFtpText;
}

} // namespace nw::documents
