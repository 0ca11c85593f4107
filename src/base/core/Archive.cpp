// MFC persistent-object archive: little-endian numbers, counted strings and the class/object tag map.
#include "base/core/Archive.h"

#include <algorithm>
#include <array>

namespace nw
{
namespace
{

// Tags of the object map, as the format defines them.
constexpr std::uint16_t kNullTag = 0x0000;
// A word of 0xFFFF opens a new-class record: schema word, name length word, then the name bytes.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// In a one-word tag this bit marks a class reference, and the low 15 bits hold the index; for
// example, class index 3 is written as 0x8003.
constexpr std::uint16_t kClassTag = 0x8000;
// This word means a 32-bit tag follows. Indices from 0x7FFF upward always use this form, because
// they no longer fit beside the class bit.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
// In the 32-bit tag form this bit marks a class reference. ReadTag also widens a one-word class
// tag to this form, so it can decode both sizes in one place.
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::size_t kMaxClassName = 64; // a stored name must be shorter
// When a string's first byte is 0xFF, a following word with this value means the string is UTF-16,
// and its length is written again after it.
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;

// Windows-1252 for 0x80-0x9F; 0 marks the five undefined bytes, which keep their own value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

// The writer applies the same limits that ReadClassRecord enforces: 1 to 63 bytes, each printable
// ASCII other than space, so every name written can be read back.
bool IsWritableClassName(std::string_view name)
{
    return !name.empty() && name.size() < kMaxClassName
        && std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

} // namespace

// Callers turn the stored ArchiveError value into the message users see.
std::string_view ArchiveErrorText(ArchiveError error) noexcept
{
    switch (error) {
    case ArchiveError::EndOfFile:
        return "unexpected end of archive data";
    case ArchiveError::BadClass:
        return "unknown or unexpected class in archive";
    case ArchiveError::BadSchema:
        return "unsupported class schema in archive";
    case ArchiveError::BadIndex:
        return "invalid class or object reference in archive";
    case ArchiveError::Generic:
        return "archive data is damaged";
    }
    // Reached only for a value outside the enumerators, such as an integer cast into ArchiveError.
    return "archive error";
}

// Replacing in place keeps names unique, so Find's first match is the only match.
void ClassRegistry::Add(const ClassInfo& info, Factory factory)
{
    for (auto& entry : m_entries)
        if (entry.info.name == info.name) {
            entry = { info, factory };
            return;
        }
    m_entries.push_back({ info, factory });
}

// Linear search; a pointer returned here stays valid only until the next Add reallocates
// m_entries.
const ClassRegistry::Entry* ClassRegistry::Find(std::string_view name) const noexcept
{
    for (const auto& entry : m_entries)
        if (entry.info.name == name) return &entry;
    return nullptr;
}

// Each byte is XORed with the low 8 bits of its offset, so byte 256 is XORed with 0 again.
void XorByOffset(std::span<std::uint8_t> bytes) noexcept
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<std::uint8_t>(i & 0xFF);
}

std::vector<std::uint8_t> XorByOffsetCopy(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    XorByOffset(copy);
    return copy;
}

// Produces one UTF-16 unit per byte.
std::u16string DecodeWindows1252(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        // A byte outside 0x80-0x9F, or one whose table entry is 0, becomes the unit of the same
        // value; for example 0xE9 becomes U+00E9.
        const char16_t mapped = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : 0;
        out.push_back(mapped != 0 ? mapped : static_cast<char16_t>(b));
    }
    return out;
}

// ---- writer ----

void ArchiveWriter::WriteByte(std::uint8_t value)
{
    // Once an error is set, every wider write built on this appends nothing.
    if (Ok()) m_bytes.push_back(value);
}

// Little-endian: 0x1234 is written as 34 12.
void ArchiveWriter::WriteWord(std::uint16_t value)
{
    WriteByte(static_cast<std::uint8_t>(value));
    WriteByte(static_cast<std::uint8_t>(value >> 8));
}

void ArchiveWriter::WriteDWord(std::uint32_t value)
{
    WriteWord(static_cast<std::uint16_t>(value));
    WriteWord(static_cast<std::uint16_t>(value >> 16));
}

void ArchiveWriter::WriteQWord(std::uint64_t value)
{
    WriteDWord(static_cast<std::uint32_t>(value));
    WriteDWord(static_cast<std::uint32_t>(value >> 32));
}

// A count equal to an escape value is never written bare. For example, 0xFFFF is written as FF FF
// followed by the dword 0x0000FFFF, and 70000 goes the same way.
void ArchiveWriter::WriteCount(std::uint64_t count)
{
    if (count < 0xFFFF) {
        WriteWord(static_cast<std::uint16_t>(count));
        return;
    }
    WriteWord(0xFFFF);
    if (count < 0xFFFFFFFF) {
        WriteDWord(static_cast<std::uint32_t>(count));
        return;
    }
    WriteDWord(0xFFFFFFFF);
    WriteQWord(count);
}

