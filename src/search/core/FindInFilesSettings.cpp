// Loading and saving the Find in Files record.
#include "search/core/FindInFilesSettings.h"

#include "search/core/FileMask.h"

namespace nw::search
{

// Each field is read from its own key, but regularExpression is never touched, so a reload keeps
// whatever the record held. Case and Word count as on for any non-zero stored value, and Save
// writes them back as 1 or 0.
void FindInFilesSettings::Load(const ISettingsStore& store)
{
    findText = Read(store, keys::What);
    fileTypes = Read(store, keys::Filter);
    folders = Read(store, keys::Folder);
    // The stored value is signed, so a negative number turns into high scope bits after the cast;
    // for example, -1 sets all 32 bits.
    scope = static_cast<std::uint32_t>(Read(store, keys::Scope));
    matchCase = Read(store, keys::Case) != 0;
    wholeWords = Read(store, keys::Word) != 0;
    findHistory = SplitHistory(Read(store, keys::FindWhatEntries));
    filterHistory = SplitHistory(Read(store, keys::FilterEntries));
    folderHistory = SplitHistory(Read(store, keys::FolderEntries));
}

void FindInFilesSettings::Save(ISettingsStore& store) const
{
    Write(store, keys::What, findText);
    Write(store, keys::Filter, fileTypes);
    Write(store, keys::Folder, folders);
    Write(store, keys::Scope, static_cast<std::int32_t>(scope));
    Write(store, keys::Case, matchCase ? 1 : 0);
    Write(store, keys::Word, wholeWords ? 1 : 0);
    Write(store, keys::FindWhatEntries, JoinHistory(findHistory));
    Write(store, keys::FilterEntries, JoinHistory(filterHistory));
    Write(store, keys::FolderEntries, JoinHistory(folderHistory));
}

// The lambda runs only on the first call, so `store` is read once and later calls ignore their
// argument. Callers receive the same object each time, and edits made through the reference last
// until the program ends.
FindInFilesSettings& ProcessFindInFilesSettings(const ISettingsStore& store)
{
    static FindInFilesSettings record = [&store] {
        FindInFilesSettings loaded;
        loaded.Load(store);
        return loaded;
    }();
    return record;
}

} // namespace nw::search
