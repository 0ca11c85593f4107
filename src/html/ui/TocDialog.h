// The "Create TOC" dialog: the sources, one line template per heading level and the list element.
#pragma once

#include "html/core/TocGenerator.h"

#include <wx/dialog.h>

#include <array>

class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

namespace nw::html::ui
{

class TocDialog final : public wxDialog
{
public:
    static constexpr int kIncludeHeadingsId = 1354;
    static constexpr int kFirstLevelId = 1355; // 1355..1360
    static constexpr int kFirstTemplateId = 1367; // 1367..1372
    static constexpr int kFirstTemplateLabelId = 1373; // 1373..1378
    static constexpr int kAddAnchorsId = 1361;
    static constexpr int kIncludeAnchorsId = 1362;
    static constexpr int kListTagId = 1365;

    TocDialog(wxWindow* parent, const TocSettings& settings);

    [[nodiscard]] TocSettings Settings() const;

    [[nodiscard]] wxCheckBox* IncludeHeadings() const noexcept { return m_headings; }
    [[nodiscard]] wxCheckBox* IncludeAnchors() const noexcept { return m_anchors; }
    [[nodiscard]] wxCheckBox* Level(int n) const noexcept { return m_levels[static_cast<std::size_t>(n)]; }
    [[nodiscard]] wxTextCtrl* Template(int n) const noexcept
    {
        return m_templates[static_cast<std::size_t>(n)];
    }
    [[nodiscard]] wxComboBox* ListTag() const noexcept { return m_listTag; }
    // What clicking the two source boxes does (at least one stays on), and the enabling that follows.
    void HeadingsClicked();
    void AnchorsClicked();

private:
    void UpdateEnabling();

    TocSettings m_settings;
    wxCheckBox* m_headings = nullptr;
    std::array<wxCheckBox*, 6> m_levels {};
    std::array<wxStaticText*, 6> m_labels {};
    std::array<wxTextCtrl*, 6> m_templates {};
    wxCheckBox* m_addAnchors = nullptr;
    wxCheckBox* m_anchors = nullptr;
    wxComboBox* m_listTag = nullptr;
};

} // namespace nw::html::ui
