// Folder listings as FTP servers send them: MLSD lines, and LIST lines in the Unix ("ls -l") and DOS
// forms for servers without MLSD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::inet
{

struct RemoteEntry {
    std::string name; // UTF-8 as the server sent it
    bool folder = false;
    bool link = false; // a symbolic link; `folder` is false unless the server said where it leads
    std::optional<std::uint64_t> size;
    // MLSD: the "modify" fact (YYYYMMDDHHMMSS[.sss], UTC); LIST: the date and time fields as written.
    std::string modified;
    std::string linkTarget; // LIST "name -> target"; empty when unknown
};

// A name the editor can use as one part of a remote path: not empty, not "." or "..", and without
// '/', NUL, CR or LF. A name with any of those would name another file than the one listed, or
// break an FTP command.
[[nodiscard]] bool IsUsableRemoteName(std::string_view name) noexcept;

// One MLSD line: "type=file;size=5;modify=20240115103000; name". The facts end at the first blank and
// the name is everything after that blank, blanks included. False for the folder's own entries
// ("cdir", "pdir"), a line without facts and an unusable name.
bool ParseMlsdLine(std::string_view line, RemoteEntry& entry);

// One LIST line, Unix form ("drwxr-xr-x 2 u g 4096 Jan 15 10:30 name", with or without the group,
// "l... name -> target" for links) or DOS form ("01-15-24  10:30AM  <DIR>  name",
// "01-15-2024  22:30  1234 name"). False for "total" lines, devices, dot entries and unusable names.
bool ParseListLine(std::string_view line, RemoteEntry& entry);

// Every usable entry of a listing; lines end with LF or CR LF.
[[nodiscard]] std::vector<RemoteEntry> ParseListing(std::string_view text, bool mlsd);

} // namespace nw::inet
