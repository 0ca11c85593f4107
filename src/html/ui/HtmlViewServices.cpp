// The HTML view's services over a real editor: the shared tag definitions, settings, language, questions.
#include "html/ui/HtmlViewServices.h"

#include "html/ui/StructureDialogs.h"

#include "base/ui/AppServices.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/core/LanguageTemplate.h"
#include "documents/ui/DocumentTemplates.h"
#include "html/core/TagDefinitionStore.h"

#include <wx/app.h>
#include <wx/stc/stc.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>

namespace nw::html::ui
{
namespace
{

std::unique_ptr<TagDefinitionStore>& StoreSlot()
{
    static std::unique_ptr<TagDefinitionStore> store;
    return store;
}

} // namespace

bool IsHtmlLexer(std::string_view lexer) noexcept
{
    return nw::documents::IsHtmlLexer(lexer);
}

// Seeds before building the store, so the new store opens a user file that may have just been
// copied from the shipped one. An empty shipped path skips seeding, and any seeding error is
// dropped.
void SetTagDefinitionFiles(const std::filesystem::path& userFile, const std::filesystem::path& shippedFile)
{
    // A missing or unreadable shipped file only means built-in texts; nothing to tell the user.
    std::error_code ignored;
    if (!shippedFile.empty()) (void)SeedTagDefinitions(shippedFile, userFile, ignored);
    // This replaces any earlier store and destroys it, so it belongs before views take references
    // from SharedTagStore.
    StoreSlot() = std::make_unique<TagDefinitionStore>(userFile);
}

TagDefinitionStore& SharedTagStore()
{
    auto& store = StoreSlot();
    // Without SetTagDefinitionFiles the first caller gets a store with no file, which the commands
    // answer with their own texts.
    if (!store) store = std::make_unique<TagDefinitionStore>();
    return *store;
}

TagDefinitionStore& WindowViewServices::Tags()
{
    return SharedTagStore();
}

int WindowViewServices::TabWidth() const
{
    return m_editor.GetTabWidth();
}

const std::vector<TableStyleRecord>& WindowViewServices::TableStyles()
{
    return SharedTableStyles();
}

std::uint32_t WindowViewServices::NextRandom()
{
    // Seeded once from the clock on the first call; every view then draws successive values from
    // this one static generator.
    static const TocRandom random = ClockSeededTocRandom();
    return random();
}

ISettingsStore& WindowViewServices::Settings()
{
    return nw::ui::AppSettings();
}

bool WindowViewServices::IsHtml() const
{
    // The hook is asked at each call, so a template changed by Save As is seen at once; an empty
    // hook or no template makes the document not HTML.
    const auto language = m_hooks.language ? m_hooks.language() : std::nullopt;
    return language && IsHtmlLexer(language->lexer);
}

std::optional<CommentMarkers> WindowViewServices::DocumentComments() const
{
    const auto language = m_hooks.language ? m_hooks.language() : std::nullopt;
    if (!language) return std::nullopt;
    return language->comments;
}

std::u16string_view LanguageOfHypertextStyle(int style) noexcept
{
    // Each range covers one script language's block of hypertext style numbers, tried in this
    // order. The PHP complex-variable style is tested on its own, apart from the PHP run, and any
    // style outside every range counts as page markup.
    if (style >= wxSTC_HJ_START && style <= wxSTC_HJA_REGEX) return u"JavaScript";
    if (style >= wxSTC_HB_START && style <= wxSTC_HBA_STRINGEOL) return u"VBScript";
    if (style == wxSTC_HPHP_COMPLEX_VARIABLE || (style >= wxSTC_HPHP_DEFAULT && style <= wxSTC_HPHP_OPERATOR))
        return u"PHP";
    if (style >= wxSTC_HP_START && style <= wxSTC_HPA_IDENTIFIER) return u"Python";
    return u"HTML";
}

std::optional<CommentMarkers> WindowViewServices::CommentsAt(const ITextBuffer& buffer, TextPos pos) const
{
    const auto language = m_hooks.language ? m_hooks.language() : std::nullopt;
    if (!language) return std::nullopt;
    // Styles are consulted only for hypertext documents that can look up other templates; every
    // other case gets the document's own markers.
    if (!IsHtmlLexer(language->lexer) || !m_hooks.templateComments) return language->comments;
    // The caret of a selection made forwards stands after its last character, which may already be
    // the "<" of "</script>": the first selected character says what the selection is written in.
    const auto sel = buffer.GetSel();
    // Styles are indexed by byte, so the text position is converted through the buffer wrapper
    // first.
    const int at = nw::ui::StcTextBuffer(m_editor).BytePos(sel.Empty() ? pos : sel.Start());
    // With no selection the character before the caret decides: caret at byte 10 probes byte 9. At
    // byte 0 there is nothing before it, so byte 0 itself is probed.
    const int probe = (sel.Empty() && at > 0) ? at - 1 : at;
    // Styles past GetEndStyled are not computed yet. With end styled at 40 and probe at 55, bytes
    // 40 to 56 are coloured so GetStyleAt reads a real style.
    if (m_editor.GetEndStyled() <= probe) m_editor.Colourise(m_editor.GetEndStyled(), probe + 1);
    const auto name = LanguageOfHypertextStyle(m_editor.GetStyleAt(probe));
    // Text in the document's own language keeps its markers without a template lookup.
    if (name == language->name) return language->comments;
    if (auto markers = m_hooks.templateComments(name)) return markers;
    // A script language with no template of that name falls back to the document's markers.
    return language->comments;
}

AskAnswer WindowViewServices::Ask(const Question& question)
{
    if (m_hooks.ask) return m_hooks.ask(question);
    return nw::ui::Shell().Ask().Ask(question);
}

HtmlViewHooks ProgramViewHooks(wxDocument* doc)
{
    // Both lambdas capture a copy of this converter, so each stands alone once this function
    // returns.
    auto markersOf = [](const nw::documents::LanguageTemplate& language) {
        return CommentMarkers { language.blockCommentStart, language.blockCommentEnd, language.lineComment };
    };
    HtmlViewHooks hooks;
    // The editor may outlive its document until the next idle time: hold the document weakly.
    hooks.language = [weak = wxWeakRef<wxDocument>(doc), markersOf]() -> std::optional<ViewLanguage> {
        // A deleted document, or a template that is not a CLexDocTemplate, gives no language.
        const auto* lex
            = weak ? dynamic_cast<nw::documents::ui::CLexDocTemplate*>(weak->GetDocumentTemplate()) : nullptr;
        if (!lex) return std::nullopt;
        const auto& language = lex->Language();
        return ViewLanguage { language.name, language.lexer, markersOf(language) };
    };
    hooks.templateComments = [weak = wxWeakRef<wxDocument>(doc), markersOf](
                                 std::u16string_view name) -> std::optional<CommentMarkers> {
        const auto* manager
            = weak ? dynamic_cast<nw::documents::ui::CLexDocManager*>(weak->GetDocumentManager()) : nullptr;
        // No markers when the document is gone, its manager is not a CLexDocManager, or no
        // template carries that name.
        const auto* language = manager ? manager->Languages().FindByName(name) : nullptr;
        if (!language) return std::nullopt;
        return markersOf(*language);
    };
    // popupMenu stays empty, so the editor pops up its own context menus.
    hooks.showStatus = [](const wxString& text) { nw::ui::Shell().ShowStatusMessage(text); };
    hooks.statusBar.showText = [](const wxString& text) { nw::ui::Shell().SetStatusText(text); };
    hooks.statusBar.showIdleText = [] { nw::ui::Shell().ShowIdleStatus(); };
    hooks.ask = [](const Question& question) { return nw::ui::Shell().Ask().Ask(question); };
    return hooks;
}

} // namespace nw::html::ui
