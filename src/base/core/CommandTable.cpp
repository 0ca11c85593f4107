// Toolkit ids, key normalisation and the consistency check run over every command table.
#include "base/core/CommandTable.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <map>
#include <set>

namespace nw
{

// For id 100 the result is 100 whatever menuId holds. For id 40000 with menuId 32000 it is 32000.
// For id 40000 with menuId 0 it is 0.
std::int32_t ToolkitIdOf(const CommandInfo& info) noexcept
{
    if (info.id.value > 0 && info.id.value <= kMaxMenuId) return info.id.value;
    if (info.menuId > 0 && info.menuId <= kMaxMenuId) return info.menuId;
    return 0;
}

// For example, "shift+ctrl+b" splits into "shift", "ctrl" and "b" and becomes "Ctrl+Shift+B". In
// "Ctrl++" the second '+' arrives while the current part is empty, so it becomes the key itself.
std::u16string NormalizeKey(std::u16string_view key)
{
    // Split at '+'; a '+' that starts a part is the key itself ("Ctrl++").
    std::vector<std::u16string> parts;
    std::u16string current;
    for (const char16_t c : key) {
        if (c == u'+' && !current.empty()) {
            parts.emplace_back(TrimView(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.emplace_back(TrimView(current));
    // A key made only of '+' characters never reaches this point; blank input gives an empty
    // string.
    if (parts.empty()) return {};
    std::u16string main = parts.back();
    parts.pop_back();
    constexpr std::u16string_view kOrder[] = { u"Ctrl", u"Alt", u"Shift", u"Meta" };
    // The set orders modifiers by their kOrder position and drops repeats, so "Ctrl+Ctrl+X"
    // becomes "Ctrl+X". Every unknown modifier maps to 99, which sorts last and prints as a single
    // "?".
    std::set<int> modifiers;
    for (const auto& p : parts) {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (EqualsNoCase(p, kOrder[i])) found = i;
        if (found < 0 && EqualsNoCase(p, u"Control")) found = 0;
        modifiers.insert(found < 0 ? 99 : found);
    }
    std::u16string out;
    for (int m : modifiers) {
        out += m == 99 ? u"?" : std::u16string(kOrder[m]);
        out += u'+';
    }
    // A one-letter key is upper case; a named key keeps an initial capital only.
    if (main.size() == 1) {
        main[0] = ToUpper(main[0]);
    } else if (!main.empty()) {
        // A named key such as "pageDOWN" becomes "Pagedown".
        main = ToLower(main);
        main[0] = ToUpper(main[0]);
    }
    return out + main;
}

// The maps span all tables, so an id or key that two different tables share is reported too.
std::vector<std::u16string> CheckCommandTables(
    std::span<const NamedCommandTable> tables, const StringTable& strings, bool requirePrompt)
{
    std::vector<std::u16string> problems;
    std::map<std::int32_t, std::u16string_view> ids;
    std::map<std::int32_t, std::int32_t> toolkitIds;
    std::map<std::pair<KeyScope, std::u16string>, std::int32_t> keys;
    for (const auto& table : tables) {
        for (const auto& row : table.rows) {
            const std::u16string where = std::u16string(table.name) + u": " + ToU16(row.id.value);
            // The message names the table that first claimed the id.
            if (auto [it, fresh] = ids.emplace(row.id.value, table.name); !fresh)
                problems.push_back(where + u" duplicates an id of " + std::u16string(it->second));
            const std::int32_t toolkitId = ToolkitIdOf(row);
            if (toolkitId == 0) {
                problems.push_back(where + u" has no toolkit id");
            } else if (row.id.value > kMaxMenuId) {
                if (auto [it, fresh] = toolkitIds.emplace(toolkitId, row.id.value); !fresh)
                    problems.push_back(
                        where + u" maps to toolkit id " + ToU16(toolkitId) + u" of " + ToU16(it->second));
            }
            if (!row.key.empty()) {
                const auto k = std::make_pair(row.scope, NormalizeKey(row.key));
                // A key bound twice to the same command, for example listed in two tables, is not
                // a problem; only a different command in the same scope is reported.
                if (auto [it, fresh] = keys.emplace(k, row.id.value); !fresh && it->second != row.id.value)
                    problems.push_back(
                        where + u" binds " + k.second + u" already bound to " + ToU16(it->second));
            }
            // The prompt is taken from the string whose id equals the command number.
            if (requirePrompt && PromptPart(strings.Get(StrId { row.id.value })).empty())
                problems.push_back(where + u" has no status prompt");
        }
    }
    // An alternative id must not be another command's own number.
    for (const auto& [toolkitId, id] : toolkitIds)
        if (ids.contains(toolkitId))
            problems.push_back(
                u"toolkit id " + ToU16(toolkitId) + u" of " + ToU16(id) + u" is also a command number");
    // An empty list means the tables are consistent.
    return problems;
}

} // namespace nw
