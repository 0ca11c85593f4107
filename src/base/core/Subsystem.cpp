// Setting rows, and the merge of the subsystems' descriptors into menus and toolbars.
#include "base/core/Subsystem.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace nw
{

// The decimal text here is the form CheckSettingRows parses back.
SettingRow RowOf(const SettingKey<std::int32_t>& key)
{
    return { key.section, key.name, SettingKind::Int, ToU16(key.defaultValue) };
}

SettingRow RowOf(const SettingKey<std::u16string_view>& key)
{
    return { key.section, key.name, SettingKind::String, std::u16string(key.defaultValue) };
}

// A binary row carries no default text, whatever the key's default holds.
SettingRow RowOf(const SettingKey<Bytes>& key)
{
    return { key.section, key.name, SettingKind::Binary, {} };
}

// Searches in list order, then table order, then row order, and returns the first match as a
// pointer into that subsystem's table; null when no row has the id.
const CommandInfo* FindCommandIn(SubsystemList subsystems, CmdId id) noexcept
{
    for (const auto* subsystem : subsystems)
        for (const auto& table : subsystem->commands)
            for (const auto& row : table.rows)
                if (row.id == id) return &row;
    return nullptr;
}

// Copies each table's descriptor (its name and view), not the rows it points to.
std::vector<NamedCommandTable> CommandTablesOf(SubsystemList subsystems)
{
    std::vector<NamedCommandTable> tables;
    for (const auto* subsystem : subsystems)
        tables.insert(tables.end(), subsystem->commands.begin(), subsystem->commands.end());
    return tables;
}

// Only a table's first id is checked, so a table whose first id is known is skipped whole, and an
// empty table is never registered.
void RegisterStringsOf(SubsystemList subsystems, StringTable& table)
{
    for (const auto* subsystem : subsystems)
        for (const auto strings : subsystem->strings)
            // A table's first text tells whether it is in already: registering twice is harmless but
            // would make a second start-up path (tests, the command-line tool) pay for it again.
            if (!strings.empty() && !table.Has(strings.front().id)) table.Register(strings);
}

namespace
{

// Widens each byte to one UTF-16 unit, enough for the ASCII menu ids that reports name.
std::u16string Ascii(std::string_view text)
{
    return { text.begin(), text.end() };
}

// Lives for one MergeMenus call: the constructor groups every entry by menu id and sorts each
// group, and Merge builds each declared menu, recursing through Items and ItemOf for submenus.
// m_built holds every menu and submenu id already built, so an id yields at most one menu.
class MenuMerger
{
public:
    MenuMerger(SubsystemList subsystems, const MenuTexts& texts, std::vector<MenuProblem>* problems)
        : m_subsystems(subsystems)
        , m_texts(texts)
        , m_problems(problems)
    {
        // The entries stay pointers into the descriptors; stable_sort keeps list order among
        // entries with equal group and order.
        for (const auto* subsystem : subsystems)
            for (const auto& entry : subsystem->menuEntries)
                m_entries[entry.menu].push_back(&entry);
        for (auto& [menu, entries] : m_entries)
            std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
                return a->group != b->group ? a->group < b->group : a->order < b->order;
            });
    }

    // Declared menus are placed by order, ties keeping list order; the second declaration of an id
    // is reported and dropped.
    std::vector<Menu> Merge()
    {
        std::vector<const MenuDeclaration*> declared;
        for (const auto* subsystem : m_subsystems)
            for (const auto& menu : subsystem->menus)
                declared.push_back(&menu);
        std::stable_sort(declared.begin(), declared.end(),
            [](const auto* a, const auto* b) { return a->order < b->order; });
        std::vector<Menu> menus;
        for (const auto* menu : declared) {
            if (!m_built.insert(menu->id).second) {
                Report(u"menu " + Ascii(menu->id) + u" is declared twice");
                continue;
            }
            menus.push_back({ menu->id, std::u16string(menu->title), Items(menu->id) });
        }
        // m_built also holds the ids of submenus reached from a menu, so only entries whose menu
        // was never built are reported.
        for (const auto& [menu, entries] : m_entries)
            if (!m_built.contains(menu))
                Report(u"entries for menu " + Ascii(menu) + u", which nothing declares");
        return menus;
    }

private:
    // A separator goes only between two kept items of different groups, and skipped entries are
    // not counted, so none leads the menu: groups 1, 1, 2 give a, b, separator, c.
    std::vector<MenuItem> Items(std::string_view menu)
    {
        std::vector<MenuItem> items;
        const auto found = m_entries.find(menu);
        if (found == m_entries.end()) return items;
        const MenuContribution* previous = nullptr;
        for (const auto* entry : found->second) {
            auto item = ItemOf(*entry);
            if (!item) continue;
            if (previous && previous->group != entry->group)
                items.push_back({ .kind = MenuItemKind::Separator });
            items.push_back(std::move(*item));
            previous = entry;
        }
        return items;
    }

    // CmdId{} means no command; a nonzero command found in no subsystem drops the entry. Any entry
    // with a known command gets its status prompt, which a slot or window submenu may replace with
    // a prompt of its own.
    std::optional<MenuItem> ItemOf(const MenuContribution& entry)
    {
        const CommandInfo* row
            = entry.command == CmdId {} ? nullptr : FindCommandIn(m_subsystems, entry.command);
        if (entry.command != CmdId {} && !row) {
            Report(
                u"menu " + Ascii(entry.menu) + u" names the unknown command " + ToU16(entry.command.value));
            return std::nullopt;
        }
        MenuItem item;
        item.command = entry.command;
        item.id = entry.id;
        if (row) item.prompt = std::u16string(PromptPart(LoadStr(PromptStringOf(entry.command))));
        switch (entry.kind) {
        case MenuEntryKind::Command:
            if (!row) {
                Report(u"menu " + Ascii(entry.menu) + u" has a command entry without a command");
                return std::nullopt;
            }
            item.kind = MenuItemKind::Command;
            item.toolkitId = ToolkitIdOf(*row);
            item.check = row->kind;
            item.text = LabelOf(*row);
            item.key = row->key;
            return item;
        case MenuEntryKind::Submenu:
            item.kind = MenuItemKind::Submenu;
            item.text = TitleOf(entry, row);
            // An id already built (a top-level menu or another submenu) is reported and the entry
            // dropped; this also keeps a submenu that opens itself from recursing without end.
            if (!m_built.insert(entry.id).second) {
                Report(u"submenu " + Ascii(entry.id) + u" is opened twice");
                return std::nullopt;
            }
            item.items = Items(entry.id);
            return item;
        // Its items stay empty and its id is not added to m_built; windowFilled tells the window
        // to fill it.
        case MenuEntryKind::WindowSubmenu:
            item.kind = MenuItemKind::Submenu;
            item.windowFilled = true;
            item.text = TitleOf(entry, row);
            if (!entry.prompt.empty()) item.prompt = std::u16string(entry.prompt);
            return item;
        case MenuEntryKind::Slot:
            item.kind = MenuItemKind::Slot;
            item.text = TitleOf(entry, row);
            if (!entry.prompt.empty()) item.prompt = std::u16string(entry.prompt);
            return item;
        }
        return std::nullopt;
    }

    // The caller's label hook overrides everything; otherwise the row's menu text, else the
    // tooltip half of the string numbered like the command.
    std::u16string LabelOf(const CommandInfo& row) const
    {
        if (m_texts.label) return m_texts.label(row);
        if (!row.menuText.empty()) return std::u16string(row.menuText);
        return std::u16string(TooltipPart(LoadStr(StrId { row.id.value })));
    }

    // A title of its own wins; with no title and no command the label is empty.
    std::u16string TitleOf(const MenuContribution& entry, const CommandInfo* row) const
    {
        if (!entry.title.empty() || !row) return std::u16string(entry.title);
        return LabelOf(*row);
    }

    StrId PromptStringOf(CmdId id) const
    {
        return m_texts.promptString ? m_texts.promptString(id) : StrId { id.value };
    }

    // The problem list is optional; with a null pointer reports are discarded.
    void Report(std::u16string text)
    {
        if (m_problems) m_problems->push_back({ std::move(text) });
    }

    SubsystemList m_subsystems;
    // A reference to the caller's texts, valid because the merger lives only within MergeMenus.
    const MenuTexts& m_texts;
    std::vector<MenuProblem>* m_problems;
    std::map<std::string_view, std::vector<const MenuContribution*>> m_entries;
    std::set<std::string_view> m_built;
};

} // namespace

