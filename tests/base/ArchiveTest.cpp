// Archive reader/writer: golden images of the stored records, length and index boundaries, damaged input.
#include "base/core/Archive.h"
#include "base/core/ArchiveCollections.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{

using namespace nw;
using Bytes = std::vector<std::uint8_t>;

// Builds expected images by hand, item by item.
class Image
{
public:
    // Reads hex digit pairs and skips any other character, so spaces can separate the bytes. For
    // "9A" the first digit sets high to 9, and the second pushes 9*16+10 = 154. A lone trailing
    // digit stays pending and is never pushed.
    Image& Hex(std::string_view hex)
    {
        // A value of -1 means no first digit is waiting for its partner.
        int high = -1;
        for (const char c : hex) {
            // The cast to unsigned char keeps the classification functions defined for characters
            // with the high bit set.
            if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
            // Letters are lowercased first, so 'F' and 'f' both give 15.
            const int v
                = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
            if (high < 0) {
                high = v;
            } else {
                m_bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
                high = -1;
            }
        }
        return *this;
    }
    // Writes raw bytes with no length and no terminator. Class names are written this way, right
    // after their length word.
    Image& Ascii(std::string_view text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Writes the low byte first, so 0x1234 becomes 34 12, the little-endian order the archive
    // writer uses.
    Image& Word(std::uint16_t v)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(v));
        m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    // Writes two words, low half first, so the whole value is little-endian: 21 becomes 15 00 00
    // 00.
    Image& DWord(std::uint32_t v)
    {
        return Word(static_cast<std::uint16_t>(v)).Word(static_cast<std::uint16_t>(v >> 16));
    }
    // Writes each UTF-16 unit as a little-endian word, with no count in front; callers add the
    // length header themselves.
    Image& Units(std::u16string_view text)
    {
        for (const char16_t u : text)
            Word(u);
        return *this;
    }
    // A short Unicode string: marker, one length byte, the units.
    Image& Str(std::u16string_view text)
    {
        Hex("FF FE FF");
        // One length byte matches the writer only up to 254 units, as the length table further
        // down shows. Every Str call in this file passes a shorter text.
        m_bytes.push_back(static_cast<std::uint8_t>(text.size()));
        return Units(text);
    }
    // Used to pad class names and to build long legacy string bodies without spelling out every
    // byte.
    Image& Repeat(std::uint8_t byte, std::size_t n)
    {
        m_bytes.insert(m_bytes.end(), n, byte);
        return *this;
    }
    // Lets a damaged case start from a prebuilt prefix such as WorkspaceHeader() or OneAccount().
    Image& Append(const Bytes& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Callers copy the bytes within the same full expression, so a temporary Image still exists
    // while its reference is used.
    [[nodiscard]] const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Adapts a container of shared pointers to the raw pointer list that WriteObjectArray takes. The
// pointers only borrow, so the objects must outlive the write.
template <class C> std::vector<const Serializable*> Pointers(const C& objects)
{
    std::vector<const Serializable*> pointers;
    for (const auto& o : objects)
        pointers.push_back(o.get());
    return pointers;
}

// ---- record types shaped like the program's stored records ----

constexpr ClassInfo kWorkspaceFile { "CWorkspaceFile", 410, true };
// Both infos carry the same class name and differ only in schema. This lets a test store an entry
// in the 400 layout, which the registered 410 entry must still read.
constexpr ClassInfo kPersistFileInfo { "CPersistFileInfo", 410, true };
constexpr ClassInfo kPersistFileInfoOld { "CPersistFileInfo", 400, true };
constexpr ClassInfo kFtpServer { "CFTPServer", 0x4209, true };
constexpr ClassInfo kFilePairEntry { "CFilePairEntry", 1, true };
constexpr ClassInfo kNode { "CNode", 1, true };
// kFixed is the only info with false in its last field. The damaged case
// non_versionable_schema_differs reads it and expects BadSchema, while a versionable class passes
// an older stored schema on to Load.
constexpr ClassInfo kFixed { "CFixed", 3, false };
constexpr ClassInfo kTiny { "CTiny", 1, true };
constexpr ClassInfo kOther { "COther", 2, true };

// One open document; its body starts with its own class reference, which carries the schema.
struct FileEntry : Serializable {
    // Held as a pointer so a test can swap in kPersistFileInfoOld and write the older layout; Load
    // always checks against kPersistFileInfo.
    const ClassInfo* cls = &kPersistFileInfo;
    std::u16string path;
    std::int32_t selStart = 0, selEnd = 0, wordWrap = -1;
    std::u16string url;
    std::int32_t remote = 0;
    std::vector<std::uint32_t> bookmarks;
    // Records the schema that Load's own ReadClass returned, so tests can tell which layout was
    // read.
    std::uint16_t loadedSchema = 0;

    const ClassInfo& Class() const noexcept override { return *cls; }
    // The body repeats its class reference before the fields. The url and remote pair is written
    // only from schema 410, and the bookmarks go last as a count plus dwords.
    void Store(ArchiveWriter& ar) const override
    {
        ar.WriteClass(*cls);
        ar.WriteString(path);
        ar.WriteInt32(selStart);
        ar.WriteInt32(selEnd);
        ar.WriteInt32(wordWrap);
        if (cls->schema >= 410) {
            ar.WriteString(url);
            ar.WriteInt32(remote);
        }
        WriteDWordArray(ar, bookmarks);
    }
    // Ignores the schema passed in and takes it from the class reference inside the body. A body
    // whose reference names another class fails here with BadClass.
    void Load(ArchiveReader& ar, std::uint16_t) override
    {
        loadedSchema = ar.ReadClass(kPersistFileInfo);
        path = ar.ReadString();
        selStart = ar.ReadInt32();
        selEnd = ar.ReadInt32();
        wordWrap = ar.ReadInt32();
        // A schema 400 body has no url and no remote, so both keep their defaults: an empty url
        // and 0.
        if (loadedSchema >= 410) {
            url = ar.ReadString();
            remote = ar.ReadInt32();
        }
        // Bookmarks come after the optional pair, so the order of reads must mirror Store exactly,
        // or every later field shifts.
        bookmarks = ReadDWordArray(ar);
    }
};

// The workspace record is written by its own code: a class record, not a tagged object.
struct WorkspaceRecord {
    std::vector<std::shared_ptr<FileEntry>> entries;
    std::u16string activeFile;

    // Layout: the class record, the entry array, then the active file, which is written even when
    // empty. The empty-record test shows a zero count and an empty string following the class
    // record.
    void Store(ArchiveWriter& ar) const
    {
        ar.WriteClass(kWorkspaceFile);
        WriteObjectArray(ar, Pointers(entries));
        ar.WriteString(activeFile);
    }
    // ReadClass returns the stored schema, and the active file is read only from schema 400.
    // Entries are read with NullObject::Rejected, so a null entry fails with BadIndex. Returning
    // ar.Ok() surfaces any error raised in the nested reads.
    bool Load(ArchiveReader& ar)
    {
        const auto schema = ar.ReadClass(kWorkspaceFile);
        entries = ReadObjectArray<FileEntry>(ar, NullObject::Rejected);
        if (schema >= 400) activeFile = ar.ReadString();
        return ar.Ok();
    }
};

// Six strings, then six 32-bit numbers. Its defaults are what an older image leaves in place for
// the numbers it lacks.
struct Account : Serializable {
    std::u16string name, server, user, password, remoteDir, localFolder;
    std::uint32_t port = 21, blockSize = 32768, passive = 0;
    std::int32_t transferType = 1;
    std::uint32_t remoteDirAsRoot = 0;
    std::int32_t promptLocalExists = 0;

    const ClassInfo& Class() const noexcept override { return kFtpServer; }
    void Store(ArchiveWriter& ar) const override
    {
        for (const auto* s : { &name, &server, &user, &password, &remoteDir, &localFolder })
            ar.WriteString(*s);
        ar.WriteDWord(port);
        ar.WriteDWord(blockSize);
        ar.WriteDWord(passive);
        ar.WriteInt32(transferType);
        ar.WriteDWord(remoteDirAsRoot);
        ar.WriteInt32(promptLocalExists);
    }
    // Rejects only schemas newer than the known one. Schema 1 stops after transferType, and schema
    // 2 adds only remoteDirAsRoot. The missing fields keep their defaults of 0, which the
    // older-schema test checks.
    void Load(ArchiveReader& ar, std::uint16_t schema) override
    {
        if (schema > kFtpServer.schema) return ar.Fail(ArchiveError::BadSchema);
        for (auto* s : { &name, &server, &user, &password, &remoteDir, &localFolder })
            *s = ar.ReadString();
        port = ar.ReadDWord();
        blockSize = ar.ReadDWord();
        passive = ar.ReadDWord();
        transferType = ar.ReadInt32();
        if (schema > 1) remoteDirAsRoot = ar.ReadDWord();
        if (schema > 2) promptLocalExists = ar.ReadInt32();
    }
};

// A string list followed by a flags number. It serves as the value object in the string-to-object
// map test.
struct PairEntry : Serializable {
    std::vector<std::u16string> extensions;
    std::int32_t flags = 0;
    const ClassInfo& Class() const noexcept override { return kFilePairEntry; }
    void Store(ArchiveWriter& ar) const override
    {
        WriteStringList(ar, extensions);
        ar.WriteInt32(flags);
    }
    void Load(ArchiveReader& ar, std::uint16_t) override
    {
        extensions = ReadStringList(ar);
        flags = ar.ReadInt32();
    }
};

// A chain link whose child may be null. Store writes a null tag for no child, so chains of any
// length end in a null.
struct Node : Serializable {
    std::shared_ptr<Node> child;
    const ClassInfo& Class() const noexcept override { return kNode; }
    void Store(ArchiveWriter& ar) const override { ar.WriteObject(child.get()); }
    // Each link's Load reads the next link, so reading nests once per link; the depth tests drive
    // this against ArchiveReader::kMaxDepth.
    void Load(ArchiveReader& ar, std::uint16_t) override { child = ar.ReadObjectAs<Node>(); }
};

// A class with an empty body, so tests can probe only tags, indices and schema checks.
template <const ClassInfo& C> struct Empty : Serializable {
    const ClassInfo& Class() const noexcept override { return C; }
    void Store(ArchiveWriter&) const override { }
    void Load(ArchiveReader&, std::uint16_t) override { }
};
using Fixed = Empty<kFixed>;
using Tiny = Empty<kTiny>;
using Other = Empty<kOther>;

// Built once, on the first call, as a function-local static. Readers use it to create objects by
// class name. kWorkspaceFile is not added, so an object tagged with that class fails with
// BadClass, as the case class_known_only_by_name_has_no_factory expects.
const ClassRegistry& Registry()
{
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        // Registered under the 410 info; records stored with schema 400 still resolve by the
        // shared name.
        r.Add<FileEntry>(kPersistFileInfo);
        r.Add<Account>(kFtpServer);
        r.Add<PairEntry>(kFilePairEntry);
        r.Add<Node>(kNode);
        r.Add<Fixed>(kFixed);
        r.Add<Tiny>(kTiny);
        r.Add<Other>(kOther);
        return r;
    }();
    return registry;
}

// Leaves cls at kPersistFileInfo, url empty and remote 0; only the old-schema test changes cls
// afterwards.
std::shared_ptr<FileEntry> MakeEntry(std::u16string path, std::int32_t s, std::int32_t e, std::int32_t wrap,
    std::vector<std::uint32_t> bookmarks)
{
    auto entry = std::make_shared<FileEntry>();
    entry->path = std::move(path);
    entry->selStart = s;
    entry->selEnd = e;
    entry->wordWrap = wrap;
    entry->bookmarks = std::move(bookmarks);
    return entry;
}

// These values must match kWorkspaceGolden byte for byte, so changing any field means rebuilding
// that image.
WorkspaceRecord GoldenWorkspace()
{
    WorkspaceRecord record;
    record.entries.push_back(MakeEntry(u"/w/a.htm", 0, 5, -1, { 3, 10 }));
    record.entries.push_back(MakeEntry(u"/w/b.css", 7, 7, 1, {}));
    record.activeFile = u"/w/a.htm";
    return record;
}

// Two entries, the first with bookmarks, then the active file. The first entry's object brings its
// class record (class 2, object 3); its body names its own class again (02 80); the second object is
// a class reference (02 80, object 4) followed by the body's reference; bookmarks are count + dwords.
const Bytes kWorkspaceGolden = Image()
                                   .Hex("FF FF 9A 01 0E 00 43 57 6F 72 6B 73 70 61 63 65")
                                   .Hex("46 69 6C 65 02 00 FF FF 9A 01 10 00 43 50 65 72")
                                   .Hex("73 69 73 74 46 69 6C 65 49 6E 66 6F 02 80 FF FE")
                                   .Hex("FF 08 2F 00 77 00 2F 00 61 00 2E 00 68 00 74 00")
                                   .Hex("6D 00 00 00 00 00 05 00 00 00 FF FF FF FF FF FE")
                                   .Hex("FF 00 00 00 00 00 02 00 03 00 00 00 0A 00 00 00")
                                   .Hex("02 80 02 80 FF FE FF 08 2F 00 77 00 2F 00 62 00")
                                   .Hex("2E 00 63 00 73 00 73 00 07 00 00 00 07 00 00 00")
                                   .Hex("01 00 00 00 FF FE FF 00 00 00 00 00 00 00 FF FE")
                                   .Hex("FF 08 2F 00 77 00 2F 00 61 00 2E 00 68 00 74 00")
                                   .Hex("6D 00")
                                   .Get();

// The first account keeps the default numbers and an empty local folder, while the second sets
// every field. The second also uses non-ASCII text and a long path, which push the image past the
// 300 bytes the XOR test asserts.
std::vector<std::shared_ptr<Account>> GoldenAccounts()
{
    auto home = std::make_shared<Account>();
    home->name = u"Home";
    home->server = u"ftp.example.com";
    home->user = u"me";
    home->password = u"pw";
    home->remoteDir = u"/www";
    auto work = std::make_shared<Account>();
    work->name = u"Work \u00e9t\u00e9";
    work->server = u"ftp.work.test";
    work->remoteDir = u"/srv/sites/work/htdocs/a/very/long/remote/directory/name/for/the/test";
    work->localFolder = u"%TEMP%\\work-mirror";
    work->port = 2121;
    work->blockSize = 8192;
    work->passive = 1;
    work->transferType = 0;
    work->remoteDirAsRoot = 1;
    work->promptLocalExists = 2;
    return { home, work };
}

// Account count, the first account with its class record, the second with class reference 0x8001;
// six strings then six 32-bit numbers each.
Bytes AccountsByHand()
{
    // The six DWord calls per account follow Account::Store's order: port, block size, passive,
    // transfer type, remote dir as root, prompt.
    return Image()
        .Hex("02 00")
        .Hex("FF FF 09 42 0A 00")
        .Ascii("CFTPServer")
        .Str(u"Home")
        .Str(u"ftp.example.com")
        .Str(u"me")
        .Str(u"pw")
        .Str(u"/www")
        .Str(u"")
        .DWord(21)
        .DWord(32768)
        .DWord(0)
        .DWord(1)
        .DWord(0)
        .DWord(0)
        .Hex("01 80")
        .Str(u"Work \u00e9t\u00e9")
        .Str(u"ftp.work.test")
        .Str(u"")
        .Str(u"")
        .Str(u"/srv/sites/work/htdocs/a/very/long/remote/directory/name/for/the/test")
        .Str(u"%TEMP%\\work-mirror")
        .DWord(2121)
        .DWord(8192)
        .DWord(1)
        .DWord(0)
        .DWord(1)
        .DWord(2)
        .Get();
}

// A fresh writer numbers indices from the start, so the first account's class record becomes class
// 1 and the account object 2, as the hand layout expects. TakeBytes moves the image out.
Bytes WriteAccounts(const std::vector<std::shared_ptr<Account>>& accounts)
{
    ArchiveWriter ar;
    WriteObjectArray(ar, Pointers(accounts));
    EXPECT_TRUE(ar.Ok());
    return ar.TakeBytes();
}

// Compares field by field, since Account declares no equality operator; a field added to Account
// must be added here too.
void ExpectSameAccount(const Account& a, const Account& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.server, b.server);
    EXPECT_EQ(a.user, b.user);
    EXPECT_EQ(a.password, b.password);
    EXPECT_EQ(a.remoteDir, b.remoteDir);
    EXPECT_EQ(a.localFolder, b.localFolder);
    EXPECT_EQ(a.port, b.port);
    EXPECT_EQ(a.blockSize, b.blockSize);
    EXPECT_EQ(a.passive, b.passive);
    EXPECT_EQ(a.transferType, b.transferType);
    EXPECT_EQ(a.remoteDirAsRoot, b.remoteDirAsRoot);
    EXPECT_EQ(a.promptLocalExists, b.promptLocalExists);
}

