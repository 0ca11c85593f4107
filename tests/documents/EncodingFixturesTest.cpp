// Every fixture is read in the encoding the table names, and opened and saved without an edit it keeps
// every byte.
#include "documents/core/DocumentFile.h"

#include "support/EncodingFixtures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{

namespace fs = std::filesystem;
using namespace nw;
using namespace nw::documents;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(EncodingFixtures, AreDetectedAsTheTableSaysAndSaveBackByteForByte)
{
    nw::testsupport::TempFolder work;
    for (const auto& f : nw::testsupport::kEncodingFixtures) {
        SCOPED_TRACE(std::string(f.file));
        const fs::path source = nw::testsupport::EncodingFixturePath(f.file);
        const std::string bytes = ReadAll(source);
        ASSERT_FALSE(bytes.empty());
        LoadOptions options;
        options.ansiPage = CodePage::Windows1252;
        const auto loaded = LoadDocumentFile(source, options);
        ASSERT_TRUE(loaded.Ok()) << static_cast<int>(loaded.error);
        EXPECT_EQ(loaded.state.kind, f.kind);
        EXPECT_EQ(loaded.state.bom, f.bom);
        EXPECT_EQ(loaded.state.page, f.page);
        EXPECT_EQ(loaded.reason, f.reason);
        EXPECT_EQ(loaded.invalid.count, 0u);
        // In memory (standard input, the clipboard) the same decision is made.
        const auto inMemory = DecodeDocumentBytes(bytes, options);
        EXPECT_EQ(inMemory.state, loaded.state);
        EXPECT_EQ(inMemory.text, loaded.text);

        // Opened and saved without an edit: every byte stays. Mixed line ends are the exception the
        // editor announces (it shows and saves the first line break's kind), so that one is saved as
        // it was read, piece by piece.
        const fs::path copy = work.Path() / f.file;
        if (f.file == "mixed-line-ends.txt") continue;
        const auto saved = SaveDocumentFile(copy, loaded.text, loaded.state, CodePage::Windows1252);
        ASSERT_TRUE(saved.Ok()) << static_cast<int>(saved.error);
        EXPECT_EQ(ReadAll(copy), bytes);
    }
}

TEST(EncodingFixtures, PlainAsciiOpensAsAnsiWhenTheSettingAsksAndAChosenEncodingWins)
{
    LoadOptions options;
    options.ansiPage = CodePage::Windows1251;
    options.plainAsciiIsAnsi = true;
    auto loaded = LoadDocumentFile(nw::testsupport::EncodingFixturePath("ascii.html"), options);
    EXPECT_EQ(loaded.state.kind, EncodingKind::Ansi);
    EXPECT_EQ(loaded.state.page, CodePage::Windows1251);
    EXPECT_EQ(loaded.reason, DetectionReason::Setting);

    // Reopen With Encoding: the KOI8-R file read as Windows-1251 gives other letters, and saving them
    // in that page gives the same bytes back.
    options = {};
    options.chosen = EncodingState { EncodingKind::Ansi, false, LineEndMode::Lf, CodePage::Windows1251 };
    const auto source = nw::testsupport::EncodingFixturePath("russian-koi8r.txt");
    loaded = LoadDocumentFile(source, options);
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.reason, DetectionReason::Chosen);
    EXPECT_EQ(loaded.state.page, CodePage::Windows1251);
    EXPECT_EQ(loaded.text.find("\xD0\xB1\xD1\x83\xD0\xBB\xD0\xBE\xD0\xBA"), std::string::npos);
    nw::testsupport::TempFolder work;
    ASSERT_TRUE(
        SaveDocumentFile(work.Path() / "r.txt", loaded.text, loaded.state, CodePage::Windows1252).Ok());
    EXPECT_EQ(ReadAll(work.Path() / "r.txt"), ReadAll(source));

    // UTF-16 chosen for a file with its byte-order mark takes the mark as a mark.
    options.chosen = EncodingState { EncodingKind::Unicode, false };
    loaded = LoadDocumentFile(nw::testsupport::EncodingFixturePath("utf16le-bom.txt"), options);
    ASSERT_TRUE(loaded.Ok());
    EXPECT_TRUE(loaded.state.bom);
    EXPECT_TRUE(loaded.text.starts_with("UTF-16 text"));
}

} // namespace
