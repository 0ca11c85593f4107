// `nimbra-cli archive dump`: prints a stored archive blob as a list of recognised items with offsets.
#include "base/core/Archive.h"
#include "base/core/Utf16.h"
#include "cli/CliCommands.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nw::cli
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kUsage = "usage: nimbra-cli archive dump [--xor] FILE|-\n";

// An archive image does not describe itself: the same bytes may be a count, a number or part of a
// string. The dumper therefore walks the bytes and takes, at each offset, the first reading that
// leaves the following bytes recognisable too (a class record, a class reference, a string, the end).
// Object indices are estimated: a class record at offset 0 is a bare class (a record that writes its
// own class), every other class record or class reference starts an object, except a class reference
// right after an object start, which is the body naming its own class again.
class Dumper
{
public:
    // The span is neither copied nor owned, so the bytes must outlive the Dumper; each item
    // becomes one line on `out`.
    Dumper(std::span<const std::uint8_t> bytes, std::FILE* out)
        : m_b(bytes)
        , m_out(out)
    {
    }

    // Every Step moves at least one byte forward (a last lone byte is printed as hex), so the walk
    // ends; the closing line's offset equals the size.
    void Run()
    {
        std::size_t pos = 0;
        while (pos < m_b.size())
            pos = Step(pos);
        Line(pos, 0, "end, " + std::to_string(m_b.size()) + " bytes");
    }

private:
    // A parsed class record: its name, its schema word and its full length in bytes (6 header
    // bytes plus the name).
    struct ClassRecord {
        std::string name;
        std::uint16_t schema = 0;
        std::size_t size = 0;
    };
    // Where a string's characters are; they are decoded only when printed, so that looking ahead
    // stays cheap on long strings.
    struct Text {
        // at: offset of the first character; units: character count (16-bit units or single
        // bytes); size: bytes from the item's start, prefix included.
        std::size_t at = 0;
        std::size_t units = 0;
        std::size_t size = 0;
    };
    struct ClassRef {
        // The index the reference names, and the 2 or 6 bytes it takes.
        std::uint32_t index = 0;
        std::size_t size = 0;
    };

    [[nodiscard]] bool Has(std::size_t pos, std::size_t n) const
    {
        // Compares n with what remains, so pos + n cannot overflow.
        return pos <= m_b.size() && n <= m_b.size() - pos;
    }
    [[nodiscard]] std::uint16_t Word(std::size_t pos) const
    {
        return static_cast<std::uint16_t>(m_b[pos] | (m_b[pos + 1] << 8));
    }
    [[nodiscard]] std::uint32_t DWord(std::size_t pos) const
    {
        return Word(pos) | (static_cast<std::uint32_t>(Word(pos + 2)) << 16);
    }

