// The "Convert to table" dialog: columns, style, border, colours, alignment and the column separator.
#include "html/ui/TableConvertDialog.h"

#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxAsk.h"
#include "base/ui/WxString.h"
#include "html/core/StructureCommands.h"
#include "html/ui/ColourPickerButton.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace nw::html::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// The labels are in the order of the TableSeparator values: index i is cast to TableSeparator in
// Separator() and compared with Pattern and OtherSymbol in the constructor. There are six of them,
// one for each slot of m_separators.
constexpr const char* kSeparatorLabels[]
    = { "Space", "Tab", "Semicolon", "Use regular expression:", "Other symbol:", "None" };

} // namespace

// The style list is copied into m_styles. m_options stays as the base from which Options() starts,
// so fields without a control pass through unchanged.
TableConvertDialog::TableConvertDialog(wxWindow* parent, const std::vector<TableStyleRecord>& styles,
    const TableConversionOptions& options, std::u16string selected)
    : wxDialog(parent, wxID_ANY, _("Convert to table"))
    , m_styles(styles)
    , m_options(options)
    , m_selected(std::move(selected))
{
    const int gap = FromDIP(6);
    auto* grid = new wxFlexGridSizer(2, wxSize(gap, gap));
    grid->AddGrowableCol(1);
    // Adds a label and control pair to the two-column grid, whose second column grows. `labelOut`
    // receives the label for the rows whose label ShowStyleView hides or renames.
    auto row = [&](const wxString& label, wxWindow* control, wxStaticText** labelOut = nullptr,
                   int labelId = wxID_ANY) {
        auto* text = new wxStaticText(this, labelId, label);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
        if (labelOut) *labelOut = text;
    };
    // The range is 1 to kMaxTableColumns. The starting 1 is replaced when SeparatorChanged runs
    // further down.
    m_columns = new wxSpinCtrl(this, kColumnsId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
        wxSP_ARROW_KEYS, 1, kMaxTableColumns, 1);
    row(_("Columns:"), m_columns);
    m_style = new wxChoice(this, kStyleId);
    for (const auto& s : m_styles)
        m_style->Append(ToWx(s.name));
    row(_("Use style:"), m_style);
    m_border = new wxTextCtrl(this, kBorderId);
    row(_("Border width:"), m_border);
    m_rowColour = new ColourPickerButton(this, kRowColourId, m_options.rowColour);
    // This label starts as the cell colour text; ShowStyleView may later change it to the even row
    // text.
    row(ToWx(StructureString(str::CellColour)), m_rowColour, &m_rowLabel, kRowLabelId);
    m_oddColour = new ColourPickerButton(this, kOddColourId, m_options.oddColour);
    row(_("Odd Row Color:"), m_oddColour, &m_oddLabel, kOddLabelId);

    auto* headBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Header"));
    // The header box's controls are children of its static box, as the box sizer expects.
    m_header = new wxCheckBox(headBox->GetStaticBox(), kHeaderId, _("Make First Row A Header"));
    m_header->SetValue(m_options.firstRowHeader);
    headBox->Add(m_header, 0, wxALL, gap);
    auto* headGrid = new wxFlexGridSizer(2, wxSize(gap, gap));
    m_headColour = new ColourPickerButton(headBox->GetStaticBox(), kHeadColourId, m_options.headColour);
    headGrid->Add(
        new wxStaticText(headBox->GetStaticBox(), wxID_ANY, _("Cell Color:")), 0, wxALIGN_CENTER_VERTICAL);
    headGrid->Add(m_headColour);
    m_headTextColour
        = new ColourPickerButton(headBox->GetStaticBox(), kHeadTextColourId, m_options.headTextColour);
    headGrid->Add(
        new wxStaticText(headBox->GetStaticBox(), wxID_ANY, _("Text Color:")), 0, wxALIGN_CENTER_VERTICAL);
    headGrid->Add(m_headTextColour);
    headBox->Add(headGrid, 0, wxLEFT | wxRIGHT, gap);
    m_bold = new wxCheckBox(headBox->GetStaticBox(), kBoldId, _("Force Bold"));
    m_bold->SetValue(m_options.forceBold);
    headBox->Add(m_bold, 0, wxALL, gap);

    auto* cellBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Cells"));
    auto* cellGrid = new wxFlexGridSizer(2, wxSize(gap, gap));
    m_textColour = new ColourPickerButton(cellBox->GetStaticBox(), kTextColourId, m_options.textColour);
    cellGrid->Add(
        new wxStaticText(cellBox->GetStaticBox(), wxID_ANY, _("Text Color:")), 0, wxALIGN_CENTER_VERTICAL);
    cellGrid->Add(m_textColour);
    m_align = new wxChoice(cellBox->GetStaticBox(), kAlignId);
    // The entry order matches RowAlign: the stored value picks the entry here, and Options() casts
    // the selection back to RowAlign.
    for (const char* a : { " None", " Left", " Center", " Right" })
        m_align->Append(a);
    m_align->SetSelection(static_cast<int>(m_options.align));
    cellGrid->Add(
        new wxStaticText(cellBox->GetStaticBox(), wxID_ANY, _("Alignment:")), 0, wxALIGN_CENTER_VERTICAL);
    cellGrid->Add(m_align);
    cellBox->Add(cellGrid, 0, wxALL, gap);

    auto* sepBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Column separator"));
    auto* parentOfSeparators = sepBox->GetStaticBox();
    // Only the first button carries wxRB_GROUP, so all six form one radio group and checking one
    // clears the rest.
    for (std::size_t i = 0; i < 6; ++i) {
        m_separators[i] = new wxRadioButton(parentOfSeparators, wxID_ANY, kSeparatorLabels[i],
            wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        if (i == static_cast<std::size_t>(TableSeparator::Pattern)) {
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            m_pattern = new wxTextCtrl(parentOfSeparators, kPatternId, ToWx(m_options.pattern));
            line->Add(m_separators[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
            line->Add(m_pattern, 1);
            sepBox->Add(line, 0, wxEXPAND | wxALL, gap / 2);
        } else if (i == static_cast<std::size_t>(TableSeparator::OtherSymbol)) {
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            m_symbol = new wxTextCtrl(parentOfSeparators, kSymbolId, ToWx(m_options.otherSymbol));
            // The other symbol is limited to a single character.
            m_symbol->SetMaxLength(1);
            line->Add(m_separators[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
            line->Add(m_symbol, 0);
            sepBox->Add(line, 0, wxALL, gap / 2);
        } else {
            sepBox->Add(m_separators[i], 0, wxALL, gap / 2);
        }
    }
    // The stored separator must be one of the six enum values, because it indexes the array
    // directly.
    m_separators[static_cast<std::size_t>(m_options.separator)]->SetValue(true);

    m_askAgain = new wxCheckBox(this, kAskAgainId, _("Ask again"));
    m_askAgain->SetValue(m_options.askAgain);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(headBox, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(cellBox, 0, wxEXPAND);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 1, wxEXPAND | wxRIGHT, FromDIP(10));
    columns->Add(sepBox, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(m_askAgain, 0, wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizer(top);

    // The stored style with its border width and which colour buttons it has; the stored colours stay.
    const int style = m_styles.empty()
        ? wxNOT_FOUND
        : std::clamp(m_options.style, 0, static_cast<int>(m_styles.size()) - 1);
    if (style != wxNOT_FOUND) {
        m_style->SetSelection(style);
        const auto& s = m_styles[static_cast<std::size_t>(style)];
        // A negative style border shows as an empty field, which Options() reads back as -1.
        m_border->SetValue(s.border < 0 ? wxString() : wxString::Format("%d", s.border));
        ShowStyleView(StyleChoiceViewOf(s));
    }
    // Sets the computed column count from the selected text and enables the field of the checked
    // separator.
    SeparatorChanged();
    // A stored column count can only raise the computed one. For example, computed 3 with stored 5
    // shows 5; stored 2 leaves 3.
    if (m_options.columns > m_columns->GetValue()) m_columns->SetValue(m_options.columns);
    UpdateHeaderControls();

    m_style->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseStyle(m_style->GetSelection()); });
    m_header->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateHeaderControls(); });
    for (auto* radio : m_separators)
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SeparatorChanged(); });
    m_pattern->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SeparatorChanged(); });
    m_symbol->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SeparatorChanged(); });
    // Skip lets the normal focus handling go on; ColumnsLeft then pushes a too-small value back
    // up.
    m_columns->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        ColumnsLeft();
    });
    Fit();
    CentreOnParent();
    m_columns->SetFocus();
}

