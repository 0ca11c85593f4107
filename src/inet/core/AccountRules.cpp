// The rules of the FTP Accounts editor.
#include "inet/core/AccountRules.h"

#include "base/core/Utf16.h"
#include "inet/core/InetStrings.h"

namespace nw::inet
{

// Dialog mode refuses nine characters; page mode refuses the same nine plus ':' and ';'.
std::u16string_view RefusedNameChars(EditorMode mode) noexcept
{
    // The page also keeps ':' and ';' out: the options sheet stores names in lists that use them.
    return mode == EditorMode::Dialog ? u"<>?*/\\|\"'" : u"<>?*/\\|\"':;";
}

std::u16string RefusedNameMessage(EditorMode mode)
{
    std::u16string list;
    // Joins the characters with single blanks, giving "< > ? ..." for the message text.
    for (char16_t c : RefusedNameChars(mode)) {
        if (!list.empty()) list += u' ';
        list += c;
    }
    return FormatInet(str::NameSymbols, list);
}

bool IsRefusedNameChar(char16_t c, EditorMode mode) noexcept
{
    return RefusedNameChars(mode).find(c) != std::u16string_view::npos;
}

NameProblem CheckAccountName(
    const CFTPServerColl& accounts, std::size_t index, std::u16string_view name, EditorMode mode)
{
    // Checks run in a fixed order: a name that is blank after trimming is Empty before any
    // character or duplicate check.
    if (TrimView(name).empty()) return NameProblem::Empty;
    for (char16_t c : name)
        if (IsRefusedNameChar(c, mode)) return NameProblem::RefusedChar;
    // Comparison ignores case and skips the account at `index`, so renaming "Home" to "HOME"
    // passes, while a new account named "home" beside it is a Duplicate.
    for (std::size_t i = 0; i < accounts.GetSize(); ++i)
        if (i != index && EqualsNoCase(accounts.At(i)->m_strName, name)) return NameProblem::Duplicate;
    return NameProblem::None;
}

std::u16string MessageFor(NameProblem problem, EditorMode mode)
{
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return std::u16string(InetStr(str::EmptyName));
    case NameProblem::RefusedChar:
        return RefusedNameMessage(mode);
    case NameProblem::Duplicate:
        return std::u16string(InetStr(str::DuplicateName));
    }
    // Reached only for a value outside the enumerators; it yields an empty message.
    return {};
}

namespace
{

std::optional<std::int64_t> ParseNumber(std::u16string_view text)
{
    // Digits only: "21x" or "-1" is not a port.
    const auto trimmed = TrimView(text);
    // At most twelve digits keep the value below 10^12, far inside int64, so the loop cannot
    // overflow.
    if (trimmed.empty() || trimmed.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (char16_t c : trimmed) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

std::optional<std::uint16_t> ParsePort(std::u16string_view text)
{
    const auto value = ParseNumber(text);
    // "0" and "65536" are refused; "21" gives 21.
    if (!value || *value < 1 || *value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint32_t> ParseBlockSize(std::u16string_view text)
{
    const auto value = ParseNumber(text);
    // Only 256 to 32768 inclusive is accepted.
    if (!value || *value < kMinBlockSize || *value > kMaxBlockSize) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::u16string UniqueNewName(const CFTPServerColl& accounts, std::u16string_view base)
{
    std::u16string name(base);
    // FindByName ignores case, so with "New Server" and "new server 2" taken, the result is "New
    // Server 3".
    for (int n = 2; accounts.FindByName(name); ++n)
        name = std::u16string(base) + u' ' + ToU16(n);
    return name;
}

} // namespace nw::inet
