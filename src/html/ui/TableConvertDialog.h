// The "Convert to table" dialog: columns, style, border, colours, alignment and the column separator.
#pragma once

#include "html/core/TableConversion.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

namespace nw::html::ui
{

class ColourPickerButton;

// A modal dialog built from a text selection, a style list and stored options. Its controls show
// those options, and Options() reads them back, with the column count tied to the separator
// chosen.
class TableConvertDialog final : public wxDialog
{
public:
    // Fixed window ids given to the controls at creation. kRowLabelId and kOddLabelId go to the
    // two labels beside the row and odd colour buttons, not to the buttons.
    static constexpr int kColumnsId = 1165;
    static constexpr int kStyleId = 1157;
    static constexpr int kBorderId = 1166;
    static constexpr int kRowColourId = 1066;
    static constexpr int kOddColourId = 1067;
    static constexpr int kRowLabelId = 1162;
    static constexpr int kOddLabelId = 1163;
    static constexpr int kHeaderId = 1156;
    static constexpr int kHeadColourId = 1160;
    static constexpr int kHeadTextColourId = 1192;
    static constexpr int kBoldId = 1155;
    static constexpr int kTextColourId = 1193;
    static constexpr int kAlignId = 1167;
    static constexpr int kPatternId = 1164;
    static constexpr int kSymbolId = 1110;
    static constexpr int kAskAgainId = 1048;

    // `selected` is the text to convert: the computed number of columns follows the separator.
    TableConvertDialog(wxWindow* parent, const std::vector<TableStyleRecord>& styles,
        const TableConversionOptions& options, std::u16string selected);

    // The controls' current values merged over the options given at construction.
    [[nodiscard]] TableConversionOptions Options() const;
    // Refuses a border outside 0 to 1000 that is not empty, and raises the column count to the
    // computed one.
    bool TransferDataFromWindow() override;

    // For tests and keyboard users alike: the controls by role.
    [[nodiscard]] wxSpinCtrl* Columns() const noexcept { return m_columns; }
    [[nodiscard]] wxChoice* Style() const noexcept { return m_style; }
    [[nodiscard]] wxTextCtrl* Border() const noexcept { return m_border; }
    [[nodiscard]] ColourPickerButton* RowColour() const noexcept { return m_rowColour; }
    [[nodiscard]] ColourPickerButton* OddColour() const noexcept { return m_oddColour; }
    [[nodiscard]] wxStaticText* RowLabel() const noexcept { return m_rowLabel; }
    [[nodiscard]] wxCheckBox* Header() const noexcept { return m_header; }
    [[nodiscard]] wxCheckBox* Bold() const noexcept { return m_bold; }
    [[nodiscard]] ColourPickerButton* HeadColour() const noexcept { return m_headColour; }
    // The enum value indexes the array, so it must be one of the six separators.
    [[nodiscard]] wxRadioButton* SeparatorButton(TableSeparator s) const noexcept
    {
        return m_separators[static_cast<std::size_t>(s)];
    }
    [[nodiscard]] wxTextCtrl* PatternField() const noexcept { return m_pattern; }
    [[nodiscard]] wxTextCtrl* SymbolField() const noexcept { return m_symbol; }
    // What leaving the columns field does: a value below the computed one gives way to it.
    void ColumnsLeft();
    // Selects the style at `index` and applies its colours, border and visible buttons; an
    // out-of-range index is ignored.
    void ChooseStyle(int index);
    // Recounts the columns for the checked separator and overwrites the columns field with that
    // count.
    void SeparatorChanged();

private:
    [[nodiscard]] TableSeparator Separator() const;
    void ShowStyleView(const StyleChoiceView& view);
    void UpdateHeaderControls();

    // A copy of the list, indexed by the style choice's entries.
    std::vector<TableStyleRecord> m_styles;
    TableConversionOptions m_options;
    std::u16string m_selected;
    // The count the current separator gives for m_selected; it is the floor for the columns field.
    // It stays 1 only until the constructor calls SeparatorChanged.
    std::int32_t m_computed = 1;

    wxSpinCtrl* m_columns = nullptr;
    wxChoice* m_style = nullptr;
    wxTextCtrl* m_border = nullptr;
    ColourPickerButton* m_rowColour = nullptr;
    ColourPickerButton* m_oddColour = nullptr;
    wxStaticText* m_rowLabel = nullptr;
    wxStaticText* m_oddLabel = nullptr;
    wxCheckBox* m_header = nullptr;
    ColourPickerButton* m_headColour = nullptr;
    ColourPickerButton* m_headTextColour = nullptr;
    wxCheckBox* m_bold = nullptr;
    ColourPickerButton* m_textColour = nullptr;
    wxChoice* m_align = nullptr;
    // Indexed by TableSeparator value.
    wxRadioButton* m_separators[6] {};
    wxTextCtrl* m_pattern = nullptr;
    wxTextCtrl* m_symbol = nullptr;
    wxCheckBox* m_askAgain = nullptr;
};

} // namespace nw::html::ui
