// The settings store over wxConfig: a private INI file on Linux, the registry key on Windows.
#pragma once

#include "base/core/Settings.h"

#include <filesystem>
#include <memory>

class wxConfigBase;

namespace nw::ui
{

class WxSettingsStore final : public ISettingsStore
{
public:
    // Opens the user's store: on Linux <config folder>/settings.ini (folder made, file mode 0600,
    // no expansion of "$VAR" or "%VAR%" in stored texts); on Windows the per-user registry key.
    static std::unique_ptr<WxSettingsStore> OpenUserStore();
    // A store over a given INI file, for nimbra-cli --settings and tests.
    static std::unique_ptr<WxSettingsStore> OpenFile(const std::filesystem::path& iniFile);

    explicit WxSettingsStore(std::unique_ptr<wxConfigBase> config);
    ~WxSettingsStore() override;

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
    void Flush() override;

    [[nodiscard]] wxConfigBase& Config() { return *m_config; }

private:
    std::unique_ptr<wxConfigBase> m_config;
};

} // namespace nw::ui