// Returns the index of the first checked button as the enum; with none checked it returns None.
TableSeparator TableConvertDialog::Separator() const
{
    for (std::size_t i = 0; i < 6; ++i)
        if (m_separators[i]->GetValue()) return static_cast<TableSeparator>(i);
    return TableSeparator::None;
}

// Only the separator fields are filled, since that is all the column count depends on. The count
// is capped at kMaxTableColumns, and the spin field is overwritten on every radio change or
// pattern or symbol edit, replacing whatever the user typed.
void TableConvertDialog::SeparatorChanged()
{
    TableConversionOptions o;
    o.separator = Separator();
    o.pattern = FromWx(m_pattern->GetValue());
    o.otherSymbol = FromWx(m_symbol->GetValue());
    m_computed = std::min(ComputeTableColumns(m_selected, o), kMaxTableColumns);
    m_columns->SetValue(m_computed);
    m_pattern->Enable(o.separator == TableSeparator::Pattern);
    m_symbol->Enable(o.separator == TableSeparator::OtherSymbol);
}

// Only raises the value: a count at or above m_computed is left as typed.
void TableConvertDialog::ColumnsLeft()
{
    if (m_columns->GetValue() < m_computed) m_columns->SetValue(m_computed);
}

// The row label follows the row button, and the odd label follows the odd button.
void TableConvertDialog::ShowStyleView(const StyleChoiceView& view)
{
    m_rowColour->Show(view.showRowColour);
    m_rowLabel->Show(view.showRowColour);
    m_oddColour->Show(view.showOddColour);
    m_oddLabel->Show(view.showOddColour);
    m_rowLabel->SetLabel(ToWx(StructureString(view.rowLabelIsEven ? str::EvenRowColour : str::CellColour)));
    // Shown buttons take room: the dialog grows with them rather than cutting off what is below.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Layout();
}

