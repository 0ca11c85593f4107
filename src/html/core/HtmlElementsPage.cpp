// What the "HTML Elements" options page does with the tag definitions, apart from drawing them.
#include "html/core/HtmlElementsPage.h"

#include "base/core/Utf16.h"

namespace nw::html
{

// KeyAt fills key and pair for index i and returns false past the last definition, which ends the
// walk; only the keys are kept, in the store's order.
std::vector<std::u16string> HtmlElementsPage::Lines()
{
    std::vector<std::u16string> lines;
    std::u16string key;
    TagPair pair;
    for (std::size_t i = 0; m_store.KeyAt(i, key, pair); ++i)
        lines.push_back(key);
    return lines;
}

std::optional<std::size_t> HtmlElementsPage::InitialLine()
{
    const auto lines = Lines();
    if (lines.empty()) return std::nullopt;
    constexpr std::u16string_view kPrefix = u"key";
    // The pre-selection must be longer than "key" itself, so "key" alone or any other text leaves
    // the first line selected. For example "keyta" looks for "ta" and stops at the first key
    // starting with "TA", such as "TABLE".
    if (m_preselection.size() > kPrefix.size() && std::u16string_view(m_preselection).starts_with(kPrefix)) {
        const std::u16string_view wanted = std::u16string_view(m_preselection).substr(kPrefix.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].size() >= wanted.size()
                && EqualsNoCase(std::u16string_view(lines[i]).substr(0, wanted.size()), wanted))
                return i;
    }
    return 0;
}

TagPair HtmlElementsPage::FieldsFor(std::size_t line)
{
    std::u16string key;
    TagPair pair;
    (void)m_store.KeyAt(line, key, pair);
    return pair;
}

void HtmlElementsPage::StoreFields(std::size_t line, std::u16string open, std::u16string close)
{
    (void)m_store.SetPair(line, { std::move(open), std::move(close) });
}

bool HtmlElementsPage::Apply(std::error_code& error)
{
    const bool saved = m_store.Save(error);
    // Cleared whether or not the save succeeded.
    m_preselection.clear();
    return saved;
}

} // namespace nw::html
