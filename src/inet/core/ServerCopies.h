// What the server said about a remote file when its local copy was made, so that a later save can tell
// whether someone else has changed the file on the server since.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nw::inet
{

// The server's answer about one file: whether it is there, its size (SIZE) and its last change
// (MDTM, seconds since 1970 in the server's clock). A server may leave out either of the two.
struct ServerCopy {
    bool exists = false;
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> modified;
    friend bool operator==(const ServerCopy&, const ServerCopy&) = default;
};

// True when `now` shows a change since `seen`: the file appeared or went away, or a value that the
// server gave both times differs. A value missing on either side is no evidence of a change.
[[nodiscard]] bool ServerCopyChanged(const ServerCopy& seen, const ServerCopy& now) noexcept;

// What changed, for the question before an overwrite: "size 12 -> 20 bytes, last changed 2026-12-13
// 12:00:05 UTC -> 2026-12-13 12:03:10 UTC", or "deleted on the server".
[[nodiscard]] std::u16string DescribeServerCopyChange(const ServerCopy& seen, const ServerCopy& now);

// The copies seen during this run, by account (without regard to case) and server path.
class SeenServerCopies
{
public:
    void Remember(std::u16string_view account, std::u16string_view path, const ServerCopy& copy);
    void Forget(std::u16string_view account, std::u16string_view path);
    [[nodiscard]] std::optional<ServerCopy> Find(std::u16string_view account, std::u16string_view path) const;

private:
    using Key = std::pair<std::u16string, std::u16string>;
    static Key KeyOf(std::u16string_view account, std::u16string_view path);
    std::map<Key, ServerCopy> m_seen;
};

} // namespace nw::inet
