// File codec throughput on 100 MB inputs, next to memcpy and the system's iconv doing the same conversion.
#include "base/core/FileCodec.h"
#include "base/core/Utf16.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using nw::EncodingKind;
using nw::LineEndMode;

// NW_BENCH_MB overrides the size for a quick look; the figures we compare are taken at 100 MB.
std::size_t InputBytes()
{
    // Computed once, on the first call. NW_BENCH_MB goes through atoi and is clamped to at least
    // 1, so a zero, negative or non-numeric value gives 1 MiB. For example "8" gives 8 << 20 =
    // 8,388,608 bytes, and an unset variable gives 104,857,600.
    static const std::size_t bytes = [] {
        const char* mb = std::getenv("NW_BENCH_MB");
        return static_cast<std::size_t>(mb ? std::max(1, std::atoi(mb)) : 100) << 20;
    }();
    return bytes;
}

// Xorshift generator with a fixed seed, so every run builds byte-for-byte the same inputs and runs
// measure the same text.
class Random
{
public:
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<std::uint32_t>(m_state);
    }
    // n must be non-zero; the result lies in 0..n-1.
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

// Prose-like lines of ~60 characters with LF ends; one character in twenty is non-ASCII (Latin,
// Cyrillic, typographic punctuation, now and then an emoji).
const std::string& Utf8Text()
{
    static const std::string text = [] {
        // Each entry is one whole UTF-8 sequence of two to four bytes, so the generated text stays
        // well-formed.
        static const char* const kWide[] = { "\xC3\xA9", "\xC3\xBC", "\xC3\x9F", "\xD0\x96", "\xD0\xBA",
            "\xE2\x82\xAC", "\xE2\x80\x9C", "\xE2\x80\x94", "\xF0\x9F\x98\x80" };
        Random r;
        std::string s;
        // One step appends at most a four-byte sequence and a newline, so the text overshoots
        // InputBytes() by only a few bytes, and the extra 64 avoids a reallocation.
        s.reserve(InputBytes() + 64);
        std::size_t column = 0;
        while (s.size() < InputBytes()) {
            // A character is non-ASCII with chance 1/20, otherwise a space with chance 1/6,
            // otherwise a lowercase letter. The number of draws per character depends on the
            // branch taken, so changing one branch changes all later text.
            if (r.Below(20) == 0)
                s += kWide[r.Below(std::size(kWide))];
            else if (r.Below(6) == 0)
                s += ' ';
            else
                s += static_cast<char>('a' + r.Below(26));
            // The limit is redrawn for each character from 55 to 64, and column 64 always meets
            // it, so each line holds 55 to 64 characters (characters, not bytes) before its LF.
            if (++column >= 55 + r.Below(10)) {
                s += '\n';
                column = 0;
            }
        }
        return s;
    }();
    return text;
}

// Windows-1252 with a high byte in one character of twenty (only bytes the code page defines).
const std::string& Cp1252Bytes()
{
    static const std::string bytes = [] {
        static const unsigned char kHigh[] = { 0xE9, 0xFC, 0xDF, 0xE0, 0xC7, 0x80, 0x93, 0x94, 0x96, 0xA0 };
        Random r;
        std::string s;
        s.reserve(InputBytes());
        for (std::size_t column = 0; s.size() < InputBytes();) {
            if (r.Below(20) == 0)
                s += static_cast<char>(kHigh[r.Below(std::size(kHigh))]);
            else if (r.Below(6) == 0)
                s += ' ';
            else
                s += static_cast<char>('a' + r.Below(26));
            if (++column >= 55 + r.Below(10)) {
                s += '\n';
                column = 0;
            }
        }
        return s;
    }();
    return bytes;
}

// The same prose with one stray Latin-1 byte near the end: the whole file takes the checked loop.
const std::string& IllFormedUtf8Text()
{
    static const std::string text = [] {
        // This is a copy, so Utf8Text stays intact for the well-formed cases. The 1 MiB floor of
        // InputBytes() guarantees the 100 bytes the index needs.
        std::string s = Utf8Text();
        s[s.size() - 100] = static_cast<char>(0xE9);
        return s;
    }();
    return text;
}

const std::string& Cp1252AsUtf8()
{
    // The 1252 input is decoded once, so the encode-to-1252 case converts text taken from that
    // code page rather than the emoji-bearing prose.
    static const std::string text = nw::DecodeToUtf8(Cp1252Bytes(), EncodingKind::Ansi).text;
    return text;
}

