// The settings store: sections of typed values, read with the default that every caller states.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nw
{

using Bytes = std::vector<std::uint8_t>;

// A setting declared once: where it lives and what a read gives when it is missing. Integers are
// SettingKey<std::int32_t>, strings SettingKey<std::u16string_view> (so rows can be constexpr) and
// binary blocks SettingKey<Bytes> (declared `inline const`, usually with an empty default).
template <typename T> struct SettingKey {
    std::u16string_view section;
    std::u16string_view name;
    T defaultValue;
};

// What a store holds for one value.
using SettingValue = std::variant<std::int32_t, std::u16string, Bytes>;

// Implemented over wxConfig in the program and over a map in tests. A getter gives nothing when the
// value is missing or can't be read as that type (a file-based store keeps text, so an integer read
// of "abc" gives nothing). Writes may fail silently: settings are never worth stopping the user's
// work for.
class ISettingsStore
{
public:
    virtual ~ISettingsStore() = default;
    [[nodiscard]] virtual std::optional<std::int32_t> GetInt(
        std::u16string_view section, std::u16string_view name) const = 0;
    [[nodiscard]] virtual std::optional<std::u16string> GetString(
        std::u16string_view section, std::u16string_view name) const = 0;
    [[nodiscard]] virtual std::optional<Bytes> GetBinary(
        std::u16string_view section, std::u16string_view name) const = 0;
    virtual void Set(std::u16string_view section, std::u16string_view name, const SettingValue& value) = 0;
    virtual void Remove(std::u16string_view section, std::u16string_view name) = 0;
    [[nodiscard]] virtual bool HasSection(std::u16string_view section) const = 0;
    [[nodiscard]] virtual std::vector<std::u16string> Names(std::u16string_view section) const = 0;
    virtual void Flush() { }
};

// Reads return the key's default when the value is missing or holds another type.
[[nodiscard]] std::int32_t Read(const ISettingsStore& store, const SettingKey<std::int32_t>& key);
[[nodiscard]] std::u16string Read(const ISettingsStore& store, const SettingKey<std::u16string_view>& key);
[[nodiscard]] Bytes Read(const ISettingsStore& store, const SettingKey<Bytes>& key);
void Write(ISettingsStore& store, const SettingKey<std::int32_t>& key, std::int32_t value);
void Write(ISettingsStore& store, const SettingKey<std::u16string_view>& key, std::u16string_view value);
void Write(ISettingsStore& store, const SettingKey<Bytes>& key, const Bytes& value);

// Untyped forms for values whose names are computed (lists, per-tool entries).
[[nodiscard]] std::int32_t ReadInt(const ISettingsStore& store, std::u16string_view section,
    std::u16string_view name, std::int32_t defaultValue);
[[nodiscard]] std::u16string ReadString(const ISettingsStore& store, std::u16string_view section,
    std::u16string_view name, std::u16string_view defaultValue);
[[nodiscard]] Bytes ReadBinary(
    const ISettingsStore& store, std::u16string_view section, std::u16string_view name);

// Sections and names compare without regard to case, as in the platform registry.
class MemorySettingsStore final : public ISettingsStore
{
public:
    [[nodiscard]] std::optional<std::int32_t> GetInt(
        std::u16string_view section, std::u16string_view name) const override;
    [[nodiscard]] std::optional<std::u16string> GetString(
        std::u16string_view section, std::u16string_view name) const override;
    [[nodiscard]] std::optional<Bytes> GetBinary(
        std::u16string_view section, std::u16string_view name) const override;
    void Set(std::u16string_view section, std::u16string_view name, const SettingValue& value) override;
    void Remove(std::u16string_view section, std::u16string_view name) override;
    [[nodiscard]] bool HasSection(std::u16string_view section) const override;
    [[nodiscard]] std::vector<std::u16string> Names(std::u16string_view section) const override;

    // Test aid: every write fails silently from now on.
    void SetReadOnly(bool readOnly) noexcept { m_readOnly = readOnly; }

private:
    [[nodiscard]] const SettingValue* Find(std::u16string_view section, std::u16string_view name) const;
    static std::u16string KeyOf(std::u16string_view section, std::u16string_view name);
    std::map<std::u16string, std::pair<std::u16string, SettingValue>> m_values; // key → (display name, value)
    bool m_readOnly = false;
};

} // namespace nw
