// Saving a document as a new-file template (30098): the proposed name, the name filter, the templates
// folder, the overwrite question and the write itself.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/Settings.h"
#include "base/core/TextTypes.h"
#include "documents/core/DocumentFile.h"
#include "documents/core/LanguageTemplate.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nw::documents
{

namespace keys
{
// Environment variables in it are expanded; see ExpandTemplatesFolder.
inline constexpr SettingKey<std::u16string_view> TemplatesFolder { u"System", u"TemplatesFolder",
    u"%AppData%\\BrunvaleSoftware\\NimbraWriter\\Template" };
} // namespace keys

inline constexpr std::size_t kMaxTemplateNameLength = 128;
inline constexpr std::size_t kMaxTemplatesFolderLength = 520;

// A blank before every upper-case letter that follows a lower-case one: "myWebPage" -> "my Web Page".
[[nodiscard]] std::u16string SplitCamelCase(std::u16string_view name);

// The name the dialog starts with: the document's file name without its extension, split as above;
// string 30516 "My Template" when that is empty (an untitled document).
[[nodiscard]] std::u16string InitialTemplateName(const std::filesystem::path& documentPath);

// A dot and the type's default extension, ".txt" for a type without one, the file's own extension
// when the document has no type.
[[nodiscard]] std::u16string TemplateExtension(
    const LanguageTemplate* type, const std::filesystem::path& documentPath);

// The name box refuses < > * / \ " ' : | as they are typed. Control characters are refused as well:
// they can't be typed but can be pasted, and a line break or a NUL has no place in a file name.
[[nodiscard]] bool IsTemplateNameCharAllowed(char16_t c) noexcept;
// What the box keeps of a typed or pasted text: the allowed characters, at most 128 of them.
[[nodiscard]] std::u16string FilterTemplateName(std::u16string_view text);
// OK is accepted for 1 to 128 allowed characters. The check is repeated here because the box's filter
// is only the first line of defence: the name becomes part of a path.
[[nodiscard]] bool IsValidTemplateName(std::u16string_view name) noexcept;

// Looks up an environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::u16string>(std::u16string_view name)>;
// The process environment.
[[nodiscard]] std::optional<std::u16string> ProcessEnvironment(std::u16string_view name);

// Expands %NAME% from the environment (a name that is not set stays as written, '%' signs and all).
// %AppData% that the environment does not define is `appDataRoot`, the folder that holds the vendor's
// data folder, so the default names the user-data folder's "Template". Outside Windows '\' becomes '/'.
// Nothing when the result is longer than 520 characters.
[[nodiscard]] std::optional<std::filesystem::path> ExpandTemplatesFolder(std::u16string_view stored,
    const std::filesystem::path& appDataRoot, const EnvironmentLookup& environment);
// System/TemplatesFolder expanded with the process environment and nw::UserDataFolder(); the default's
// folder when the stored text expands to more than 520 characters.
[[nodiscard]] std::filesystem::path ReadTemplatesFolder(const ISettingsStore& settings);

// The dialog loop of 30098 as a state machine. The window shows the dialog while the step says so, and
// writes with WriteTemplateFile when it says Write.
enum class TemplateOverwriteAnswer { Yes, No, Cancel };

class SaveAsTemplateFlow
{
public:
    struct Step {
        enum class Kind {
            ShowDialog, // show the name dialog again
            AskOverwrite, // ask `question` (Yes/No/Cancel), then call OnOverwriteAnswer
            Write, // write to `target` with `encoding`; the flow ends
            End, // nothing more to do
        };
        Kind kind = Kind::End;
        std::filesystem::path target;
        EncodingState encoding;
        std::u16string question;
    };

    // `documentEncoding` is what the document's own save would write.
    SaveAsTemplateFlow(
        std::filesystem::path folder, std::u16string extension, const EncodingState& documentEncoding);

    // The dialog closed: nothing for Cancel, else the name. An invalid name shows the dialog again.
    // A new path is written with the document's encoding; an existing one is asked about.
    [[nodiscard]] Step OnDialogClosed(const std::optional<std::u16string>& name);
    // Yes overwrites, in UTF-8 for this write only (the BOM flag and line ends stay the document's);
    // No shows the dialog again; Cancel ends.
    [[nodiscard]] Step OnOverwriteAnswer(TemplateOverwriteAnswer answer) const;

private:
    std::filesystem::path m_folder;
    std::u16string m_extension;
    EncodingState m_encoding;
    std::filesystem::path m_pending;
};

// Writes the text as a template file: encoded as `encoding` says, replaced safely, the folder chain
// created first. Unlike the document's own save it writes no ".bak" (which would show up as a template
// of its own) and leaves the document's path, title, flags and modified state alone.
[[nodiscard]] SaveOutcome WriteTemplateFile(const std::filesystem::path& target, std::string_view utf8,
    const EncodingState& encoding, CodePage ansiPage, bool lossy = false);

} // namespace nw::documents
