// The HTML view's services over a real editor: the shared tag definitions, settings, language, questions.
#include "html/ui/HtmlViewServices.h"

#include "base/ui/AppServices.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "html/core/TagDefinitionStore.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>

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
    return lexer == "hypertext";
}

void SetTagDefinitionFiles(const std::filesystem::path& userFile, const std::filesystem::path& shippedFile)
{
    // A missing or unreadable shipped file only means built-in texts; nothing to tell the user.
    std::error_code ignored;
    if (!shippedFile.empty()) (void)SeedTagDefinitions(shippedFile, userFile, ignored);
    StoreSlot() = std::make_unique<TagDefinitionStore>(userFile);
}

TagDefinitionStore& SharedTagStore()
{
    auto& store = StoreSlot();
    if (!store) store = std::make_unique<TagDefinitionStore>();
    return *store;
}

TagDefinitionStore& WindowViewServices::Tags()
{
    return SharedTagStore();
}

ISettingsStore& WindowViewServices::Settings()
{
    return nw::ui::AppSettings();
}

bool WindowViewServices::IsHtml() const
{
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
    if (!IsHtmlLexer(language->lexer) || !m_hooks.templateComments) return language->comments;
    // The caret of a selection made forwards stands after its last character, which may already be
    // the "<" of "</script>": the first selected character says what the selection is written in.
    const auto sel = buffer.GetSel();
    const int at = nw::ui::StcTextBuffer(m_editor).BytePos(sel.Empty() ? pos : sel.Start());
    const int probe = (sel.Empty() && at > 0) ? at - 1 : at;
    if (m_editor.GetEndStyled() <= probe) m_editor.Colourise(m_editor.GetEndStyled(), probe + 1);
    const auto name = LanguageOfHypertextStyle(m_editor.GetStyleAt(probe));
    if (name == language->name) return language->comments;
    if (auto markers = m_hooks.templateComments(name)) return markers;
    return language->comments;
}

AskAnswer WindowViewServices::Ask(const Question& question)
{
    if (m_hooks.ask) return m_hooks.ask(question);
    return nw::ui::Shell().Ask().Ask(question);
}

} // namespace nw::html::ui
