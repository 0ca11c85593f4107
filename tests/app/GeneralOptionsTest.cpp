// The General and Output Pane pages' values: defaults, the backup rule, ranges, and the font rules.
#include "app/core/GeneralOptions.h"
#include "app/core/OutputPaneSettings.h"

#include "app/core/AppSettings.h"
#include "html/core/StructureSettings.h"
#include "workspace/core/WorkspaceStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace nw;
using namespace nw::app;

// An empty store yields the page's defaults. The second argument becomes the default for
// allowMultipleInst, as the last check shows.
TEST(GeneralOptionsTest, NothingStoredShowsThePageDefaults)
{
    MemorySettingsStore empty;
    const auto o = ReadGeneralOptions(empty, false, false);
    EXPECT_TRUE(o.reloadWsp);
    EXPECT_TRUE(o.reloadProject);
    EXPECT_TRUE(o.currentDirectoryFollowsDoc);
    EXPECT_TRUE(o.showSplash);
    EXPECT_EQ(o.mruCount, 10); // the program itself keeps 8 then
    EXPECT_EQ(o.autosavePeriod, 5);
    EXPECT_FALSE(o.allowMultipleInst);
    EXPECT_FALSE(o.fileAlreadyOpenNotify);
    EXPECT_FALSE(o.autoSaveProject);
    EXPECT_FALSE(o.showFullPath);
    EXPECT_FALSE(o.createBackups);
    EXPECT_EQ(o.backupMode, 0);
    EXPECT_FALSE(o.lockOpenFiles);
    EXPECT_FALSE(o.autosaveFiles);
    EXPECT_TRUE(o.extHelpFile.empty());
    for (bool ask : o.askAgain)
        EXPECT_TRUE(ask);
    EXPECT_TRUE(o.showTags && o.showProject && o.showOutline);
    EXPECT_FALSE(o.showThemes);
    EXPECT_EQ(o.ansiCodePage, 1252);
    EXPECT_EQ(o.newEncoding, documents::NewDocumentEncoding::Utf8);
    // Multiple instances default to what start-up read.
    EXPECT_TRUE(ReadGeneralOptions(empty, true, false).allowMultipleInst);
}

// What the user does on the page, in order: the box and the Mode menu.
enum class Step { Check, Uncheck, ChooseOnce, ChooseEvery };

// storedMode is written first, steps replays what the user does on the page, and expected is the
// BackupMode value stored afterwards.
struct BackupCase {
    const char* name;
    int storedMode;
    std::vector<Step> steps;
    int expected;
};

// Unchecking always stores 0. Checking keeps a nonzero stored mode and otherwise stores 1, and a
// menu choice made while checked is stored. In "CheckingAgainKeepsEveryTime", 2, then uncheck,
// then check still gives 2, so unchecking does not clear backupMode; the 0 is decided only when
// writing.
const BackupCase kBackupCases[] = {
    { "CheckingWithModeZeroStoresOnce", 0, { Step::Check }, 1 },
    { "CheckingAgainKeepsEveryTime", 2, { Step::Uncheck, Step::Check }, 2 },
    { "UncheckingStoresZeroWhateverTheMode", 2, { Step::Uncheck }, 0 },
    { "UncheckingAfterChoosingStillStoresZero", 0, { Step::Check, Step::ChooseEvery, Step::Uncheck }, 0 },
    { "ChoosingEveryTimeWhileCheckedStoresTwo", 1, { Step::ChooseEvery }, 2 },
    { "UntouchedKeepsOnce", 1, {}, 1 },
};

class BackupRuleTest : public testing::TestWithParam<BackupCase>
{
};