std::vector<Menu> MergeMenus(
    SubsystemList subsystems, const MenuTexts& texts, std::vector<MenuProblem>* problems)
{
    return MenuMerger(subsystems, texts, problems).Merge();
}

// Keeps only the named toolbar's entries, sorts them by (group, order) with ties in list order,
// and inserts a separator (only toolbar set, so CmdId{} and no slot) between groups: groups 0, 0,
// 1 give a, b, separator, c.
std::vector<ToolbarContribution> MergeToolbar(SubsystemList subsystems, std::string_view toolbar)
{
    std::vector<ToolbarContribution> entries;
    for (const auto* subsystem : subsystems)
        for (const auto& entry : subsystem->toolbarEntries)
            if (entry.toolbar == toolbar) entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.group != b.group ? a.group < b.group : a.order < b.order;
    });
    std::vector<ToolbarContribution> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && entries[i].group != entries[i - 1].group) out.push_back({ .toolbar = toolbar });
        out.push_back(entries[i]);
    }
    return out;
}

// The key is folded with ToLower, so "View/Width" and "view/width" collide. A row without a name,
// or with an Int default that does not parse, is reported and still checked for a duplicate.
std::vector<std::u16string> CheckSettingRows(SubsystemList subsystems)
{
    std::vector<std::u16string> problems;
    std::map<std::u16string, std::u16string_view> seen; // "section/name" folded → subsystem
    for (const auto* subsystem : subsystems) {
        for (const auto& row : subsystem->settings) {
            const std::u16string where = std::u16string(row.section) + u"/" + std::u16string(row.name);
            if (row.name.empty())
                problems.push_back(std::u16string(subsystem->name) + u": a setting without a name");
            std::int64_t number = 0;
            if (row.kind == SettingKind::Int && !ParseInt(row.defaultText, number))
                problems.push_back(where + u" has a default that is not a number");
            // emplace never replaces, so the report names the first subsystem that declared the
            // setting.
            if (auto [it, fresh] = seen.emplace(ToLower(where), subsystem->name); !fresh)
                problems.push_back(where + u" of " + std::u16string(subsystem->name) + u" is declared by "
                    + std::u16string(it->second) + u" too");
        }
    }
    return problems;
}

} // namespace nw
