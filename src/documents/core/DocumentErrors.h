// Why a document could not be read or written, and the message the user sees for it.
#pragma once

#include "base/core/Ask.h"

#include "base/core/CodePages.h"
#include "base/core/SafeSave.h"
#include "base/core/StringTable.h"
#include "base/core/TextTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace nw::documents
{

// Messages are chosen by these numbers: never renumber.
enum class DocumentError : std::int32_t {
    None = 0,
    Cancelled = 1, // the user stopped it: nothing to report
    InvalidFormat = 2, // stored data of the wrong shape
    NotFound = 3, // the file or a folder on its path does not exist
    BadPath = 4, // the name can't be a file (a folder, an empty or too long name)
    AccessDenied = 5,
    DiskFull = 6, // no space left, or the file-size limit
    NotText = 7, // the file's bytes are not text the editor can keep intact
    TooLarge = 8, // the file, or its text, is larger than a document can hold
    Unrepresentable = 9, // the text has characters the chosen encoding can't hold; the caller asks
    Other = 10,
    NotAFile = 11, // a folder, pipe, device or socket: only regular files (or links to them) are read
};

[[nodiscard]] DocumentError ErrorFromErrno(int errnum) noexcept;
[[nodiscard]] DocumentError ErrorFromSaveError(SaveError error) noexcept;

// The system's own text for an error number ("Permission denied"); empty for 0.
[[nodiscard]] std::u16string SystemErrorText(int errnum);

// The text a failure is reported with, StrId{} for a failure reported by no message.
[[nodiscard]] StrId MessageIdFor(DocumentError error, bool saving) noexcept;

// The message box text for a failed load or save, as the platform's document error report words it:
// nothing for a cancel; a file error shows the full path and the system's text when there is one, else
// the platform message for its kind with the file's name (invalid path; read or write access by
// direction; disk full); anything else the default message.
[[nodiscard]] std::u16string MessageFor(
    DocumentError error, const std::filesystem::path& path, bool saving, std::u16string_view systemText = {});

// "Save anyway?" for text the chosen encoding can't hold; Yes saves with '?' for each such character.
[[nodiscard]] std::u16string UnrepresentableQuestion(
    std::size_t count, const EncodingState& state, CodePage ansiPage, TextPos first);

// The question before a save of such text: Yes saves the document as UTF-8 instead, No with '?' for
// each character, Cancel saves nothing.
[[nodiscard]] Question UnrepresentableSaveQuestion(
    std::size_t count, const EncodingState& state, CodePage ansiPage, TextPos first);

// "ANSI (Windows-1252)", "Unicode", "UTF-8", "UTF-8 (without BOM)"; an ANSI state names its own page.
[[nodiscard]] std::u16string EncodingLabel(const EncodingState& state, CodePage ansiPage);

} // namespace nw::documents