// Out-of-range indexes, including -1 from an empty choice, change nothing. It starts from the
// current Options(), so edits in fields the style does not set survive. Then it copies the five
// colours and the border back into the controls and updates which buttons show.
void TableConvertDialog::ChooseStyle(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_styles.size()) return;
    m_style->SetSelection(index);
    auto o = Options();
    const auto view = ApplyStyleChoice(m_styles[static_cast<std::size_t>(index)], o);
    m_rowColour->SetValue(o.rowColour);
    m_oddColour->SetValue(o.oddColour);
    m_textColour->SetValue(o.textColour);
    m_headTextColour->SetValue(o.headTextColour);
    m_headColour->SetValue(o.headColour);
    // An unset or negative border shows as an empty field.
    m_border->SetValue(!o.border || *o.border < 0 ? wxString() : wxString::Format("%d", *o.border));
    ShowStyleView(view);
}

// With the header off, its colour buttons and the bold box are disabled, but their values are kept
// and still read by Options().
void TableConvertDialog::UpdateHeaderControls()
{
    const bool on = m_header->GetValue();
    m_headColour->Enable(on);
    m_headTextColour->Enable(on);
    m_bold->Enable(on);
}

// Can be called at any time, not only after OK; the class's ChooseStyle uses it mid-edit.
TableConversionOptions TableConvertDialog::Options() const
{
    TableConversionOptions o = m_options;
    // With no selection (-1), style 0 is stored.
    o.style = std::max(0, m_style->GetSelection());
    o.separator = Separator();
    o.pattern = FromWx(m_pattern->GetValue());
    o.otherSymbol = FromWx(m_symbol->GetValue());
    // The column count is never below the computed one, even if the focus never left the field.
    o.columns = std::max(m_columns->GetValue(), m_computed);
    std::int64_t border = -1;
    const auto text = FromWx(m_border->GetValue());
    // Trimmed text from 0 to 1000 gives that number. Empty text, text that does not parse, or a
    // value out of range gives -1: " 12 " gives 12, "abc" and "2000" give -1.
    o.border = !TrimView(text).empty() && ParseInt(TrimView(text), border) && border >= 0 && border <= 1000
        ? static_cast<std::int32_t>(border)
        : -1;
    o.align = static_cast<RowAlign>(std::max(0, m_align->GetSelection()));
    o.rowColour = m_rowColour->Value();
    o.oddColour = m_oddColour->Value();
    o.headColour = m_headColour->Value();
    o.headTextColour = m_headTextColour->Value();
    o.textColour = m_textColour->Value();
    o.firstRowHeader = m_header->GetValue();
    o.forceBold = m_bold->GetValue();
    o.askAgain = m_askAgain->GetValue();
    return o;
}

// Runs when OK is pressed; returning false keeps the dialog open. An empty border is accepted and
// means none, while other bad text is reported and selected for correction.
bool TableConvertDialog::TransferDataFromWindow()
{
    const auto text = TrimView(FromWx(m_border->GetValue()));
    std::int64_t border = 0;
    if (!text.empty() && (!ParseInt(text, border) || border < 0 || border > 1000)) {
        nw::ui::WxAsk ask(this, nw::ui::AppSettings());
        Tell(ask, u"The border width must be a number of pixels from 0 to 1000, or empty for none.");
        m_border->SetFocus();
        m_border->SelectAll();
        return false;
    }
    // Raises a too-small column count before the dialog closes.
    ColumnsLeft();
    return true;
}

} // namespace nw::html::ui
