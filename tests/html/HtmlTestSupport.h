// Test helpers for the HTML core: buffers written with selection marks, scripted view services, temp folders.
#pragma once

#include "support/TestFolders.h"

#include "base/core/MemoryTextBuffer.h"
#include "base/core/Settings.h"
#include "base/core/Utf16.h"
#include "html/core/TagDefinitionStore.h"
#include "html/core/ViewCommands.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace nw::html::test
{

// Documents in tests are written with their selection marked: "«" is the anchor and "»" the caret of
// a selection, "‸" a caret with nothing selected. Line breaks are "\n".
inline constexpr char16_t kAnchorMark = u'«';
inline constexpr char16_t kCaretMark = u'»';
inline constexpr char16_t kLoneCaretMark = u'‸';

inline MemoryTextBuffer MakeBuffer(std::u16string_view marked, LineEndMode mode = LineEndMode::CrLf)
{
    std::u16string text;
    std::optional<std::size_t> anchor, caret;
    for (const char16_t c : marked) {
        if (c == kAnchorMark)
            anchor = text.size();
        else if (c == kCaretMark || c == kLoneCaretMark)
            caret = text.size();
        else
            text += c;
    }
    MemoryTextBuffer buffer(text, mode);
    const TextPos caretPos = buffer.FromOffset(static_cast<std::int64_t>(caret.value_or(0)));
    const TextPos anchorPos = anchor ? buffer.FromOffset(static_cast<std::int64_t>(*anchor)) : caretPos;
    buffer.SetSel(anchorPos, caretPos);
    return buffer;
}

// The buffer's text with "\n" line breaks and its selection marked as MakeBuffer reads it.
inline std::u16string Render(const ITextBuffer& buffer)
{
    std::u16string text = buffer.GetTextRange(TEXTBAND::WholeDocument(), u"\n");
    const auto sel = buffer.GetSel();
    const auto anchor = static_cast<std::size_t>(buffer.ToOffset(sel.anchor));
    const auto caret = static_cast<std::size_t>(buffer.ToOffset(sel.caret));
    if (sel.Empty()) {
        text.insert(caret, 1, kLoneCaretMark);
    } else if (anchor < caret) {
        text.insert(caret, 1, kCaretMark);
        text.insert(anchor, 1, kAnchorMark);
    } else {
        text.insert(anchor, 1, kAnchorMark);
        text.insert(caret, 1, kCaretMark);
    }
    return text;
}

// Readable failure output for UTF-16 strings.
inline std::string Show(std::u16string_view s)
{
    std::string out;
    for (const char16_t c : s) {
        if (c == u'\r')
            out += "\\r";
        else if (c == u'\n')
            out += "\\n";
        else if (c == u'\t')
            out += "\\t";
        else
            AppendUtf16AsUtf8(std::u16string_view(&c, 1), out);
    }
    return out;
}

// View services with plain values and scripted answers.
class ScriptedViewServices final : public ViewServices
{
public:
    TagDefinitionStore tags;
    MemorySettingsStore settings;
    bool isHtml = true;
    std::optional<CommentMarkers> comments;
    std::optional<CommentMarkers> commentsAtCaret; // the language at the caret, when it differs
    std::deque<AskAnswer> answers;
    std::vector<Question> asked;

    TagDefinitionStore& Tags() override { return tags; }
    ISettingsStore& Settings() override { return settings; }
    bool IsHtml() const override { return isHtml; }
    std::optional<CommentMarkers> DocumentComments() const override { return comments; }
    std::optional<CommentMarkers> CommentsAt(const ITextBuffer&, TextPos) const override
    {
        return commentsAtCaret ? commentsAtCaret : comments;
    }
    AskAnswer Ask(const Question& q) override
    {
        asked.push_back(q);
        if (answers.empty()) return AskAnswer::Cancel;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

inline const CommentMarkers kCMarkers { u"/*", u"*/", u"//" };

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
using nw::testsupport::TempFolder;

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace nw::html::test
