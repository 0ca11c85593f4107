// Outline parser throughput: a generated HTML page of 100 Mi characters (a 100 MiB file) and 20 Mi
// characters of C++, one parse per iteration.
#include "documents/core/OutlineParsers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{

using nw::documents::RunOutlineParser;

// NW_BENCH_MB scales both inputs for a quick look (HTML gets the value, C++ a fifth of it).
std::size_t Megabytes(std::size_t fallback)
{
    // The fallback is scaled by NW_BENCH_MB / 100 with a floor of 1. NW_BENCH_MB=10 gives HTML 10
    // and C++ 2, while NW_BENCH_MB=1 gives HTML 1 and C++ 20 / 100 = 0, which is raised to 1.
    const char* mb = std::getenv("NW_BENCH_MB");
    return mb
        ? std::max<std::size_t>(1, static_cast<std::size_t>(std::max(1, std::atoi(mb))) * fallback / 100)
        : fallback;
}

// Xorshift generator with a fixed seed, so the HTML page is identical on every run.
class Random
{
public:
    std::uint32_t Below(std::uint32_t n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<std::uint32_t>(m_state) % n;
    }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

void Append(std::u16string& out, std::string_view ascii)
{
    // Widens each char by value to a char16_t, so only ASCII input keeps its meaning.
    out.append(ascii.begin(), ascii.end());
}

// Articles of headings, paragraphs with inline markup, lists, tables, forms, comments and scripts,
// repeated with varying ids until the size is reached; a few elements are left unclosed as in real pages.
const std::u16string& Html()
{
    static const std::u16string text = [] {
        // The limit counts char16_t units, not bytes; the default 100 << 20 units take 200 MiB in
        // memory.
        const auto bytes = Megabytes(100) << 20;
        std::u16string s;
        // The loop stops only after the section that crosses the limit, and the closing tags
        // follow; the 4096 units of slack exceed one section's length.
        s.reserve(bytes + 4096);
        Random r;
        Append(s,
            "<!DOCTYPE html>\n<html>\n<head>\n<title>Generated</title>\n<style>\nbody { margin: 0 }\n"
            ".nav a:hover { color: red }\n@media (max-width: 600px) { .nav { display: none } }\n</style>\n"
            "</head>\n<body class=\"page\">\n");
        for (std::uint32_t n = 0; s.size() < bytes; ++n) {
            const auto id = std::to_string(n);
            Append(s,
                "<section id=\"s" + id + "\" class=\"block card\">\n  <h2>Section " + id
                    + " &amp; more</h2>\n  <!-- section " + id + " <div> in a comment -->\n");
            // Each section gets two to five paragraphs.
            for (std::uint32_t p = 0, count = 2 + r.Below(4); p < count; ++p)
                Append(s,
                    "  <p>Some <b>bold</b> and <a href=\"/page/" + id
                        + "\">linked</a> text that runs on for a while, as paragraphs do.<br>\n"
                          "  More text with an <img src=\"x.png\" alt=\"image\"> inside.</p>\n");
            // Optional blocks appear with these chances: 1/3 a list of unclosed li items, 1/5 a
            // table with unclosed td cells, 1/7 a form, 1/11 a script, and 1/13 an unclosed div in
            // place of a closed one.
            if (r.Below(3) == 0)
                Append(s,
                    "  <ul class=\"list\">\n    <li>one\n    <li>two <span>inline</span>\n    <li>three\n  "
                    "</ul>\n");
            if (r.Below(5) == 0) Append(s, "  <table><tr><td>a<td>b</tr><tr><td>c<td>d</table>\n");
            if (r.Below(7) == 0)
                Append(s, "  <form action=\"/f\"><input name=\"q\"><button>Go</button></form>\n");
            // The script body holds '<', braces inside a regex literal and an arrow function, text
            // that a tag scanner could misread.
            if (r.Below(11) == 0)
                Append(s,
                    "  <script>\n  function handler" + id
                        + "(e) { if (e.x < 3) { return /[}]/.test(e.s); } }\n"
                          "  $(document).on('click', (e) => { handler"
                        + id + "(e); });\n  </script>\n");
            Append(s,
                r.Below(13) == 0 ? "  <div class=\"unclosed\">\n"
                                 : "  <div class=\"box\"><span>box</span></div>\n");
            Append(s, "</section>\n");
        }
        Append(s, "</body>\n</html>\n");
        return s;
    }();
    return text;
}

const std::u16string& Cpp()
{
    static const std::u16string text = [] {
        const auto bytes = Megabytes(20) << 20;
        std::u16string s;
        s.reserve(bytes + 4096);
        Append(s, "#include <vector>\n#include \"local.h\"\n\n");
        // No randomness here: every namespace has the same shape and differs only in its number.
        for (std::uint32_t n = 0; s.size() < bytes; ++n) {
            const auto id = std::to_string(n);
            // Each block puts braces inside comments, a default string argument, a raw string and
            // a char in a comment, next to real ones in initializers and lambdas, so brace
            // counting that ignored those contexts would go astray.
            Append(s,
                "namespace ns" + id
                    + " {\n\n// A class with members { and braces in comments }\n"
                      "class Widget"
                    + id
                    + " : public Base {\npublic:\n"
                      "    Widget"
                    + id
                    + "(int a, const std::string& b) : m_a{a}, m_b(b) {}\n"
                      "    int Value() const override { return m_a * 2; }\n"
                      "    static Widget"
                    + id
                    + "* Make(const char* s = \"{\") { return nullptr; }\n"
                      "private:\n    int m_a = 0;\n    std::string m_b;\n};\n\n"
                      "template <typename T>\nT Max"
                    + id
                    + "(T a, T b)\n{\n"
                      "    for (int i = 0; i < 10; ++i) {\n        if (a > b) { return a; }\n    }\n"
                      "    auto f = [](int x) { return x + 1; };\n    const char* t = R\"x(})x\";\n"
                      "    return b; // '}'\n}\n\n} // namespace ns"
                    + id + "\n\n");
        }
        return s;
    }();
    return text;
}

// Runs one parse per iteration. The entry count of the last parse is reported as a counter, and
// throughput counts two bytes per code unit, so the default HTML page counts as 200 MiB per
// iteration.
void Parse(benchmark::State& state, const char* parser, const std::u16string& text)
{
    std::size_t entries = 0;
    for (auto _ : state) {
        const auto tree = RunOutlineParser(parser, text, u"", false, 0, nullptr);
        entries = tree.Nodes().size();
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_OutlineHtml(benchmark::State& state)
{
    Parse(state, "html", Html());
}
void BM_OutlineCpp(benchmark::State& state)
{
    Parse(state, "cpp", Cpp());
}

// Fixed iteration counts keep the run short on inputs this large.
BENCHMARK(BM_OutlineHtml)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OutlineCpp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
