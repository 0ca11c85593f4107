// User tools: storage in the settings, menu items, placeholders and argument splitting.
#include "app/core/UserTools.h"

#include "app/core/ToolCommands.h"
#include "base/core/Pattern.h"
#include "base/core/Utf16.h"

#include <algorithm>
#include <array>

namespace nw::app
{
namespace
{

namespace fs = std::filesystem;

// The order of these values must match kFieldNames in ValueName, which indexes that array by the
// enum's numeric value.
enum class Field { Name, Program, Arguments, Folder, Capture, Pattern, FileGroup, LineGroup, ColumnGroup };

// Stored names count tools from 1 while the index counts from 0, so index 0 with Field::Pattern
// gives "Tool1Pattern".
std::u16string ValueName(std::size_t index, Field field)
{
    static constexpr std::array<std::u16string_view, 9> kFieldNames { u"Name", u"Program", u"Arguments",
        u"Folder", u"Capture", u"Pattern", u"FileGroup", u"LineGroup", u"ColumnGroup" };
    return u"Tool" + ToU16(static_cast<std::int64_t>(index + 1))
        + std::u16string(kFieldNames[static_cast<int>(field)]);
}

// An absent value reads as empty, and the caller treats an empty Program as no tool. A value
// longer than kMaxToolFieldLength UTF-16 units is cut to that length.
std::u16string ReadField(const ISettingsStore& store, std::size_t index, Field field)
{
    auto value = ReadString(store, kToolsSection, ValueName(index, field), u"");
    if (value.size() > kMaxToolFieldLength) value.resize(kMaxToolFieldLength);
    return value;
}

// `defaultValue` is only handed to ReadInt. A stored number outside -1..kMaxOutputGroup becomes -1
// (none), not the default.
std::int32_t ReadGroup(const ISettingsStore& store, std::size_t index, Field field, std::int32_t defaultValue)
{
    const auto group = ReadInt(store, kToolsSection, ValueName(index, field), defaultValue);
    return group >= -1 && group <= kMaxOutputGroup ? group : -1;
}

std::u16string PathText(const fs::path& path)
{
    return Utf8ToUtf16(path.string());
}

// Names match without regard to case. `known` ends up false only when no name matches, which tells
// ExpandPlaceholders to keep the original text.
std::u16string PlaceholderValue(std::u16string_view name, const ToolContext& context, bool& known)
{
    known = true;
    const auto& path = context.filePath;
    if (EqualsNoCase(name, u"FilePath")) return PathText(path);
    if (EqualsNoCase(name, u"FileDir")) return PathText(path.parent_path());
    if (EqualsNoCase(name, u"FileName")) return PathText(path.filename());
    if (EqualsNoCase(name, u"FileTitle")) return PathText(path.stem());
    // The extension keeps its dot, so "a.txt" gives ".txt" and then "txt". A file without an
    // extension gives "".
    if (EqualsNoCase(name, u"FileExt")) {
        const auto ext = PathText(path.extension());
        return ext.empty() ? ext : ext.substr(1);
    }
    // A line or column of 0 (no document) or below gives "", not "0".
    if (EqualsNoCase(name, u"Line")) return context.line > 0 ? ToU16(context.line) : std::u16string();
    if (EqualsNoCase(name, u"Column")) return context.column > 0 ? ToU16(context.column) : std::u16string();
    if (EqualsNoCase(name, u"SelText")) return context.selectedText;
    known = false;
    return {};
}

std::u16string_view ToolString(StrId id)
{
    return TextIn(ToolStrings(), id);
}

} // namespace

// Count is clamped to 0..kMaxUserTools before anything else is read. Skipped slots close up, so a
// stored Tool3 can load at index 1, and the next save renumbers it. Capture counts as on unless a
// 0 is stored.
std::vector<UserTool> LoadUserTools(const ISettingsStore& store)
{
    const auto count = std::clamp<std::int32_t>(
        ReadInt(store, kToolsSection, u"Count", 0), 0, static_cast<std::int32_t>(kMaxUserTools));
    std::vector<UserTool> tools;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        UserTool tool;
        tool.program = ReadField(store, i, Field::Program);
        if (tool.program.empty()) continue;
        tool.name = ReadField(store, i, Field::Name);
        tool.arguments = ReadField(store, i, Field::Arguments);
        tool.folder = ReadField(store, i, Field::Folder);
        tool.captureOutput = ReadInt(store, kToolsSection, ValueName(i, Field::Capture), 1) != 0;
        tool.pattern = ReadField(store, i, Field::Pattern);
        tool.fileGroup = ReadGroup(store, i, Field::FileGroup, 0);
        tool.lineGroup = ReadGroup(store, i, Field::LineGroup, 1);
        tool.columnGroup = ReadGroup(store, i, Field::ColumnGroup, 2);
        tools.push_back(std::move(tool));
    }
    return tools;
}

