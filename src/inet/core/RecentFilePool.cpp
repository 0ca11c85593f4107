// The recent file pool, its stored form and the process-wide instance.
#include "inet/core/RecentFilePool.h"

#include "base/core/Archive.h"
#include "base/core/Utf16.h"
#include "inet/core/FtpServer.h"
#include "inet/core/RemotePath.h"
#include "inet/core/UrlAddress.h"

#include <filesystem>

namespace nw::inet
{

namespace
{

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    // The length test comes first so that substr never throws on a text shorter than the prefix.
    // The comparison ignores case, so "FTP:x" matches "ftp:".
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::u16string ArchiveText(ArchiveError error)
{
    // Turns an ArchiveError into the message Load reports. Every error other than EndOfFile gets
    // the general format text.
    switch (error) {
    case ArchiveError::EndOfFile:
        return u"An attempt was made to access the recent file list past its end.";
    default:
        return u"The recent file list has an unexpected format.";
    }
}

} // namespace

bool CRecentFile::Parse(std::u16string& scheme, std::u16string& host, std::u16string& path) const
{
    // Parse works on a copy, so m_strAddress itself is never changed.
    std::u16string address = m_strAddress;
    // Older entries of drive paths were written "file://C:/x"; both forms name the same file.
    if (StartsWithNoCase(address, u"file://") && !StartsWithNoCase(address, u"file:///") && address.size() > 8
        && address[8] == u':')
        address.insert(7, u"/");
    switch (ClassifyAddress(address)) {
    case AddressKind::File: {
        const auto query = address.find_first_of(u"?#");
        const auto start = address.find_first_not_of(u'/', 5);
        // An address made only of slashes after "file:" has no path.
        if (start == std::u16string::npos) return false;
        scheme = u"file";
        host.clear();
        // Linux paths keep their root; a drive path starts at its letter.
        path = address.substr(
            start - 1, query == std::u16string::npos ? std::u16string::npos : query - start + 1);
        // A leading slash before a drive letter is removed ("/C:/x" becomes "C:/x"), while
        // "/home/a" keeps its root.
        if (path.size() > 2 && path[2] == u':') path.erase(0, 1);
        break;
    }
    case AddressKind::Ftp: {
        const auto hostStart = 6u;
        const auto slash = address.find(u'/', hostStart);
        scheme = u"ftp";
        host = address.substr(
            hostStart, slash == std::u16string::npos ? std::u16string::npos : slash - hostStart);
        path = slash == std::u16string::npos ? u"/" : address.substr(slash);
        break;
    }
    default:
        return false;
    }
    return host.size() <= 256 && path.size() <= 2048 && !path.empty();
}

void CRecentFile::UrlUnescapeW(std::u16string& text)
{
    // The text is decoded as UTF-8 bytes, so an escaped multi-byte sequence such as "%C3%A9"
    // becomes one UTF-16 character.
    text = Utf8ToUtf16(PercentDecodeOnce(Utf16ToUtf8(text)));
}

std::u16string CRecentFile::RemoveFileSpec(std::u16string_view path)
{
    const auto cut = path.find_last_of(u"/\\");
    // Either separator counts. "/a/b.txt" gives "/a/", and a path with no separator gives an empty
    // folder.
    return cut == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, cut + 1));
}

