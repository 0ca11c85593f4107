// Reader and writer of the MFC persistent-object archive format: numbers, counts, strings, tagged objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nw
{

// Why a read or write failed. The numbers are stored in logs and mapped to messages: never renumber.
enum class ArchiveError : std::int32_t {
    // The data ends before the item does; also a count or length larger than the rest of the data.
    EndOfFile = 1,
    // An unknown or unexpected class name, a name of 64 bytes or more, a class without a factory.
    BadClass = 2,
    // A non-versionable class stored with another schema.
    BadSchema = 3,
    // A class or object reference to nothing or to the wrong kind of entry, or null where required.
    BadIndex = 4,
    // Anything else: nesting too deep, a class name that cannot be stored.
    Generic = 5,
};

// A short English description, for diagnostics and nimbra-cli.
[[nodiscard]] std::string_view ArchiveErrorText(ArchiveError error) noexcept;

// A class as stored in the archive. The name is ASCII, 1 to 63 bytes, and must outlive every archive
// that uses it (class infos are static constants). The stored schema is the low 16 bits only; a
// versionable class reads any stored schema and hands it to the object, a non-versionable one accepts
// only its own.
struct ClassInfo {
    std::string_view name;
    std::uint16_t schema = 0;
    bool versionable = true;
};

class ArchiveWriter;
class ArchiveReader;

// An object that can be written with ArchiveWriter::WriteObject and read with ArchiveReader::ReadObject.
class Serializable
{
public:
    virtual ~Serializable() = default;
    [[nodiscard]] virtual const ClassInfo& Class() const noexcept = 0;
    virtual void Store(ArchiveWriter& ar) const = 0;
    // `schema` is the schema stored with the object's class. A body that finds its data unacceptable
    // calls ar.Fail(...); reads after a failure return empty values.
    virtual void Load(ArchiveReader& ar, std::uint16_t schema) = 0;
};

// The classes a reader may create, by stored name.
class ClassRegistry
{
public:
    using Factory = std::shared_ptr<Serializable> (*)();
    struct Entry {
        ClassInfo info;
        Factory factory = nullptr;
    };

    // A later entry with the same name replaces the earlier one.
    void Add(const ClassInfo& info, Factory factory);
    template <class T> void Add(const ClassInfo& info)
    {
        Add(info, []() -> std::shared_ptr<Serializable> { return std::make_shared<T>(); });
    }
    [[nodiscard]] const Entry* Find(std::string_view name) const noexcept;

private:
    std::vector<Entry> m_entries;
};

// Byte i ^= i mod 256, in place; the same call undoes it. Used for blobs kept in the settings store.
void XorByOffset(std::span<std::uint8_t> bytes) noexcept;
[[nodiscard]] std::vector<std::uint8_t> XorByOffsetCopy(std::span<const std::uint8_t> bytes);

// Decodes the bytes of a legacy single-byte string. The default is Windows-1252, where the five
// undefined bytes map to the code points of the same value so that they survive a round trip.
using AnsiDecoder = std::function<std::u16string(std::string_view bytes)>;
[[nodiscard]] std::u16string DecodeWindows1252(std::string_view bytes);

// Builds an archive image in memory. Errors are sticky: after the first one nothing more is written
// and Error() tells what happened; the image is then incomplete.
class ArchiveWriter
{
public:
    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteDWord(std::uint32_t value);
    void WriteInt32(std::int32_t value) { WriteDWord(static_cast<std::uint32_t>(value)); }
    void WriteQWord(std::uint64_t value);
    // A 16-bit count, or 0xFFFF and a 32-bit count (0xFFFFFFFF and a 64-bit count beyond that).
    void WriteCount(std::uint64_t count);
    // Always the Unicode form: FF FE FF, the length in UTF-16 units, the units.
    void WriteString(std::u16string_view text);

    // A new-class record the first time, a class reference after that.
    void WriteClass(const ClassInfo& info);
    // Null, a back-reference to an object already written, or its class, then its body. The object is
    // known by its address: it must stay alive while the writer is in use.
    void WriteObject(const Serializable* object);

    void Fail(ArchiveError error);
    [[nodiscard]] bool Ok() const noexcept { return !m_error.has_value(); }
    [[nodiscard]] std::optional<ArchiveError> Error() const noexcept { return m_error; }

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }
    [[nodiscard]] std::vector<std::uint8_t> TakeBytes() noexcept { return std::move(m_bytes); }

private:
    void WriteIndexTag(std::uint32_t index, bool isClass);
    std::uint32_t TakeIndex();

    std::vector<std::uint8_t> m_bytes;
    std::map<std::string, std::uint32_t, std::less<>> m_classes;
    std::unordered_map<const Serializable*, std::uint32_t> m_objects;
    std::uint32_t m_nextIndex = 1; // index 0 stands for null
    std::optional<ArchiveError> m_error;
};

