// The document's flags, encoding choices, encoding and line-end commands with their marks, status panes
// and command table.
#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentState.h"

#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace nw;
using namespace nw::documents;

// Shorthand states for the four encoding choices, all with CRLF line ends; the second field is the
// BOM flag, so Utf8 and Utf8NoBom differ only in it.
constexpr EncodingState Ansi { EncodingKind::Ansi, true, LineEndMode::CrLf };
constexpr EncodingState Unicode { EncodingKind::Unicode, true, LineEndMode::CrLf };
constexpr EncodingState Utf8 { EncodingKind::Utf8, true, LineEndMode::CrLf };
constexpr EncodingState Utf8NoBom { EncodingKind::Utf8, false, LineEndMode::CrLf };

TEST(DocumentFlags, KeepTheirStoredNumbers)
{
    // These values are compared with numbers written by earlier versions.
    static_assert(DF_MODIFIED_SINCE_OPEN == 1 && DF_REMOTE == 2 && DF_RELOADING == 4 && DF_SAVED_ONCE == 8
        && DF_NOT_LOADED == 0x10 && DF_SAVE_TO_FTP == 0x20 && DF_SAVE_LOCAL == 0x40);
    // DF_REMOTE alone, so the values below show which bits each helper touches.
    std::uint32_t flags = DF_REMOTE;
    // A modification adds DF_MODIFIED_SINCE_OPEN to the flags passed in, giving 3 here.
    flags = FlagsAfterModify(flags, true);
    EXPECT_TRUE(HasFlag(flags, DF_MODIFIED_SINCE_OPEN));
    // Turning the modified flag off again (a save) does not clear the mark; only an open does.
    EXPECT_TRUE(HasFlag(FlagsAfterModify(flags, false), DF_MODIFIED_SINCE_OPEN));
    // Clearing DF_REMOTE from 3 leaves 1, the modified mark; the other bit is untouched.
    EXPECT_EQ(WithFlag(flags, DF_REMOTE, false), static_cast<std::uint32_t>(DF_MODIFIED_SINCE_OPEN));
}

TEST(EncodingOrdinal, MapsBothWaysAndKeepsTheLineEnd)
{
    // Each ordinal 0..3 paired with the encoding state it stands for.
    struct Case {
        std::int32_t ordinal;
        EncodingState state;
    };
    const Case cases[] = { { 0, Ansi }, { 1, Unicode }, { 2, Utf8 }, { 3, Utf8NoBom } };
    for (const auto& c : cases) {
        EXPECT_EQ(OrdinalFromState(c.state), static_cast<EncodingOrdinal>(c.ordinal));
        // The ordinal holds no line end, so the state built from it takes the line end passed in,
        // Lf here instead of the cases' CrLf.
        const auto state = StateFromOrdinal(c.ordinal, LineEndMode::Lf);
        ASSERT_TRUE(state) << c.ordinal;
        EXPECT_EQ(*state, (EncodingState { c.state.kind, c.state.bom, LineEndMode::Lf }));
    }
    // A Unicode file read without a BOM still shows as Unicode; ANSI files are read with BOM flag 0.
    EXPECT_EQ(OrdinalFromState({ EncodingKind::Unicode, false }), EncodingOrdinal::Unicode);
    EXPECT_EQ(OrdinalFromState({ EncodingKind::Ansi, false }), EncodingOrdinal::Ansi);
    // Ordinals on either side of 0..3 give no state.
    EXPECT_FALSE(StateFromOrdinal(4, LineEndMode::CrLf));
    EXPECT_FALSE(StateFromOrdinal(-1, LineEndMode::CrLf));
}

TEST(EncodingCommands, SetTheStateAndMarkTheirItem)
{
    struct Case {
        CmdId id;
        EncodingState after;
    };
    const Case cases[] = { { cmd::EncodingAnsi, Ansi }, { cmd::EncodingUnicode, Unicode },
        { cmd::EncodingUtf8, Utf8 }, { cmd::EncodingUtf8NoBom, Utf8NoBom } };
    // The starting state has no BOM and a lone-CR line end, so each command must set kind and BOM
    // but carry the line end over.
    const EncodingState current { EncodingKind::Unicode, false, LineEndMode::Cr };
    for (const auto& c : cases) {
        const auto after = EncodingAfterCommand(c.id, current);
        ASSERT_TRUE(after) << c.id.value;
        EXPECT_EQ(*after, (EncodingState { c.after.kind, c.after.bom, LineEndMode::Cr })) << c.id.value;
        // Exactly the item just chosen is marked.
        for (const auto& other : cases)
            EXPECT_EQ(IsEncodingCommandChecked(other.id, *after), other.id == c.id)
                << c.id.value << " " << other.id.value;
    }
}