// ---- golden images ----

TEST(ArchiveGolden, AccountsImageMatchesTheHandWrittenLayout)
{
    // A write-then-read round trip. The written image must equal the hand layout, and reading it
    // back must consume every byte (AtEnd) and return equal accounts.
    const auto accounts = GoldenAccounts();
    const Bytes image = WriteAccounts(accounts);
    ASSERT_EQ(image, AccountsByHand());

    ArchiveReader ar(image, &Registry());
    const auto read = ReadObjectArray<Account>(ar, NullObject::Rejected);
    ASSERT_TRUE(ar.Ok());
    EXPECT_TRUE(ar.AtEnd());
    ASSERT_EQ(read.size(), 2u);
    ExpectSameAccount(*read[0], *accounts[0]);
    ExpectSameAccount(*read[1], *accounts[1]);
}

TEST(ArchiveGolden, StoredAccountsBlobIsXoredByOffset)
{
    const Bytes image = AccountsByHand();
    ASSERT_GT(image.size(), 300u); // so that the offset wraps past 255
    const Bytes blob = XorByOffsetCopy(image);
    // Offset 256 xors with 0 again, so this set of indices covers the start, the wrap past 255 and
    // beyond.
    for (std::size_t i : { 0u, 1u, 2u, 255u, 256u, 257u, 300u })
        EXPECT_EQ(blob[i], image[i] ^ (i % 256)) << "byte " << i;
    // Offset 0 xors with 0, so the first byte is the account count's low byte, unchanged.
    EXPECT_EQ(blob[0], 0x02);
    EXPECT_EQ(blob[1], 0x01); // 00 ^ 01
    EXPECT_EQ(blob[2], 0xFD); // FF ^ 02

    Bytes restored = blob;
    // XOR with the same offset byte undoes itself, so one in-place pass over the blob restores the
    // plain image.
    XorByOffset(restored);
    EXPECT_EQ(restored, image);
    ArchiveReader ar(restored, &Registry());
    EXPECT_EQ(ReadObjectArray<Account>(ar, NullObject::Rejected).size(), 2u);
    EXPECT_TRUE(ar.Ok());
}

