// Save This File As Template: proposed names, the name filter, the templates folder, the dialog loop
// and the plain write.
#include "documents/core/SaveAsTemplate.h"

#include "documents/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace nw;
using namespace nw::documents;
namespace fs = std::filesystem;

TEST(TemplateName, SplitsCamelCase)
{
    struct Case {
        std::u16string_view in, out;
    };
    // A space goes in only where a lowercase letter is directly followed by an uppercase one: in
    // aB1cD the a-B and c-D pairs split, while the digit joins nothing.
    const Case cases[] = {
        { u"myWebPage", u"my Web Page" },
        { u"HTMLPage", u"HTMLPage" }, // only lower followed by upper splits
        { u"already Split", u"already Split" },
        { u"aB1cD", u"a B1c D" },
        { u"\u00e9\u00c9t\u00e9", u"\u00e9 \u00c9t\u00e9" }, // letters beyond ASCII too
        { u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCamelCase(c.in), c.out);
}

TEST(TemplateName, ProposalAndExtension)
{
    LanguageTemplate html;
    html.name = u"HTML";
    html.defaultExtension = u"html";
    LanguageTemplate bare;
    bare.name = u"Bare";
    // Saving a file named myWebPage.html as a template proposes the name with spaces before "W" and "P"
    // and the extension of its language.
    EXPECT_EQ(InitialTemplateName("/site/myWebPage.html"), u"my Web Page");
    // The language's default extension gets a leading dot, a language without one gives .txt, and
    // no language keeps the file's own extension.
    EXPECT_EQ(TemplateExtension(&html, "/site/myWebPage.htm"), u".html");
    EXPECT_EQ(TemplateExtension(&bare, "/site/notes.md"), u".txt");
    EXPECT_EQ(TemplateExtension(nullptr, "/site/part.inc"), u".inc");
    // An untitled document starts from "My Template"; characters the box refuses are left out.
    EXPECT_EQ(InitialTemplateName({}), u"My Template");
    EXPECT_EQ(InitialTemplateName("/site/it's:here.html"), u"itshere");
}

TEST(TemplateName, FilterRefusesNineCharactersAndControls)
{
    for (const char16_t c : std::u16string_view(u"<>*/\\\"':|\n\t\x01"))
        EXPECT_FALSE(IsTemplateNameCharAllowed(c)) << static_cast<int>(c);
    for (const char16_t c : std::u16string_view(u"aZ0 .-_?#()\u00e9"))
        EXPECT_TRUE(IsTemplateNameCharAllowed(c)) << static_cast<int>(c);

    EXPECT_EQ(FilterTemplateName(u"a<b>c:d|e/f\\g"), u"abcdefg");
    // Filtering also cuts a long name to kMaxTemplateNameLength.
    EXPECT_EQ(FilterTemplateName(std::u16string(200, u'x')).size(), kMaxTemplateNameLength);

    struct Case {
        std::u16string name;
        bool valid;
    };
    // Valid names run from 1 to 128 characters and must contain no refused character, so the slash
    // in ../up and the newline fail.
    const Case cases[] = {
        { u"Page", true },
        { u"", false },
        { std::u16string(128, u'x'), true },
        { std::u16string(129, u'x'), false },
        { u"../up", false },
        { u"two\nlines", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidTemplateName(c.name), c.valid);
}

TEST(TemplatesFolder, ExpandsVariablesAndTheDefault)
{
    const std::map<std::u16string, std::u16string> env { { u"HOME", u"/home/u" }, { u"EMPTY", u"" } };
    // Unknown names give nullopt, which expansion must tell apart from a name whose value is
    // empty.
    const EnvironmentLookup lookup = [&env](std::u16string_view name) -> std::optional<std::u16string> {
        const auto it = env.find(std::u16string(name));
        return it == env.end() ? std::nullopt : std::optional(it->second);
    };
    const fs::path root = "/home/u/.local/share";
    struct Case {
        std::u16string_view stored;
        const char* expected; // nullptr: too long
    };
    // %NAME% is replaced only when the lookup knows the name, an empty value expands to nothing,
    // and a lone % or %% stays as written.
    const Case cases[] = {
        { keys::TemplatesFolder.defaultValue, "/home/u/.local/share/BrunvaleSoftware/NimbraWriter/Template" },
        { u"%HOME%/tpl", "/home/u/tpl" },
        { u"%NOPE%/tpl", "%NOPE%/tpl" }, // an unknown name stays as written
        { u"/a%b", "/a%b" },
        { u"%EMPTY%/x", "/x" },
        { u"%%/x", "%%/x" },
    };
    for (const auto& c : cases) {
        const auto folder = ExpandTemplatesFolder(c.stored, root, lookup);
        ASSERT_TRUE(folder) << c.expected;
        EXPECT_EQ(*folder, fs::path(c.expected));
    }
    // A variable of that name wins over the data root.
    const EnvironmentLookup appData = [](std::u16string_view name) -> std::optional<std::u16string> {
        if (name == u"AppData") return u"/roaming";
        return std::nullopt;
    };
    // The backslash in the stored text is read as a folder separator.
    EXPECT_EQ(ExpandTemplatesFolder(u"%AppData%\\T", root, appData), fs::path("/roaming/T"));
    // A 521-character absolute text gives no folder, while 520 characters without the leading
    // slash still expand.
    EXPECT_FALSE(ExpandTemplatesFolder(u"/" + std::u16string(520, u'x'), root, lookup));
    EXPECT_TRUE(ExpandTemplatesFolder(std::u16string(520, u'x'), root, lookup));
}

class SaveAsTemplateTest : public test::DocumentFolderTest
{
protected:
    // The fields are kind, BOM flag and line ends: one ANSI state without BOM using CRLF, one
    // Unicode state with BOM using LF.
    static constexpr EncodingState kAnsi { EncodingKind::Ansi, false, LineEndMode::CrLf };
    static constexpr EncodingState kUnicode { EncodingKind::Unicode, true, LineEndMode::Lf };
};

TEST_F(SaveAsTemplateTest, NewNameIsWrittenInTheDocumentsEncoding)
{
    using Kind = SaveAsTemplateFlow::Step::Kind;
    SaveAsTemplateFlow flow(m_root / "Template", u".html", kAnsi);
    // Closing the dialog without a name ends the flow.
    EXPECT_EQ(flow.OnDialogClosed(std::nullopt).kind, Kind::End);
    EXPECT_EQ(flow.OnDialogClosed(u"bad:name").kind, Kind::ShowDialog); // a pasted name is checked again
    // A new name becomes folder, name and extension, written in the document's own encoding.
    const auto step = flow.OnDialogClosed(u"my Web Page");
    EXPECT_EQ(step.kind, Kind::Write);
    EXPECT_EQ(step.target, m_root / "Template" / "my Web Page.html");
    EXPECT_EQ(step.encoding, kAnsi);
}

TEST_F(SaveAsTemplateTest, ExistingNameAsksAndYesWritesUtf8)
{
    using Kind = SaveAsTemplateFlow::Step::Kind;
    test::Put(m_root / "Page.html", "old");
    SaveAsTemplateFlow flow(m_root, u".html", kUnicode);
    // A file of that name already in the folder turns the step into an overwrite question.
    const auto ask = flow.OnDialogClosed(u"Page");
    ASSERT_EQ(ask.kind, Kind::AskOverwrite);
    EXPECT_EQ(ask.question, u"The template 'Page' already exists. Do you want to overwrite it?");

    const auto yes = flow.OnOverwriteAnswer(TemplateOverwriteAnswer::Yes);
    EXPECT_EQ(yes.kind, Kind::Write);
    EXPECT_EQ(yes.target, m_root / "Page.html");
    // UTF-8 for this write only; the BOM flag and the line ends stay the document's.
    EXPECT_EQ(yes.encoding, (EncodingState { EncodingKind::Utf8, true, LineEndMode::Lf }));
    // No goes back to the dialog for another name, and Cancel ends the flow.
    EXPECT_EQ(flow.OnOverwriteAnswer(TemplateOverwriteAnswer::No).kind, Kind::ShowDialog);
    EXPECT_EQ(flow.OnOverwriteAnswer(TemplateOverwriteAnswer::Cancel).kind, Kind::End);
}

TEST_F(SaveAsTemplateTest, WriteIsPlainAndCreatesTheFolderChain)
{
    const auto target = m_root / "data" / "NimbraWriter" / "Template" / "Page.html";
    // The folder chain does not exist yet and is created; the ANSI state converts the text to the
    // code page and its LF to CRLF.
    const auto outcome = WriteTemplateFile(target, "<p>caf\xC3\xA9</p>\n", kAnsi, kDefaultAnsiCodePage);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_EQ(test::ReadAll(target), "<p>caf\xE9</p>\r\n");

    // Overwriting leaves exactly the template: a ".bak" beside it would be listed as a template itself.
    const auto again = WriteTemplateFile(
        target, "<p>x</p>", { EncodingKind::Utf8, true, LineEndMode::Lf }, kDefaultAnsiCodePage);
    ASSERT_TRUE(again.Ok());
    // The UTF-8 state with its BOM flag puts a BOM before the text.
    EXPECT_EQ(test::ReadAll(target), "\xEF\xBB\xBF<p>x</p>");
    EXPECT_EQ(EntryCount(target.parent_path()), 1u);
}

TEST_F(SaveAsTemplateTest, UnrepresentableTextIsReportedBeforeWriting)
{
    const auto target = m_root / "Greek.txt";
    const std::string text = "\xCE\xB1\xCE\xB2"; // two Greek letters Windows-1252 can't hold
    const auto refused = WriteTemplateFile(target, text, kAnsi, kDefaultAnsiCodePage);
    // The refusal counts the characters that cannot be held and writes nothing.
    EXPECT_EQ(refused.error, DocumentError::Unrepresentable);
    EXPECT_EQ(refused.unrepresentable, 2u);
    EXPECT_FALSE(fs::exists(target));
    // The trailing true allows the lossy write, each such character becoming '?'.
    ASSERT_TRUE(WriteTemplateFile(target, text, kAnsi, kDefaultAnsiCodePage, true).Ok());
    EXPECT_EQ(test::ReadAll(target), "??");
}

TEST_F(SaveAsTemplateTest, ReadsTheFolderFromTheSettings)
{
    MemorySettingsStore settings;
    // Setting XDG_DATA_HOME for this test puts the default folder under m_root/share.
    test::ScopedEnv data("XDG_DATA_HOME", (m_root / "share").string());
    EXPECT_EQ(
        ReadTemplatesFolder(settings), m_root / "share" / "BrunvaleSoftware" / "NimbraWriter" / "Template");
    // A stored plain path is used as it stands.
    Write(settings, keys::TemplatesFolder, u"/srv/templates");
    EXPECT_EQ(ReadTemplatesFolder(settings), fs::path("/srv/templates"));
    // A text that expands beyond 520 characters falls back to the default folder.
    Write(settings, keys::TemplatesFolder, u"/" + std::u16string(600, u'x'));
    EXPECT_EQ(
        ReadTemplatesFolder(settings), m_root / "share" / "BrunvaleSoftware" / "NimbraWriter" / "Template");
}

} // namespace
