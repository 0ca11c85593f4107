// The texts of Find in Files, kept exactly as users have always seen them, misspellings included.
#include "search/core/SearchStrings.h"

#include <mutex>

namespace nw::search
{
namespace
{

// Entries that end in "\r\n" are appended to the search output, while entries without it stand
// alone. Summary takes printf-style arguments (%u, %.5f) and the others take %1, so whoever fills
// one in must use that entry's style. The first entry's id also serves as the marker in
// RegisterSearchStrings.
constexpr StringEntry kSearchStrings[] = {
    { str::SelectFolderTitle, u"Please select folder whose files are to be searched." },
    { str::FindWhatEmpty, u"The \"Find What\" field is empty." },
    { str::FileMaskEmpty, u"The \"File Mask\" field is empty." },
    { str::NoLocation, u"The search location or scope is not specified." },
    { str::InvalidRegex, u"The regular expression is invalid." },
    { str::ActiveNotSaved, u"Cannot search active file because it is not saved.\r\n" },
    { str::Searching, u"Seaching for %1...\r\n\r\n" },
    { str::DocumentNotSaved, u"Cannot search file \"%1\" because it is not saved.\r\n" },
    { str::NoMask, u"Error: rhe file types string resolved to no mask.\r\n" },
    { str::ProjectEmpty,
        u"Warning: the project is empty or contains no files matching the specified file types.\r\n" },
    { str::NoActiveFile, u"Cannot search active file because no file is open.\r\n" },
    { str::ActiveFolderNoPath,
        u"Cannot search the active file folder because the file was not saved once and has no path "
        u"name.\r\n" },
    { str::ActiveFolderNoFile, u"Cannot search the active file folder because no file is open.\r\n" },
    { str::NoFilesFound, u"No files matching the mask was found in the selected locations.\r\n" },
    { str::Summary,
        u"\r\n%u of %u files processed, %u occurrences have been found, output consumed %.5f sec.\r\n" },
    { str::NotAnsi,
        u"The \"Find What\" text cannot be converted to ANSI text using the system code page. ANSI "
        u"files will not be searched.\r\n" },
    { str::Terminated, u"\r\nTerminated at user request." },
    { str::AnsiPatternInvalid,
        u"ANSI version of the regular expression could not be compiled because it is invalid. Search "
        u"canceled." },
    { str::UnicodePatternInvalid,
        u"Unicode version of the regular expression could not be compiled because it "
        u"is invalid. Search canceled." },
    { str::BinaryFile, u" (the file is binary?)\r\n" },
};

} // namespace

// The view points into a constexpr array with static storage, so it stays valid for the whole
// process.
StringTableView SearchStrings()
{
    return kSearchStrings;
}

void RegisterSearchStrings()
{
    // call_once runs the lambda a single time even when two threads call it together. Every later
    // call returns at once, so the table is never written again.
    static std::once_flag once;
    // The program registers every subsystem's texts at start-up; a second registration here would write
    // the table while a search worker reads it.
    std::call_once(once, [] {
        // Start-up registration of the whole table is detected through its first id. When that id
        // is present the table is not registered a second time.
        if (!StringTable::Instance().Has(kSearchStrings[0].id))
            StringTable::Instance().Register(kSearchStrings);
    });
}

} // namespace nw::search