TEST(ArchiveGolden, OlderAccountSchemaKeepsDefaultsOfTheMissingNumbers)
{
    // Schema 1 images end each account after the transfer type.
    const Bytes image = Image()
                            .Hex("01 00 FF FF 01 00 0A 00")
                            .Ascii("CFTPServer")
                            .Str(u"Old")
                            .Str(u"h")
                            .Str(u"")
                            .Str(u"")
                            .Str(u"")
                            .Str(u"")
                            .DWord(21)
                            .DWord(4096)
                            .DWord(1)
                            .DWord(0)
                            .Get();
    // Load, given schema 1, skips both later numbers. blockSize 4096 shows the earlier fields were
    // still read in place.
    ArchiveReader ar(image, &Registry());
    const auto read = ReadObjectArray<Account>(ar, NullObject::Rejected);
    ASSERT_TRUE(ar.Ok());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->blockSize, 4096u);
    EXPECT_EQ(read[0]->remoteDirAsRoot, 0u);
    EXPECT_EQ(read[0]->promptLocalExists, 0);
}

TEST(ArchiveGolden, WorkspaceRecordMatchesTheReferenceDump)
{
    // Checks the hand-typed constant's length before the byte comparison: ten rows of 16 bytes
    // plus 2 gives 162.
    ASSERT_EQ(kWorkspaceGolden.size(), 162u);
    ArchiveWriter w;
    GoldenWorkspace().Store(w);
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Bytes(), kWorkspaceGolden);

    WorkspaceRecord read;
    ArchiveReader ar(kWorkspaceGolden, &Registry());
    ASSERT_TRUE(read.Load(ar));
    EXPECT_TRUE(ar.AtEnd());
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0]->path, u"/w/a.htm");
    EXPECT_EQ(read.entries[0]->selEnd, 5);
    EXPECT_EQ(read.entries[0]->wordWrap, -1);
    EXPECT_EQ(read.entries[0]->bookmarks, (std::vector<std::uint32_t> { 3, 10 }));
    // 410 shows that the schema came from the class reference inside the first entry's body.
    EXPECT_EQ(read.entries[0]->loadedSchema, 410);
    EXPECT_EQ(read.entries[1]->path, u"/w/b.css");
    EXPECT_EQ(read.entries[1]->selStart, 7);
    EXPECT_EQ(read.entries[1]->wordWrap, 1);
    EXPECT_TRUE(read.entries[1]->bookmarks.empty());
    EXPECT_EQ(read.activeFile, u"/w/a.htm");
}

