// The user's tag definitions (Tags.dat): the texts the HTML commands insert instead of their defaults.
#pragma once

#include "html/core/HtmlSettings.h"
#include "html/core/IniFile.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::html
{

// An open text and a close text, as a definition gives them.
struct TagPair {
    std::u16string open;
    std::u16string close;
    friend bool operator==(const TagPair&, const TagPair&) = default;
};

inline constexpr std::u16string_view kTagsFileName = u"Tags.dat";
inline constexpr std::u16string_view kXhtmlTagsSection = u"XhtmlTags";
inline constexpr std::u16string_view kOpenTagKey = u"OpenTag";
inline constexpr std::u16string_view kCloseTagKey = u"CloseTag";
inline constexpr std::u16string_view kDefaultXhtmlEmptyElements
    = u"area,base,basefont,br,col,frame,hr,img,input,link,meta,param";

// An INI value cannot hold a line break or keep blanks at its ends, so definitions spell them as
// "\r" (one CR, no LF), "\t" and "\s". Any other backslash stays as it is.
[[nodiscard]] std::u16string DecodeTagEscapes(std::u16string_view text);
// The reverse for what a definition can't hold as it is: each line break (CR LF, CR or LF) becomes
// "\r". Tabs and blanks inside the text survive an INI line and are left alone.
[[nodiscard]] std::u16string EscapeLineBreaks(std::u16string_view text);

// The element names that XHTML closes with " /": a comma-separated list split as written (no
// trimming); a piece starting with "." is kept with "*" in front.
class XhtmlEmptyElements
{
public:
    explicit XhtmlEmptyElements(std::u16string_view commaList = kDefaultXhtmlEmptyElements);
    // Letter case does not matter, and the list is sorted with that same comparison, so a list
    // written in mixed case is searched correctly. An empty name (a closing tag) is never one.
    [[nodiscard]] bool Contains(std::u16string_view name) const;
    [[nodiscard]] const std::vector<std::u16string>& Entries() const noexcept { return m_entries; }
    // The entries joined with ",", as they are saved.
    [[nodiscard]] std::u16string Joined() const;

private:
    std::vector<std::u16string> m_entries;
};

// Definitions keyed by section name in upper case. The file is looked for at every use until one
// with at least one section has been read; from then on it is never read again, so the options page
// and the commands share the pairs edited in memory. Without a file every lookup fails and the
// commands use their built-in texts; the empty-element list then is the built-in one, so that the
// XHTML rule still holds.
class TagDefinitionStore
{
public:
    // A store without a file: only built-in texts.
    TagDefinitionStore() = default;
    explicit TagDefinitionStore(std::filesystem::path file)
        : m_file(std::move(file))
    {
    }

    [[nodiscard]] const std::filesystem::path& FilePath() const noexcept { return m_file; }
    [[nodiscard]] bool IsLoaded() const noexcept { return m_loaded; }
    // Reads the file when nothing is loaded yet; true when definitions are loaded.
    bool EnsureLoaded();
    // Takes the definitions of an INI file already read; ignored when it has no section.
    void LoadFrom(const IniFile& ini);

    // The definition of `key`, compared exactly with the upper-case keys, with its escapes decoded
    // and both texts converted to the tag case. Nothing when the key is not defined.
    [[nodiscard]] std::optional<TagPair> Lookup(std::u16string_view key, TagCase tagCase);
    // For the options page: the keys in file order with their pairs as stored (escapes visible).
    [[nodiscard]] std::size_t KeyCount();
    bool KeyAt(std::size_t index, std::u16string& key, TagPair& pair);
    // Changes a stored pair in memory; commands use it at once, Save writes it.
    bool SetPair(std::size_t index, TagPair pair);

    [[nodiscard]] bool IsXhtmlEmptyElement(std::u16string_view name);
    [[nodiscard]] const XhtmlEmptyElements& EmptyElements();

    // Writes every key's pair to the section of its name, then the empty-element list, into the file
    // as it now is on disk (other lines and sections stay). Refuses, and leaves the file alone, when
    // the store has no file or the file on disk can't be read (too large, unreadable).
    bool Save(std::error_code& error);

private:
    std::filesystem::path m_file;
    bool m_loaded = false;
    std::vector<std::u16string> m_keys;
    std::map<std::u16string, TagPair> m_pairs;
    XhtmlEmptyElements m_empty;
};

// Copies the shipped definitions to the user's file when the user has none yet; an existing file is
// never touched. True when the user's file exists afterwards.
bool SeedTagDefinitions(
    const std::filesystem::path& shippedFile, const std::filesystem::path& userFile, std::error_code& error);

} // namespace nw::html