// Every value in the section is removed first, so fields of a removed tool cannot linger. Tools
// past kMaxUserTools are dropped, and Count records how many were written.
void SaveUserTools(ISettingsStore& store, std::span<const UserTool> tools)
{
    for (const auto& name : store.Names(kToolsSection))
        store.Remove(kToolsSection, name);
    const auto count = std::min(tools.size(), kMaxUserTools);
    store.Set(kToolsSection, u"Count", static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto& tool = tools[i];
        store.Set(kToolsSection, ValueName(i, Field::Name), tool.name);
        store.Set(kToolsSection, ValueName(i, Field::Program), tool.program);
        store.Set(kToolsSection, ValueName(i, Field::Arguments), tool.arguments);
        store.Set(kToolsSection, ValueName(i, Field::Folder), tool.folder);
        store.Set(kToolsSection, ValueName(i, Field::Capture), std::int32_t { tool.captureOutput ? 1 : 0 });
        store.Set(kToolsSection, ValueName(i, Field::Pattern), tool.pattern);
        store.Set(kToolsSection, ValueName(i, Field::FileGroup), tool.fileGroup);
        store.Set(kToolsSection, ValueName(i, Field::LineGroup), tool.lineGroup);
        store.Set(kToolsSection, ValueName(i, Field::ColumnGroup), tool.columnGroup);
    }
    store.Flush();
}

// The checks run in this order and the first failure is the message returned. A blank-only name or
// program is refused. Lengths count UTF-16 units.
std::optional<std::u16string> ValidateUserTool(const UserTool& tool)
{
    if (TrimView(tool.name).empty()) return u"Please enter a name for the tool.";
    if (TrimView(tool.program).empty()) return u"Please enter the program the tool runs.";
    for (const auto* field : { &tool.name, &tool.program, &tool.arguments, &tool.folder, &tool.pattern })
        if (field->size() > kMaxToolFieldLength) return u"A field of the tool is too long.";
    for (const auto group : { tool.fileGroup, tool.lineGroup, tool.columnGroup })
        if (group < -1 || group > kMaxOutputGroup) return u"Group numbers go from -1 (none) to 8.";
    // The pattern must compile, and it needs a file group; line and column groups may still be -1.
    if (!tool.pattern.empty()) {
        if (!Pattern::Compile(tool.pattern)) return u"The output pattern is not a valid regular expression.";
        if (tool.fileGroup < 0) return u"An output pattern needs the number of its file group.";
    }
    return std::nullopt;
}

// Returns the new tool's index, or nothing when the list is full. The tool is not validated here.
std::optional<std::size_t> AddUserTool(std::vector<UserTool>& tools, UserTool tool)
{
    if (tools.size() >= kMaxUserTools) return std::nullopt;
    tools.push_back(std::move(tool));
    return tools.size() - 1;
}

// An out-of-range index removes nothing but still yields a selection. Example: with 3 tools,
// removing index 2 leaves 2 tools and returns min(2, 1) = 1, the new last tool.
std::optional<std::size_t> RemoveUserTool(std::vector<UserTool>& tools, std::size_t index)
{
    if (index < tools.size()) tools.erase(tools.begin() + static_cast<std::ptrdiff_t>(index));
    if (tools.empty()) return std::nullopt;
    return std::min(index, tools.size() - 1);
}

// Example: with 4 tools, index 1 and delta -5 give clamp(-4, 0, 3) = 0. Inserting after the erase
// is valid because the target never exceeds the shortened size.
std::size_t MoveUserTool(std::vector<UserTool>& tools, std::size_t index, int delta)
{
    if (index >= tools.size()) return index;
    const auto target = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(index) + delta, 0, std::ssize(tools) - 1));
    auto moved = std::move(tools[index]);
    tools.erase(tools.begin() + static_cast<std::ptrdiff_t>(index));
    tools.insert(tools.begin() + static_cast<std::ptrdiff_t>(target), std::move(moved));
    return target;
}