TEST(ArchiveGolden, EmptyWorkspaceRecord)
{
    ArchiveWriter w;
    // With no entries and an empty active file, only the fixed parts remain after the class
    // record.
    WorkspaceRecord {}.Store(w);
    EXPECT_EQ(
        w.Bytes(), Image().Hex("FF FF 9A 01 0E 00").Ascii("CWorkspaceFile").Hex("00 00 FF FE FF 00").Get());
}

TEST(ArchiveGolden, VersionableClassHandsAnOlderSchemaToTheBody)
{
    WorkspaceRecord record;
    record.entries.push_back(MakeEntry(u"/old.htm", 1, 2, 0, { 4 }));
    // Both infos share the name, so the stored class record carries schema 400 under a name the
    // registry knows. The url set next is never written, because Store skips it below 410.
    record.entries[0]->cls = &kPersistFileInfoOld;
    record.entries[0]->url = u"dropped";
    ArchiveWriter w;
    record.Store(w);

    WorkspaceRecord read;
    ArchiveReader ar(w.Bytes(), &Registry());
    ASSERT_TRUE(read.Load(ar));
    ASSERT_EQ(read.entries.size(), 1u);
    // The reader passed 400 to Load, which skipped url and remote, so the bookmarks that follow
    // still line up.
    EXPECT_EQ(read.entries[0]->loadedSchema, 400);
    EXPECT_EQ(read.entries[0]->url, u"");
    EXPECT_EQ(read.entries[0]->bookmarks, (std::vector<std::uint32_t> { 4 }));
}

