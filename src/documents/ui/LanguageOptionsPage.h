// The language templates' page of the options sheet: each document type's file extensions, keyword
// lists and style colours, written to the user's copy of its template.
#pragma once

#include "base/ui/OptionsPages.h"
#include "documents/core/LanguageTemplate.h"

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

class wxCheckBox;
class wxChoice;
class wxColourPickerCtrl;
class wxListBox;
class wxTextCtrl;

namespace nw::documents::ui
{

class CLanguageOptionsPage final : public nw::ui::OptionsPage
{
public:
    // `reload` runs after changed templates were written (the program reads them again and colours
    // the open documents anew).
    CLanguageOptionsPage(wxWindow* parent, std::vector<LanguageTemplate> languages,
        std::filesystem::path userFolder, std::function<void()> reload);

    void LoadValues(ISettingsStore& settings) override;
    bool CheckValues() override;
    void StoreValues(ISettingsStore& settings) override;
    [[nodiscard]] std::u16string HelpTopic() const override { return u"options_languages"; }

    void SelectLanguage(int index);
    void SelectKeywordList(int list);
    void SelectStyle(int index);
    [[nodiscard]] wxTextCtrl* Extensions() const noexcept { return m_extensions; }
    [[nodiscard]] wxTextCtrl* Keywords() const noexcept { return m_keywords; }
    [[nodiscard]] wxCheckBox* Bold() const noexcept { return m_bold; }
    [[nodiscard]] const std::vector<LanguageTemplate>& Languages() const noexcept { return m_languages; }

private:
    void BuildControls();
    // Takes what the fields hold into the language shown.
    void Keep();
    void ShowLanguage();
    void ShowStyle();

    std::vector<LanguageTemplate> m_languages;
    std::vector<LanguageTemplate> m_loaded;
    std::filesystem::path m_userFolder;
    std::function<void()> m_reload;
    int m_language = -1;
    int m_list = 0;
    int m_style = -1;
    wxListBox* m_names = nullptr;
    wxTextCtrl* m_extensions = nullptr;
    wxChoice* m_keywordList = nullptr;
    wxTextCtrl* m_keywords = nullptr;
    wxListBox* m_styles = nullptr;
    wxCheckBox* m_hasFore = nullptr;
    wxColourPickerCtrl* m_fore = nullptr;
    wxCheckBox* m_hasBack = nullptr;
    wxColourPickerCtrl* m_back = nullptr;
    wxCheckBox* m_bold = nullptr;
    wxCheckBox* m_italic = nullptr;
};

// The page over the program's document types; nullptr (no page) when the documents have none.
[[nodiscard]] nw::ui::OptionsPage* MakeLanguageOptionsPage(wxWindow* parent);

} // namespace nw::documents::ui
