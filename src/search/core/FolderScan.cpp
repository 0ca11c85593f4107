// Folder scanning over the OS layer's folder listings, with an explicit stack instead of recursion so
// a deep tree can't exhaust the thread's stack.
#include "search/core/FolderScan.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "search/core/FileMask.h"

#include <algorithm>
#include <optional>

namespace nw::search
{
namespace
{

struct Entry {
    std::string name;
    std::u16string name16;
    std::u16string key; // upper-cased name: the sort order
    bool isFolder = false;
    bool isRegular = false;
};

struct Frame {
    std::string path;
    std::u16string path16;
    std::vector<Entry> entries;
    std::size_t next = 0;
    std::optional<os::FileId> id;
};

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

std::u16string Join(const std::u16string& folder, const std::u16string& name)
{
    return folder.ends_with(u'/') ? folder + name : folder + u'/' + name;
}

// Reads one folder; false when it can't be opened.
bool ReadFolder(Frame& frame, const CancelRequested& cancelled)
{
    {
        os::FolderReader dir(frame.path.c_str());
        if (!dir.IsOpen()) return false;
        frame.id = dir.Id();
        os::FolderEntry d;
        while (dir.Next(d)) {
            if (cancelled && cancelled()) break;
            Entry e;
            e.name = d.name;
            e.name16 = Utf8ToUtf16(d.name);
            e.key = ToUpper(e.name16);
            // A link (or a listing that doesn't say) costs a stat: it counts as what it leads to.
            const os::EntryKind kind = d.kind == os::EntryKind::Unknown ? dir.Resolve(d) : d.kind;
            e.isFolder = kind == os::EntryKind::Folder;
            e.isRegular = kind == os::EntryKind::Regular;
            frame.entries.push_back(std::move(e));
        }
    }
    std::sort(frame.entries.begin(), frame.entries.end(),
        [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.name < b.name; });
    return true;
}

} // namespace

bool ScanFolder(std::u16string_view folder, const std::vector<std::u16string>& masks, bool subfolders,
    const CancelRequested& cancelled, const FilesFound& found)
{
    std::vector<Frame> stack;
    Frame root;
    root.path16 = folder;
    root.path = Utf16ToUtf8(folder);
    if (!ReadFolder(root, cancelled)) return !(cancelled && cancelled());
    stack.push_back(std::move(root));

    std::vector<ListedFile> files;
    const auto deliver = [&] {
        if (!files.empty()) found(std::move(files));
        files.clear();
    };
    while (!stack.empty()) {
        if (cancelled && cancelled()) {
            deliver();
            return false;
        }
        Frame& top = stack.back();
        if (top.next == top.entries.size()) {
            stack.pop_back();
            continue;
        }
        Entry& e = top.entries[top.next++];
        if (!e.isFolder) {
            if (MatchAnyFileMask(masks, e.name16))
                files.push_back({ Join(top.path, e.name), Join(top.path16, e.name16), e.isRegular });
            continue;
        }
        if (!subfolders) continue;
        Frame child;
        child.path = Join(top.path, e.name);
        child.path16 = Join(top.path16, e.name16);
        // Files met so far come before the subfolder's own.
        deliver();
        std::error_code error;
        const auto info = os::Stat(child.path.c_str(), os::Links::Follow, error);
        if (!info) continue;
        const bool loop
            = std::any_of(stack.begin(), stack.end(), [&](const Frame& f) { return f.id == info->id; });
        if (!loop && ReadFolder(child, cancelled)) stack.push_back(std::move(child));
    }
    deliver();
    return !(cancelled && cancelled());
}

} // namespace nw::search
