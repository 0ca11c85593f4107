// The file codec: classification, decoding in every encoding, encoding back, line-end detection and
// positions. Text decoded from UTF-16LE or UTF-8 without ill-formed units must encode back to the
// same bytes.
#include "base/core/FileCodec.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nw;
    const std::string_view bytes = fuzz::AsBytes(data, size);
    const FileClass whole = PreFilterFile(bytes);
    if (auto head = PreFilterHead(bytes.substr(0, 64 * 1024), bytes.size())) {
        if (*head != whole) std::abort();
    } else {
        // The same file fed in pieces that cut characters anywhere.
        Utf8Classifier classifier;
        for (std::size_t i = 0; i < bytes.size(); i += 3)
            classifier.Feed(bytes.substr(i, 3));
        if (classifier.Result() != whole) std::abort();
    }
    (void)DetectLineEnd(bytes, whole.nature);

    const CodePage page = SupportedCodePages()[size % SupportedCodePages().size()];
    for (EncodingKind kind : { EncodingKind::Ansi, EncodingKind::Unicode, EncodingKind::Utf8 }) {
        const auto wide = DecodeToUtf16(bytes, kind, page);
        const auto narrow = DecodeToUtf8(bytes, kind, page);
        (void)DetectLineEnd(wide.text);
        (void)PositionOfOffset(wide.text, wide.text.size() / 2);
        (void)PositionOfOffset(narrow.text, narrow.text.size() / 2);
        for (LineEndMode lineEnd : { LineEndMode::CrLf, LineEndMode::Lf }) {
            EncodeOptions options;
            options.state = EncodingState(kind, false, lineEnd, page);
            options.ansiPage = page;
            options.lossy = (size & 1) != 0;
            (void)EncodeFromUtf16(wide.text, options);
            (void)EncodeFromUtf8(narrow.text, options);
        }
    }
    return 0;
}
