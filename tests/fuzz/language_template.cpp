// The language-template loader over any bytes; a template that loads answers its own questions.
#include "documents/core/LanguageTemplate.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nw::documents;
    // The loader's result is used only through its value; an input that does not load ends the run
    // here with 0, like any other input.
    const auto result = ParseLanguageTemplate(nw::fuzz::AsBytes(data, size));
    if (!result.value) return 0;
    const LanguageTemplate& lex = *result.value;
    // Every keyword list index from 0 up to kKeywordListCount - 1 is asked for its text, and each
    // extension the template lists is asked back.
    for (int list = 0; list < kKeywordListCount; ++list)
        (void)lex.KeywordText(list);
    for (const auto& extension : lex.extensions)
        (void)lex.HasExtension(extension);
    (void)lex.Style(kDefaultStyle);
    // A set holding only this template is then searched by the template's own default extension
    // and asked for Default(0); the answers are not checked.
    LanguageTemplateSet set;
    set.Add(lex);
    (void)set.FindByExtension(lex.defaultExtension);
    (void)set.Default(0);
    return 0;
}
