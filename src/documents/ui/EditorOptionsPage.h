// The editor component's options applied to an editor, and their page in the options sheet.
#pragma once

#include "base/ui/OptionsPages.h"
#include "documents/core/EditorOptions.h"

#include <wx/font.h>

class wxCheckBox;
class wxColourPickerCtrl;
class wxComboBox;
class wxSpinCtrl;
class wxStyledTextCtrl;

namespace nw::documents::ui
{

// The font an editor's default style takes.
[[nodiscard]] wxFont EditorFontOf(const EditorOptions& options);
// Tabs, indentation, word wrap (never for a large document), line numbers, white space and the caret
// and selection colours. The font goes with the colouring (ApplyLanguageStyle), which every style takes.
void ApplyEditorOptions(wxStyledTextCtrl& editor, const EditorOptions& options, bool largeDocument);

class CEditorOptionsPage final : public nw::ui::OptionsPage
{
public:
    explicit CEditorOptionsPage(wxWindow* parent);

    void LoadValues(ISettingsStore& settings) override;
    bool CheckValues() override;
    void StoreValues(ISettingsStore& settings) override;
    [[nodiscard]] std::u16string HelpTopic() const override { return u"options_editor"; }

    [[nodiscard]] EditorOptions Values() const;
    [[nodiscard]] wxCheckBox* LineNumbers() const noexcept { return m_lineNumbers; }
    [[nodiscard]] wxCheckBox* WordWrap() const noexcept { return m_wordWrap; }
    [[nodiscard]] wxSpinCtrl* TabWidth() const noexcept { return m_tabWidth; }
    [[nodiscard]] wxComboBox* FontSize() const noexcept { return m_size; }

private:
    wxComboBox* m_face = nullptr;
    wxComboBox* m_size = nullptr;
    wxSpinCtrl* m_tabWidth = nullptr;
    wxSpinCtrl* m_indent = nullptr;
    wxCheckBox* m_useTabs = nullptr;
    wxCheckBox* m_wordWrap = nullptr;
    wxCheckBox* m_lineNumbers = nullptr;
    wxCheckBox* m_whitespace = nullptr;
    wxCheckBox* m_customCaret = nullptr;
    wxColourPickerCtrl* m_caret = nullptr;
    wxCheckBox* m_customSelection = nullptr;
    wxColourPickerCtrl* m_selection = nullptr;
};

// Registers the editor page and the language templates' page.
void RegisterDocumentOptionsPages();

} // namespace nw::documents::ui