    // Layout: FF FF, the schema word, the name-length word, then the name. Only names of 1 to 63
    // letters, digits or underscores count, so other data starting FF FF is not taken. For example
    // FF FF 01 00 04 00 'N' 'o' 't' 'e' is class Note, schema 1, 10 bytes.
    [[nodiscard]] std::optional<ClassRecord> ClassRecordAt(std::size_t pos) const
    {
        if (!Has(pos, 6) || Word(pos) != 0xFFFF) return std::nullopt;
        const std::size_t length = Word(pos + 4);
        if (length == 0 || length >= 64 || !Has(pos + 6, length)) return std::nullopt;
        ClassRecord record { std::string(reinterpret_cast<const char*>(&m_b[pos + 6]), length), Word(pos + 2),
            6 + length };
        for (const char c : record.name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return std::nullopt;
        return record;
    }

    // Only the Unicode form: FF FE FF and the length again.
    [[nodiscard]] std::optional<Text> UnicodeStringAt(std::size_t pos) const
    {
        if (!Has(pos, 4) || m_b[pos] != 0xFF || Word(pos + 1) != 0xFFFE) return std::nullopt;
        std::size_t at = pos + 3;
        // A length byte of 0xFF escapes to a word, and a word of 0xFFFF escapes to a 32-bit value.
        std::uint64_t length = m_b[at++];
        if (length == 0xFF) {
            if (!Has(at, 2)) return std::nullopt;
            length = Word(at);
            at += 2;
            if (length == 0xFFFF) {
                if (!Has(at, 4)) return std::nullopt;
                length = DWord(at);
                at += 4;
            }
        }
        // Dividing the remaining bytes avoids overflowing 2 * length; e.g. FF FE FF 02 41 00 42 00
        // gives 2 units at pos + 4 and a size of 8.
        if (length > (m_b.size() - at) / 2) return std::nullopt;
        const auto units = static_cast<std::size_t>(length);
        return Text { at, units, at + 2 * units - pos };
    }

    // A legacy single-byte string is taken only when it is printable and something recognisable follows.
    [[nodiscard]] std::optional<Text> AnsiStringAt(std::size_t pos, int depth) const
    {
        // `depth` bounds the lookahead: each single-byte string asks StructuralAt about what
        // follows with one less, so at most three chained strings are tried.
        if (depth <= 0 || !Has(pos, 1)) return std::nullopt;
        const std::size_t length = m_b[pos];
        // Lengths 0 and 1 are left to the number readings, and a leading 0xFF is never taken as a
        // length.
        if (length < 2 || length == 0xFF || !Has(pos + 1, length)) return std::nullopt;
        for (std::size_t i = 0; i < length; ++i) {
            const auto c = m_b[pos + 1 + i];
            // Refused: control bytes, DEL, and the five bytes to which Windows-1252, the decoding
            // used when printing, assigns no character.
            if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
                return std::nullopt;
        }
        if (!StructuralAt(pos + 1 + length, depth - 1)) return std::nullopt;
        return Text { pos + 1, length, 1 + length };
    }

    // There are two forms. A word with the top bit set (but not FFFF) carries a 15-bit index in 2
    // bytes. 7FFF followed by a 32-bit value with the top bit set carries a 31-bit index in 6
    // bytes. Either counts only when the index is already in m_classes, so a reference is found
    // only after its record; e.g. 01 80 names class #1.
    [[nodiscard]] std::optional<ClassRef> ClassRefAt(std::size_t pos) const
    {
        if (!Has(pos, 2)) return std::nullopt;
        const std::uint16_t word = Word(pos);
        ClassRef ref;
        if (word == 0x7FFF && Has(pos, 6) && (DWord(pos + 2) & 0x80000000u)) {
            ref = { DWord(pos + 2) & 0x7FFFFFFFu, 6 };
        } else if (word != 0xFFFF && (word & 0x8000)) {
            ref = { static_cast<std::uint32_t>(word & 0x7FFF), 2 };
        } else {
            return std::nullopt;
        }
        if (!m_classes.contains(ref.index)) return std::nullopt;
        return ref;
    }

    [[nodiscard]] bool StructuralAt(std::size_t pos, int depth = 3) const
    {
        // The end of the data counts as recognisable; the recursive single-byte check comes last,
        // after the cheap ones.
        return pos == m_b.size() || ClassRecordAt(pos) || UnicodeStringAt(pos) || ClassRefAt(pos)
            || AnsiStringAt(pos, depth);
    }

    std::size_t Step(std::size_t pos)
    {
        // Classes and objects share one numbering: each class record takes the next index and each
        // object start one more. A record at offset 0 is class #1 only; a later record is class #2
        // with object #3.
        if (const auto record = ClassRecordAt(pos)) {
            const std::uint32_t index = m_nextIndex++;
            m_classes[index] = record->name;
            std::string line = "class " + record->name + " schema " + std::to_string(record->schema) + " (#"
                + std::to_string(index) + ")";
            m_afterObjectStart = pos != 0;
            if (m_afterObjectStart) line += ", object #" + std::to_string(m_nextIndex++);
            Line(pos, 0, line);
            return pos + record->size;
        }
        if (const auto ref = ClassRefAt(pos)) {
            std::string line = "classref #" + std::to_string(ref->index) + " " + m_classes[ref->index];
            // Right after an object start, the reference is the body naming its class and opens
            // nothing. Otherwise it starts an object, and a reference straight after that one is
            // the object's own.
            if (m_afterObjectStart) {
                m_afterObjectStart = false;
            } else {
                line += ", object #" + std::to_string(m_nextIndex++);
                m_afterObjectStart = true;
            }
            Line(pos, 0, line);
            return pos + ref->size;
        }
        m_afterObjectStart = false;
        if (const auto s = UnicodeStringAt(pos)) {
            // The units are copied as stored, with no check for surrogate pairs.
            std::u16string text(s->units, u'\0');
            for (std::size_t i = 0; i < s->units; ++i)
                text[i] = static_cast<char16_t>(Word(s->at + 2 * i));
            Line(pos, 0, "string " + Quote(text));
            return pos + s->size;
        }
        if (const auto s = AnsiStringAt(pos, 3)) {
            const std::string_view bytes(reinterpret_cast<const char*>(&m_b[s->at]), s->units);
            Line(pos, 0, "ansi-string " + Quote(DecodeWindows1252(bytes)));
            return pos + s->size;
        }
        return StepNumbers(pos);
    }

    // Readings are tried in order, all but the last fallbacks only when the following bytes are
    // recognisable: a 16-bit count; FFFF plus a 32-bit count no larger than what remains; a 32-bit
    // number; a count followed by that many 32-bit numbers; then any 32-bit number, a word, or one
    // byte.
    std::size_t StepNumbers(std::size_t pos)
    {
        const std::size_t rest = m_b.size() - pos;
        if (rest >= 2 && Word(pos) != 0xFFFF && StructuralAt(pos + 2)) {
            Line(pos, 0, "count " + std::to_string(Word(pos)));
            return pos + 2;
        }
        if (rest >= 6 && Word(pos) == 0xFFFF && DWord(pos + 2) <= rest && StructuralAt(pos + 6)) {
            Line(pos, 0, "count " + std::to_string(DWord(pos + 2)));
            return pos + 6;
        }
        if (rest >= 4 && StructuralAt(pos + 4)) return Int32(pos, 0);
        // A count followed by that many 32-bit numbers (bookmark lines, for example).
        if (rest >= 6) {
            const std::size_t n = Word(pos);
            // n is capped by the remaining bytes, so 2 + 4 * n stays inside the data; e.g. 02 00,
            // eight bytes, then a class record print "count 2" and two indented int32 lines.
            if (n > 0 && n != 0xFFFF && n <= (rest - 2) / 4 && StructuralAt(pos + 2 + 4 * n)) {
                Line(pos, 0, "count " + std::to_string(n));
                std::size_t at = pos + 2;
                for (std::size_t i = 0; i < n; ++i)
                    at = Int32(at, 1);
                return at;
            }
        }
        if (rest >= 4) return Int32(pos, 0);
        if (rest >= 2) {
            Line(pos, 0, "word " + std::to_string(Word(pos)));
            return pos + 2;
        }
        char hex[8];
        // Only one byte is left at this point.
        std::snprintf(hex, sizeof hex, "%02x", m_b[pos]);
        Line(pos, 0, std::string("bytes ") + hex);
        return pos + 1;
    }

    std::size_t Int32(std::size_t pos, int indent)
    {
        const std::uint32_t raw = DWord(pos);
        std::string line = "int32 " + std::to_string(static_cast<std::int32_t>(raw));
        // Values below 0x10000 print in decimal only; e.g. FF FF FF FF prints "int32 -1
        // (0xffffffff)".
        if (raw >= 0x10000) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " (0x%08x)", raw);
            line += hex;
        }
        Line(pos, indent, line);
        return pos + 4;
    }

    // Backslash and double quote get a backslash, control characters become \xNN, and the result
    // is UTF-8 inside double quotes.
    static std::string Quote(std::u16string_view text)
    {
        std::u16string escaped;
        for (const char16_t c : text) {
            if (c == u'"' || c == u'\\') {
                escaped += u'\\';
                escaped += c;
            } else if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
                escaped += AsciiToUtf16(hex);
            } else {
                escaped += c;
            }
        }
        std::string quoted = "\"";
        AppendUtf16AsUtf8(escaped, quoted);
        quoted += '"';
        return quoted;
    }

    void Line(std::size_t pos, int indent, const std::string& text) const
    {
        // The offset takes at least four hex digits, then one space, then two spaces per indent
        // level.
        std::fprintf(m_out, "%04zx %*s%s\n", pos, indent * 2, "", text.c_str());
    }

    std::span<const std::uint8_t> m_b;
    std::FILE* m_out;
    std::uint32_t m_nextIndex = 1;
    // Maps each index to its class name; only class records fill it, and it decides which
    // references are valid.
    std::map<std::uint32_t, std::string> m_classes;
    // Set when the last item started an object, so that the next class reference is not counted as
    // another one.
    bool m_afterObjectStart = false;
};

