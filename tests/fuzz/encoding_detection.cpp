// Which encoding a file opens in: the decision over the whole classification, the charset
// declarations at the start and the statistical detector, then the document loader on the same bytes.
#include "base/core/EncodingDetection.h"
#include "base/core/FileCodec.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentFile.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nw;
    const std::string_view bytes = fuzz::AsBytes(data, size);
    const std::string_view head = bytes.substr(0, kDetectionBytes);
    (void)DeclaredCodePage(head);
    (void)GuessCodePage(head);
    const FileClass fileClass = PreFilterFile(bytes);
    DetectionOptions options;
    options.plainAsciiIsAnsi = (size & 1) != 0;
    (void)DecideEncoding(fileClass, IsValidUtf8(bytes), head, options);

    documents::LoadOptions load;
    load.plainAsciiIsAnsi = options.plainAsciiIsAnsi;
    load.pieceBytes = 4096; // several pieces for inputs of a few KiB
    (void)documents::DecodeDocumentBytes(bytes, load);
    load.chosen = EncodingState(EncodingKind::Unicode);
    (void)documents::DecodeDocumentBytes(bytes, load);
    return 0;
}
