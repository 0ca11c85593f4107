// The process-wide string registry and the two formatting styles of the editor's messages.
#include "base/core/StringTable.h"

#include "base/core/Utf16.h"

#include <string>
#include <unordered_map>

namespace nw
{

// Maps an id's number to its text; the views point into the subsystems' own tables, so those
// tables must outlive every lookup.
struct StringTable::Impl {
    std::unordered_map<std::int32_t, std::u16string_view> texts;
};

StringTable::StringTable()
    : m_impl(new Impl)
{
}

// A function-local static: the table is built on first use, and C++ makes that construction
// thread-safe.
StringTable& StringTable::Instance()
{
    static StringTable table;
    return table;
}

// Each entry is copied into the map, so an id that is already present takes the text of the latest
// table registered.
void StringTable::Register(StringTableView table)
{
    for (const auto& entry : table)
        m_impl->texts[entry.id.value] = entry.text;
}

// An unknown id gives an empty view, which a caller cannot tell from an empty text; Has makes that
// distinction.
std::u16string_view StringTable::Get(StrId id) const noexcept
{
    const auto it = m_impl->texts.find(id.value);
    return it == m_impl->texts.end() ? std::u16string_view {} : it->second;
}

bool StringTable::Has(StrId id) const noexcept
{
    return m_impl->texts.contains(id.value);
}

// A linear scan that returns the first entry with the id, so the table needs no order and, of
// duplicate ids, the earliest wins.
std::u16string_view TextIn(StringTableView table, StrId id) noexcept
{
    for (const auto& entry : table)
        if (entry.id == id) return entry.text;
    return {};
}

std::u16string_view LoadStr(StrId id) noexcept
{
    return StringTable::Instance().Get(id);
}

std::u16string_view LoadStr(std::int32_t id) noexcept
{
    return LoadStr(StrId { id });
}

// Without a newline, find gives npos and substr(0, npos) keeps the whole string, so "Open a file"
// is all prompt; "Open a file\nOpen" gives "Open a file".
std::u16string_view PromptPart(std::u16string_view s) noexcept
{
    return s.substr(0, s.find(u'\n'));
}

// Takes what follows the first newline and cuts it at the next one: "P\nT\nName" gives "T", "\nT"
// gives "T", and "P" alone gives an empty view.
std::u16string_view TooltipPart(std::u16string_view s) noexcept
{
    const auto nl = s.find(u'\n');
    return nl == std::u16string_view::npos ? std::u16string_view {} : PromptPart(s.substr(nl + 1));
}

// One pass over the format: only a '%' plus one digit 1..9 with a matching argument is replaced;
// everything else is copied. With {"a", "b"}, "%1 of %3" gives "a of %3".
std::u16string FormatString(std::u16string_view format, std::initializer_list<std::u16string_view> args)
{
    std::u16string out;
    out.reserve(format.size() + 32);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        // Only one digit is read, so "%12" is the first argument followed by "2".
        if (c == u'%' && i + 1 < format.size() && format[i + 1] >= u'1' && format[i + 1] <= u'9') {
            const std::size_t index = format[i + 1] - u'1';
            if (index < args.size()) {
                out += args.begin()[index];
                // Steps over the digit so it is not copied after the argument.
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

namespace
{

struct FieldSpec {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
};

// When the body is wider than the width, fill is negative and the body is appended whole, never
// cut. Width 5 with '0' turns "-42" into "-0042"; with '-', "ab" becomes "ab   ".
void Pad(std::u16string& out, std::u16string_view body, const FieldSpec& f)
{
    const int fill = f.width - static_cast<int>(body.size());
    if (fill > 0 && !f.left) {
        // Zero padding goes after a sign.
        if (f.zero && !body.empty() && body[0] == u'-') {
            out.push_back(u'-');
            out.append(fill, u'0');
            out.append(body.substr(1));
            return;
        }
        out.append(fill, f.zero ? u'0' : u' ');
    }
    out.append(body);
    if (fill > 0 && f.left) out.append(fill, u' ');
}

// Builds digits from the least significant one by inserting at the front; the do-while makes zero
// print as "0".
std::u16string Digits(std::uint64_t v, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string s;
    do {
        s.insert(s.begin(), static_cast<char16_t>(digits[v % base]));
        v /= base;
    } while (v != 0);
    return s;
}

// A missing or string argument counts as 0. The magnitude of a negative %d is taken by unsigned
// negation, so INT64_MIN needs no signed overflow.
std::u16string FormatNumber(const FormatArg* arg, char16_t conv, const FieldSpec& f)
{
    std::int64_t v = 0;
    if (arg)
        if (const auto* n = std::get_if<std::int64_t>(arg)) v = *n;
    std::u16string body;
    bool negative = false;
    if (conv == u'd' || conv == u'i') {
        negative = v < 0;
        body
            = Digits(negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), 10, false);
    } else if (conv == u'u') {
        // %u of a 32-bit value prints it unsigned, as printf would.
        const std::uint64_t u
            = (v < 0 && v >= INT32_MIN) ? static_cast<std::uint32_t>(v) : static_cast<std::uint64_t>(v);
        body = Digits(u, 10, false);
    } else {
        // A negative value in 32-bit range prints its 32-bit pattern (-1 gives "ffffffff"); lower
        // values print their 64-bit pattern.
        const std::uint64_t u
            = (v < 0 && v >= INT32_MIN) ? static_cast<std::uint32_t>(v) : static_cast<std::uint64_t>(v);
        body = Digits(u, 16, conv == u'X');
    }
    // Precision counts digits only, because the sign is added after: "%.4d" of -7 gives "-0007".
    if (f.precision >= 0 && static_cast<int>(body.size()) < f.precision)
        body.insert(0, static_cast<std::size_t>(f.precision) - body.size(), u'0');
    if (negative) body.insert(body.begin(), u'-');
    return body;
}

} // namespace

// Walks the format once; next counts consumed arguments and only fields that print an argument
// advance it, so an unknown field does not shift the arguments after it.
std::u16string FormatPrintf(std::u16string_view format, std::span<const FormatArg> args)
{
    std::u16string out;
    out.reserve(format.size() + 64);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out.push_back(format[i]);
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == u'%') {
            out.push_back(u'%');
            i = j;
            continue;
        }
        FieldSpec f;
        // Flags may repeat in any order and either sets its flag.
        for (; j < format.size() && (format[j] == u'-' || format[j] == u'0'); ++j)
            (format[j] == u'-' ? f.left : f.zero) = true;
        // Reading stops once the width reaches 10000; digits left over then stand where the
        // conversion is expected, and the field prints as written.
        for (; j < format.size() && IsDigit(format[j]) && f.width < 10000; ++j)
            f.width = f.width * 10 + (format[j] - u'0');
        // A '.' with no digits gives precision 0, as in printf.
        if (j < format.size() && format[j] == u'.') {
            f.precision = 0;
            for (++j; j < format.size() && IsDigit(format[j]) && f.precision < 10000; ++j)
                f.precision = f.precision * 10 + (format[j] - u'0');
        }
        // Size prefixes are skipped without effect, since every integer arrives as int64.
        if (format.substr(j).starts_with(u"I64")) j += 3;
        while (j < format.size() && (format[j] == u'l' || format[j] == u'h'))
            ++j;
        // A field cut off by the end of the format is copied as written and formatting ends.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        const char16_t conv = format[j];
        // Null when the arguments have run out; each case then prints its own default.
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        switch (conv) {
        // An integer argument prints as its decimal text; no argument prints an empty text padded
        // to the width. The zero flag is dropped so texts pad with spaces.
        case u's': {
            std::u16string_view text;
            std::u16string number;
            if (arg) {
                if (const auto* s = std::get_if<std::u16string_view>(arg)) {
                    text = *s;
                } else {
                    number = ToU16(std::get<std::int64_t>(*arg));
                    text = number;
                }
            }
            if (f.precision >= 0 && text.size() > static_cast<std::size_t>(f.precision))
                text = text.substr(0, f.precision);
            f.zero = false;
            Pad(out, text, f);
            ++next;
            break;
        }
        // Without an integer argument this prints '?'; an integer is cut to one UTF-16 unit.
        case u'c': {
            char16_t ch = u'?';
            if (arg)
                if (const auto* n = std::get_if<std::int64_t>(arg)) ch = static_cast<char16_t>(*n);
            f.zero = false;
            Pad(out, std::u16string_view(&ch, 1), f);
            ++next;
            break;
        }
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
            // As in printf, a precision turns off the zero flag: "%05.3d" of 7 gives "  007".
            if (f.precision >= 0) f.zero = false;
            Pad(out, FormatNumber(arg, conv, f), f);
            ++next;
            break;
        default:
            // Not a field we know: print it as written.
            out.append(format.substr(i, j - i + 1));
            break;
        }
        // Leaves i on the conversion, which the loop's ++i then passes.
        i = j;
    }
    return out;
}

} // namespace nw
