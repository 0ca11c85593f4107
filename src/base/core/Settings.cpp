// Typed reads with defaults over any settings store, and the in-memory store used by tests and the CLI.
#include "base/core/Settings.h"

#include "base/core/Utf16.h"

namespace nw
{

std::int32_t ReadInt(const ISettingsStore& store, std::u16string_view section, std::u16string_view name,
    std::int32_t defaultValue)
{
    // Gives the default whenever the store returns nothing for this name.
    return store.GetInt(section, name).value_or(defaultValue);
}

std::u16string ReadString(const ISettingsStore& store, std::u16string_view section, std::u16string_view name,
    std::u16string_view defaultValue)
{
    auto value = store.GetString(section, name);
    // The stored string is moved out of the optional rather than copied again.
    return value ? std::move(*value) : std::u16string(defaultValue);
}

Bytes ReadBinary(const ISettingsStore& store, std::u16string_view section, std::u16string_view name)
{
    return store.GetBinary(section, name).value_or(Bytes {});
}

std::int32_t Read(const ISettingsStore& store, const SettingKey<std::int32_t>& key)
{
    return ReadInt(store, key.section, key.name, key.defaultValue);
}

std::u16string Read(const ISettingsStore& store, const SettingKey<std::u16string_view>& key)
{
    return ReadString(store, key.section, key.name, key.defaultValue);
}

// Unlike ReadBinary, which falls back to empty bytes, this falls back to the key's own default.
Bytes Read(const ISettingsStore& store, const SettingKey<Bytes>& key)
{
    auto value = store.GetBinary(key.section, key.name);
    return value ? std::move(*value) : key.defaultValue;
}

void Write(ISettingsStore& store, const SettingKey<std::int32_t>& key, std::int32_t value)
{
    store.Set(key.section, key.name, value);
}

// The view is copied into an owned string before it goes into the SettingValue.
void Write(ISettingsStore& store, const SettingKey<std::u16string_view>& key, std::u16string_view value)
{
    store.Set(key.section, key.name, std::u16string(value));
}

void Write(ISettingsStore& store, const SettingKey<Bytes>& key, const Bytes& value)
{
    store.Set(key.section, key.name, value);
}

// Section and name are lower-cased and joined by a line break, so lookups ignore case: ("Find",
// "Count") and ("find", "COUNT") both give "find\ncount", and every key of one section shares the
// prefix "find\n".
std::u16string MemorySettingsStore::KeyOf(std::u16string_view section, std::u16string_view name)
{
    return ToLower(section) + u'\n' + ToLower(name);
}

const SettingValue* MemorySettingsStore::Find(std::u16string_view section, std::u16string_view name) const
{
    const auto it = m_values.find(KeyOf(section, name));
    // Each map entry holds the name as last written, then its value.
    return it == m_values.end() ? nullptr : &it->second.second;
}

std::optional<std::int32_t> MemorySettingsStore::GetInt(
    std::u16string_view section, std::u16string_view name) const
{
    const auto* value = Find(section, name);
    // A value stored as another type reads as absent, just like a missing one.
    const auto* v = value ? std::get_if<std::int32_t>(value) : nullptr;
    return v ? std::optional(*v) : std::nullopt;
}

std::optional<std::u16string> MemorySettingsStore::GetString(
    std::u16string_view section, std::u16string_view name) const
{
    const auto* value = Find(section, name);
    const auto* v = value ? std::get_if<std::u16string>(value) : nullptr;
    return v ? std::optional(*v) : std::nullopt;
}

std::optional<Bytes> MemorySettingsStore::GetBinary(
    std::u16string_view section, std::u16string_view name) const
{
    const auto* value = Find(section, name);
    const auto* v = value ? std::get_if<Bytes>(value) : nullptr;
    return v ? std::optional(*v) : std::nullopt;
}

// The map is ordered, so the first key not below "section\n" starts with that prefix exactly when
// the section has any value.
bool MemorySettingsStore::HasSection(std::u16string_view section) const
{
    const std::u16string prefix = ToLower(section) + u'\n';
    const auto it = m_values.lower_bound(prefix);
    return it != m_values.end() && it->first.starts_with(prefix);
}

void MemorySettingsStore::Set(
    std::u16string_view section, std::u16string_view name, const SettingValue& value)
{
    // A read-only store drops every write without telling the caller.
    if (m_readOnly) return;
    // Writing again under any case overwrites the value and the kept spelling of the name.
    m_values[KeyOf(section, name)] = { std::u16string(name), value };
}

void MemorySettingsStore::Remove(std::u16string_view section, std::u16string_view name)
{
    if (m_readOnly) return;
    m_values.erase(KeyOf(section, name));
}

std::vector<std::u16string> MemorySettingsStore::Names(std::u16string_view section) const
{
    const std::u16string prefix = ToLower(section) + u'\n';
    std::vector<std::u16string> names;
    // Names come back as they were written, in the order of their lower-cased keys.
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.starts_with(prefix); ++it)
        names.push_back(it->second.first);
    return names;
}

} // namespace nw
