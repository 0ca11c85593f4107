// Failure kinds from system errors, and the platform-style document error messages.
#include "documents/core/DocumentErrors.h"

#include "base/core/Utf16.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentPath.h"

#include <system_error>

namespace nw::documents
{

// Each save failure maps to the document error of the same name; Other, and any value outside the
// listed cases, ends as DocumentError::Other.
DocumentError ErrorFromSaveError(SaveError error) noexcept
{
    switch (error) {
    case SaveError::None:
        return DocumentError::None;
    case SaveError::NotFound:
        return DocumentError::NotFound;
    case SaveError::BadPath:
        return DocumentError::BadPath;
    case SaveError::AccessDenied:
        return DocumentError::AccessDenied;
    case SaveError::DiskFull:
        return DocumentError::DiskFull;
    case SaveError::Other:
        break;
    }
    return DocumentError::Other;
}

DocumentError ErrorFromErrno(int errnum) noexcept
{
    // Zero means no failure. Any other number is wrapped as a portable generic error code, so
    // loads are classified by the same ClassifySaveError that saves use.
    if (errnum == 0) return DocumentError::None;
    return ErrorFromSaveError(ClassifySaveError(std::error_code(errnum, std::generic_category())));
}

std::u16string SystemErrorText(int errnum)
{
    // Empty for 0, so MessageFor falls back to the platform message for the kind instead of the
    // system-text form.
    if (errnum == 0) return {};
    return Utf8ToUtf16(std::generic_category().message(errnum));
}

StrId MessageIdFor(DocumentError error, bool saving) noexcept
{
    // None and Cancelled give StrId{}, which MessageFor takes as "show nothing". Unrepresentable
    // and Other drop out of the switch to the generic open or save failure, chosen by direction.
    switch (error) {
    case DocumentError::None:
    case DocumentError::Cancelled:
        return StrId {};
    case DocumentError::InvalidFormat:
        return str::InvalidFormat;
    case DocumentError::NotFound:
    case DocumentError::BadPath:
        return str::InvalidPath;
    case DocumentError::AccessDenied:
        return saving ? str::AccessWrite : str::AccessRead;
    case DocumentError::DiskFull:
        return str::DiskFull;
    case DocumentError::NotText:
        return str::NotText;
    case DocumentError::TooLarge:
        return str::TooLarge;
    case DocumentError::NotAFile:
        return str::NotAFile;
    case DocumentError::Unrepresentable:
    case DocumentError::Other:
        break;
    }
    return saving ? str::FailedToSaveDoc : str::FailedToOpenDoc;
}

std::u16string MessageFor(
    DocumentError error, const std::filesystem::path& path, bool saving, std::u16string_view systemText)
{
    const StrId id = MessageIdFor(error, saving);
    // A failure with no message returns before the error switch, so a cancel never shows an empty
    // box.
    if (id == StrId {}) return {};
    switch (error) {
    case DocumentError::NotFound:
    case DocumentError::BadPath:
    case DocumentError::AccessDenied:
    case DocumentError::DiskFull:
    case DocumentError::Other:
        // A file error with system text uses the SystemError template with the full path. For
        // example, AccessDenied plus "Permission denied" shows both, not the AccessWrite text.
        if (!systemText.empty())
            return FormatString(DocumentText(str::SystemError), { PathToText(path), systemText });
        break;
    case DocumentError::NotText:
    case DocumentError::TooLarge:
    case DocumentError::NotAFile:
        // These own messages name the full path, unlike the platform messages below, which name
        // only the file.
        return FormatString1(DocumentText(id), PathToText(path));
    default:
        break;
    }
    // The platform formats its own messages with the file's title, its name without folders.
    return FormatString1(DocumentText(id), PathToText(path.filename()));
}

std::u16string EncodingLabel(const EncodingState& state, CodePage ansiPage)
{
    switch (state.kind) {
    case EncodingKind::Ansi: {
        // An ANSI state without its own page is labelled with the caller's ANSI page.
        const auto page = CodePageName(state.page.value_or(ansiPage));
        return u"ANSI (" + AsciiToUtf16(page) + u")";
    }
    case EncodingKind::Unicode:
        return u"Unicode";
    case EncodingKind::Utf8:
        return state.bom ? u"UTF-8" : u"UTF-8 (without BOM)";
    }
    // Reached only for a kind value outside the three handled above.
    return u"ANSI";
}

std::u16string UnrepresentableQuestion(
    std::size_t count, const EncodingState& state, CodePage ansiPage, TextPos first)
{
    return FormatString(DocumentText(str::Unrepresentable),
        { ToU16(static_cast<std::int64_t>(count)), EncodingLabel(state, ansiPage), ToU16(first.line + 1),
            ToU16(first.col + 1) });
}

Question UnrepresentableSaveQuestion(
    std::size_t count, const EncodingState& state, CodePage ansiPage, TextPos first)
{
    Question question;
    question.text = FormatString(DocumentText(str::UnrepresentableChoice),
        { ToU16(static_cast<std::int64_t>(count)), EncodingLabel(state, ansiPage), ToU16(first.line + 1),
            ToU16(first.col + 1) });
    question.buttons = AskButtons::YesNoCancel;
    question.icon = AskIcon::Warning;
    question.id = str::UnrepresentableChoice;
    // Yes is the default and re-encodes as UTF-8; No keeps the encoding and writes '?' for each
    // unrepresentable character.
    question.defaultAnswer = AskAnswer::Yes;
    question.yesLabel = u"Save As &UTF-8";
    question.noLabel = u"&Replace With \"?\"";
    return question;
}

} // namespace nw::documents