// The 0xFF byte and the marker word together tell ReadString that the units are two bytes each.
void ArchiveWriter::WriteString(std::u16string_view text)
{
    WriteByte(0xFF);
    WriteWord(kUnicodeMarker);
    const std::uint64_t length = text.size();
    // After the marker the length is one byte below 0xFF, else 0xFF and a word below 0xFFFE (0xFFFE
    // itself would read back as a second marker in the legacy form), else 0xFF 0xFFFF and a dword.
    if (length < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<std::uint16_t>(length));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        if (length < 0xFFFFFFFF) {
            WriteDWord(static_cast<std::uint32_t>(length));
        } else {
            WriteDWord(0xFFFFFFFF);
            WriteQWord(length);
        }
    }
    // If the length prefix was dropped after a failure, the units are skipped too.
    if (!Ok()) return;
    m_bytes.reserve(m_bytes.size() + text.size() * 2);
    for (const char16_t unit : text)
        WriteWord(static_cast<std::uint16_t>(unit));
}

// Classes and objects share one index sequence. The reader rebuilds the same numbering by pushing
// one slot per new class and per new object, in the same order.
std::uint32_t ArchiveWriter::TakeIndex()
{
    return m_nextIndex++;
}

// Example: object index 5 becomes the word 0x0005, and class index 0x8000 becomes 7F FF followed
// by the dword 0x80008000.
void ArchiveWriter::WriteIndexTag(std::uint32_t index, bool isClass)
{
    if (index < kBigObjectTag) {
        WriteWord(static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index));
    } else {
        WriteWord(kBigObjectTag);
        WriteDWord(isClass ? (kBigClassTag | index) : index);
    }
}

// Classes are tracked by name alone, so a second ClassInfo with a known name writes a reference to
// the first record.
void ArchiveWriter::WriteClass(const ClassInfo& info)
{
    if (!Ok()) return;
    if (const auto known = m_classes.find(info.name); known != m_classes.end()) {
        WriteIndexTag(known->second, true);
        return;
    }
    if (!IsWritableClassName(info.name)) {
        Fail(ArchiveError::Generic);
        return;
    }
    WriteWord(kNewClassTag);
    WriteWord(info.schema);
    // The cast cannot truncate, because IsWritableClassName has limited the name to under 64
    // bytes.
    WriteWord(static_cast<std::uint16_t>(info.name.size()));
    for (const char c : info.name)
        WriteByte(static_cast<std::uint8_t>(c));
    // The index is taken only after the record is written, so a rejected name uses no index.
    m_classes.emplace(std::string(info.name), TakeIndex());
}

// The class goes first, so a new class takes its index before its first object does, matching the
// slot order in ReadObjectImpl.
void ArchiveWriter::WriteObject(const Serializable* object)
{
    if (!Ok()) return;
    if (object == nullptr) {
        WriteWord(kNullTag);
        return;
    }
    // Objects are identified by address, so writing the same pointer twice produces one body and
    // then a reference.
    if (const auto known = m_objects.find(object); known != m_objects.end()) {
        WriteIndexTag(known->second, false);
        return;
    }
    WriteClass(object->Class());
    if (!Ok()) return;
    // Registered before the body, so a body that refers back to its own object writes a reference.
    m_objects.emplace(object, TakeIndex());
    object->Store(*this);
}

// Only the first error is kept; later failures do not overwrite it.
void ArchiveWriter::Fail(ArchiveError error)
{
    if (!m_error) m_error = error;
}

// ---- reader ----

ArchiveReader::ArchiveReader(std::span<const std::uint8_t> bytes, const ClassRegistry* registry)
    : m_bytes(bytes)
    , m_registry(registry)
    , m_ansiDecoder(DecodeWindows1252)
{
    // Slot 0 stands for the null tag, so the first real entry gets index 1, as in the writer.
    m_slots.emplace_back();
}

// The offset recorded is the read position when the first error occurred.
void ArchiveReader::Fail(ArchiveError error)
{
    if (m_error) return;
    m_error = error;
    m_errorOffset = m_pos;
}

bool ArchiveReader::Need(std::size_t bytes)
{
    if (!Ok()) return false;
    if (bytes > Remaining()) {
        Fail(ArchiveError::EndOfFile);
        return false;
    }
    return true;
}

std::uint8_t ArchiveReader::ReadByte()
{
    // After any failure this returns 0 without moving, which is why reads after an error yield
    // empty values.
    if (!Need(1)) return 0;
    return m_bytes[m_pos++];
}

