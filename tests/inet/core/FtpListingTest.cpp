// Listing lines as real FTP servers send them (vsftpd, ProFTPD, Pure-FTPd, IIS, FileZilla Server).
#include "inet/core/FtpListing.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

// Tests the remote listing parsers on lines in the fact-based MLSD form and the Unix and DOS LIST
// forms, and on whole listings through ParseListing. Check runs one line through ParseMlsdLine or
// ParseListLine and compares the RemoteEntry it fills with an Expected value, where an empty
// optional means the line must be refused. The tables fix how names keep inner and leading blanks,
// how links report a target, which lines are skipped as noise or as the current and parent folder,
// and how IsUsableRemoteName refuses names that would point at another file.
struct Expected {
    Expected(std::string n, bool isFolder = false, bool isLink = false,
        std::optional<std::uint64_t> bytes = {}, std::string target = {})
        : name(std::move(n))
        , folder(isFolder)
        , link(isLink)
        , size(bytes)
        , linkTarget(std::move(target))
    {
    }
    std::string name;
    bool folder = false;
    bool link = false;
    std::optional<std::uint64_t> size;
    std::string linkTarget;
};

// Parses one line into a fresh entry and requires the parser's result to agree with whether an
// entry is expected; the fields of a refused line are not compared.
void Check(bool mlsd, std::string_view line, const std::optional<Expected>& want)
{
    // Puts the line into every failure message, since each table below feeds all its rows through
    // this one call.
    SCOPED_TRACE(std::string(line));
    RemoteEntry entry;
    const bool ok = mlsd ? ParseMlsdLine(line, entry) : ParseListLine(line, entry);
    // ASSERT rather than EXPECT: on a mismatch the field checks below would compare an entry that
    // was never meant to be filled.
    ASSERT_EQ(ok, want.has_value());
    if (!want) return;
    EXPECT_EQ(entry.name, want->name);
    EXPECT_EQ(entry.folder, want->folder);
    EXPECT_EQ(entry.link, want->link);
    EXPECT_EQ(entry.size, want->size);
    EXPECT_EQ(entry.linkTarget, want->linkTarget);
}