// UTF-16 text of the same prose, as little-endian bytes (the file) and as char16_t (the text).
const std::u16string& Utf16Text()
{
    static const std::u16string text = [] {
        // Each UTF-8 character becomes one or two code units. resize then cuts, or pads with
        // U+0000, to InputBytes() / 2 units, so the byte view is exactly InputBytes() long; for
        // example 52,428,800 units at 100 MiB.
        auto t = nw::DecodeToUtf16(Utf8Text(), EncodingKind::Utf8).text;
        t.resize(InputBytes() / 2);
        // A cut between the two halves of a surrogate pair would leave a lone high surrogate at
        // the end; replacing it with 'x' keeps the text well-formed.
        if (!t.empty() && t.back() >= 0xD800 && t.back() <= 0xDBFF) t.back() = u'x';
        return t;
    }();
    return text;
}

std::string_view Utf16LeBytes()
{
    // A view of the static text's own storage, in host byte order and without a copy, valid for
    // the whole run.
    return { reinterpret_cast<const char*>(Utf16Text().data()), Utf16Text().size() * 2 };
}

// One conversion case. input yields the bytes, iconvFrom and iconvTo name the same conversion for
// iconv (null means no iconv run), and ours runs the codec.
struct Direction {
    std::string name;
    std::function<std::string_view()> input;
    const char* iconvFrom;
    const char* iconvTo;
    std::function<std::size_t(std::string_view)> ours; // returns the output size
};

std::vector<Direction> Directions()
{
    const nw::EncodeOptions toUtf8 { { EncodingKind::Utf8, false, LineEndMode::Lf } };
    const nw::EncodeOptions toUtf16 { { EncodingKind::Unicode, false, LineEndMode::Lf } };
    const nw::EncodeOptions to1252 { { EncodingKind::Ansi, false, LineEndMode::Lf } };
    // The encode lambdas capture the options by value with [=], because these locals end when
    // Directions returns. The classify case returns the nature as a number so the call's result is
    // still used.
    return {
        { "Decode UTF-8 file -> UTF-8 text", [] { return std::string_view(Utf8Text()); }, "UTF-8", "UTF-8",
            [](std::string_view in) { return nw::DecodeToUtf8(in, EncodingKind::Utf8).text.size(); } },
        { "Decode UTF-8 file -> UTF-16 text", [] { return std::string_view(Utf8Text()); }, "UTF-8",
            "UTF-16LE",
            [](std::string_view in) { return nw::DecodeToUtf16(in, EncodingKind::Utf8).text.size(); } },
        { "Decode 1252 file -> UTF-8 text", [] { return std::string_view(Cp1252Bytes()); }, "CP1252", "UTF-8",
            [](std::string_view in) { return nw::DecodeToUtf8(in, EncodingKind::Ansi).text.size(); } },
        { "Decode UTF-16LE file -> UTF-8 text", Utf16LeBytes, "UTF-16LE", "UTF-8",
            [](std::string_view in) { return nw::DecodeToUtf8(in, EncodingKind::Unicode).text.size(); } },
        { "Encode UTF-8 text -> UTF-8 file", [] { return std::string_view(Utf8Text()); }, "UTF-8", "UTF-8",
            [=](std::string_view in) { return nw::EncodeFromUtf8(in, toUtf8).bytes.size(); } },
        { "Encode UTF-8 text -> 1252 file", [] { return std::string_view(Cp1252AsUtf8()); }, "UTF-8",
            "CP1252", [=](std::string_view in) { return nw::EncodeFromUtf8(in, to1252).bytes.size(); } },
        { "Encode UTF-8 text -> UTF-16LE file", [] { return std::string_view(Utf8Text()); }, "UTF-8",
            "UTF-16LE", [=](std::string_view in) { return nw::EncodeFromUtf8(in, toUtf16).bytes.size(); } },
        { "Encode UTF-16 text -> UTF-8 file", Utf16LeBytes, "UTF-16LE", "UTF-8",
            [=](std::string_view in) {
                // in points at Utf16Text's char16_t storage, so the cast is aligned and size / 2
                // gives the unit count.
                const std::u16string_view text(reinterpret_cast<const char16_t*>(in.data()), in.size() / 2);
                return nw::EncodeFromUtf16(text, toUtf8).bytes.size();
            } },
        { "Decode ill-formed UTF-8 file -> UTF-16", [] { return std::string_view(IllFormedUtf8Text()); },
            nullptr, nullptr,
            [](std::string_view in) { return nw::DecodeToUtf16(in, EncodingKind::Utf8).text.size(); } },
        { "Decode ill-formed UTF-8 file -> UTF-8", [] { return std::string_view(IllFormedUtf8Text()); },
            nullptr, nullptr,
            [](std::string_view in) { return nw::DecodeToUtf8(in, EncodingKind::Utf8).text.size(); } },
        { "Utf8ToUtf16 (text helper)", [] { return std::string_view(Utf8Text()); }, "UTF-8", "UTF-16LE",
            [](std::string_view in) { return nw::Utf8ToUtf16(in).size(); } },
        { "Classify UTF-8 file (PreFilterFile)", [] { return std::string_view(Utf8Text()); }, nullptr,
            nullptr,
            [](std::string_view in) { return static_cast<std::size_t>(nw::PreFilterFile(in).nature); } },
    };
}