std::uint16_t ArchiveReader::ReadWord()
{
    if (!Need(2)) return 0;
    // Little-endian: the bytes 34 12 give 0x1234.
    const auto value = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return value;
}

std::uint32_t ArchiveReader::ReadDWord()
{
    // All four bytes are checked up front, so a short tail fails before either half is consumed.
    if (!Need(4)) return 0;
    const std::uint32_t low = ReadWord();
    return low | (static_cast<std::uint32_t>(ReadWord()) << 16);
}

std::uint64_t ArchiveReader::ReadQWord()
{
    if (!Need(8)) return 0;
    const std::uint64_t low = ReadDWord();
    return low | (static_cast<std::uint64_t>(ReadDWord()) << 32);
}

// Example: a count of 1000 with minElementBytes 4 and 100 bytes left fails, because 1000 > 100 /
// 4.
std::size_t ArchiveReader::ReadCount(std::size_t minElementBytes)
{
    std::uint64_t count = ReadWord();
    if (count == 0xFFFF) {
        count = ReadDWord();
        if (count == 0xFFFFFFFF) count = ReadQWord();
    }
    if (!Ok()) return 0;
    // The count is divided into Remaining() rather than multiplied by the element size, so a huge
    // stored count cannot overflow the test.
    if (minElementBytes > 0 && count > Remaining() / minElementBytes) {
        Fail(ArchiveError::EndOfFile);
        return 0;
    }
    return static_cast<std::size_t>(count);
}

// The legacy length after its first byte (already known to be 0xFF): a word, or 0xFFFF and a dword,
// or 0xFFFFFFFF and a qword.
std::uint64_t ArchiveReader::ReadLength(std::uint8_t first)
{
    // This is called with the raw byte that follows the Unicode marker, which may be a short
    // length on its own.
    if (first < 0xFF) return first;
    const std::uint16_t word = ReadWord();
    if (word < 0xFFFF) return word;
    const std::uint32_t dword = ReadDWord();
    if (dword < 0xFFFFFFFF) return dword;
    return ReadQWord();
}

std::u16string ArchiveReader::ReadString()
{
    std::size_t unitBytes = 1;
    std::uint64_t length = ReadByte();
    if (length == 0xFF) {
        const std::uint16_t word = ReadWord();
        if (word == kUnicodeMarker) {
            // The marker is followed by the length again, in the same variable form.
            unitBytes = 2;
            length = ReadLength(ReadByte());
        } else if (word < 0xFFFF) {
            length = word;
        } else {
            const std::uint32_t dword = ReadDWord();
            length = dword < 0xFFFFFFFF ? dword : ReadQWord();
        }
    }
    if (!Ok()) return {};
    // The division avoids overflowing length × 2. Example: with 10 bytes left, a Unicode length of
    // 6 fails because 6 > 10 / 2.
    if (length > Remaining() / unitBytes) {
        Fail(ArchiveError::EndOfFile);
        return {};
    }
    const auto count = static_cast<std::size_t>(length);
    const auto* data = m_bytes.data() + m_pos;
    m_pos += count * unitBytes;
    // The raw bytes go to the replaceable decoder, which is DecodeWindows1252 unless
    // SetAnsiDecoder changed it.
    if (unitBytes == 1) return m_ansiDecoder(std::string_view(reinterpret_cast<const char*>(data), count));
    std::u16string text(count, u'\0');
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}

ArchiveReader::Tag ArchiveReader::ReadTag()
{
    // Examples: word 0 is Null, 0x0005 is a reference to object 5, and 0x8003 is a reference to
    // class 3.
    const std::uint16_t word = ReadWord();
    if (!Ok()) return {};
    if (word == kNewClassTag) return { TagKind::NewClass, 0 };
    std::uint32_t tag = word;
    if (word == kBigObjectTag)
        tag = ReadDWord();
    else if (word & kClassTag)
        tag = kBigClassTag | (word & ~kClassTag);
    if (tag & kBigClassTag) return { TagKind::ClassRef, tag & ~kBigClassTag };
    if (tag == 0) return { TagKind::Null, 0 };
    return { TagKind::ObjectRef, tag };
}

bool ArchiveReader::ReadClassRecord(std::string& name, std::uint16_t& schema)
{
    schema = ReadWord();
    const std::uint16_t length = ReadWord();
    if (!Ok()) return false;
    // A length of 64 or more is rejected before any bytes are consumed, matching the writer's
    // limit.
    if (length >= kMaxClassName) {
        Fail(ArchiveError::BadClass);
        return false;
    }
    if (!Need(length)) return false;
    name.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
    m_pos += length;
    return true;
}