TEST(FtpListing, MlsdLines)
{
    // The MLSD rows show that fact names and values match without regard to letter case and in any
    // order, that the name starts after the single blank following the facts so a second blank
    // stays in the name, and that a semicolon inside the name is kept. An slink type gives the
    // link target, cdir and pdir rows are skipped, and lines without facts or with an empty, dot,
    // dot-dot or slashed name are refused.
    const struct {
        std::string_view line;
        std::optional<Expected> entry;
    } cases[] = {
        { "type=file;size=1830;modify=20240115103000;perm=adfrw; index.html",
            Expected { "index.html", false, false, 1830 } },
        { "type=dir;modify=20231201080000;perm=flcdmpe; images", Expected { "images", true } },
        { "Type=DIR;Modify=20231201080000; Old Site", Expected { "Old Site", true } },
        { "type=file;size=0; two  blanks .txt", Expected { "two  blanks .txt", false, false, 0 } },
        { "type=file;size=12;  leading blank", Expected { " leading blank", false, false, 12 } },
        { "type=file;size=3; semi;colon=x.txt", Expected { "semi;colon=x.txt", false, false, 3 } },
        { "type=OS.unix=slink:/var/www/Shared;modify=20240101000000; current",
            Expected { "current", false, true, std::nullopt, "/var/www/Shared" } },
        { "type=OS.unix=symlink;size=7; latest", Expected { "latest", false, true, 7 } },
        { "modify=20240101000000;perm=el;size=4096;type=dir;unique=802U1C; docs",
            Expected { "docs", true, false, 4096 } },
        { "type=cdir;modify=20240101000000; /www", std::nullopt },
        { "type=pdir;modify=20240101000000; /", std::nullopt },
        { "type=file;size=5; .", std::nullopt },
        { "type=file;size=5; ..", std::nullopt },
        { "type=file;size=5; a/b.html", std::nullopt },
        { "type=file;size=5; ", std::nullopt },
        { "index.html", std::nullopt },
        { " index.html", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        Check(true, c.line, c.entry);
}

TEST(FtpListing, UnixListLines)
{
    // The Unix rows show that the name is everything after the date columns, keeping inner blanks
    // and one extra leading blank, that " -> " splits a link name from its target, that a missing
    // group column or owner names spelled like months still leave the size in place, and that
    // sizes past 32 bits are kept whole. Total lines, dot entries, device files, lines without a
    // name and garbage are refused.
    const struct {
        std::string_view line;
        std::optional<Expected> entry;
    } cases[] = {
        { "-rw-r--r--    1 1000     1000         1830 Jan 15 10:30 index.html",
            Expected { "index.html", false, false, 1830 } },
        { "drwxr-xr-x    2 ftp      ftp          4096 Dec 01  2023 images",
            Expected { "images", true, false, 4096 } },
        { "-rw-r--r--   1 owner group  12 Mar  3 09:05 my page  v2.html",
            Expected { "my page  v2.html", false, false, 12 } },
        { "-rw-r--r--   1 owner group  12 Mar  3 09:05  leading blank",
            Expected { " leading blank", false, false, 12 } },
        { "lrwxrwxrwx    1 0        0              15 Feb 29  2024 current -> /var/www/Shared",
            Expected { "current", false, true, 15, "/var/www/Shared" } },
        { "lrwxrwxrwx 1 u g 9 Feb 29 2024 my link -> my target",
            Expected { "my link", false, true, 9, "my target" } },
        // No group column (some servers leave it out).
        { "-rw-r--r-- 1 www 2048 Jul  4 12:00 nogroup.css", Expected { "nogroup.css", false, false, 2048 } },
        // A user or group name that looks like a month does not confuse the columns.
        { "-rw-r--r-- 1 may jun 77 Aug 9 2022 odd.txt", Expected { "odd.txt", false, false, 77 } },
        { "-rw-r--r-- 1 u g 123456789012 Jan 1 2020 huge.iso",
            Expected { "huge.iso", false, false, 123456789012u } },
        { "total 24", std::nullopt },
        { "drwxr-xr-x    2 ftp      ftp          4096 Dec 01  2023 .", std::nullopt },
        { "drwxr-xr-x    2 ftp      ftp          4096 Dec 01  2023 ..", std::nullopt },
        { "crw-rw-rw-    1 root     root       1,   3 Jan  1  2020 null", std::nullopt },
        { "-rw-r--r--    1 u        g              5 Jan  1  2020 ", std::nullopt },
        { "-rw-r--r--    1 u        g              5 Jan  1  2020", std::nullopt },
        { "garbage line", std::nullopt },
    };
    for (const auto& c : cases)
        Check(false, c.line, c.entry);
}

TEST(FtpListing, DosListLines)
{
    // DOS rows take a date and a time in 12- or 24-hour form, then either the <DIR> marker, which
    // gives a folder with no size, or a decimal size; a size that is not a number, a missing name
    // or a missing date refuses the line.
    const struct {
        std::string_view line;
        std::optional<Expected> entry;
    } cases[] = {
        { "01-15-24  10:30AM       <DIR>          images", Expected { "images", true } },
        { "01-15-24  10:30AM                 1830 index.html",
            Expected { "index.html", false, false, 1830 } },
        { "12-01-2023  22:05                  512 My Documents.txt",
            Expected { "My Documents.txt", false, false, 512 } },
        { "02-29-24  01:00PM       <DIR>          Program Files", Expected { "Program Files", true } },
        { "01-15-24  10:30AM       <DIR>          .", std::nullopt },
        { "01-15-24  10:30AM                  abc name", std::nullopt }, // size is not a number
        { "01-15-24  10:30AM                 1830", std::nullopt },
        { "1830 index.html", std::nullopt },
    };
    for (const auto& c : cases)
        Check(false, c.line, c.entry);
}

TEST(FtpListing, NamesThatWouldNameAnotherFileAreRefused)
{
    // Only a whole name of . or .. is refused for its dots; a name that merely starts with two
    // dots passes.
    EXPECT_TRUE(IsUsableRemoteName("a b.html"));
    EXPECT_TRUE(IsUsableRemoteName("..hidden"));
    // The NUL case passes the length 3 explicitly, because a string_view built from the plain
    // literal would end at the NUL and test only "a".
    for (const std::string_view bad :
        { std::string_view(""), std::string_view("."), std::string_view(".."), std::string_view("a/b"),
            std::string_view("a\rb"), std::string_view("a\nb"), std::string_view("a\0b", 3) })
        EXPECT_FALSE(IsUsableRemoteName(bad)) << bad;

    // A NUL or CR inside a line reaches the name and rejects it, not the rest of the listing.
    const std::string text = std::string("type=file;size=1; ok.html\r\n")
        + std::string("type=file;size=1; bad\0.html\r\n", 29) + "type=file;size=1; bad\r.html\r\n"
        + "type=dir; sub\n";
    // Of the four lines, the two whose names hold a NUL or a bare CR are dropped on their own, the
    // lines after them still parse, and the last line's LF-only ending is accepted too.
    const auto entries = ParseListing(text, true);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "ok.html");
    EXPECT_EQ(entries[1].name, "sub");
    EXPECT_TRUE(entries[1].folder);
}

TEST(FtpListing, MixedListingKeepsOrderAndSkipsNoise)
{
    const std::string_view text = "total 8\r\n"
                                  "drwxr-xr-x 2 u g 4096 Jan 1 2024 .\r\n"
                                  "drwxr-xr-x 2 u g 4096 Jan 1 2024 ..\r\n"
                                  "drwxr-xr-x 2 u g 4096 Jan 1 2024 css\r\n"
                                  "-rw-r--r-- 1 u g 10 Jan 1 10:00 a b.html\r\n"
                                  "lrwxrwxrwx 1 u g 3 Jan 1 10:00 up -> ..\r\n";
    // The total line and the . and .. entries are skipped, the rest keep their order, the modified
    // text keeps the date columns as written, and the link named up stays in the list even though
    // its target is ..
    const auto entries = ParseListing(text, false);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "css");
    EXPECT_EQ(entries[1].name, "a b.html");
    EXPECT_EQ(entries[1].modified, "Jan 1 10:00");
    EXPECT_EQ(entries[2].name, "up");
    EXPECT_TRUE(entries[2].link);
}

} // namespace
} // namespace nw::inet