TEST(ArchiveGolden, FilePairsMapOfObjects)
{
    PairEntry cs, h;
    cs.extensions = { u"aspx" };
    h.extensions = { u"cpp", u"c", u"cxx" };
    ArchiveWriter w;
    // The vector's order fixes the image's order. The first value brings the CFilePairEntry class
    // record, and the second only refers to it.
    const std::vector<std::pair<std::u16string, const Serializable*>> pairs { { u"cs", &cs }, { u"h", &h } };
    WriteStringObjectMap(w, pairs);
    const Bytes expected = Image()
                               .Hex("02 00 FF FE FF 02 63 00 73 00 FF FF 01 00 0E 00")
                               .Ascii("CFilePairEntry")
                               .Hex("01 00 FF FE FF 04 61 00 73 00 70 00 78 00 00 00 00 00")
                               .Str(u"h")
                               .Hex("01 80 03 00")
                               .Str(u"cpp")
                               .Str(u"c")
                               .Str(u"cxx")
                               .DWord(0)
                               .Get();
    ASSERT_EQ(w.Bytes(), expected);

    ArchiveReader ar(expected, &Registry());
    const auto read = ReadStringObjectMap<PairEntry>(ar, NullObject::Rejected);
    ASSERT_TRUE(ar.Ok());
    ASSERT_EQ(read.size(), 2u);
    // Pairs come back in stored order, so index 1 is the h entry.
    EXPECT_EQ(read[1].first, u"h");
    EXPECT_EQ(read[1].second->extensions, h.extensions);
}

TEST(ArchiveGolden, StringListAndStringMap)
{
    ArchiveWriter w;
    const std::vector<std::u16string> list { u"/w/x.nbw", u"/w/y.nbw" };
    WriteStringList(w, list);
    const StringPairs map { { u"k", u"v" }, { u"", u"empty key" } };
    WriteStringMap(w, map);
    const Bytes expected = Image()
                               .Hex("02 00")
                               .Str(u"/w/x.nbw")
                               .Str(u"/w/y.nbw")
                               .Hex("02 00")
                               .Str(u"k")
                               .Str(u"v")
                               .Str(u"")
                               .Str(u"empty key")
                               .Get();
    ASSERT_EQ(w.Bytes(), expected);
    // No registry is passed, since plain strings and string maps involve no class lookup.
    ArchiveReader ar(expected);
    EXPECT_EQ(ReadStringList(ar), list);
    EXPECT_EQ(ReadStringMap(ar), map);
    EXPECT_TRUE(ar.Ok() && ar.AtEnd());
}

// ---- boundaries ----

struct LengthCase {
    std::size_t length;
    std::string_view header;
};
// The header grows as the length passes each form's limit: 254 still fits one byte, 255 needs an
// escape and a word, and 0xFFFE and beyond need a further escape and a dword.
const LengthCase kStringLengths[] = {
    { 0, "FF FE FF 00" },
    { 254, "FF FE FF FE" },
    { 255, "FF FE FF FF FF 00" },
    { 0xFFFD, "FF FE FF FF FD FF" },
    { 0xFFFE, "FF FE FF FF FF FF FE FF 00 00" }, // a word 0xFFFE would read as a second marker
    { 0x10000, "FF FE FF FF FF FF 00 00 01 00" },
};

// The euro sign makes every unit two non-zero bytes. The size check, header plus twice the length,
// therefore pins the header length exactly before its bytes are compared.
TEST(ArchiveBoundaries, StringLengthForms)
{
    for (const auto& c : kStringLengths) {
        std::u16string text(c.length, u'\u20ac');
        ArchiveWriter w;
        w.WriteString(text);
        const Bytes header = Image().Hex(c.header).Get();
        ASSERT_EQ(w.Bytes().size(), header.size() + 2 * c.length) << c.length;
        EXPECT_TRUE(std::equal(header.begin(), header.end(), w.Bytes().begin())) << c.length;
        ArchiveReader ar(w.Bytes());
        EXPECT_EQ(ar.ReadString(), text) << c.length;
        EXPECT_TRUE(ar.Ok() && ar.AtEnd()) << c.length;
    }
}