void RunOurs(benchmark::State& state, const Direction& d)
{
    // Fetching the input here builds the static text, on the first case that needs it, outside the
    // timed loop.
    const auto in = d.input();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.ours(in));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void RunIconv(benchmark::State& state, const Direction& d)
{
    const auto in = d.input();
    // iconv_open takes the target name first. A name the system's iconv lacks yields (iconv_t)-1,
    // and the case is skipped.
    iconv_t cd = iconv_open(d.iconvTo, d.iconvFrom);
    if (cd == reinterpret_cast<iconv_t>(-1)) return state.SkipWithError("iconv_open failed");
    for (auto _ : state) {
        // A fresh output buffer per call, as ours allocates its result: both pay for new pages.
        const std::size_t room = in.size() * 4 + 16;
        const std::unique_ptr<char[]> out(new char[room]);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        char* dst = out.get();
        std::size_t srcLeft = in.size(), dstLeft = room;
        // A result of (size_t)-1 means an invalid or incomplete sequence, or a full output buffer;
        // the case is marked failed and the loop stops.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv failed on the input");
            break;
        }
        benchmark::DoNotOptimize(dst);
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void RunMemcpy(benchmark::State& state, const Direction& d)
{
    const auto in = d.input();
    // The output is allocated once, outside the loop, so memcpy is timed as a bare copy;
    // ClobberMemory keeps the compiler from dropping the writes.
    std::string out(in.size(), '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

// Prints the usual table, then ours/iconv and ours/memcpy for every direction: the ratios are the
// figures that mean something on a shared machine.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Each successful run with a bytes_per_second counter is filed by the part of its name before
    // the last '/' (the direction) and the part after it (the implementation). A later run with
    // the same name overwrites the earlier rate.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (run.error_occurred || it == run.counters.end()) continue;
            const std::string& name = run.run_name.function_name; // "direction/implementation"
            const auto slash = name.rfind('/');
            m_rates[name.substr(0, slash)][name.substr(slash + 1)] = it->second.value;
        }
    }
    void Finalize() override
    {
        // The map lists directions alphabetically, not in registration order.
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        char line[160];
        std::snprintf(line, sizeof line, "\n%-40s %10s %11s %12s\n", "direction", "ours MB/s", "ours/iconv",
            "ours/memcpy");
        out << line;
        for (const auto& [direction, rates] : m_rates) {
            const auto get = [&](const char* who) { return rates.count(who) ? rates.at(who) : 0.0; };
            const double ours = get("ours"), iconv = get("iconv"), memcpy = get("memcpy");
            char vsIconv[16] = "-";
            // A missing iconv rate prints "-" and a missing memcpy rate prints 0.00. For example,
            // ours at 500e6 bytes/s and iconv at 250e6 prints 500 and 2.00.
            if (iconv > 0) std::snprintf(vsIconv, sizeof vsIconv, "%.2f", ours / iconv);
            std::snprintf(line, sizeof line, "%-40s %10.0f %11s %12.2f\n", direction.c_str(), ours / 1e6,
                vsIconv, memcpy > 0 ? ours / memcpy : 0.0);
            out << line;
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_rates;
};

} // namespace

int main(int argc, char** argv)
{
    // 100 MB per iteration: a few iterations give stable figures and keep each case to seconds.
    static const auto directions = Directions();
    // directions is static, so each Direction outlives the runs. Every direction gets ours and
    // memcpy runs, and iconv only where names are set; fixed counts (5, or 3 for iconv) bound each
    // case's time.
    for (const auto& d : directions) {
        benchmark::RegisterBenchmark((d.name + "/ours").c_str(), RunOurs, d)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        if (d.iconvFrom)
            benchmark::RegisterBenchmark((d.name + "/iconv").c_str(), RunIconv, d)
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((d.name + "/memcpy").c_str(), RunMemcpy, d)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    // Runs after registration, so command-line filters apply to these cases; an unrecognized
    // argument ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
