// The archive reader over arbitrary bytes: each input byte picks the next read, so numbers, counts,
// strings, class records and nested tagged objects follow one another in any order.
#include "base/core/Archive.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace
{

constexpr nw::ClassInfo kNodeClass { "CFuzzNode", 3, true };
constexpr nw::ClassInfo kFixedClass { "CFuzzFixed", 1, false };

// An object with a string, a counted list of words and an optional child object: nests as deep as the
// archive says, so the reader's depth bound and reference table are exercised.
class Node final : public nw::Serializable
{
public:
    const nw::ClassInfo& Class() const noexcept override { return kNodeClass; }
    void Store(nw::ArchiveWriter& ar) const override { ar.WriteString(text); }
    void Load(nw::ArchiveReader& ar, std::uint16_t schema) override
    {
        text = ar.ReadString();
        if (schema >= 2) {
            const std::size_t n = ar.ReadCount(2);
            for (std::size_t i = 0; i < n && ar.Ok(); ++i)
                words.push_back(ar.ReadWord());
        }
        // The child is read but not kept: a back-reference may name this object or an ancestor, and
        // holding it would make a cycle of owners. No class of the program keeps objects it reads.
        if (schema >= 3) (void)ar.ReadObject();
    }
    std::u16string text;
    std::vector<std::uint16_t> words;
};

class Fixed final : public nw::Serializable
{
public:
    const nw::ClassInfo& Class() const noexcept override { return kFixedClass; }
    void Store(nw::ArchiveWriter& ar) const override { ar.WriteDWord(value); }
    void Load(nw::ArchiveReader& ar, std::uint16_t) override { value = ar.ReadDWord(); }
    std::uint32_t value = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::ClassRegistry registry;
    registry.Add<Node>(kNodeClass);
    registry.Add<Fixed>(kFixedClass);
    nw::ArchiveReader ar(std::span<const std::uint8_t>(data, size), &registry);
    while (ar.Ok() && !ar.AtEnd()) {
        switch (ar.ReadByte() % 9) {
        case 0:
            (void)ar.ReadWord();
            break;
        case 1:
            (void)ar.ReadDWord();
            break;
        case 2:
            (void)ar.ReadQWord();
            break;
        case 3:
            (void)ar.ReadCount();
            break;
        case 4:
            (void)ar.ReadString();
            break;
        case 5:
            (void)ar.ReadClass(kNodeClass);
            break;
        case 6:
            (void)ar.ReadObject();
            break;
        case 7:
            (void)ar.ReadObjectAs<Fixed>(nw::NullObject::Rejected);
            break;
        default:
            (void)ar.ReadCount(4);
            break;
        }
    }
    if (!ar.Ok()) (void)nw::ArchiveErrorText(*ar.Error());
    return 0;
}