std::optional<ToolProblem> FirstToolProblem(std::span<const UserTool> tools)
{
    for (std::size_t i = 0; i < tools.size(); ++i)
        if (auto problem = ValidateUserTool(tools[i])) return ToolProblem { i, std::move(*problem) };
    return std::nullopt;
}

// Index 0 maps to 30246 and index 10 to 30256; index 11 or more has no command.
std::optional<CmdId> ToolCommandId(std::size_t index) noexcept
{
    if (index >= kMaxUserTools) return std::nullopt;
    return CmdId { cmd::ToolListFirst.value + static_cast<std::int32_t>(index) };
}

// This is the inverse of ToolCommandId. Ids outside 30246..30256 belong to no tool.
std::optional<std::size_t> ToolIndexOf(CmdId id) noexcept
{
    if (id < cmd::ToolListFirst || id > cmd::ToolListLast) return std::nullopt;
    return static_cast<std::size_t>(id.value - cmd::ToolListFirst.value);
}

// While the menus are being customised no tool is listed, so only the disabled placeholder
// appears, carrying the range's first id.
std::vector<ToolMenuItem> ToolMenuItems(std::span<const UserTool> tools, bool customizing)
{
    std::vector<ToolMenuItem> items;
    if (!customizing) {
        for (std::size_t i = 0; i < tools.size() && i < kMaxUserTools; ++i)
            items.push_back({ *ToolCommandId(i), tools[i].name, true });
    }
    if (items.empty())
        items.push_back({ cmd::ToolListFirst, std::u16string(ToolString(str::UserToolList)), false });
    return items;
}

std::u16string ExpandPlaceholders(std::u16string_view text, const ToolContext& context)
{
    std::u16string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find(u"$(", pos);
        // Setting `close` to npos when there is no "$(" lets the single check below end the loop.
        const auto close = open == std::u16string_view::npos ? open : text.find(u')', open + 2);
        if (close == std::u16string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        bool known = false;
        auto value = PlaceholderValue(text.substr(open + 2, close - open - 2), context, known);
        out.append(known ? std::u16string_view(value) : text.substr(open, close + 1 - open));
        pos = close + 1;
    }
    out.append(text.substr(std::min(pos, text.size())));
    return out;
}

// Example: say "a b" \"x "" gives four words: say, a b, "x and an empty word. A quoted part joins
// adjacent text, so a"b c"d gives "ab cd". An unclosed quote runs to the end of the line.
std::vector<std::u16string> SplitArguments(std::u16string_view line)
{
    std::vector<std::u16string> words;
    std::u16string current;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        // \" is checked before a plain quote, so it is a literal quote even inside a quoted part.
        if (c == u'\\' && i + 1 < line.size() && line[i + 1] == u'"') {
            current += u'"';
            inWord = true;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && IsSpace(c)) {
            if (inWord) words.push_back(std::move(current));
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(current));
    return words;
}

// The program is expanded but never split. Arguments are split first and then expanded word by
// word, so a $(FilePath) containing blanks stays one argv entry.
ToolLaunch BuildToolLaunch(const UserTool& tool, const ToolContext& context, const fs::path& fallbackFolder)
{
    ToolLaunch launch;
    launch.argv.push_back(ExpandPlaceholders(tool.program, context));
    for (const auto& word : SplitArguments(tool.arguments))
        launch.argv.push_back(ExpandPlaceholders(word, context));
    const auto folder = ExpandPlaceholders(tool.folder, context);
    // An expanded folder wins over the document's folder, which wins over `fallbackFolder`. A
    // folder that expands to "" counts as empty.
    if (!folder.empty())
        launch.folder = fs::path(Utf16ToUtf8(folder));
    else if (!context.filePath.empty())
        launch.folder = context.filePath.parent_path();
    else
        launch.folder = fallbackFolder;
    return launch;
}

OutputTool OutputToolOf(const UserTool& tool, const fs::path& workingFolder)
{
    return { tool.name, tool.pattern, tool.fileGroup, tool.lineGroup, tool.columnGroup, workingFolder };
}

} // namespace nw::app
