// Folder scanning over POSIX directory streams, with an explicit stack instead of recursion so a
// deep tree can't exhaust the thread's stack.
#include "search/core/FolderScan.h"

#include "base/core/Utf16.h"
#include "search/core/FileMask.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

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
    dev_t dev = 0;
    ino_t ino = 0;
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
    DIR* dir = opendir(frame.path.c_str());
    if (!dir) return false;
    struct stat self {
    };
    if (fstat(dirfd(dir), &self) == 0) {
        frame.dev = self.st_dev;
        frame.ino = self.st_ino;
    }
    while (const dirent* d = readdir(dir)) {
        if (cancelled && cancelled()) break;
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        Entry e;
        e.name = name;
        e.name16 = Utf8ToUtf16(name);
        e.key = ToUpper(e.name16);
        if (d->d_type == DT_DIR) {
            e.isFolder = true;
        } else if (d->d_type == DT_REG) {
            e.isRegular = true;
        } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
            struct stat st {
            };
            const bool known = fstatat(dirfd(dir), d->d_name, &st, 0) == 0;
            e.isFolder = known && S_ISDIR(st.st_mode);
            e.isRegular = known && S_ISREG(st.st_mode);
        }
        frame.entries.push_back(std::move(e));
    }
    closedir(dir);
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
        struct stat st {
        };
        if (stat(child.path.c_str(), &st) != 0) continue;
        const bool loop = std::any_of(stack.begin(), stack.end(),
            [&](const Frame& f) { return f.dev == st.st_dev && f.ino == st.st_ino; });
        if (!loop && ReadFolder(child, cancelled)) stack.push_back(std::move(child));
    }
    deliver();
    return !(cancelled && cancelled());
}

} // namespace nw::search
