// wxConfig keeps no value types in a file: integers are parsed back, blocks are base64 text.
#include "base/ui/WxSettingsStore.h"

#include "base/core/Paths.h"
#include "base/ui/WxString.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#ifdef __WXMSW__
#include <wx/msw/regconf.h>
#endif

#include <system_error>

namespace nw::ui
{
namespace
{

// Sections may be written "A\B" like registry subkeys; wxConfig groups use '/'.
wxString KeyPath(std::u16string_view section, std::u16string_view name)
{
    // Both helpers swap every backslash for a slash and lead with '/', so the path is absolute and
    // does not depend on the config's current path, which Names moves for a while; for example
    // section u"Recent\\Files" and name u"Count" give "/Recent/Files/Count".
    wxString group = ToWx(section);
    group.Replace("\\", "/");
    return "/" + group + "/" + ToWx(name);
}

// The same absolute path without an entry name, as HasGroup and SetPath take it.
wxString GroupPath(std::u16string_view section)
{
    wxString group = ToWx(section);
    group.Replace("\\", "/");
    return "/" + group;
}

} // namespace

std::unique_ptr<WxSettingsStore> WxSettingsStore::OpenFile(const std::filesystem::path& iniFile)
{
    std::error_code ignored;
    // A failure to make the folder is ignored; the store is still opened over the path.
    std::filesystem::create_directories(iniFile.parent_path(), ignored);
    auto config = std::make_unique<wxFileConfig>(
        wxEmptyString, wxEmptyString, wxString(iniFile.native()), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // Stored browser paths and tool arguments may hold '$' or '%': they must read back as written.
    config->SetExpandEnvVars(false);
    // The umask 0077 makes a file that wxFileConfig creates readable and writable by its owner
    // only.
    config->SetUmask(0077);
    return std::make_unique<WxSettingsStore>(std::move(config));
}

std::unique_ptr<WxSettingsStore> WxSettingsStore::OpenUserStore()
{
#ifdef __WXMSW__
    auto config = std::make_unique<wxRegConfig>("Nimbra Writer", "Brunvale Software");
    config->SetExpandEnvVars(false);
    return std::make_unique<WxSettingsStore>(std::move(config));
#else
    const auto folder = UserConfigFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // The folder is limited to its owner (0700), in line with the file mode that OpenFile sets.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
    return OpenFile(folder / "settings.ini");
#endif
}

WxSettingsStore::WxSettingsStore(std::unique_ptr<wxConfigBase> config)
    : m_config(std::move(config))
{
}

WxSettingsStore::~WxSettingsStore()
{
    // Changes not yet written go out when the store is destroyed, even if no caller flushed.
    Flush();
}

std::optional<std::int32_t> WxSettingsStore::GetInt(
    std::u16string_view section, std::u16string_view name) const
{
    const wxString key = KeyPath(section, name);
    if (!m_config->HasEntry(key)) return std::nullopt;
    wxString text;
    m_config->Read(key, &text);
    long long value = 0;
    // Registry DWORDs are unsigned 32-bit; both spellings of a 32-bit value read back.
    if (!text.Trim().Trim(false).ToLongLong(&value) || value < INT32_MIN || value > UINT32_MAX)
        return std::nullopt;
    // The accepted range spans both readings of 32 bits, and the cast wraps the unsigned half
    // back: "4294967295" and "-1" both give -1, while "4294967296" or text with letters gives
    // nullopt. Surrounding spaces are trimmed before the parse.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::u16string> WxSettingsStore::GetString(
    std::u16string_view section, std::u16string_view name) const
{
    const wxString key = KeyPath(section, name);
    if (!m_config->HasEntry(key)) return std::nullopt;
    wxString text;
    m_config->Read(key, &text);
    return FromWx(text);
}

std::optional<Bytes> WxSettingsStore::GetBinary(std::u16string_view section, std::u16string_view name) const
{
    const wxString key = KeyPath(section, name);
    if (!m_config->HasEntry(key)) return std::nullopt;
    wxMemoryBuffer buffer;
    // Read decodes the stored base64 text into the buffer; a false return gives no value rather
    // than an empty block.
    if (!m_config->Read(key, &buffer)) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(buffer.GetData());
    return Bytes(data, data + buffer.GetDataLen());
}

void WxSettingsStore::Set(std::u16string_view section, std::u16string_view name, const SettingValue& value)
{
    const wxString key = KeyPath(section, name);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        // Integers are written as long, so a stored value reads back through GetInt's parse.
        m_config->Write(key, static_cast<long>(*i));
    } else if (const auto* s = std::get_if<std::u16string>(&value)) {
        m_config->Write(key, ToWx(*s));
    } else {
        const auto& bytes = std::get<Bytes>(value);
        wxMemoryBuffer buffer;
        // An empty block has no data pointer, which the buffer's copy must not see.
        if (!bytes.empty()) buffer.AppendData(bytes.data(), bytes.size());
        m_config->Write(key, buffer);
    }
}

void WxSettingsStore::Remove(std::u16string_view section, std::u16string_view name)
{
    // The false keeps the group when its last entry goes, so HasSection stays true for an emptied
    // section.
    m_config->DeleteEntry(KeyPath(section, name), false);
}

bool WxSettingsStore::HasSection(std::u16string_view section) const
{
    return m_config->HasGroup(GroupPath(section));
}

std::vector<std::u16string> WxSettingsStore::Names(std::u16string_view section) const
{
    std::vector<std::u16string> names;
    // Enumeration works on the current path, which is config state shared with every other call:
    // it is saved and set back afterwards. Only the entries directly in the group are listed, not
    // those of its subgroups.
    const wxString old = m_config->GetPath();
    m_config->SetPath(GroupPath(section));
    wxString entry;
    long cookie = 0;
    for (bool more = m_config->GetFirstEntry(entry, cookie); more;
         more = m_config->GetNextEntry(entry, cookie))
        names.push_back(FromWx(entry));
    m_config->SetPath(old);
    return names;
}

void WxSettingsStore::Flush()
{
    m_config->Flush();
}

} // namespace nw::ui
