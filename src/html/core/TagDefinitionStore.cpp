// The user's tag definitions (Tags.dat): loading, look-up with escapes and tag case, saving.
#include "html/core/TagDefinitionStore.h"

#include "base/core/Utf16.h"
#include "html/core/TagText.h"

#include <algorithm>

namespace nw::html
{

std::u16string DecodeTagEscapes(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const char16_t next = text[i + 1];
            const char16_t decoded = next == u'r' ? u'\r' : next == u't' ? u'\t' : next == u's' ? u' ' : 0;
            if (decoded) {
                out += decoded;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::u16string EscapeLineBreaks(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out += u"\\r";
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

XhtmlEmptyElements::XhtmlEmptyElements(std::u16string_view commaList)
{
    for (std::size_t start = 0;;) {
        const auto comma = commaList.find(u',', start);
        std::u16string piece(commaList.substr(start, comma - start));
        if (!piece.empty() && piece.front() == u'.') piece.insert(piece.begin(), u'*');
        m_entries.push_back(std::move(piece));
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    // Sorted with the comparison the search uses: a list sorted by raw character codes and searched
    // without regard to case misses entries as soon as the user writes some of them in capitals.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
}

bool XhtmlEmptyElements::Contains(std::u16string_view name) const
{
    if (name.empty()) return false;
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
        [](const auto& entry, std::u16string_view n) { return CompareNoCase(entry, n) < 0; });
    return it != m_entries.end() && CompareNoCase(*it, name) == 0;
}

std::u16string XhtmlEmptyElements::Joined() const
{
    std::u16string out;
    for (const auto& e : m_entries) {
        if (&e != &m_entries.front()) out += u',';
        out += e;
    }
    return out;
}

bool TagDefinitionStore::EnsureLoaded()
{
    if (m_loaded || m_file.empty()) return m_loaded;
    const auto read = IniFile::Read(m_file);
    if (read.status == IniFile::ReadStatus::Ok) LoadFrom(read.file);
    return m_loaded;
}

void TagDefinitionStore::LoadFrom(const IniFile& ini)
{
    const auto sections = ini.SectionNames();
    if (sections.empty()) return;
    m_keys.clear();
    m_pairs.clear();
    for (const auto& section : sections) {
        auto key = ToUpper(section);
        // A section written twice is one definition (the platform reads the first one); listing it
        // twice would only show the page the same pair twice.
        if (m_pairs.contains(key)) continue;
        m_pairs[key]
            = { ini.GetString(section, kOpenTagKey, u""), ini.GetString(section, kCloseTagKey, u"") };
        m_keys.push_back(std::move(key));
    }
    m_empty = XhtmlEmptyElements(ini.GetString(kXhtmlTagsSection, kOpenTagKey, kDefaultXhtmlEmptyElements));
    m_loaded = true;
}

std::optional<TagPair> TagDefinitionStore::Lookup(std::u16string_view key, TagCase tagCase)
{
    EnsureLoaded();
    const auto it = m_pairs.find(std::u16string(key));
    if (it == m_pairs.end()) return std::nullopt;
    // Escapes first: "\r" must not become "\R" under upper case before it is decoded.
    return TagPair { ApplyTagCase(DecodeTagEscapes(it->second.open), tagCase),
        ApplyTagCase(DecodeTagEscapes(it->second.close), tagCase) };
}

std::size_t TagDefinitionStore::KeyCount()
{
    EnsureLoaded();
    return m_keys.size();
}

bool TagDefinitionStore::KeyAt(std::size_t index, std::u16string& key, TagPair& pair)
{
    EnsureLoaded();
    if (index >= m_keys.size()) return false;
    key = m_keys[index];
    pair = m_pairs[key];
    return true;
}

bool TagDefinitionStore::SetPair(std::size_t index, TagPair pair)
{
    EnsureLoaded();
    if (index >= m_keys.size()) return false;
    m_pairs[m_keys[index]] = std::move(pair);
    return true;
}

bool TagDefinitionStore::IsXhtmlEmptyElement(std::u16string_view name)
{
    return EmptyElements().Contains(name);
}

const XhtmlEmptyElements& TagDefinitionStore::EmptyElements()
{
    EnsureLoaded();
    return m_empty;
}

bool TagDefinitionStore::Save(std::error_code& error)
{
    error.clear();
    if (m_file.empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    auto read = IniFile::Read(m_file);
    if (read.status != IniFile::ReadStatus::Ok && read.status != IniFile::ReadStatus::Missing) {
        error = read.error;
        return false;
    }
    auto& ini = read.file;
    for (const auto& key : m_keys) {
        // A line break typed into the page would split the INI line and lose the rest of the text;
        // written as its escape it reads back as the same CR.
        const auto& pair = m_pairs[key];
        (void)ini.SetString(key, kOpenTagKey, EscapeLineBreaks(pair.open));
        (void)ini.SetString(key, kCloseTagKey, EscapeLineBreaks(pair.close));
    }
    (void)ini.SetString(kXhtmlTagsSection, kOpenTagKey, EscapeLineBreaks(m_empty.Joined()));
    return ini.Write(m_file, error);
}

bool SeedTagDefinitions(
    const std::filesystem::path& shippedFile, const std::filesystem::path& userFile, std::error_code& error)
{
    error.clear();
    if (std::filesystem::exists(userFile, error)) return true;
    if (error) return false;
    if (userFile.has_parent_path()) std::filesystem::create_directories(userFile.parent_path(), error);
    if (error) return false;
    std::filesystem::copy_file(shippedFile, userFile, std::filesystem::copy_options::skip_existing, error);
    return !error;
}

} // namespace nw::html
