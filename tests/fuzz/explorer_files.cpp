// The Files pane's readers of the files it lists: an HTML file's title and an image's size, from the
// file's first bytes. A title is never empty and its blanks are run together: none at either end and
// never two in a row.
#include "fuzz/FuzzInput.h"
#include "workspace/core/ExplorerInsert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view head = nw::fuzz::AsBytes(data, size);
    if (const auto title = nw::workspace::ExtractHtmlTitle(head)) {
        if (title->empty() || title->front() == u' ' || title->back() == u' '
            || title->find(u"  ") != std::u16string::npos)
            std::abort();
    }
    (void)nw::workspace::ImageSizeFromHead(head);
    return 0;
}