// Stored blobs and workspace files are a few kilobytes; anything far larger is not one, and reading it
// whole (a stream that never ends) would only run out of memory.
constexpr std::size_t kMaxArchiveBytes = 64u << 20;

// Appends to `out` in 64 KiB blocks and stops before the total passes the limit; on a read error
// `why` takes errno's text. Standard input is read but never closed.
bool ReadAll(std::string_view path, Bytes& out, std::string& why)
{
    const bool useStdin = path == "-";
    std::FILE* f = useStdin ? stdin : std::fopen(std::string(path).c_str(), "rb");
    if (f == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (out.size() + n > kMaxArchiveBytes) {
            tooLarge = true;
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    const bool failed = tooLarge || std::ferror(f) != 0;
    if (tooLarge)
        why = "larger than 64 MiB, so not a stored archive";
    else if (failed)
        why = std::strerror(errno);
    if (!useStdin) std::fclose(f);
    return !failed;
}

// --help anywhere wins; a lone '-' is the path for standard input, any other word starting with
// '-' except --xor is an unknown option, and a second path is a usage error.
int Dump(Args args)
{
    bool xorFirst = false;
    std::optional<std::string_view> path;
    for (const auto arg : args) {
        if (IsHelp(arg)) {
            std::fputs(kUsage.data(), stdout);
            return kExitOk;
        }
        if (arg == "--xor") {
            xorFirst = true;
        } else if (arg.size() > 1 && arg.starts_with('-')) {
            std::fprintf(stderr, "nimbra-cli archive: unknown option '%.*s'\n%s",
                static_cast<int>(arg.size()), arg.data(), kUsage.data());
            return kExitUsage;
        } else if (path) {
            std::fputs(kUsage.data(), stderr);
            return kExitUsage;
        } else {
            path = arg;
        }
    }
    if (!path) {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
    }
    // Only a named file is checked; standard input is read as it comes.
    if (*path != "-") {
        if (const auto problem = CheckInputFile(*path); !problem.empty()) {
            std::fprintf(stderr, "nimbra-cli archive: %s\n", problem.c_str());
            return kExitFailure;
        }
    }
    Bytes bytes;
    std::string why;
    if (!ReadAll(*path, bytes, why)) {
        std::fprintf(stderr, "nimbra-cli archive: cannot read '%.*s': %s\n", static_cast<int>(path->size()),
            path->data(), why.c_str());
        return kExitFailure;
    }
    // With --xor, XorByOffset runs over the whole buffer before the walk.
    if (xorFirst) XorByOffset(bytes);
    Dumper(bytes, stdout).Run();
    // The exit is a failure when the buffered output cannot be flushed, for example to a closed
    // pipe.
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

} // namespace

// `dump` is the only subcommand; help as the first word prints the usage and succeeds, and
// anything else is a usage error.
int RunArchive(Args args)
{
    if (!args.empty() && IsHelp(args[0])) {
        std::fputs(kUsage.data(), stdout);
        return kExitOk;
    }
    if (args.empty() || args[0] != "dump") {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
    }
    return Dump(args.subspan(1));
}

} // namespace nw::cli
