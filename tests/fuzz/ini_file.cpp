// The INI reader: any bytes read as an INI file, queried, written back and read again. An INI file
// that nobody edited writes back byte for byte, and an edit survives a round trip.
#include "fuzz/FuzzInput.h"
#include "html/core/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using nw::html::IniFile;
    const std::string_view bytes = nw::fuzz::AsBytes(data, size);
    IniFile ini = IniFile::FromBytes(bytes);
    const std::string written = ini.ToBytes();
    if (IniFile::FromBytes(written).ToBytes() != written) std::abort();

    const auto sections = ini.SectionNames();
    for (const auto& section : sections) {
        for (const auto& key : ini.KeyNames(section)) {
            (void)ini.GetString(section, key, u"", 16);
            (void)ini.GetInt(section, key, 0);
        }
    }
    if (!sections.empty()) {
        const std::u16string section = sections.front();
        if (ini.SetString(section, u"fuzz", u"value")) {
            const IniFile back = IniFile::FromBytes(ini.ToBytes());
            if (back.GetString(section, u"fuzz", u"") != u"value") std::abort();
        }
        (void)ini.DeleteSection(sections.back());
        (void)ini.ToBytes();
    }
    return 0;
}
