// The HTML view's tag commands: ids, menu texts, keys and enable rules, their texts, and what each inserts.
#include "html/core/HtmlCommands.h"

#include <algorithm>

namespace nw::html
{
namespace
{

// Every formatting command is offered in every document type: people tag text in templates and
// scripts as well as in pages.
// clang-format off
constexpr CommandInfo kTagCommands[] = {
    // id                 menu text                             key              enable
    {cmd::Bold,           u"Bold",                              u"Ctrl+B"},
    {cmd::Italic,         u"Italic",                            u"Ctrl+I"},
    {cmd::Underline,      u"Underline",                         u"Ctrl+U"},
    {cmd::Subscript,      u"Subscript",                         u""},
    {cmd::Superscript,    u"Superscript",                       u""},
    {cmd::Preformatted,   u"Pre-formatted",                     u""},
    {cmd::Paragraph,      u"Paragraph",                         u"Alt+P"},
    {cmd::Quotation,      u"Quotation",                         u""},
    {cmd::AlignLeft,      u"Align Left",                        u"Ctrl+L"},
    {cmd::AlignRight,     u"Align Right",                       u"Ctrl+R"},
    {cmd::AlignCentre,    u"Align Centre",                      u"Ctrl+E"},
    {cmd::AlignJustify,   u"Align Justify",                     u"Ctrl+J"},
    {HeadingCommand(1),   u"<H1>",                              u"Ctrl+Alt+1"},
    {HeadingCommand(2),   u"<H2>",                              u"Ctrl+Alt+2"},
    {HeadingCommand(3),   u"<H3>",                              u"Ctrl+Alt+3"},
    {HeadingCommand(4),   u"<H4>",                              u"Ctrl+Alt+4"},
    {HeadingCommand(5),   u"<H5>",                              u"Ctrl+Alt+5"},
    {HeadingCommand(6),   u"<H6>",                              u"Ctrl+Alt+6"},
    {cmd::Break,          u"Break (<BR>)",                      u"Ctrl+Enter"},
    {cmd::HorzRule,       u"Horz Rule",                         u""},
    {cmd::CommentOut,     u"",                                  u"Alt+KP_Divide"},
    {cmd::AddKeyword,     u"",                                  u"",             EnableRule::HasSelection},
    {cmd::SelectTag,      u"Select HTML/XML tag (Alt+Click)",   u""},
    {cmd::MatchBracket,   u"Match Bracket",                     u"Ctrl+]"},
    {cmd::SelectToBracket, u"",                                 u"Ctrl+Shift+]"},
    {cmd::AnsiToEntity,   u"ANSI to Entity",                    u"",             EnableRule::HasSelection},
    {cmd::EntityToAnsi,   u"Entity to ANSI",                    u"",             EnableRule::HasSelection},
    {cmd::Canonicalize,   u"Canonicalize",                      u"",             EnableRule::HasSelection},
    {cmd::Uncanonicalize, u"Un-canonicalize",                   u"",             EnableRule::HasSelection},
    {cmd::StripTags,      u"Strip Tags",                        u"",             EnableRule::HasSelection},
    {cmd::EntityGt,       u"Entity GT",                         u""},
    {cmd::EntityLt,       u"Entity LT",                         u""},
    {cmd::EntityQuote,    u"Entity Quote",                      u"Alt+\""},
    {cmd::EntityAmpersand, u"Entity Ampersand",                 u""},
    {cmd::EntityNbSpace,  u"Entity NbSpace",                    u"Alt+Space"},
    {cmd::InsertEntity,   u"Insert Entity",                     u""},
    {cmd::HyphenateCyrillic, u"Hyphenate Selection (Cyrillic)", u"",             EnableRule::HasSelection},
    {cmd::EscapeQuotes,   u"Escape Quotes",                     u"",             EnableRule::HasSelection},
    {cmd::TrimTrailingSpace, u"Trim Trailing Space",            u""},
};
// clang-format on

constexpr StringEntry kHtmlStrings[] = {
    { StrId { cmd::Bold.value }, u"Bolds the selection\nBold" },
    { StrId { cmd::Italic.value }, u"Italicizes the selection\nItalic" },
    { StrId { cmd::Underline.value }, u"Underlines the selection\nUnderline" },
    { StrId { cmd::Subscript.value }, u"Makes the selection subscript\nSubscript" },
    { StrId { cmd::Superscript.value }, u"Makes the selection superscript\nSuperscript" },
    { StrId { cmd::Preformatted.value }, u"Make the selection look as typed\nPre-formatted text" },
    { StrId { cmd::Paragraph.value }, u"Makes the selection a paragraph\nParagraph" },
    { StrId { cmd::Quotation.value }, u"Makes the selection a quotation\nQuotation" },
    { StrId { cmd::AlignLeft.value }, u"Aligns the selection to the left\nAlign Left" },
    { StrId { cmd::AlignRight.value }, u"Aligns the selection to the right\nAlign Right" },
    { StrId { cmd::AlignCentre.value }, u"Centres the selection\nAlign Centre" },
    { StrId { cmd::AlignJustify.value }, u"Justifies the selection on both sides\nAlign Justify" },
    { StrId { 30172 }, u"Applies heading of level 1 to selection\nHeading <H1>" },
    { StrId { 30173 }, u"Applies heading of level 2 to selection\nHeading <H2>" },
    { StrId { 30174 }, u"Applies heading of level 3 to selection\nHeading <H3>" },
    { StrId { 30175 }, u"Applies heading of level 4 to selection\nHeading <H4>" },
    { StrId { 30176 }, u"Applies heading of level 5 to selection\nHeading <H5>" },
    { StrId { 30177 }, u"Applies heading of level 6 to selection\nHeading <H6>" },
    { StrId { cmd::Break.value }, u"Inserts break\nBreak" },
    { StrId { cmd::HorzRule.value }, u"Draw horizontal rule\nHorizontal rule" },
    { StrId { cmd::CommentOut.value }, u"Comment the selection out\nComment out\nHTMLCommentOut" },
    { StrId { cmd::AddKeyword.value }, u"Adds the keyword based on selection\nAdd keyword\nHTMLAddKeyword" },
    { StrId { cmd::SelectTag.value },
        u"Selects an HTML or XML tag if the caret is inside a tag, or a tag scope if inside tag text\nSelect "
        u"HTML Tag" },
    { StrId { cmd::MatchBracket.value },
        u"Finds a matching bracket for the one at the caret position\nMatch Bracket" },
    { StrId { cmd::SelectToBracket.value },
        u"Selects the text from the bracket at the caret position through the matching one\nSelect to "
        u"Bracket" },
    { StrId { cmd::AnsiToEntity.value },
        u"Converts unsafe ANSI characters to their entity equivalents\nANSI to Entity" },
    { StrId { cmd::EntityToAnsi.value },
        u"Converts HTML entities to their ANSI equivalents\nEntity to ANSI" },
    { StrId { cmd::Canonicalize.value },
        u"Convert non-legal symbols to their legal equivalent\nCanonicalize" },
    { StrId { cmd::Uncanonicalize.value },
        u"Convert non-legal symbol equivalents to their original values\nUncanonicalize" },
    { StrId { cmd::StripTags.value }, u"Clears the HTML document of tags, leaving plain text\nStrip tags" },
    { StrId { cmd::EntityGt.value }, u"Inserts the greater-than sign\nInsert greater-than sign (&&gt;)" },
    { StrId { cmd::EntityLt.value }, u"Inserts the less-than sign\nInsert less-than sign (&&lt;)" },
    { StrId { cmd::EntityQuote.value }, u"Inserts the quotation mark\nInsert quotation mark (&&quot;)" },
    { StrId { cmd::EntityAmpersand.value }, u"Inserts the ampersand\nInsert ampersand (&&amp;)" },
    { StrId { cmd::EntityNbSpace.value },
        u"Inserts the non-breaking space\nInsert non-breaking space (&&nbsp;)" },
    { StrId { cmd::InsertEntity.value }, u"Invoke the list of all HTML entities\nInsert entity" },
    { StrId { cmd::HyphenateCyrillic.value },
        u"Inserts &shy; inside words according to language rules\nHyphenate Selection "
        u"(Cyrillic)\nHyphenateSelectionCyrillic" },
    { StrId { cmd::EscapeQuotes.value },
        u"Inserts \\ before each \" and ' not preceeded with \\\nEscape Quotes" },
    { StrId { cmd::TrimTrailingSpace.value },
        u"Cuts blank characters at the end of each of the selected lines\nTrim Trailing Space" },
    { str::Hyphenating, u"Hyphnating... Press Escape to abort." },
    { str::CannotDefineScope, u"Cannot define the scope (orphan text without a block tag?)" },
    { str::AddHeadFirst, u"You should first add a head description (<HEAD> tag)." },
};

// clang-format off
constexpr FormattingCommand kFormatting[] = {
    // id                 operation                       key               default open                 default close
    {cmd::Bold,         TagOperation::WrapWithTag,     u"B",            u"<b>",                     u"</b>"},
    {cmd::Italic,       TagOperation::WrapWithTag,     u"I",            u"<i>",                     u"</i>"},
    {cmd::Underline,    TagOperation::WrapWithTag,     u"U",            u"<u>",                     u"</u>"},
    {cmd::Subscript,    TagOperation::WrapWithTag,     u"SUB",          u"<sub>",                   u"</sub>"},
    {cmd::Superscript,  TagOperation::WrapWithTag,     u"SUP",          u"<sup>",                   u"</sup>"},
    {cmd::Preformatted, TagOperation::WrapWithTag,     u"PRE",          u"<pre>",                   u"</pre>"},
    {cmd::Paragraph,    TagOperation::WrapWithTag,     u"P",            u"<P>",                     u"</P>"},
    {cmd::Quotation,    TagOperation::WrapWithTag,     u"BLOCKQUOTE",   u"<BLOCKQUOTE>",            u"</BLOCKQUOTE>"},
    {cmd::AlignLeft,    TagOperation::WrapWithTag,     u"LEFT_ALIGN",   u"<p align=\"left\">",      u"</p>"},
    {cmd::AlignRight,   TagOperation::WrapWithTag,     u"RIGHT_ALIGN",  u"<p align=\"right\">",     u"</p>"},
    {cmd::AlignCentre,  TagOperation::WrapWithTag,     u"CENTER_ALIGN", u"<p align=\"center\">",    u"</p>"},
    {cmd::AlignJustify, TagOperation::WrapWithTag,     u"JUSTIFY",      u"<p align=\"justify\">",   u"</p>"},
    // A heading's definition key is its open text, angle brackets included.
    {HeadingCommand(1), TagOperation::WrapWithTag,     u"<H1>",         u"<H1>",                    u"</H1>"},
    {HeadingCommand(2), TagOperation::WrapWithTag,     u"<H2>",         u"<H2>",                    u"</H2>"},
    {HeadingCommand(3), TagOperation::WrapWithTag,     u"<H3>",         u"<H3>",                    u"</H3>"},
    {HeadingCommand(4), TagOperation::WrapWithTag,     u"<H4>",         u"<H4>",                    u"</H4>"},
    {HeadingCommand(5), TagOperation::WrapWithTag,     u"<H5>",         u"<H5>",                    u"</H5>"},
    {HeadingCommand(6), TagOperation::WrapWithTag,     u"<H6>",         u"<H6>",                    u"</H6>"},
    {cmd::Break,        TagOperation::InsertSingleTag, u"BR",           u"<br>",                    u""},
    {cmd::HorzRule,     TagOperation::InsertSingleTag, u"HR",           u"<hr>\r",                  u""},
};
// clang-format on

} // namespace

// Returns the 39 rows as a view of a static array, so the view stays valid for the life of the
// program. Comment out and Select to Bracket have no menu text and are reached only by their keys;
// Add keyword has neither a text nor a key. Only eight rows name EnableRule::HasSelection: Add
// keyword and the seven commands that rewrite the selected text. Every other row, Trim Trailing
// Space included, takes the default enable rule of CommandInfo.
CommandTableView TagCommands()
{
    return kTagCommands;
}

// Each text is a status prompt, then a line break, then the tooltip. Comment out, Add keyword and
// Hyphenate Selection carry a third part after a second break. Command texts are filed under the
// value of the command's own id. The heading rows spell out 30172 to 30177, which equal
// HeadingCommand(1) to HeadingCommand(6). The last three rows are messages filed under ids from
// the str namespace, in the same table.
StringTableView HtmlStrings()
{
    return kHtmlStrings;
}

// Searches kHtmlStrings directly through TextIn, so it does not depend on the process-wide table.
// RunHyphenateCyrillic uses it for the str::Hyphenating status text. The stored entry for a
// command holds both of its parts: for Break it is "Inserts break\nBreak".
std::u16string_view HtmlString(StrId id) noexcept
{
    return TextIn(kHtmlStrings, id);
}

// Returns 20 rows. Eighteen of them wrap the selection between an open and a close text: twelve
// character and block tags plus the six headings. Break and Horz Rule insert a single tag and have
// an empty close text. The open text of Horz Rule ends in a carriage return. Letter case differs
// by row as written, for example "<b>" but "<P>" and "<H1>". These texts are only the fallbacks
// used when the tag definitions have nothing under the key.
std::span<const FormattingCommand> FormattingCommands() noexcept
{
    return kFormatting;
}

// A linear scan of the 20 rows, where the first match wins. It returns nullptr for any command
// that is not a formatting command, such as Entity GT, so callers must check the result. The
// pointer points into the static array and stays valid for the program's life. Example:
// HeadingCommand(3) is id 30174, which finds the row with key "<H3>", open text "<H3>" and close
// text "</H3>".
const FormattingCommand* FindFormattingCommand(CmdId id) noexcept
{
    const auto it = std::find_if(
        std::begin(kFormatting), std::end(kFormatting), [id](const auto& f) { return f.id == id; });
    return it == std::end(kFormatting) ? nullptr : it;
}

} // namespace nw::html
