// Find in Files reads every fixture as the editor opens it: the hit's line is the readable text.
#include "search/core/FileSearcher.h"

#include "support/EncodingFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

using namespace nw;

// Searches each fixture's raw bytes for its word and keeps the first hit's line. A file that reads
// as garbled text fails the starts_with check.
TEST(EncodingFixtures, FindInFilesShowsTheirHitLinesAsText)
{
    for (const auto& f : nw::testsupport::kEncodingFixtures) {
        SCOPED_TRACE(std::string(f.file));
        // Opened in binary mode so the bytes reach the searcher exactly as stored.
        std::ifstream in(nw::testsupport::EncodingFixturePath(f.file), std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        search::SearchOptions options;
        options.findText = std::u16string(f.word);
        // Sets the code page used for files that the searcher reads as ANSI.
        options.ansiPage = CodePage::Windows1252;
        const search::FileSearcher searcher(options);
        std::u16string line;
        const auto verdict
            = searcher.SearchFile(bytes, [&](std::size_t, std::size_t, std::u16string_view text) {
                  // Only the first reported hit is kept, and later hits are ignored.
                  if (line.empty()) line = std::u16string(text);
              });
        EXPECT_EQ(verdict, search::FileVerdict::Searched);
        EXPECT_TRUE(line.starts_with(f.line)) << "no readable hit line";
    }
}

} // namespace