// Every id in the list, inside the reserved part up to 30679 or just outside it, yields no new
// state.
TEST(EncodingCommands, ReservedRangeChangesNothing)
{
    // The handler's range goes on to 30679, but those ids would ask for encoding kinds 5..60.
    for (const std::int32_t id : { 30619, 30624, 30650, 30679, 30680 })
        EXPECT_FALSE(EncodingAfterCommand(CmdId { id }, Utf8)) << id;
    // A reserved id is not shown as marked, even for a UTF-8 document.
    EXPECT_FALSE(IsEncodingCommandChecked(CmdId { 30624 }, Utf8));
}

TEST(EncodingCommands, Utf8WithoutBomShowsMinusAndBecomesUtf8WithBom)
{
    // A document in UTF-8 without BOM shows "\tUTF-8-" and has item 30623 marked; choosing "UTF-8"
    // turns it into (3, 1).
    EXPECT_EQ(EncodingIndicator(Utf8NoBom, CodePage::Windows1252), u"\tUTF-8-");
    EXPECT_TRUE(IsEncodingCommandChecked(cmd::EncodingUtf8NoBom, Utf8NoBom));
    EXPECT_FALSE(IsEncodingCommandChecked(cmd::EncodingUtf8, Utf8NoBom));
    // Choosing UTF-8 keeps the kind and only turns the BOM flag on.
    const auto after = EncodingAfterCommand(cmd::EncodingUtf8, Utf8NoBom);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->kind, EncodingKind::Utf8);
    EXPECT_TRUE(after->bom);
    EXPECT_EQ(EncodingIndicator(*after, CodePage::Windows1252), u"\tUTF-8+");
}

