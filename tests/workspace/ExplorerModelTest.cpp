// The Files pane's filter, listing, order, path text and recent folders.
#include "workspace/core/ExplorerModel.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nw::workspace
{
namespace
{

namespace fs = std::filesystem;
using nw::testsupport::Put;
using nw::testsupport::TempFolder;

// A folder with files of several types, a subfolder and a link to it (neither is a file of the list).
class FixtureTree : public testing::Test
{
protected:
    // Each small file holds its own name as content. big.txt has 5000 bytes so its size is known.
    // The folder "pages" and the link "linked" to it check that folders and links to folders are
    // never listed.
    void SetUp() override
    {
        for (const char* name : { "index.htm", "b.css", "photo.jpg", "photo2.jpeg", "LOUD.JPG", "notes.txt",
                 "readme", "site.html" })
            Put(m_folder.Path() / name, name);
        Put(m_folder.Path() / "big.txt", std::string(5000, 'x'));
        fs::create_directory(m_folder.Path() / "pages");
        Put(m_folder.Path() / "pages" / "inner.htm", "x");
        fs::create_directory_symlink(m_folder.Path() / "pages", m_folder.Path() / "linked");
    }

    // Lists the folder through the given filter and returns the names sorted, so the cases do not
    // depend on the order the folder yields them; the sort compares code units, which puts
    // "LOUD.JPG" before the lowercase names.
    std::vector<std::u16string> Names(std::u16string_view filter) const
    {
        const auto masks = FilterMasks(filter);
        auto listing = ListFolderFiles(m_folder.Path(), masks);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_FALSE(listing.error);
        std::vector<std::u16string> names;
        for (const auto& file : listing.files)
            names.push_back(file.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder m_folder;
};

struct FilterCase {
    const char* label;
    std::u16string_view filter;
    std::vector<std::u16string> names;
};

TEST_F(FixtureTree, ListsTheFilesThatPassTheFilter)
{
    // Extensions match without regard to case, so "*.jp*g" finds LOUD.JPG, and a mask matches the
    // whole extension, so "*.htm" skips site.html.
    const FilterCase cases[] = {
        { "every file, never a folder or a link to one", u"*",
            { u"LOUD.JPG", u"b.css", u"big.txt", u"index.htm", u"notes.txt", u"photo.jpg", u"photo2.jpeg",
                u"readme", u"site.html" } },
        { "an empty filter lists everything", u"",
            { u"LOUD.JPG", u"b.css", u"big.txt", u"index.htm", u"notes.txt", u"photo.jpg", u"photo2.jpeg",
                u"readme", u"site.html" } },
        { "the second mask keeps its leading blank", u"*.htm; *.css", { u"index.htm" } },
        { "commas cut too, empty pieces are dropped", u"*.css,,*.txt;",
            { u"b.css", u"big.txt", u"notes.txt" } },
        { "a star inside the extension", u"*.jp*g", { u"LOUD.JPG", u"photo.jpg", u"photo2.jpeg" } },
        { "htm does not match html", u"*.htm", { u"index.htm" } },
        { "a mask with no match", u"*.php", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(c.filter), c.names) << c.label;
}

TEST_F(FixtureTree, RecordsCarrySizeTypeAndIcon)
{
    // With no masks, big.txt must still be listed for its record to be checked.
    const auto listing = ListFolderFiles(m_folder.Path(), {});
    const auto big = std::find_if(
        listing.files.begin(), listing.files.end(), [](const FileRecord& r) { return r.name == u"big.txt"; });
    ASSERT_NE(big, listing.files.end());
    EXPECT_EQ(big->size, 5000u);
    EXPECT_EQ(big->typeName, u"Text Document");
    EXPECT_EQ(big->icon, FileIcon::Text);
    EXPECT_EQ(big->path, m_folder.Path() / "big.txt");
    // The modification time is in nanoseconds and is only checked to be set.
    EXPECT_GT(big->modifiedNs, 0);
}

TEST(ListFolderFiles, AMissingFolderIsAnError)
{
    TempFolder folder;
    const auto listing = ListFolderFiles(folder.Path() / "gone", {});
    EXPECT_TRUE(listing.error);
    EXPECT_TRUE(listing.files.empty());
}

// Builds a record for the sort tests; the type name is taken before name is moved from, since the
// moved-from string is not read again.
FileRecord Record(std::u16string name, std::uint64_t size)
{
    FileRecord record;
    record.typeName = FileTypeName(name);
    record.name = std::move(name);
    record.size = size;
    return record;
}

// Sorts the given copy and returns the names in their new order.
std::vector<std::u16string> Order(std::vector<FileRecord> files, SortColumn column, int direction)
{
    SortFiles(files, column, direction);
    std::vector<std::u16string> names;
    for (const auto& file : files)
        names.push_back(file.name);
    return names;
}

TEST(SortFiles, ByTypeSizeAndNameWithTiesByName)
{
    // 5 GiB and 1 byte: a 32-bit size would wrap the first below the second.
    const std::vector<FileRecord> files = { Record(u"b.html", 10), Record(u"A.css", 5'368'709'120ull),
        Record(u"a.html", 1), Record(u"z.css", 10) };
    EXPECT_EQ(Order(files, SortColumn::Name, 1),
        (std::vector<std::u16string> { u"A.css", u"a.html", u"b.html", u"z.css" }));
    // By type the .css files come first, and ties are broken by name: A.css before z.css, a.html
    // before b.html.
    EXPECT_EQ(Order(files, SortColumn::Type, 1),
        (std::vector<std::u16string> { u"A.css", u"z.css", u"a.html", u"b.html" }));
    // Descending reverses the ties too, so z.css now comes before A.css.
    EXPECT_EQ(Order(files, SortColumn::Type, -1),
        (std::vector<std::u16string> { u"b.html", u"a.html", u"z.css", u"A.css" }));
    // By size: 1, 10, 10, then 5 GiB; the two 10-byte files tie and keep name order.
    EXPECT_EQ(Order(files, SortColumn::Size, 1),
        (std::vector<std::u16string> { u"a.html", u"b.html", u"z.css", u"A.css" }));
}

TEST(SortState, DefaultsShowTypeDescendingAndClicksAlternate)
{
    MemorySettingsStore settings;
    SortState state = SortState::Read(settings);
    EXPECT_EQ(state.column, SortColumn::Type);
    EXPECT_EQ(state.ShownDirection(), -1);
    // Clicking a column that is not the current one gives ascending; clicking it again flips the
    // direction.
    EXPECT_EQ(state.Click(SortColumn::Name), 1); // first click: ascending
    EXPECT_EQ(state.Click(SortColumn::Name), -1); // second click: descending
    EXPECT_EQ(state.Click(SortColumn::Size), 1);
    state.Write(settings);
    const SortState again = SortState::Read(settings);
    // The state written after the Size click reads back with factor −1 although Click returned 1,
    // so factor is not the same number as the direction Click returns.
    EXPECT_EQ(again.column, SortColumn::Size);
    EXPECT_EQ(again.factor, -1);
}

TEST(FilterGroups, EditedTextBecomesGroups)
{
    // Blank lines and CR are dropped, and a group starting with a dot gets a leading star.
    EXPECT_EQ(NormalizeFilterGroups(u"\r\n.txt\r\n\r\n*.css"),
        (std::vector<std::u16string> { u"*.txt", u"*.css" }));
    EXPECT_EQ(NormalizeFilterGroups(u"*.a\n.b\r"), (std::vector<std::u16string> { u"*.a", u"*.b" }));
    // Empty text still yields the catch-all group "*".
    EXPECT_EQ(NormalizeFilterGroups(u""), (std::vector<std::u16string> { u"*" }));
    MemorySettingsStore settings;
    // With nothing stored, the default text splits into 12 groups, from "*" to the image group.
    const auto defaults = FilterGroups(Read(settings, keys::ExplorerFilters));
    ASSERT_EQ(defaults.size(), 12u);
    EXPECT_EQ(defaults.front(), u"*");
    EXPECT_EQ(defaults.back(), u"*.png;*.gif;*.jp*g");
    // Joining the groups and splitting them again gives the same groups.
    EXPECT_EQ(FilterGroups(JoinFilterGroups(defaults)), defaults);
}

// Answers only HOME and WINDIR; every other name reads as unset.
std::optional<std::u16string> FakeEnvironment(std::u16string_view name)
{
    if (name == u"HOME") return u"/home/ann";
    if (name == u"WINDIR") return u"C:\\Windows";
    return std::nullopt;
}

struct NavigateCase {
    std::u16string_view typed;
    std::u16string_view folder;
};

TEST(NormalizeNavigateText, ExpandsVariablesAndStripsTrailingNoise)
{
    // %VAR%, $VAR and ${VAR} are all expanded; trailing separators, quotes and blanks are
    // stripped, but a bare root such as "/" or "C:\" is kept.
    const NavigateCase cases[] = {
        { u"%HOME%/docs/\"'", u"/home/ann/docs" },
        { u"%WINDIR%\\", u"C:\\Windows" },
        { u"$HOME/site \t", u"/home/ann/site" },
        { u"${HOME}/a//", u"/home/ann/a" },
        { u"%NOPE%/x", u"%NOPE%/x" }, // an unknown variable stays as typed
        { u"/", u"/" }, // the root stays whole
        { u"///\"", u"/" },
        { u"C:\\", u"C:\\" },
        { u"'\"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeNavigateText(c.typed, FakeEnvironment), c.folder)
            << std::string(c.typed.begin(), c.typed.end());
    // Typed text is cut: 600 characters come back as 520.
    EXPECT_EQ(NormalizeNavigateText(std::u16string(600, u'a'), FakeEnvironment).size(), 520u);
}

TEST(AddRecentFolder, SortedWithoutDuplicatesAndCappedBySixteen)
{
    std::vector<std::u16string> list;
    // 'q' down to 'a' is 17 letters, one more than the cap.
    for (char c = 'q'; c >= 'a'; --c) // 17 distinct folders, the alphabetically first added last
        AddRecentFolder(list, std::u16string { u'/', static_cast<char16_t>(c) });
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list.front(), u"/b"); // "/a" sorted first and was dropped at once
    EXPECT_EQ(list.back(), u"/q");
    // "/Q" differs from "/q" only in case; the length stays 16 and the list stays sorted.
    AddRecentFolder(list, u"/Q");
    EXPECT_EQ(list.size(), 16u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
}

TEST(FolderSettings, RoundTripAndRefuseDamage)
{
    const std::vector<std::u16string> folders { u"/a", u"/b c/ü" };
    // Both encodings round-trip, including a non-ASCII character.
    EXPECT_EQ(DecodeFolderList(EncodeFolderList(folders)), folders);
    EXPECT_EQ(DecodeFolder(EncodeFolder(u"/srv/www")), u"/srv/www");
    Bytes damaged = EncodeFolderList(folders);
    // With three bytes cut off the end, the whole list decodes as empty, not as a shorter list.
    damaged.resize(damaged.size() - 3);
    EXPECT_TRUE(DecodeFolderList(damaged).empty());
    // A single byte 0xFF decodes to an empty folder.
    EXPECT_TRUE(DecodeFolder({ 0xFF }).empty());
}

TEST(FormatByteSize, ShortTexts)
{
    // From 1000 bytes up the unit is 1024: 1000 / 1024 = 0.977 shows as 0.98 KB, 1536 / 1024 =
    // 1.50 KB, 123456 / 1024 = 120.6 shows as 121 with no decimals, and 5368709120 / 1073741824 =
    // 5.00 GB.
    const std::pair<std::uint64_t, std::u16string_view> cases[] = {
        { 0, u"0 bytes" },
        { 999, u"999 bytes" },
        { 1000, u"0.98 KB" },
        { 1536, u"1.50 KB" },
        { 123'456, u"121 KB" },
        { 5'368'709'120ull, u"5.00 GB" },
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatByteSize(bytes), text) << bytes;
}

TEST(ExplorerTypes, NamesIconsAndImages)
{
    // The extension is matched without regard to case. An unknown one is shown in capitals before
    // " File". A name with no extension, or with only a leading dot, gets plain "File".
    EXPECT_EQ(FileTypeName(u"A.HTM"), u"HTML Document");
    EXPECT_EQ(FileTypeName(u"x.weird"), u"WEIRD File");
    EXPECT_EQ(FileTypeName(u"Makefile"), u"File");
    EXPECT_EQ(FileTypeName(u".bashrc"), u"File");
    EXPECT_EQ(FileIconFor(u"a.png"), FileIcon::Image);
    EXPECT_TRUE(IsImageFile(u"a.JPEG"));
    EXPECT_FALSE(IsImageFile(u"a.svg"));
    // Column widths above the maximum are clamped to 800.
    EXPECT_EQ(ClampColumnWidth(5000), 800);
}

} // namespace
} // namespace nw::workspace

namespace nw::workspace
{
namespace
{

TEST(IsProgramFile, LaunchersAndExecutablesAreNeverHandedToTheDesktop)
{
    nw::testsupport::TempFolder folder;
    // Writes a one-byte file and returns its path, so each check looks at a real file.
    const auto put = [&](const char* name) {
        nw::testsupport::Put(folder.Path() / name, "x");
        return folder.Path() / name;
    };
    // .desktop, .EXE and .sh count by extension, the second without regard to case.
    EXPECT_TRUE(IsProgramFile(put("app.desktop")));
    EXPECT_TRUE(IsProgramFile(put("SETUP.EXE")));
    EXPECT_TRUE(IsProgramFile(put("run.sh")));
    EXPECT_FALSE(IsProgramFile(put("photo.png")));
    EXPECT_FALSE(IsProgramFile(put("data.bin")));
    const auto tool = put("tool");
    // "tool" has no known extension, so only the owner execute bit added here makes it count.
    std::filesystem::permissions(
        tool, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    EXPECT_TRUE(IsProgramFile(tool));
}

} // namespace
} // namespace nw::workspace
