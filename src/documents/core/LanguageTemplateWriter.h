// Writing a language template back into the ".lex" text the loader reads.
#pragma once

#include "documents/core/LanguageTemplate.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::documents
{

// The template as ".lex" text (UTF-8, LF line ends). Parsing the text gives the template back (its
// source aside); long keyword lists go on several lines of the same number.
[[nodiscard]] std::string FormatLanguageTemplate(const LanguageTemplate& languageTemplate);

// Words separated by blanks, tabs and line breaks, as a keyword list or an extension list holds them
// (for extensions ',' and ';' separate too).
[[nodiscard]] std::vector<std::u16string> SplitWordList(std::u16string_view text, bool extensions = false);

// Where the user's copy of a template goes: its own file when it is in the user's folder already,
// else a file of the same name there (the shipped one stays as it is).
[[nodiscard]] std::filesystem::path UserCopyPath(
    const LanguageTemplate& languageTemplate, const std::filesystem::path& userFolder);

// Writes the template to `file` through a temporary file renamed over it; false with `error` set when
// the text would not read back as a template or the write failed.
[[nodiscard]] bool SaveLanguageTemplate(
    const LanguageTemplate& languageTemplate, const std::filesystem::path& file, std::error_code& error);

} // namespace nw::documents
