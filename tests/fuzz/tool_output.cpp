// A running tool's output turned into lines: the bytes arrive in reads of any size, yet the lines are
// the same as from one read of everything, and there is one line for each line break plus one for an
// unfinished last line. The first byte picks the read size. The fuzzer's inputs stay below the length
// at which a line without an end is cut, where the pieces of a line depend on the reads.
#include "app/core/ToolOutput.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t step = 1 + data[0] % 64;
    const std::string_view bytes = nw::fuzz::AsBytes(data + 1, size - 1);

    nw::app::ToolOutputLines whole;
    std::u16string once;
    whole.Add(bytes, once);
    whole.Finish(once);

    nw::app::ToolOutputLines pieces;
    std::u16string inReads;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        pieces.Add(bytes.substr(at, step), inReads);
    pieces.Finish(inReads);

    if (inReads != once) std::abort();
    const auto breaks = std::count(bytes.begin(), bytes.end(), '\n');
    const bool unfinished = !bytes.empty() && bytes.back() != '\n';
    if (std::count(once.begin(), once.end(), u'\n') != breaks + (unfinished ? 1 : 0)) std::abort();
    if (!once.empty() && once.back() != u'\n') std::abort();
    return 0;
}
