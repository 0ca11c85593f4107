// Find in Files with and without the literal prefilter: the input's first byte picks the options,
// the find text runs up to the first NUL and the rest is the file. Both searches must report the
// same hits, and the file's verdict must not depend on the prefilter.
#include "fuzz/FuzzInput.h"
#include "search/core/FileSearcher.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

struct Hit {
    std::size_t line;
    std::size_t column;
    std::u16string text;
    bool operator==(const Hit&) const = default;
};

std::vector<Hit> Search(const nw::search::SearchOptions& options, std::string_view file, bool& searched)
{
    const nw::search::FileSearcher searcher(options);
    std::vector<Hit> hits;
    searched = searcher.SearchFile(file, [&](std::size_t line, std::size_t column, std::u16string_view text) {
        hits.push_back({ line, column, std::u16string(text) });
    }) == nw::search::FileVerdict::Searched;
    return hits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nw;
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view rest = fuzz::AsBytes(data + 1, size - 1);
    const std::size_t split = rest.find('\0');
    if (split == std::string_view::npos) return 0;

    search::SearchOptions options;
    options.findText = fuzz::AsText(rest.substr(0, split));
    if (options.findText.empty()) return 0;
    options.matchCase = flags & 1;
    options.wholeWords = flags & 2;
    options.regularExpression = !(flags & 4); // patterns are the prefilter's main business
    static constexpr CodePage pages[]
        = { kDefaultAnsiCodePage, CodePage::Windows1251, CodePage::Iso8859_7, CodePage::Ibm866 };
    options.ansiPage = pages[(flags >> 3) & 3];
    const std::string_view file = rest.substr(split + 1);

    bool searchedWith = false, searchedWithout = false;
    options.literalPrefilter = true;
    const std::vector<Hit> with = Search(options, file, searchedWith);
    options.literalPrefilter = false;
    const std::vector<Hit> without = Search(options, file, searchedWithout);
    if (searchedWith != searchedWithout || with != without) std::abort();
    return 0;
}
