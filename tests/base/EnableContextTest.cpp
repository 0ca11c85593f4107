// Each enable rule over the states of the active document that matter to it.
#include "base/core/EnableContext.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;

// Every field keeps the default the struct declares; the HasDocument row expecting false here
// shows hasDocument defaults to unset.
constexpr EnableContext kNoDocument {};
// A closed view can leave flags behind; without a document they count for nothing.
constexpr EnableContext kStaleFlags {
    .hasDocument = false, .hasSelection = true, .modified = true, .isHtml = true, .hasPath = true
};
// Only hasDocument is set, so this one serves as the negative case for selection, HTML and path in
// the rows below.
constexpr EnableContext kPlainUntitled { .hasDocument = true };
constexpr EnableContext kSelected { .hasDocument = true, .hasSelection = true };
constexpr EnableContext kModifiedHtmlFile {
    .hasDocument = true, .modified = true, .isHtml = true, .hasPath = true
};
// Gives the HasDocument rule a read-only document, which still counts as open, and the HasPath
// rule its positive case.
constexpr EnableContext kReadOnlyFile { .hasDocument = true, .hasPath = true, .readOnly = true };

// One parameterised row: name becomes the test's name suffix, and enabled is what IsEnabled must
// return for rule in context.
struct RuleCase {
    const char* name;
    EnableRule rule;
    EnableContext context;
    bool enabled;
};
// Each generic rule that reads a flag gets a row with the flag off, one with it on, and one with
// kStaleFlags, where hasDocument must override the flag.
const RuleCase kCases[] = {
    { "always, even without a document", EnableRule::Always, kNoDocument, true },
    { "document: none open", EnableRule::HasDocument, kNoDocument, false },
    { "document: an untitled one", EnableRule::HasDocument, kPlainUntitled, true },
    { "document: read-only counts", EnableRule::HasDocument, kReadOnlyFile, true },
    { "selection: none", EnableRule::HasSelection, kPlainUntitled, false },
    { "selection: some", EnableRule::HasSelection, kSelected, true },
    { "selection: stale flag without document", EnableRule::HasSelection, kStaleFlags, false },
    { "modified: unchanged", EnableRule::IsModified, kSelected, false },
    { "modified: changed", EnableRule::IsModified, kModifiedHtmlFile, true },
    { "modified: stale flag", EnableRule::IsModified, kStaleFlags, false },
    { "html: plain text", EnableRule::IsHtml, kPlainUntitled, false },
    { "html: a page", EnableRule::IsHtml, kModifiedHtmlFile, true },
    { "html: stale flag", EnableRule::IsHtml, kStaleFlags, false },
    { "path: untitled", EnableRule::HasPath, kPlainUntitled, false },
    { "path: a file", EnableRule::HasPath, kReadOnlyFile, true },
    { "path: stale flag", EnableRule::HasPath, kStaleFlags, false },
    { "custom: never greyed out by the generic rule", EnableRule::Custom, kNoDocument, true },
};

class EnableRuleTest : public testing::TestWithParam<RuleCase>
{
};

TEST_P(EnableRuleTest, Decides)
{
    EXPECT_EQ(IsEnabled(GetParam().rule, GetParam().context), GetParam().enabled);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_',
// e.g. "selection: none" turns into "selection__none"; the cast keeps isalnum defined for bytes
// above 0x7F.
INSTANTIATE_TEST_SUITE_P(Rules, EnableRuleTest, testing::ValuesIn(kCases), [](const auto& p) {
    std::string name;
    for (const char* c = p.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// Together with the Custom row above, which is enabled even with no document, this pins that
// Custom is decided elsewhere.
TEST(EnableRule, OnlyCustomRowsAreLeftToTheirHandlers)
{
    for (const auto rule : { EnableRule::Always, EnableRule::HasDocument, EnableRule::HasSelection,
             EnableRule::IsModified, EnableRule::IsHtml, EnableRule::HasPath })
        EXPECT_TRUE(IsGenericRule(rule)) << static_cast<int>(rule);
    EXPECT_FALSE(IsGenericRule(EnableRule::Custom));
}

} // namespace