std::u16string CRecentFile::RemovePath(std::u16string_view path)
{
    const auto cut = path.find_last_of(u"/\\");
    // "/a/b.txt" gives "b.txt", and a path with no separator is returned whole.
    return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

void CRecentFilePool::AddFile(std::u16string_view address)
{
    // Cutting to 64 before the insert keeps the pool at kMaxEntries (65) at most. This drops the
    // oldest entry, which is the last one. No duplicate check is made here.
    if (m_entries.size() >= kMaxEntries) m_entries.resize(kMaxEntries - 1);
    m_entries.insert(m_entries.begin(), std::u16string(address));
}

bool CRecentFilePool::AddIfMissing(std::u16string_view address)
{
    // An empty address is never added. FindNoCase returns an empty optional when nothing matches,
    // so the test reads "already present".
    if (address.empty() || FindNoCase(address)) return false;
    AddFile(address);
    return true;
}

CRecentFilePool::Position CRecentFilePool::FindNoCase(std::u16string_view address, Position start) const
{
    // An empty `start` means a search from the head. The result is the index of the first match.
    for (std::size_t i = start.value_or(0); i < m_entries.size(); ++i)
        if (EqualsNoCase(m_entries[i], address)) return i;
    return std::nullopt;
}

const std::u16string& CRecentFilePool::GetNext(Position& position) const
{
    // `position` must hold a value. It becomes empty after the last entry, so a loop that runs
    // while the position holds a value visits every entry once.
    const auto& entry = m_entries.at(*position);
    position = *position + 1 < m_entries.size() ? Position { *position + 1 } : Position {};
    return entry;
}

void CRecentFilePool::RemoveAt(std::size_t position)
{
    // A position past the end is ignored.
    if (position < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
}

Bytes EncodeRecentImage(const std::vector<std::u16string>& entries)
{
    ArchiveWriter ar;
    // The count is written first so that DecodeRecentImage knows how many strings follow.
    ar.WriteCount(entries.size());
    for (const auto& entry : entries)
        ar.WriteString(entry);
    return ar.TakeBytes();
}

bool DecodeRecentImage(
    std::span<const std::uint8_t> image, std::vector<std::u16string>& entries, std::u16string& error)
{
    entries.clear();
    ArchiveReader ar(image);
    // A string takes at least its one-byte length.
    const auto count = ar.ReadCount(1);
    // Stops at the first failed read instead of reading on from a broken stream.
    for (std::size_t i = 0; i < count && ar.Ok(); ++i)
        entries.push_back(ar.ReadString());
    if (ar.Ok()) return true;
    // A partly read list is cleared, so the caller never gets half of the entries.
    entries.clear();
    error = ArchiveText(*ar.Error());
    return false;
}

bool CRecentFilePool::Load(
    ISettingsStore& settings, IAsk* ask, const std::function<bool(const std::u16string&)>& exists)
{
    // With nothing stored, the pool keeps whatever it already held.
    const auto stored = settings.GetBinary(kRecentListKey.section, kRecentListKey.name);
    if (!stored) return false;
    std::vector<std::u16string> entries;
    std::u16string error;
    if (!DecodeRecentImage(XorByOffsetCopy(*stored), entries, error)) {
        // A damaged image empties the pool even if it held entries before. It is reported only
        // when `ask` is given.
        m_entries.clear();
        if (ask) ReportClassError(*ask, u"CRecentFilePool", u"Load", error);
        return false;
    }
    // The stored order is kept and the limit holds even for a list written by hand.
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    const auto before = entries.size();
    // FTP entries are kept without any check. A local entry is dropped when it has no local path,
    // when no `exists` callback was given, or when the file is gone. With an empty callback, every
    // local entry is dropped.
    std::erase_if(entries, [&exists](const std::u16string& entry) {
        if (StartsWithNoCase(entry, u"ftp:")) return false;
        const auto path = FileAddressToLocalPath(entry);
        return !path || !exists || !exists(*path);
    });
    m_entries = std::move(entries);
    // `before` is taken after the cut to kMaxEntries, so only dropped files, not the trimming
    // alone, cause a write back.
    if (m_entries.size() != before) Save(settings);
    return true;
}

bool CRecentFilePool::Save(ISettingsStore& settings) const
{
    auto image = EncodeRecentImage(m_entries);
    XorByOffset(image);
    // Save reports true whatever the store does with the write.
    Write(settings, kRecentListKey, image);
    settings.Flush();
    return true;
}

std::u16string RecentAddressOfLocalFile(std::u16string_view path)
{
    return LocalPathToFileAddress(path);
}

namespace
{

struct ProcessPool {
    RecentPoolStorage storage;
    CRecentFilePool pool;
    bool loaded = false;
};

ProcessPool& Process()
{
    // Built on first use and shared by every caller in the process.
    static ProcessPool process;
    return process;
}

} // namespace

void SetRecentPoolStorage(const RecentPoolStorage& storage)
{
    Process().storage = storage;
    // Only the flag is reset, not the pool. If the new storage holds nothing, the next load fails
    // and the old entries stay.
    Process().loaded = false;
}

CRecentFilePool& ZELGetRecentFilePool()
{
    auto& process = Process();
    // While `loaded` is false, every call reads the settings again. An empty store therefore means
    // a read on each call.
    if (!process.loaded && process.storage.settings)
        process.loaded = process.pool.Load(
            *process.storage.settings, process.storage.ask, [](const std::u16string& path) {
                std::error_code ec;
                // The error_code overload turns an I/O error into "missing" instead of an
                // exception, so the entry for that file is dropped.
                return std::filesystem::exists(std::filesystem::path(path), ec);
            });
    return process.pool;
}

bool SaveRecentFilePool()
{
    auto& process = Process();
    if (!process.storage.settings) return false;
    return process.pool.Save(*process.storage.settings);
}

void ResetRecentFilePool()
{
    // The storage is kept, so the next ZELGetRecentFilePool reloads from it.
    Process().pool.RemoveAll();
    Process().loaded = false;
}

} // namespace nw::inet