enum class NullObject { Allowed, Rejected };

// Parses an archive image. Nothing in the image is trusted: counts and lengths are checked against the
// bytes that remain before anything is allocated, references against the entries read so far, and
// object nesting is bounded. Errors are sticky: after the first one every read returns an empty value
// and Error()/ErrorOffset() tell what and where.
class ArchiveReader
{
public:
    static constexpr int kMaxDepth = 64;

    // The bytes and the registry must outlive the reader.
    explicit ArchiveReader(std::span<const std::uint8_t> bytes, const ClassRegistry* registry = nullptr);

    [[nodiscard]] std::uint8_t ReadByte();
    [[nodiscard]] std::uint16_t ReadWord();
    [[nodiscard]] std::uint32_t ReadDWord();
    [[nodiscard]] std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadDWord()); }
    [[nodiscard]] std::uint64_t ReadQWord();
    // Fails with EndOfFile when count × minElementBytes exceeds the remaining bytes, so a damaged count
    // never drives an allocation or a long loop.
    [[nodiscard]] std::size_t ReadCount(std::size_t minElementBytes = 1);
    // Both the Unicode form and the legacy single-byte form (decoded with the ANSI decoder).
    [[nodiscard]] std::u16string ReadString();

    // Reads a new-class record or a class reference that must name `expected` (by name); returns the
    // stored schema (0 after an error).
    std::uint16_t ReadClass(const ClassInfo& expected);
    // Reads a tagged object; new objects are made through the registry. Null comes back as nullptr
    // (an error with NullObject::Rejected).
    std::shared_ptr<Serializable> ReadObject(NullObject nulls = NullObject::Allowed)
    {
        return ReadObjectImpl(nullptr, nulls);
    }
    // The same, but the object must be a T (BadClass otherwise), checked before its body is read.
    template <class T> std::shared_ptr<T> ReadObjectAs(NullObject nulls = NullObject::Allowed)
    {
        auto object = ReadObjectImpl(
            [](const Serializable& o) { return dynamic_cast<const T*>(&o) != nullptr; }, nulls);
        return std::dynamic_pointer_cast<T>(object);
    }

    void SetAnsiDecoder(AnsiDecoder decoder) { m_ansiDecoder = std::move(decoder); }

    void Fail(ArchiveError error);
    [[nodiscard]] bool Ok() const noexcept { return !m_error.has_value(); }
    [[nodiscard]] std::optional<ArchiveError> Error() const noexcept { return m_error; }
    [[nodiscard]] std::size_t ErrorOffset() const noexcept { return m_errorOffset; }
    [[nodiscard]] std::size_t Offset() const noexcept { return m_pos; }
    [[nodiscard]] std::size_t Remaining() const noexcept { return m_bytes.size() - m_pos; }
    [[nodiscard]] bool AtEnd() const noexcept { return m_pos == m_bytes.size(); }

private:
    using Accepts = bool (*)(const Serializable&);
    enum class TagKind { Null, NewClass, ClassRef, ObjectRef };
    struct Tag {
        TagKind kind = TagKind::Null;
        std::uint32_t index = 0;
    };
    // One entry of the load map: a class (name, stored schema, registry entry if any) or an object.
    struct Slot {
        bool isClass = false;
        std::string name;
        std::uint16_t schema = 0;
        const ClassRegistry::Entry* entry = nullptr;
        std::shared_ptr<Serializable> object;
    };

    bool Need(std::size_t bytes);
    std::uint64_t ReadLength(std::uint8_t first);
    Tag ReadTag();
    // The rest of a new-class record after its 0xFFFF tag.
    bool ReadClassRecord(std::string& name, std::uint16_t& schema);
    bool SchemaAccepted(const ClassInfo& policy, std::uint16_t stored);
    const Slot* SlotAt(std::uint32_t index, bool wantClass);
    std::shared_ptr<Serializable> ReadObjectImpl(Accepts accepts, NullObject nulls);

    std::span<const std::uint8_t> m_bytes;
    const ClassRegistry* m_registry;
    std::size_t m_pos = 0;
    std::vector<Slot> m_slots; // index 0 stands for null and holds nothing
    int m_depth = 0;
    AnsiDecoder m_ansiDecoder;
    std::optional<ArchiveError> m_error;
    std::size_t m_errorOffset = 0;
};

} // namespace nw
