// Language templates: the .lex reader, damaged files, the set's look-ups, seeding, and the shipped files.
#include "documents/core/LanguageTemplate.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace
{

using namespace nw::documents;
namespace fs = std::filesystem;

using nw::testsupport::TempFolder;

void WriteFile(const fs::path& path, std::string_view bytes)
{
    // Binary mode writes the bytes unchanged, with no line-end translation, so the sizes that the
    // tests compare against kMaxLexFileSize are exact.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path)
{
    // Reads the whole file as raw bytes so that a user's edited copy can be compared byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The shipped templates, found from the test data folder that the build names (tests/data).
fs::path ShippedLexFolder()
{
    // Each parent_path drops one trailing component, so a data folder such as tests/data resolves
    // to the folder that holds resources/lex.
    return fs::path(NW_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "lex";
}

std::string Minimal(std::string_view name, std::string_view extensions, std::string_view more = {})
{
    // This is the smallest text that parses. Any extra lines come after LEXER and so fall inside
    // [Language] unless they open a section themselves.
    return "[Language]\nNAME=" + std::string(name) + "\nEXTENSIONS=" + std::string(extensions)
        + "\nLEXER=null\n" + std::string(more);
}

TEST(LanguageTemplate, ReadsEveryField)
{
    // Each line tests a different parsing rule: a UTF-8 byte order mark, a comment line, a
    // lower-case section name, a key in any case with a padded value, mixed separators and
    // prefixes in extensions, an unknown key and section, a keyword list given twice, and a style
    // number given twice.
    const std::string text = "\xEF\xBB\xBF; a template\r\n"
                             "[language]\r\n"
                             "  name = Web Page  \r\n"
                             "Extensions=*.HTM, .html;shtml\r\n"
                             "DEF_DOC_NAME=Untitled\r\n"
                             "FILE_NEW_NAME=Web Page Document\r\n"
                             "INCLUDE_IN_LIST=0\r\n"
                             "LEXER=HyperText\r\n"
                             "LINE_COMMENT=\r\n"
                             "BLOCK_COMMENT_START=<!--\r\n"
                             "BLOCK_COMMENT_END=-->\r\n"
                             "OUTLINE=Html\r\n"
                             "FUTURE_KEY=ignored\r\n"
                             "[Future Section]\r\n"
                             "anything=at all\r\n"
                             "[Keywords]\r\n"
                             "0=a  b\r\n"
                             "# a second line appends\r\n"
                             "0=c\r\n"
                             "4=échö\r\n"
                             "[Styles]\r\n"
                             "9=fore:#808080 italic\r\n"
                             "32=fore:#000000 back:#FFFFFF\r\n"
                             "1=fore:#000080 BOLD\r\n"
                             "1=fore:#0000ff bold, italic\r\n";
    const auto result = ParseLanguageTemplate(text);
    // On failure, the message shows the numeric error and the line that the parser reported.
    ASSERT_TRUE(result.value) << static_cast<int>(result.error) << " at line " << result.line;
    const auto& t = *result.value;
    EXPECT_EQ(t.name, u"Web Page");
    // A leading "*." or "." is stripped but the case is kept, and a comma, semicolon or space all
    // separate extensions.
    EXPECT_EQ(t.extensions, (std::vector<std::u16string> { u"HTM", u"html", u"shtml" }));
    EXPECT_EQ(t.defaultExtension, u"HTM") << "the first extension when none is named";
    EXPECT_EQ(t.defDocName, u"Untitled");
    EXPECT_EQ(t.fileNewName, u"Web Page Document");
    EXPECT_FALSE(t.includeInList);
    // The lexer and outline names are stored in lower case, while the display texts keep their
    // case.
    EXPECT_EQ(t.lexer, "hypertext");
    EXPECT_EQ(t.outlineParser, "html");
    // An empty value is accepted and stored as empty, not treated as missing.
    EXPECT_EQ(t.lineComment, u"");
    EXPECT_EQ(t.blockCommentStart, u"<!--");
    EXPECT_EQ(t.blockCommentEnd, u"-->");
    // The two "0=" lines are joined, and runs of blanks collapse, so "a  b" followed by "c"
    // becomes "a b c".
    EXPECT_EQ(t.KeywordText(0), u"a b c");
    EXPECT_EQ(t.KeywordText(4), u"échö");
    // A list that the file never names reads as empty, and so does number 9, even though a file
    // line naming list 9 is rejected.
    EXPECT_EQ(t.KeywordText(1), u"");
    EXPECT_EQ(t.KeywordText(9), u"");
    // Four style lines name three numbers, and the styles come back sorted by number: 1, 9, 32.
    ASSERT_EQ(t.styles.size(), 3u);
    // The fields are number, foreground, background, bold, then italic. Attribute words are read
    // case-insensitively, and a comma between them is accepted.
    EXPECT_EQ(t.styles[0], (StyleColours { 1, 0x0000FF, std::nullopt, true, true })) << "the later line wins";
    EXPECT_EQ(t.styles[1], (StyleColours { 9, 0x808080, std::nullopt, false, true }));
    EXPECT_EQ(t.styles[2], (StyleColours { 32, 0x000000, 0xFFFFFF, false, false }));
    // Style returns a pointer into the styles vector, or nullptr for a number with no line.
    EXPECT_EQ(t.Style(32), &t.styles[2]);
    EXPECT_EQ(t.Style(2), nullptr);
    // HasExtension ignores a leading dot and letter case, and matches whole extensions only, so
    // "htmlx" fails.
    EXPECT_TRUE(t.HasExtension(u".HTML"));
    EXPECT_FALSE(t.HasExtension(u"htmlx"));
}

// A file that must not load, with the error it must produce. A line of 0 marks an error about the
// whole file; other errors give the 1-based line where parsing stopped.
struct DamagedCase {
    const char* name;
    std::string text;
    LexError error;
    int line;
};

const std::string kHead = "[Language]\nNAME=X\nLEXER=cpp\n"; // three good lines

// Points to note: NAME outside [Language] does not count; the NUL case gives an explicit length so
// the embedded zero is kept; a lone 0xE9 byte is not UTF-8; "0=" plus kMaxLexLineLength letters
// goes over the line limit; kHead plus kMaxLexFileSize newlines goes over the size limit; numbers
// must be plain decimals in range; a colour needs "#" and exactly six hex digits; lexer and
// outline names must be non-empty words; extensions may not contain "/", be a lone "*", or, for
// the default, contain a dot.
const DamagedCase kDamaged[] = {
    { "Empty", "", LexError::MissingName, 0 },
    { "NoLexer", "[Language]\nNAME=X\n", LexError::MissingLexer, 0 },
    { "NameOutsideItsSection", "NAME=X\nLEXER=cpp\n", LexError::MissingName, 0 },
    { "LineWithoutEquals", kHead + "junk\n", LexError::BadLine, 4 },
    { "OpenSectionHeader", kHead + "[Styles\n", LexError::BadLine, 4 },
    { "EmptySectionHeader", kHead + "[]\n", LexError::BadLine, 4 },
    { "EmptyKey", kHead + "=value\n", LexError::BadLine, 4 },
    { "Nul", kHead + std::string("0=a\0b\n", 6), LexError::BinaryContent, 0 },
    { "NotUtf8", kHead + "FILE_NEW_NAME=caf\xE9\n", LexError::NotUtf8, 0 },
    { "LineTooLong", kHead + "[Keywords]\n0=" + std::string(kMaxLexLineLength, 'a') + "\n",
        LexError::LineTooLong, 5 },
    { "FileTooLarge", kHead + std::string(kMaxLexFileSize, '\n'), LexError::TooLarge, 0 },
    { "KeywordListTooHigh", kHead + "[Keywords]\n9=a\n", LexError::BadNumber, 5 },
    { "KeywordListNegative", kHead + "[Keywords]\n-1=a\n", LexError::BadNumber, 5 },
    { "StyleTooHigh", kHead + "[Styles]\n256=bold\n", LexError::BadNumber, 5 },
    { "StyleNumberOverflows", kHead + "[Styles]\n99999999999=bold\n", LexError::BadNumber, 5 },
    { "StyleNumberNotDecimal", kHead + "[Styles]\n0x20=bold\n", LexError::BadNumber, 5 },
    { "ShortColour", kHead + "[Styles]\n5=fore:#12345\n", LexError::BadStyle, 5 },
    { "NotHex", kHead + "[Styles]\n5=back:#GGGGGG\n", LexError::BadStyle, 5 },
    { "ColourWithoutHash", kHead + "[Styles]\n5=fore:000000\n", LexError::BadStyle, 5 },
    { "UnknownAttribute", kHead + "[Styles]\n5=underline\n", LexError::BadStyle, 5 },
    { "IncludeInListNotAFlag", kHead + "INCLUDE_IN_LIST=yes\n", LexError::BadNumber, 4 },
    { "LexerNameWithPunctuation", "[Language]\nNAME=X\nLEXER=c++\n", LexError::BadLexerName, 3 },
    { "EmptyLexer", "[Language]\nNAME=X\nLEXER=\n", LexError::BadLexerName, 3 },
    { "OutlineNameWithPunctuation", "[Language]\nNAME=X\nLEXER=cpp\nOUTLINE=../x\n", LexError::BadLexerName,
        4 },
    { "ExtensionWithSlash", kHead + "EXTENSIONS=htm a/b\n", LexError::BadExtension, 4 },
    { "ExtensionWildcardOnly", kHead + "EXTENSIONS=*\n", LexError::BadExtension, 4 },
    { "DefaultExtensionWithDots", kHead + "DEFAULT_EXTENSION=tar.gz\n", LexError::BadExtension, 4 },
};

class DamagedTemplate : public testing::TestWithParam<DamagedCase>
{
};

// A damaged file must produce no template, only its reason and the line where it was found.
TEST_P(DamagedTemplate, FailsCleanlyWithItsReason)
{
    const auto result = ParseLanguageTemplate(GetParam().text);
    EXPECT_FALSE(result.value);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(result.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTemplate, testing::ValuesIn(kDamaged),
    [](const testing::TestParamInfo<DamagedCase>& p) { return std::string(p.param.name); });

TEST(LanguageTemplate, LoadingReportsUnreadableFilesAndRemembersTheSource)
{
    TempFolder temp;
    // A missing path and a folder are both CannotRead, and a file one byte over kMaxLexFileSize is
    // TooLarge.
    EXPECT_EQ(LoadLanguageTemplate(temp.Path() / "missing.lex").error, LexError::CannotRead);
    EXPECT_EQ(LoadLanguageTemplate(temp.Path()).error, LexError::CannotRead) << "a folder";
    WriteFile(temp.Path() / "big.lex", std::string(kMaxLexFileSize + 1, '\n'));
    EXPECT_EQ(LoadLanguageTemplate(temp.Path() / "big.lex").error, LexError::TooLarge);
    WriteFile(temp.Path() / "ok.lex", Minimal("Ok", "ok"));
    const auto result = LoadLanguageTemplate(temp.Path() / "ok.lex");
    ASSERT_TRUE(result.value);
    // A loaded template remembers the path it came from; the writer tests use that path to place a
    // user's copy.
    EXPECT_EQ(result.value->source, temp.Path() / "ok.lex");
}

TEST(LanguageTemplateSet, LoadsInFileNameOrderSkippingDamagedFiles)
{
    TempFolder temp;
    // The files are written out of order. Only regular ".lex" files are read, sorted by file name;
    // the ".txt" file and the folder named like a template are ignored.
    WriteFile(temp.Path() / "20-css.lex", Minimal("CSS", "css"));
    WriteFile(temp.Path() / "10-html.lex", Minimal("HTML", "htm html"));
    WriteFile(temp.Path() / "15-broken.lex", "[Language]\nNAME=Broken\n");
    WriteFile(temp.Path() / "30-notes.txt", Minimal("Notes", "txt"));
    fs::create_directory(temp.Path() / "40-folder.lex");

    LanguageTemplateSet set;
    const auto problems = set.LoadFolder(temp.Path());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, temp.Path() / "15-broken.lex");
    // The broken file is reported with its reason and skipped, and the files after it still load.
    EXPECT_EQ(problems[0].error, LexError::MissingLexer);
    ASSERT_EQ(set.Templates().size(), 2u);
    EXPECT_EQ(set.Templates()[0].name, u"HTML");
    EXPECT_EQ(set.Templates()[1].name, u"CSS");

    // A missing folder reports no problems and leaves the templates already loaded in place.
    EXPECT_TRUE(set.LoadFolder(temp.Path() / "missing").empty());
    EXPECT_EQ(set.Templates().size(), 2u);
}

// The user's folder is loaded after the shipped one: a template of the same name takes the old one's place.
TEST(LanguageTemplateSet, LaterTemplateOfTheSameNameReplacesInPlace)
{
    LanguageTemplateSet set;
    // Names are compared regardless of case, so the third template replaces "HTML" at index 0 and
    // takes over its extensions entirely: "htm" is no longer claimed.
    for (const auto& text : { Minimal("HTML", "htm"), Minimal("CSS", "css"), Minimal("html", "html xhtml") })
        set.Add(*ParseLanguageTemplate(text).value);
    ASSERT_EQ(set.Templates().size(), 2u);
    EXPECT_EQ(set.Templates()[0].name, u"html");
    EXPECT_EQ(set.FindByExtension(u"htm"), nullptr);
    EXPECT_EQ(set.FindByExtension(u"xhtml"), &set.Templates()[0]);
}

TEST(LanguageTemplateSet, FindsByExtensionFileAndName)
{
    LanguageTemplateSet set;
    for (const auto& text :
        { Minimal("HTML", "htm html"), Minimal("Also HTML", "html"), Minimal("Text", "txt") })
        set.Add(*ParseLanguageTemplate(text).value);
    const auto* html = &set.Templates()[0];
    const auto* text = &set.Templates()[2];

    // Where two templates claim an extension, the earlier one wins. Case and a leading dot are
    // ignored, and an empty extension or a lone dot matches nothing.
    EXPECT_EQ(set.FindByExtension(u"HTML"), html) << "the first template taking it";
    EXPECT_EQ(set.FindByExtension(u".Htm"), html);
    EXPECT_EQ(set.FindByExtension(u""), nullptr);
    EXPECT_EQ(set.FindByExtension(u"."), nullptr);
    EXPECT_EQ(set.FindByExtension(u"css"), nullptr);

    EXPECT_EQ(set.FindForFile("/w/INDEX.HTM"), html);
    // Only the last extension counts, so "notes.backup.txt" goes by "txt".
    EXPECT_EQ(set.FindForFile("/w/notes.backup.txt"), text);
    EXPECT_EQ(set.FindForFile("/w/Makefile"), nullptr);
    // A name that starts with its only dot has no extension, so it matches nothing.
    EXPECT_EQ(set.FindForFile("/w/.txt"), nullptr) << "a hidden file's name is no extension";
    // A name that is not valid UTF-8 is still matched by its extension.
    EXPECT_EQ(set.FindForFile("/w/caf\xE9.txt"), text);

    // FindByName ignores case, and a name never added gives nullptr.
    EXPECT_EQ(set.FindByName(u"also html"), &set.Templates()[1]);
    EXPECT_EQ(set.FindByName(u"CSS"), nullptr);
}

TEST(LanguageTemplateSet, DefaultFollowsDefDocTypeWithinTheListedTemplates)
{
    LanguageTemplateSet set;
    // An empty set has no default.
    EXPECT_EQ(set.Default(0), nullptr);
    for (const auto& text : { Minimal("HTML", "htm"), Minimal("Hidden", "hid", "INCLUDE_IN_LIST=0\n"),
             Minimal("CSS", "css"), Minimal("Plain text", "txt") })
        set.Add(*ParseLanguageTemplate(text).value);
    // The index counts only listed templates, so "Hidden" is skipped and 1 is CSS. An index past
    // the end gives "Plain text", and a negative one gives the first listed.
    const std::map<std::int32_t, std::u16string> expected { { 0, u"HTML" }, { 1, u"CSS" },
        { 2, u"Plain text" }, { 3, u"Plain text" }, { 1000, u"Plain text" }, { -5, u"HTML" } };
    for (const auto& [index, name] : expected)
        EXPECT_EQ(set.Default(index)->name, name) << index;

    // Nothing listed: plain text, else the first template.
    LanguageTemplateSet unlisted;
    unlisted.Add(*ParseLanguageTemplate(Minimal("Hidden", "hid", "INCLUDE_IN_LIST=0\n")).value);
    // When nothing is listed, a template named "Plain text" is preferred even though it is hidden;
    // otherwise the first template is used.
    EXPECT_EQ(unlisted.Default(0)->name, u"Hidden");
    unlisted.Add(*ParseLanguageTemplate(Minimal("Plain text", "txt", "INCLUDE_IN_LIST=0\n")).value);
    EXPECT_EQ(unlisted.Default(0)->name, u"Plain text");
}

TEST(LanguageTemplateSet, SeedingCopiesOnlyWhatTheUserLacks)
{
    TempFolder temp;
    const auto shipped = temp.Path() / "shipped";
    // Neither "user" nor "Lex" exists yet, so seeding creates the nested folder itself.
    const auto user = temp.Path() / "user" / "Lex";
    fs::create_directories(shipped);
    WriteFile(shipped / "01-html.lex", Minimal("HTML", "htm"));
    WriteFile(shipped / "02-css.lex", Minimal("CSS", "css"));
    WriteFile(shipped / "readme.txt", "not a template");

    std::error_code error;
    // Only the ".lex" files are copied, and the result lists the paths that were copied in this
    // call, in file-name order.
    EXPECT_EQ(SeedLanguageTemplates(shipped, user, error),
        (std::vector<fs::path> { user / "01-html.lex", user / "02-css.lex" }));
    EXPECT_FALSE(error);
    EXPECT_FALSE(fs::exists(user / "readme.txt"));

    const std::string edited = Minimal("HTML", "htm html5");
    WriteFile(user / "01-html.lex", edited);
    fs::remove(user / "02-css.lex");
    // A second seeding restores only the file that the user deleted and leaves the edited one
    // untouched.
    EXPECT_EQ(SeedLanguageTemplates(shipped, user, error), std::vector<fs::path> { user / "02-css.lex" });
    EXPECT_EQ(ReadFile(user / "01-html.lex"), edited) << "the user's edit survives";
}

// Every shipped template must load: a broken one would silently lose its document type.
TEST(ShippedTemplates, AllParseAndCoverTheDocumentTypes)
{
    LanguageTemplateSet set;
    // Every problem from the shipped folder is reported as its own failure, with the file, the
    // error and the line.
    const auto problems = set.LoadFolder(ShippedLexFolder());
    for (const auto& p : problems)
        ADD_FAILURE() << p.file << ": error " << static_cast<int>(p.error) << " at line " << p.line;

    const std::set<std::string> knownLexers { "hypertext", "xml", "css", "cpp", "sql", "null", "phpscript" };
    std::map<std::u16string, std::u16string> owners; // extension → template
    for (const auto& t : set.Templates()) {
        // The file name is used only to label the failure messages.
        const auto name = fs::path(t.source).filename().string();
        EXPECT_TRUE(knownLexers.contains(t.lexer)) << name << ": " << t.lexer;
        EXPECT_FALSE(t.fileNewName.empty()) << name;
        EXPECT_FALSE(t.defDocName.empty()) << name;
        // The default extension must be one the template claims, or files saved under it would not
        // reopen with this type.
        EXPECT_TRUE(t.HasExtension(t.defaultExtension)) << name;
        ASSERT_NE(t.Style(kDefaultStyle), nullptr) << name << " has no default style";
        // kDefaultStyle must exist in every template and must have a white background.
        EXPECT_EQ(t.Style(kDefaultStyle)->back, 0xFFFFFFu) << name << " is meant for a light theme";
        // An extension claimed twice would make the second type unreachable when opening files.
        for (const auto& ext : t.extensions) {
            // emplace fails when an earlier template already claimed the extension, and it points
            // at that earlier owner for the message.
            const auto [it, inserted] = owners.emplace(ext, t.name);
            EXPECT_TRUE(inserted) << name << " claims an extension of "
                                  << std::string(it->second.begin(), it->second.end());
        }
    }
    // These common extensions must each reach the expected type through FindByExtension.
    const std::map<std::u16string, std::u16string> byExtension { { u"html", u"HTML" }, { u"css", u"CSS" },
        { u"js", u"JavaScript" }, { u"php", u"PHP" }, { u"xml", u"XML" }, { u"cpp", u"C/C++" },
        { u"h", u"C/C++" }, { u"cs", u"C#" }, { u"sql", u"SQL" }, { u"txt", u"Plain text" } };
    for (const auto& [ext, name] : byExtension) {
        const auto* t = set.FindByExtension(ext);
        ASSERT_NE(t, nullptr) << std::string(ext.begin(), ext.end());
        EXPECT_EQ(t->name, name);
    }
    // The first listed template in file-name order must be HTML, since Default(0) picks it.
    EXPECT_EQ(set.Default(0)->name, u"HTML") << "new documents are web pages unless the user chose otherwise";
}

} // namespace