// Counts use a word up to 0xFFFE. An escape of 0xFFFF then adds a dword, and a dword of all ones
// adds a qword, as the 2^32 case shows.
TEST(ArchiveBoundaries, CountForms)
{
    struct CountCase {
        std::uint64_t count;
        std::string_view bytes;
    };
    const CountCase cases[] = {
        { 0, "00 00" },
        { 0xFFFE, "FE FF" },
        { 0xFFFF, "FF FF FF FF 00 00" },
        { 0x10000, "FF FF 00 00 01 00" },
        { 0x100000000ull, "FF FF FF FF FF FF 00 00 00 00 01 00 00 00" },
    };
    for (const auto& c : cases) {
        ArchiveWriter w;
        w.WriteCount(c.count);
        EXPECT_EQ(w.Bytes(), Image().Hex(c.bytes).Get()) << c.count;
        ArchiveReader ar(w.Bytes());
        EXPECT_EQ(ar.ReadCount(0), c.count) << c.count;
        EXPECT_TRUE(ar.Ok());
    }
}

TEST(ArchiveBoundaries, BigCountArrayRoundTrips)
{
    // 0x10001 entries exceed what a word count holds, so the count needs the escape plus a dword;
    // only those first six bytes are compared.
    std::vector<std::uint32_t> values(0x10001);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint32_t>(i * 7);
    ArchiveWriter w;
    WriteDWordArray(w, values);
    EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().begin() + 6), Image().Hex("FF FF 01 00 01 00").Get());
    ArchiveReader ar(w.Bytes());
    EXPECT_EQ(ReadDWordArray(ar), values);
    EXPECT_TRUE(ar.Ok() && ar.AtEnd());
}

TEST(ArchiveBoundaries, BigIndexFormForClassesAndObjects)
{
    // Class CTiny is 1, its objects 2..0x8001; COther then gets 0x8002 and its first object 0x8003.
    std::vector<std::shared_ptr<Tiny>> tiny(0x8000);
    for (auto& t : tiny)
        t = std::make_shared<Tiny>();
    Other first, second;
    Tiny late;
    ArchiveWriter w;
    WriteObjectArray(w, Pointers(tiny));
    // Marks where the array ends, so only the writes after it are compared with the hand-built
    // tail.
    const std::size_t tail = w.Bytes().size();
    w.WriteObject(&first); // new class record, object 0x8003
    w.WriteObject(&second); // class 0x8002 in the big form, object 0x8004
    w.WriteObject(tiny[0x7FFD].get()); // object 0x7FFF: the tag value itself, so big form
    w.WriteObject(tiny[0].get()); // object 2
    w.WriteObject(&first); // object 0x8003
    w.WriteObject(&late); // class 1 stays small
    ASSERT_TRUE(w.Ok());
    const Bytes expectedTail = Image()
                                   .Hex("FF FF 02 00 06 00")
                                   .Ascii("COther")
                                   .Hex("FF 7F 02 80 00 80")
                                   .Hex("FF 7F FF 7F 00 00")
                                   .Hex("02 00")
                                   .Hex("FF 7F 03 80 00 00")
                                   .Hex("01 80")
                                   .Get();
    EXPECT_EQ(Bytes(w.Bytes().begin() + static_cast<std::ptrdiff_t>(tail), w.Bytes().end()), expectedTail);

    // The reads repeat the writes in order. Back references must return the very same shared
    // objects, and two distinct objects of one class must stay distinct.
    ArchiveReader ar(w.Bytes(), &Registry());
    const auto readTiny = ReadObjectArray<Tiny>(ar, NullObject::Rejected);
    ASSERT_EQ(readTiny.size(), tiny.size());
    const auto readFirst = ar.ReadObjectAs<Other>();
    const auto readSecond = ar.ReadObjectAs<Other>();
    EXPECT_EQ(ar.ReadObjectAs<Tiny>(), readTiny[0x7FFD]);
    EXPECT_EQ(ar.ReadObjectAs<Tiny>(), readTiny[0]);
    EXPECT_EQ(ar.ReadObjectAs<Other>(), readFirst);
    const auto readLate = ar.ReadObjectAs<Tiny>();
    ASSERT_TRUE(ar.Ok());
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_NE(readFirst, readSecond);
    EXPECT_NE(readLate, nullptr);
}

struct AnsiCase {
    const char* name;
    Bytes bytes;
    std::u16string text;
};

// Strings without the FF FE FF marker are legacy byte strings. The expected texts show bytes
// decoded as Windows-1252, with the bytes that code page leaves undefined kept as the same code
// point.
TEST(ArchiveBoundaries, LegacyAndLongStringForms)
{
    const AnsiCase cases[] = {
        { "empty", Image().Hex("00").Get(), u"" },
        { "windows_1252", Image().Hex("04 61 E9 80 9F").Get(), u"a\u00e9\u20ac\u0178" },
        { "undefined_bytes_keep_value", Image().Hex("05 81 8D 8F 90 9D").Get(),
            u"\u0081\u008d\u008f\u0090\u009d" },
        { "word_length", Image().Hex("FF 2C 01").Repeat('x', 300).Get(), std::u16string(300, u'x') },
        { "dword_length", Image().Hex("FF FF FF 00 00 01 00").Repeat('y', 0x10000).Get(),
            std::u16string(0x10000, u'y') },
        { "unicode_word_length", Image().Hex("FF FE FF FF 2C 01").Units(std::u16string(300, u'z')).Get(),
            std::u16string(300, u'z') },
        // Not what a writer produces, but a length word of 0xFFFE after the marker is a length.
        { "unicode_word_fffe", Image().Hex("FF FE FF FF FE FF").Units(std::u16string(0xFFFE, u'q')).Get(),
            std::u16string(0xFFFE, u'q') },
    };
    for (const auto& c : cases) {
        ArchiveReader ar(c.bytes);
        EXPECT_EQ(ar.ReadString(), c.text) << c.name;
        EXPECT_TRUE(ar.Ok() && ar.AtEnd()) << c.name;
    }
}