TEST(EncodingCommands, AnsiAgainKeepsThePageAndReopenItemsNameTheirEncoding)
{
    // An ANSI state with an explicit page, Windows-1251, other than the Windows-1252 used as the
    // system page in these calls.
    const EncodingState cyrillic { EncodingKind::Ansi, false, LineEndMode::Lf, CodePage::Windows1251 };
    // Choosing ANSI again keeps the document's page; coming from UTF-8 the page is left empty,
    // which stands for the system's page.
    EXPECT_EQ(EncodingAfterCommand(cmd::EncodingAnsi, cyrillic)->page, CodePage::Windows1251);
    EXPECT_EQ(EncodingAfterCommand(cmd::EncodingAnsi, Utf8)->page, std::nullopt) << "the system's page";

    // Each Reopen item gives the state a file is read with and its menu text; page items are
    // counted from ReopenFirstPage, so +6 reads KOI8-R and +13 gives neither a state nor a text.
    const struct {
        CmdId id;
        std::optional<EncodingState> reads;
        std::u16string_view text;
    } cases[] = {
        { cmd::ReopenUtf8, EncodingState { EncodingKind::Utf8, false }, u"UTF-8" },
        { cmd::ReopenUtf16, EncodingState { EncodingKind::Unicode, false }, u"UTF-16 LE" },
        { cmd::ReopenFirstPage,
            EncodingState { EncodingKind::Ansi, false, LineEndMode::CrLf, CodePage::Windows1252 },
            u"Western (Windows-1252)" },
        { CmdId { cmd::ReopenFirstPage.value + 6 },
            EncodingState { EncodingKind::Ansi, false, LineEndMode::CrLf, CodePage::Koi8R },
            u"Cyrillic (KOI8-R)" },
        { CmdId { cmd::ReopenFirstPage.value + 13 }, std::nullopt, u"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReopenEncodingOf(c.id), c.reads) << c.id.value;
        EXPECT_EQ(ReopenItemText(c.id), c.text) << c.id.value;
    }
    // Every supported page has its item, in the same order.
    for (std::size_t i = 0; i < SupportedCodePages().size(); ++i) {
        const CmdId id { cmd::ReopenFirstPage.value + static_cast<std::int32_t>(i) };
        ASSERT_TRUE(ReopenEncodingOf(id)) << i;
        EXPECT_EQ(ReopenEncodingOf(id)->page, SupportedCodePages()[i]);
        EXPECT_NE(
            ReopenItemText(id).find(std::u16string(AsciiToUtf16(CodePageName(SupportedCodePages()[i])))),
            std::u16string::npos)
            << i;
    }
    // Marks follow the document's page: the Windows-1251 document marks item +1, the second page
    // in the list.
    EXPECT_TRUE(IsReopenChecked(CmdId { cmd::ReopenFirstPage.value + 1 }, cyrillic, CodePage::Windows1252));
    // An ANSI state without a page counts as the system page, Windows-1252, which is the first
    // page item.
    EXPECT_TRUE(IsReopenChecked(cmd::ReopenFirstPage, { EncodingKind::Ansi, false }, CodePage::Windows1252));
    // A UTF-8 item stays unmarked for an ANSI document.
    EXPECT_FALSE(IsReopenChecked(cmd::ReopenUtf8, cyrillic, CodePage::Windows1252));
}

TEST(StatusPanes, ShowEncodingAndOrigin)
{
    struct Case {
        EncodingState state;
        std::u16string_view text;
    };
    // The BOM flag changes nothing for ANSI and Unicode indicators; only UTF-8 shows it as '+' or
    // '-'.
    const Case cases[] = { { Ansi, u"\tANSI" }, { { EncodingKind::Ansi, false }, u"\tANSI" },
        { Unicode, u"\tUnicode" }, { { EncodingKind::Unicode, false }, u"\tUnicode" }, { Utf8, u"\tUTF-8+" },
        { Utf8NoBom, u"\tUTF-8-" },
        // An ANSI file in the system's page says ANSI; in another page, which one.
        { { EncodingKind::Ansi, false, LineEndMode::CrLf, CodePage::Windows1252 }, u"\tANSI" },
        { { EncodingKind::Ansi, false, LineEndMode::CrLf, CodePage::Windows1251 }, u"\tANSI 1251" },
        { { EncodingKind::Ansi, false, LineEndMode::CrLf, CodePage::Koi8R }, u"\tANSI 20866" } };
    // Windows-1252 is given as the system page, so only the other pages add their number, 1251 and
    // 20866 for KOI8-R.
    for (const auto& c : cases)
        EXPECT_EQ(EncodingIndicator(c.state, CodePage::Windows1252), c.text);

    // OriginIndicatorFor gives a text that DocumentText turns into the shown word, and an icon
    // number, 228 for local and 229 for remote.
    const auto local = OriginIndicatorFor(false);
    const auto remote = OriginIndicatorFor(true);
    EXPECT_EQ(DocumentText(local.text), u"Local");
    EXPECT_EQ(local.icon, 228);
    EXPECT_EQ(DocumentText(remote.text), u"Remote");
    EXPECT_EQ(remote.icon, 229);
}

TEST(LineEndCommands, SetAndMarkTheirMode)
{
    struct Case {
        CmdId id;
        LineEndMode mode;
    };
    // The ids are not in the order of the modes: 30066 is CR, 30067 CRLF and 30068 LF.
    const Case cases[] = { { CmdId { 30067 }, LineEndMode::CrLf }, { CmdId { 30066 }, LineEndMode::Cr },
        { CmdId { 30068 }, LineEndMode::Lf } };
    for (const auto& c : cases) {
        EXPECT_EQ(LineEndOfCommand(c.id), c.mode);
        for (const auto& other : cases)
            EXPECT_EQ(IsLineEndCommandChecked(other.id, c.mode), other.id == c.id);
    }
    // 30069, right after them, maps to no line end.
    EXPECT_FALSE(LineEndOfCommand(CmdId { 30069 }));
}

TEST(DocumentCommandRules, SaveAndSaveToFtp)
{
    // Save is enabled with no flags or for a remote document saved once, and disabled when
    // DF_NOT_LOADED is set, here even together with DF_REMOTE.
    EXPECT_TRUE(IsSaveEnabled(0));
    EXPECT_TRUE(IsSaveEnabled(DF_REMOTE | DF_SAVED_ONCE));
    EXPECT_FALSE(IsSaveEnabled(DF_NOT_LOADED | DF_REMOTE));
    // The menu text follows the flag passed: false offers the FTP save, true offers going back to
    // the local state.
    EXPECT_EQ(SaveAsToFtpMenuText(false), u"\"Save As\" Current File To FTP Server...");
    EXPECT_EQ(SaveAsToFtpMenuText(true), u"Revert To Local State");
}

TEST(DocumentCommandTable, PassesTheCheckerAndNamesTheCommands)
{
    // The document strings are registered first so the checker and LoadStr below can find the
    // texts the command rows refer to.
    StringTable::Instance().Register(DocumentStrings());
    const NamedCommandTable tables[] = { { u"documents", DocumentCommands() } };
    // Each problem the checker reports becomes its own failure; the UTF-16 text is copied unit by
    // unit into a std::string for the message.
    for (const auto& problem : CheckCommandTables(tables, StringTable::Instance()))
        ADD_FAILURE() << std::string(problem.begin(), problem.end());

    // Scans the command table for the FileSave row.
    const CommandInfo* save = nullptr;
    for (const auto& row : DocumentCommands())
        if (row.id == cmd::FileSave) save = &row;
    ASSERT_NE(save, nullptr);
    // The toolkit id of the FileSave row must be 5003.
    EXPECT_EQ(ToolkitIdOf(*save), 5003);
    // LoadStr is given the command's number, so the command id also selects its string; PromptPart
    // must yield this sentence from it.
    EXPECT_EQ(PromptPart(LoadStr(cmd::EncodingUtf8NoBom.value)),
        u"Select encoding for subsequent file save operations");
}

} // namespace
