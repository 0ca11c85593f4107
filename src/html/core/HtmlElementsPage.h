// What the "HTML Elements" options page does with the tag definitions, apart from drawing them.
#pragma once

#include "html/core/TagDefinitionStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::html
{

// The page lists the definition keys in file order (upper case, unsorted) and edits the selected
// key's open and close texts as stored, escapes visible. The panel calls these and shows the results.
class HtmlElementsPage
{
public:
    explicit HtmlElementsPage(TagDefinitionStore& store)
        : m_store(store)
    {
    }

    // The help system opens the page at one element with the text "key" + the element's key; the
    // text stays until Apply.
    void SetPreselection(std::u16string preselection) { m_preselection = std::move(preselection); }
    [[nodiscard]] const std::u16string& Preselection() const noexcept { return m_preselection; }

    [[nodiscard]] std::vector<std::u16string> Lines();
    // The line selected when the page opens: the first line whose key begins with the pre-selected
    // key (letter case ignored, as a list box finds a line), else the first line; nothing when the
    // list is empty.
    [[nodiscard]] std::optional<std::size_t> InitialLine();
    // The texts the two edit fields show for a line.
    [[nodiscard]] TagPair FieldsFor(std::size_t line);
    // Either field lost the focus: both are read back into the selected line's pair, which the
    // commands use at once.
    void StoreFields(std::size_t line, std::u16string open, std::u16string close);
    // Writes the definitions and forgets the pre-selection.
    bool Apply(std::error_code& error);

private:
    TagDefinitionStore& m_store;
    std::u16string m_preselection;
};

} // namespace nw::html