TEST_P(BackupRuleTest, StoresTheMode)
{
    const auto& c = GetParam();
    MemorySettingsStore store;
    // The mode is seeded before reading so that ReadGeneralOptions derives both createBackups and
    // backupMode from it.
    Write(store, keys::BackupMode, c.storedMode);
    auto o = ReadGeneralOptions(store, false, false);
    for (auto step : c.steps) {
        if (step == Step::Check || step == Step::Uncheck) SetCreateBackups(o, step == Step::Check);
        // Menu choices set backupMode directly, without going through SetCreateBackups.
        if (step == Step::ChooseOnce || step == Step::ChooseEvery)
            o.backupMode = step == Step::ChooseOnce ? 1 : 2;
    }
    WriteGeneralOptions(store, o);
    // The raw stored key is checked, because the rule concerns what is saved rather than the
    // struct's fields.
    EXPECT_EQ(Read(store, keys::BackupMode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, BackupRuleTest, testing::ValuesIn(kBackupCases),
    [](const testing::TestParamInfo<BackupCase>& row) { return std::string(row.param.name); });

struct RangeCase {
    const char* name;
    int mru, period;
    bool autosave;
    std::size_t helpLength;
    GeneralField refused;
};

// Ranges as tested: 2 recent files is accepted while 1 and 17 are refused; the interval accepts 60
// and refuses 0 and 61, and only when autosave is on; a help path of 260 characters passes and 261
// fails.
const RangeCase kRangeCases[] = {
    { "AllInRange", 2, 60, true, 260, GeneralField::None },
    { "OneRecentFileIsTooFew", 1, 5, false, 0, GeneralField::RecentFiles },
    { "SeventeenRecentFilesAreTooMany", 17, 5, false, 0, GeneralField::RecentFiles },
    { "IntervalZero", 10, 0, true, 0, GeneralField::AutosavePeriod },
    { "IntervalSixtyOne", 10, 61, true, 0, GeneralField::AutosavePeriod },
    { "IntervalUncheckedIsNotLookedAt", 10, 0, false, 0, GeneralField::None },
    { "HelpFileTooLong", 10, 5, false, 261, GeneralField::HelpFile },
};

class GeneralRangeTest : public testing::TestWithParam<RangeCase>
{
};

TEST_P(GeneralRangeTest, RefusesTheFirstFieldOutOfRange)
{
    const auto& c = GetParam();
    GeneralOptions o;
    o.mruCount = c.mru;
    o.autosavePeriod = c.period;
    o.autosaveFiles = c.autosave;
    o.extHelpFile.assign(c.helpLength, u'x');
    // Returns the first out-of-range field together with a non-empty message, or nothing when
    // every value fits.
    const auto problem = CheckGeneralOptions(o);
    EXPECT_EQ(problem ? problem->field : GeneralField::None, c.refused);
    if (problem) {
        EXPECT_FALSE(problem->text.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, GeneralRangeTest, testing::ValuesIn(kRangeCases),
    [](const testing::TestParamInfo<RangeCase>& row) { return std::string(row.param.name); });

// The whole struct is compared after a write and read, so every field set here must be both stored
// and restored.
TEST(GeneralOptionsTest, WrittenValuesReadBackUnderTheirOwnNames)
{
    GeneralOptions o;
    o.allowMultipleInst = true;
    o.reloadWsp = false;
    o.fileAlreadyOpenNotify = true;
    o.mruCount = 12;
    o.createBackups = true;
    o.backupMode = 2;
    o.askAgain = { true, false, true, false, true };
    o.showThemes = true;
    o.showOutline = false;
    o.trayMode = 2;
    o.ansiCodePage = 1251;
    o.plainAsciiAsAnsi = true;
    o.newEncoding = documents::NewDocumentEncoding::Unicode;
    o.newLineEnds = LineEndMode::CrLf;
    MemorySettingsStore store;
    WriteGeneralOptions(store, o);
    EXPECT_EQ(ReadGeneralOptions(store, false, false), o);
    // The names the rest of the program reads.
    EXPECT_EQ(Read(store, html::keys::ListAskAgain), 0);
    EXPECT_EQ(Read(store, keys::GenFTPListAskAgain), 0);
    EXPECT_EQ(Read(store, workspace::keys::ShowThemes), 1);
    EXPECT_EQ(Read(store, keys::TrayIcon), 2);
    EXPECT_EQ(Read(store, keys::MRUCount), 12);
    // The documents module reads newEncoding, plainAsciiAsAnsi and newLineEnds back as one
    // EncodingState.
    const auto encoding = documents::ReadNewDocumentEncoding(store);
    EXPECT_EQ(encoding, (EncodingState { EncodingKind::Unicode, true, LineEndMode::CrLf }));
}

struct TypedSizeCase {
    std::u16string_view typed;
    int corrected;
};

// Only the number at the start of the text counts; the result is clamped to 0..72, and a huge
// value clamps to 72 rather than wrapping.
const TypedSizeCase kTypedSizes[] = {
    { u"100", 72 }, // above 71 becomes 72
    { u"-3", 0 }, // below 0 becomes 0
    { u"71", 71 }, { u"72", 72 }, { u"0", 0 }, { u"12pt", 12 }, // the number at the start counts
    { u" 9", 9 }, { u"abc", 0 }, { u"99999999999999999999", 72 }, // no overflow into a negative size
};

class TypedFontSizeTest : public testing::TestWithParam<TypedSizeCase>
{
};

TEST_P(TypedFontSizeTest, IsCorrectedIntoRange)
{
    EXPECT_EQ(CorrectTypedFontSize(GetParam().typed), GetParam().corrected);
}

// With no name generator, the cases are reported by index.
INSTANTIATE_TEST_SUITE_P(Sizes, TypedFontSizeTest, testing::ValuesIn(kTypedSizes));

// Any weight above 100 shows as bold. Saving bold stores 700 and saving not bold stores 0, so a
// stored 400 becomes 700 once it is saved back unchanged.
TEST(OutputPaneFontTest, WeightAboveOneHundredShowsBoldAndStoresSevenHundred)
{
    EXPECT_TRUE(ShowsBold(400));
    EXPECT_TRUE(ShowsBold(101));
    EXPECT_FALSE(ShowsBold(100));
    EXPECT_FALSE(ShowsBold(0));
    MemorySettingsStore store;
    ZELSetOutputPaneFont(store, { u"Mono", 12, 400 });
    const auto shown = ZELGetOutputPaneFont(store);
    ASSERT_TRUE(ShowsBold(shown.weight));
    ZELSetOutputPaneFont(store, { shown.face, shown.size, WeightOfBold(ShowsBold(shown.weight)) });
    EXPECT_EQ(Read(store, keys::OutputFontWeight), 700);
    ZELSetOutputPaneFont(store, { shown.face, shown.size, WeightOfBold(false) });
    EXPECT_EQ(Read(store, keys::OutputFontWeight), 0);
}

TEST(OutputPaneFontTest, FaceIsCutAndSizeZeroReadsAsTheDefault)
{
    MemorySettingsStore store;
    // The 40-character face is cut to kMaxFontFaceLength on the way in, and a size of 0 reads back
    // as the key's default.
    ZELSetOutputPaneFont(store, { std::u16string(40, u'F'), 0, 0 });
    const auto font = ZELGetOutputPaneFont(store);
    EXPECT_EQ(font.face.size(), kMaxFontFaceLength);
    EXPECT_EQ(font.size, keys::OutputFontSize.defaultValue);
    // Both colours are stored and returned as a pair, in the order given.
    ZELSetOutputPaneColour(store, 0x112233, 0x445566);
    EXPECT_EQ(
        ZELGetOutputPaneColour(store), (std::pair<std::uint32_t, std::uint32_t> { 0x112233, 0x445566 }));
}

} // namespace
