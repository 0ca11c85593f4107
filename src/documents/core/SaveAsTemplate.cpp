// Save This File As Template: names, the templates folder, the dialog loop and the plain write.
#include "documents/core/SaveAsTemplate.h"

#include "base/core/Paths.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/LifecycleCommands.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace nw::documents
{
namespace
{

// A character counts as lower-case when upper-casing changes it, so digits, blanks and punctuation
// are neither case and never trigger a split in SplitCamelCase.
bool IsLowerCase(char16_t c) noexcept
{
    return ToUpper(c) != c;
}

bool IsUpperCase(char16_t c) noexcept
{
    return ToLower(c) != c;
}

// Control characters and DEL are refused by a range test in IsTemplateNameCharAllowed, not by this
// list.
constexpr std::u16string_view kRefusedNameChars = u"<>*/\\\"':|";

} // namespace

std::u16string SplitCamelCase(std::u16string_view name)
{
    std::u16string split;
    // Capacity is only a guess of one blank per four characters; the string still grows past it
    // when needed.
    split.reserve(name.size() + name.size() / 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Example: "myWebPage" gets a blank before 'W' (after 'y') and before 'P' (after 'b').
        // "HTMLPage" gets none, because no upper-case letter follows a lower-case one.
        if (i > 0 && IsLowerCase(name[i - 1]) && IsUpperCase(name[i])) split += u' ';
        split += name[i];
    }
    return split;
}

std::u16string InitialTemplateName(const std::filesystem::path& documentPath)
{
    // An untitled document has an empty stem. Filtering comes after the default is chosen, so the
    // string-table text is also held to the allowed characters and the 128 limit.
    auto name = SplitCamelCase(PathToText(documentPath.stem()));
    if (name.empty()) name = LifecycleText(str::DefaultTemplateName);
    return FilterTemplateName(name);
}

std::u16string TemplateExtension(const LanguageTemplate* type, const std::filesystem::path& documentPath)
{
    // Without a type, the extension includes its dot, and is empty when the file has none ("notes"
    // gives "").
    if (!type) return PathToText(documentPath.extension());
    // The type's extension is stored without a dot, so "html" becomes ".html".
    return type->defaultExtension.empty() ? std::u16string(u".txt") : u"." + type->defaultExtension;
}

bool IsTemplateNameCharAllowed(char16_t c) noexcept
{
    // Everything below U+0020 is refused by the range test, and DEL (0x7F) separately.
    return c >= u' ' && c != 0x7F && kRefusedNameChars.find(c) == std::u16string_view::npos;
}

std::u16string FilterTemplateName(std::u16string_view text)
{
    std::u16string kept;
    for (const char16_t c : text) {
        // Refused characters do not count toward the limit; only kept ones do, and copying stops
        // once 128 are kept.
        if (kept.size() == kMaxTemplateNameLength) break;
        if (IsTemplateNameCharAllowed(c)) kept += c;
    }
    return kept;
}

bool IsValidTemplateName(std::u16string_view name) noexcept
{
    // This is the same rule the filter applies, so any non-empty output of FilterTemplateName
    // passes.
    return !name.empty() && name.size() <= kMaxTemplateNameLength
        && std::all_of(name.begin(), name.end(), IsTemplateNameCharAllowed);
}

std::optional<std::u16string> ProcessEnvironment(std::u16string_view name)
{
    // getenv takes a narrow name, so the name goes through UTF-8 and the value is read back as
    // UTF-8.
    const std::string key = Utf16ToUtf8(name);
    if (const char* value = std::getenv(key.c_str())) return Utf8ToUtf16(value);
    return std::nullopt;
}

std::optional<std::filesystem::path> ExpandTemplatesFolder(std::u16string_view stored,
    const std::filesystem::path& appDataRoot, const EnvironmentLookup& environment)
{
    std::u16string expanded;
    std::size_t pos = 0;
    // Example: "%AppData%\\X" with AppData unset and root "/home/u/.config" expands to
    // "/home/u/.config\\X", which becomes "/home/u/.config/X" outside Windows.
    while (pos < stored.size()) {
        const auto open = stored.find(u'%', pos);
        // When there is no '%' at all, close stays npos and the rest is copied unchanged. A lone
        // '%' is copied as written.
        const auto close = open == std::u16string_view::npos ? open : stored.find(u'%', open + 1);
        if (close == std::u16string_view::npos) {
            expanded += stored.substr(pos);
            break;
        }
        expanded += stored.substr(pos, open - pos);
        const auto name = stored.substr(open + 1, close - open - 1);
        // "%%" has an empty name; it is not looked up and is kept as "%%".
        auto value = name.empty() ? std::nullopt : environment(name);
        // The environment wins over appDataRoot. EqualsNoCase also matches spellings such as
        // %APPDATA%.
        if (!value && EqualsNoCase(name, u"AppData") && !appDataRoot.empty()) value = PathToText(appDataRoot);
        if (value) {
            expanded += *value;
            pos = close + 1;
        } else {
            // pos moves past the closing '%', so that sign is never reused as an opener. "%A%B%"
            // with A unset keeps "%A%", then copies "B%" as text.
            expanded += stored.substr(open, close - open + 1); // an unknown name stays as written
            pos = close + 1;
        }
    }
    // The length is counted in UTF-16 units. The slash swap below does not change it.
    if (expanded.size() > kMaxTemplatesFolderLength) return std::nullopt;
#ifndef _WIN32
    std::replace(expanded.begin(), expanded.end(), u'\\', u'/');
#endif
    return PathFromText(expanded);
}

std::filesystem::path ReadTemplatesFolder(const ISettingsStore& settings)
{
    // The user-data folder is <root>/BrunvaleSoftware/NimbraWriter: %AppData% stands for <root>.
    const auto appDataRoot = UserDataFolder().parent_path().parent_path();
    // The stored text fails only by expanding too long. The default is then expanded the same way,
    // and an empty path results if even that is too long.
    if (auto folder
        = ExpandTemplatesFolder(Read(settings, keys::TemplatesFolder), appDataRoot, ProcessEnvironment))
        return *folder;
    return ExpandTemplatesFolder(keys::TemplatesFolder.defaultValue, appDataRoot, ProcessEnvironment)
        .value_or(std::filesystem::path {});
}

// m_pending stays empty until OnDialogClosed meets a name that already exists.
SaveAsTemplateFlow::SaveAsTemplateFlow(
    std::filesystem::path folder, std::u16string extension, const EncodingState& documentEncoding)
    : m_folder(std::move(folder))
    , m_extension(std::move(extension))
    , m_encoding(documentEncoding)
{
}

namespace
{

SaveAsTemplateFlow::Step MakeStep(SaveAsTemplateFlow::Step::Kind kind, std::filesystem::path target = {},
    const EncodingState& encoding = {}, std::u16string question = {})
{
    SaveAsTemplateFlow::Step step;
    step.kind = kind;
    step.target = std::move(target);
    step.encoding = encoding;
    step.question = std::move(question);
    return step;
}

} // namespace

SaveAsTemplateFlow::Step SaveAsTemplateFlow::OnDialogClosed(const std::optional<std::u16string>& name)
{
    using Kind = Step::Kind;
    // A closed dialog with no name is Cancel.
    if (!name) return MakeStep(Kind::End);
    // An empty or refused name simply reopens the dialog; no message is built.
    if (!IsValidTemplateName(*name)) return MakeStep(Kind::ShowDialog);
    // Example: name "My Web Page" with extension ".html" gives <folder>/My Web Page.html.
    auto target = m_folder / PathFromText(*name + m_extension);
    std::error_code error;
    // With an error_code, exists returns false when the status can't be read. Such a path goes to
    // Write, and the write reports the failure.
    if (!std::filesystem::exists(target, error)) return MakeStep(Kind::Write, std::move(target), m_encoding);
    // OnOverwriteAnswer receives only the answer, so the path is kept here. Each later existing
    // name replaces it.
    m_pending = target;
    return MakeStep(Kind::AskOverwrite, std::move(target), m_encoding,
        FormatString1(LifecycleText(str::TemplateExists), *name));
}

SaveAsTemplateFlow::Step SaveAsTemplateFlow::OnOverwriteAnswer(TemplateOverwriteAnswer answer) const
{
    using Kind = Step::Kind;
    switch (answer) {
    case TemplateOverwriteAnswer::Yes: {
        // The copy leaves m_encoding untouched, so a No that loops back still writes new names in
        // the document's encoding.
        auto utf8 = m_encoding;
        utf8.kind = EncodingKind::Utf8;
        return MakeStep(Kind::Write, m_pending, utf8);
    }
    case TemplateOverwriteAnswer::No:
        return MakeStep(Kind::ShowDialog);
    case TemplateOverwriteAnswer::Cancel:
        // Cancel, like any value outside the three, ends the flow after the switch.
        break;
    }
    return MakeStep(Kind::End);
}

SaveOutcome WriteTemplateFile(const std::filesystem::path& target, std::string_view utf8,
    const EncodingState& encoding, CodePage ansiPage, bool lossy)
{
    std::error_code error;
    // An existing folder chain is not an error. Only a failure to create one stops the write.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        SaveOutcome outcome;
        // The error code's number is read as an errno value and kept in errorNumber for the
        // message text.
        outcome.error = ErrorFromErrno(error.value());
        outcome.errorNumber = error.value();
        return outcome;
    }
    SaveOptions options;
    options.backupMode = 0;
    options.lossy = lossy;
    return SaveDocumentFile(target, utf8, encoding, ansiPage, options);
}

} // namespace nw::documents