TEST(ArchiveBoundaries, LegacyStringsGoThroughTheChosenDecoder)
{
    const Bytes bytes = Image().Hex("02 C0 E0").Get();
    ArchiveReader ar(bytes);
    ar.SetAnsiDecoder([](std::string_view b) { return std::u16string(b.size(), u'?'); });
    EXPECT_EQ(ar.ReadString(), u"??");
}

// A 64-byte name cannot be written, and the reader rejects the same length with BadClass. After
// the error the writer drops later writes, so no partial class record and no word appear.
TEST(ArchiveBoundaries, WriterRejectsUnstorableClassNames)
{
    const std::string longName(64, 'C');
    const ClassInfo tooLong { longName, 1, true };
    ArchiveWriter w;
    w.WriteClass(tooLong);
    EXPECT_EQ(w.Error(), ArchiveError::Generic);
    w.WriteWord(1);
    EXPECT_TRUE(w.Bytes().empty());
}

// ---- damaged input ----

enum class Action { Workspace, Accounts, StringList, String, Node, AnyThenEntry };

struct DamagedCase {
    const char* name;
    Bytes bytes;
    Action action;
    ArchiveError error;
};

// The values read are discarded; each case judges only the reader's error state afterwards.
void RunAction(ArchiveReader& ar, Action action)
{
    switch (action) {
    case Action::Workspace: {
        WorkspaceRecord record;
        (void)record.Load(ar);
        break;
    }
    case Action::Accounts:
        (void)ReadObjectArray<Account>(ar, NullObject::Rejected);
        break;
    case Action::StringList:
        (void)ReadStringList(ar);
        break;
    case Action::String:
        (void)ar.ReadString();
        break;
    case Action::Node:
        (void)ar.ReadObjectAs<Node>();
        break;
    // The first read registers an object of any class. The second then reads a reference that must
    // resolve to a FileEntry, which gives BadClass when the referenced object is a CNode.
    case Action::AnyThenEntry:
        (void)ar.ReadObject();
        (void)ar.ReadObjectAs<FileEntry>();
        break;
    }
}

// The same class record that opens kWorkspaceGolden, so damaged workspace cases can append their
// faulty rest.
Bytes WorkspaceHeader()
{
    return Image().Hex("FF FF 9A 01 0E 00").Ascii("CWorkspaceFile").Get();
}
// A complete first account: class record (class 1), object 2.
Bytes OneAccount()
{
    Image image;
    image.Hex("FF FF 09 42 0A 00").Ascii("CFTPServer");
    // Six one-unit strings and six zero numbers match the field counts Account::Store writes.
    for (int i = 0; i < 6; ++i)
        image.Str(u"s");
    for (int i = 0; i < 6; ++i)
        image.DWord(0);
    return image.Get();
}

std::vector<DamagedCase> DamagedCases()
{
    Bytes bodyRefNamesWorkspace = kWorkspaceGolden;
    bodyRefNamesWorkspace[0x2C] = 0x01; // 01 80: the body's class reference names CWorkspaceFile
    Bytes nested = Image().Hex("FF FF 01 00 05 00").Ascii("CNode").Get();
    // Each 01 80 pair starts another CNode child, so the chain runs five links past kMaxDepth, and
    // reading must stop with Generic before it reaches the closing null.
    for (int i = 0; i < ArchiveReader::kMaxDepth + 5; ++i)
        nested.insert(nested.end(), { 0x01, 0x80 });
    nested.insert(nested.end(), { 0x00, 0x00 });

    // The cases fall into groups. Wrong or unknown class names and types give BadClass, and counts
    // and lengths larger than the input give EndOfFile. References outside the map or of the wrong
    // kind give BadIndex, schema mismatches give BadSchema, and excessive nesting gives Generic.
    return {
        { "wrong_class_name",
            Image().Hex("FF FF 9A 01 0E 00").Ascii("CWorkspaceFilX").Hex("00 00 FF FE FF 00").Get(),
            Action::Workspace, ArchiveError::BadClass },
        { "class_name_of_64_bytes", Image().Hex("FF FF 9A 01 40 00").Repeat('A', 64).Get(), Action::Workspace,
            ArchiveError::BadClass },
        { "class_name_length_huge", Image().Hex("FF FF 9A 01 FF FF 41").Get(), Action::Workspace,
            ArchiveError::BadClass },
        { "unknown_object_class", Image().Hex("01 00 FF FF 01 00 05 00").Ascii("CNope").Get(),
            Action::Accounts, ArchiveError::BadClass },
        { "class_known_only_by_name_has_no_factory",
            Image().Append(WorkspaceHeader()).Hex("01 00 01 80").Get(), Action::Workspace,
            ArchiveError::BadClass },
        { "body_class_reference_names_other_class", bodyRefNamesWorkspace, Action::Workspace,
            ArchiveError::BadClass },
        { "object_of_other_class",
            Image().Append(WorkspaceHeader()).Hex("01 00 FF FF 09 42 0A 00").Ascii("CFTPServer").Get(),
            Action::Workspace, ArchiveError::BadClass },
        { "back_reference_to_object_of_other_class",
            Image().Hex("FF FF 01 00 05 00").Ascii("CNode").Hex("00 00 02 00").Get(), Action::AnyThenEntry,
            ArchiveError::BadClass },
        { "huge_count_big_form", Image().Hex("FF FF FF FF FF FE 00 41").Get(), Action::StringList,
            ArchiveError::EndOfFile },
        { "huge_count_qword_form", Image().Hex("FF FF FF FF FF FF FF FF FF FF FF FF FF 7F 00 41").Get(),
            Action::StringList, ArchiveError::EndOfFile },
        { "huge_object_count", Image().Append(WorkspaceHeader()).Hex("FF FF 00 00 00 10 00 00").Get(),
            Action::Workspace, ArchiveError::EndOfFile },
        { "huge_string_length", Image().Hex("FF FE FF FF FF FF FF FF FF 7F 41 00").Get(), Action::String,
            ArchiveError::EndOfFile },
        { "odd_unicode_length", Image().Hex("FF FE FF 02 41 00 42").Get(), Action::String,
            ArchiveError::EndOfFile },
        { "short_legacy_string", Image().Hex("05 41 42").Get(), Action::String, ArchiveError::EndOfFile },
        { "class_reference_beyond_map", Image().Append(WorkspaceHeader()).Hex("01 00 05 80").Get(),
            Action::Workspace, ArchiveError::BadIndex },
        { "class_reference_zero", Image().Hex("01 00 00 80").Get(), Action::Accounts,
            ArchiveError::BadIndex },
        { "big_class_reference_beyond_map", Image().Hex("01 00 FF 7F 05 00 00 80").Get(), Action::Accounts,
            ArchiveError::BadIndex },
        { "object_reference_beyond_map", Image().Hex("01 00 07 00").Get(), Action::Accounts,
            ArchiveError::BadIndex },
        { "object_reference_to_a_class", Image().Hex("02 00").Append(OneAccount()).Hex("01 00").Get(),
            Action::Accounts, ArchiveError::BadIndex },
        { "class_reference_to_an_object", Image().Hex("02 00").Append(OneAccount()).Hex("02 80").Get(),
            Action::Accounts, ArchiveError::BadIndex },
        { "null_where_an_object_is_required", Image().Append(WorkspaceHeader()).Hex("01 00 00 00").Get(),
            Action::Workspace, ArchiveError::BadIndex },
        { "object_tag_where_a_class_is_expected", Image().Hex("02 00 00 00").Get(), Action::Workspace,
            ArchiveError::BadIndex },
        { "newer_account_schema", Image().Hex("01 00 FF FF 0A 42 0A 00").Ascii("CFTPServer").Get(),
            Action::Accounts, ArchiveError::BadSchema },
        { "non_versionable_schema_differs", Image().Hex("FF FF 04 00 06 00").Ascii("CFixed").Get(),
            Action::Node, ArchiveError::BadSchema },
        { "nesting_too_deep", nested, Action::Node, ArchiveError::Generic },
    };
}