// A versionable class takes any stored schema, and the body receives that schema through Load.
bool ArchiveReader::SchemaAccepted(const ClassInfo& policy, std::uint16_t stored)
{
    if (policy.versionable || stored == policy.schema) return true;
    Fail(ArchiveError::BadSchema);
    return false;
}

// The returned pointer points into m_slots and is invalidated by the next push, so callers copy
// what they need first.
const ArchiveReader::Slot* ArchiveReader::SlotAt(std::uint32_t index, bool wantClass)
{
    // Index 0, an index not read yet, and a slot of the wrong kind all fail the same way.
    if (index == 0 || index >= m_slots.size() || m_slots[index].isClass != wantClass) {
        Fail(ArchiveError::BadIndex);
        return nullptr;
    }
    return &m_slots[index];
}

std::uint16_t ArchiveReader::ReadClass(const ClassInfo& expected)
{
    const Tag tag = ReadTag();
    if (!Ok()) return 0;
    switch (tag.kind) {
    case TagKind::NewClass: {
        std::string name;
        std::uint16_t schema = 0;
        if (!ReadClassRecord(name, schema)) return 0;
        if (name != expected.name) {
            Fail(ArchiveError::BadClass);
            return 0;
        }
        if (!SchemaAccepted(expected, schema)) return 0;
        // A missing registry or entry is allowed here. A later object of this class then fails in
        // ReadObjectImpl because it has no factory.
        const auto* entry = m_registry != nullptr ? m_registry->Find(name) : nullptr;
        m_slots.push_back({ true, std::move(name), schema, entry, nullptr });
        return schema;
    }
    case TagKind::ClassRef: {
        const Slot* slot = SlotAt(tag.index, true);
        if (slot == nullptr) return 0;
        if (slot->name != expected.name) {
            Fail(ArchiveError::BadClass);
            return 0;
        }
        return slot->schema;
    }
    case TagKind::Null:
    case TagKind::ObjectRef:
        break;
    }
    // Null or an object reference where a class is required.
    Fail(ArchiveError::BadIndex);
    return 0;
}

std::shared_ptr<Serializable> ArchiveReader::ReadObjectImpl(Accepts accepts, NullObject nulls)
{
    const Tag tag = ReadTag();
    if (!Ok()) return nullptr;
    const ClassRegistry::Entry* entry = nullptr;
    std::uint16_t schema = 0;
    switch (tag.kind) {
    case TagKind::Null:
        // With Allowed, a null tag returns nullptr and leaves the reader in its Ok state.
        if (nulls == NullObject::Rejected) Fail(ArchiveError::BadIndex);
        return nullptr;
    case TagKind::ObjectRef: {
        const Slot* slot = SlotAt(tag.index, false);
        if (slot == nullptr) return nullptr;
        if (accepts != nullptr && !accepts(*slot->object)) {
            Fail(ArchiveError::BadClass);
            return nullptr;
        }
        // A back-reference shares the existing object. For a self-reference this may be an object
        // whose Load has not finished.
        return slot->object;
    }
    case TagKind::NewClass: {
        std::string name;
        if (!ReadClassRecord(name, schema)) return nullptr;
        entry = m_registry != nullptr ? m_registry->Find(name) : nullptr;
        if (entry == nullptr) {
            Fail(ArchiveError::BadClass);
            return nullptr;
        }
        if (!SchemaAccepted(entry->info, schema)) return nullptr;
        // The class slot is pushed before the object's slot, mirroring WriteObject's call to
        // WriteClass before TakeIndex.
        m_slots.push_back({ true, std::move(name), schema, entry, nullptr });
        break;
    }
    case TagKind::ClassRef: {
        const Slot* slot = SlotAt(tag.index, true);
        if (slot == nullptr) return nullptr;
        entry = slot->entry;
        schema = slot->schema;
        break;
    }
    }
    // A class met only through ReadClass may have no factory; an abstract class has none either.
    auto object = (entry != nullptr && entry->factory != nullptr) ? entry->factory() : nullptr;
    if (object == nullptr || (accepts != nullptr && !accepts(*object))) {
        Fail(ArchiveError::BadClass);
        return nullptr;
    }
    // At most kMaxDepth (64) bodies may be loading at once; nested ReadObject calls inside Load
    // count toward this limit.
    if (m_depth >= kMaxDepth) {
        Fail(ArchiveError::Generic);
        return nullptr;
    }
    // The object is registered before its body is read, so a reference back to it inside Load
    // resolves, just as the writer registers before Store.
    m_slots.push_back({ false, {}, 0, nullptr, object });
    ++m_depth;
    object->Load(*this, schema);
    --m_depth;
    // On failure the slot is kept so later indices stay aligned, but the caller gets nullptr.
    return Ok() ? object : nullptr;
}

} // namespace nw
