// What the HTML commands need from a view in the window: tag definitions, settings, language, questions.
#pragma once

#include "html/core/StructureCommands.h"
#include "html/core/ViewCommands.h"
#include "html/ui/WxCommandFeedback.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class wxDocument;
class wxMenu;
class wxStyledTextCtrl;
class wxWindow;

namespace nw::html::ui
{

// What the program knows about a document's language template; the editor layer reads nothing else
// of it, so this library does not depend on where templates come from.
struct ViewLanguage {
    std::u16string name; // "HTML", "PHP", "JavaScript"
    std::string lexer; // the editor component's lexer name: "hypertext", "cpp", "null"
    CommentMarkers comments;
};

// The HTML documents are those coloured as hypertext: a page with scripts in it is still a page.
[[nodiscard]] bool IsHtmlLexer(std::string_view lexer) noexcept;

// The program's hooks into one view. Every member may be left empty.
struct HtmlViewHooks {
    // The document's language template, asked at each use (the template changes with Save As);
    // nothing for a document without one.
    std::function<std::optional<ViewLanguage>()> language;
    // The comment markers of the template called `name` ("JavaScript" for a script inside a page);
    // nothing when there is no such template.
    std::function<std::optional<CommentMarkers>(std::u16string_view name)> templateComments;
    // A passing text for the main window's status bar.
    std::function<void(const wxString&)> showStatus;
    // The status bar while a long command runs: its text, progress indicator and idle text.
    StatusBarHooks statusBar;
    // A question for the user; empty: the shell's ask port.
    std::function<AskAnswer(const Question&)> ask;
    // Shows a context menu at a point of the editor and gives the chosen id (wxID_NONE for none);
    // empty: the editor pops it up. Tests choose an item here instead of driving a real menu.
    std::function<int(wxMenu& menu, const wxPoint& at)> popupMenu;
};

// The hooks of a view of `doc` in the program: its language from its document template, the comment
// markers of the manager's other templates, and the shell's status bar and questions.
[[nodiscard]] HtmlViewHooks ProgramViewHooks(wxDocument* doc);

// The tag definitions every view shares: the user's Tags.dat, first copied from the shipped one when
// the user has none. Without this call the store has no file and the commands use their own texts.
void SetTagDefinitionFiles(const std::filesystem::path& userFile, const std::filesystem::path& shippedFile);
[[nodiscard]] TagDefinitionStore& SharedTagStore();

// The services of the dispatcher over a real editor and the program's hooks; long commands find the
// window's feedback (keys, wait cursor, progress) beside them.
class WindowViewServices final : public ViewServices, public WxCommandFeedback, public IStructureResources
{
public:
    WindowViewServices(wxStyledTextCtrl& editor, const HtmlViewHooks& hooks)
        : WxCommandFeedback(hooks.statusBar)
        , m_editor(editor)
        , m_hooks(hooks)
    {
    }

    [[nodiscard]] TagDefinitionStore& Tags() override;
    [[nodiscard]] ISettingsStore& Settings() override;
    [[nodiscard]] bool IsHtml() const override;
    [[nodiscard]] std::optional<CommentMarkers> DocumentComments() const override;
    // The markers of the script language the selected text is written in, when the page's colouring
    // tells one; otherwise the document's.
    [[nodiscard]] std::optional<CommentMarkers> CommentsAt(
        const ITextBuffer& buffer, TextPos pos) const override;
    AskAnswer Ask(const Question& question) override;

    // The editor's tab width, the shared table styles and a clock-seeded random source.
    [[nodiscard]] int TabWidth() const override;
    [[nodiscard]] const std::vector<TableStyleRecord>& TableStyles() override;
    [[nodiscard]] std::uint32_t NextRandom() override;

private:
    wxStyledTextCtrl& m_editor;
    const HtmlViewHooks& m_hooks;
};

// The template name of the language the hypertext colouring gave a style: "JavaScript", "VBScript",
// "Python", "PHP", or "HTML" for the page's own markup.
[[nodiscard]] std::u16string_view LanguageOfHypertextStyle(int style) noexcept;

} // namespace nw::html::ui