TEST(ArchiveDamaged, FailsWithTheRightError)
{
    for (const auto& c : DamagedCases()) {
        // Each case gets a fresh reader with the registry, so no index map or error carries over
        // from the previous case.
        ArchiveReader ar(c.bytes, &Registry());
        RunAction(ar, c.action);
        // The offset printed with a failure shows where the reader stopped, which locates a
        // mismatch in the bytes.
        EXPECT_EQ(ar.Error(), c.error) << c.name << " at offset " << ar.ErrorOffset();
    }
}

TEST(ArchiveDamaged, NestingBelowTheLimitIsRead)
{
    Bytes nested = Image().Hex("FF FF 01 00 05 00").Ascii("CNode").Get();
    // With the first object, this chain stays below kMaxDepth, so the same shape that fails above
    // the limit reads fully here.
    for (int i = 0; i < ArchiveReader::kMaxDepth - 2; ++i)
        nested.insert(nested.end(), { 0x01, 0x80 });
    nested.insert(nested.end(), { 0x00, 0x00 });
    ArchiveReader ar(nested, &Registry());
    EXPECT_NE(ar.ReadObjectAs<Node>(), nullptr);
    EXPECT_TRUE(ar.Ok() && ar.AtEnd());
}

TEST(ArchiveDamaged, EveryTruncationOfAGoldenImageIsEndOfFile)
{
    const struct {
        const char* name;
        Bytes image;
        Action action;
    } images[] = {
        { "workspace", kWorkspaceGolden, Action::Workspace },
        { "accounts", AccountsByHand(), Action::Accounts },
    };
    for (const auto& img : images) {
        // Every proper prefix is tried, from empty to one byte short. Each must fail with
        // EndOfFile and no other error, and must never report an offset past the cut.
        for (std::size_t cut = 0; cut < img.image.size(); ++cut) {
            const Bytes part(img.image.begin(), img.image.begin() + static_cast<std::ptrdiff_t>(cut));
            ArchiveReader ar(part, &Registry());
            RunAction(ar, img.action);
            ASSERT_EQ(ar.Error(), ArchiveError::EndOfFile) << img.name << " cut at " << cut;
            EXPECT_LE(ar.ErrorOffset(), cut);
        }
    }
}

TEST(ArchiveDamaged, ReadsAfterAnErrorReturnEmptyValues)
{
    // Three bytes are one short of a dword, so the first read fails with EndOfFile.
    const Bytes bytes = Image().Hex("01 00 00").Get();
    ArchiveReader ar(bytes);
    (void)ar.ReadDWord();
    ASSERT_EQ(ar.Error(), ArchiveError::EndOfFile);
    // After an error, reads return empty values. The offset stays at 0, so the failed dword
    // consumed nothing and the later reads did not advance either.
    EXPECT_EQ(ar.ReadString(), u"");
    EXPECT_EQ(ar.ReadWord(), 0);
    EXPECT_EQ(ar.Offset(), 0u);
}

} // namespace
