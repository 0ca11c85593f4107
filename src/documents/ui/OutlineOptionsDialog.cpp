// The Outline Options dialog, laid out with sizers; the checks are the core's.
#include "documents/ui/OutlineOptionsDialog.h"

#include "base/ui/OptionChange.h"
#include "base/ui/Shell.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace nw::documents::ui
{
namespace
{

// Unpacks a stored colour with red in the lowest byte, green in the next and blue in the third;
// the top byte is ignored, so 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
wxColour FromColourRef(std::uint32_t value)
{
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of FromColourRef: red, green and blue go into the three low bytes and the top byte
// stays zero, so a picked colour goes through the settings and back unchanged.
std::uint32_t ToColourRef(const wxColour& colour)
{
    return static_cast<std::uint32_t>(colour.Red()) | (static_cast<std::uint32_t>(colour.Green()) << 8)
        | (static_cast<std::uint32_t>(colour.Blue()) << 16);
}

// Ids for the timing labels and notes, so that EnableTimings can find them with FindWindow and
// grey them together with the spin boxes.
constexpr int kLabelUpdateIn = 1476;
constexpr int kLabelOrIn = 1477;
constexpr int kLabelFirstMs = 1478;
constexpr int kLabelSecondMs = 1479;
constexpr int kLabelFirstKb = 1480;
constexpr int kLabelSecondKb = 1481;
constexpr int kNoteTimings = 1410;
constexpr int kNoteLimit = 1411;
// The second interval box takes its id from here, not from outline_control; EnableTimings lists
// it, so it follows the manual-update box like the others.
constexpr int kSecondInterval = 1110;

} // namespace

// The pickers and spin boxes get their start values as they are made, and the check boxes are set
// after the layout; m_options keeps the passed values until OK passes the check.
OutlineOptionsDialog::OutlineOptionsDialog(wxWindow* parent, const OutlineOptions& options)
    : wxDialog(parent, kDialogId, _("Outline Options"))
    , m_options(options)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int gap = FromDIP(6);
    m_singleClick = new wxCheckBox(this, 1467, _("Single Click Interface"));
    m_bold = new wxCheckBox(this, 1468, _("Show Current Scope Item In Bold"));
    top->Add(m_singleClick, 0, wxALL, gap);
    top->Add(m_bold, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // Three columns: a label or check box, the colour picker, and a check box that stores the
    // default marker instead of the picked colour when ticked (see Edited).
    auto* colours = new wxFlexGridSizer(3, gap, gap);
    m_background = new wxColourPickerCtrl(this, 1307, FromColourRef(options.background));
    m_defaultBackground = new wxCheckBox(this, wxID_ANY, _("None"));
    colours->Add(new wxStaticText(this, wxID_ANY, _("Current item background:")), 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(m_background);
    colours->Add(m_defaultBackground, 0, wxALIGN_CENTER_VERTICAL);
    m_showExtra = new wxCheckBox(this, 1495, _("Show Extra Information"));
    m_extraColour = new wxColourPickerCtrl(this, 1496, FromColourRef(options.extraInfoText));
    m_defaultExtraColour = new wxCheckBox(this, wxID_ANY, _("Default"));
    colours->Add(m_showExtra, 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(m_extraColour);
    colours->Add(m_defaultExtraColour, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(colours, 0, wxALL, gap);

    m_manual = new wxCheckBox(this, 1475, _("Update Manually (Tools -> Update Outline)"));
    top->Add(m_manual, 0, wxALL, gap);
    // Each box ranges from 0 to 1000000, and a stored value above that is clamped before the cast
    // to int, so 4000000000 shows as 1000000 rather than as a negative number.
    const auto spin = [this](int id, std::uint32_t value) {
        return new wxSpinCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
            1000000, static_cast<int>(std::min<std::uint32_t>(value, 1000000)));
    };
    m_interval1 = spin(outline_control::Interval1, options.interval1);
    m_threshold1 = spin(outline_control::Threshold1, options.threshold1);
    m_interval2 = spin(kSecondInterval, options.interval2);
    m_threshold2 = spin(outline_control::Threshold2, options.threshold2);
    m_threshold3 = spin(outline_control::Threshold3, options.threshold3);
    // Five columns, so each timing rule reads as one row: label, interval, "ms when smaller than",
    // threshold, "KB".
    auto* timings = new wxFlexGridSizer(5, gap, gap);
    timings->Add(new wxStaticText(this, kLabelUpdateIn, _("Update in")), 0, wxALIGN_CENTER_VERTICAL);
    timings->Add(m_interval1);
    timings->Add(
        new wxStaticText(this, kLabelFirstMs, _("ms when smaller than")), 0, wxALIGN_CENTER_VERTICAL);
    timings->Add(m_threshold1);
    timings->Add(new wxStaticText(this, kLabelFirstKb, _("KB")), 0, wxALIGN_CENTER_VERTICAL);
    timings->Add(new wxStaticText(this, kLabelOrIn, _("or in")), 0, wxALIGN_CENTER_VERTICAL);
    timings->Add(m_interval2);
    timings->Add(
        new wxStaticText(this, kLabelSecondMs, _("ms when smaller than")), 0, wxALIGN_CENTER_VERTICAL);
    timings->Add(m_threshold2);
    timings->Add(new wxStaticText(this, kLabelSecondKb, _("KB")), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(timings, 0, wxLEFT | wxRIGHT, gap);
    top->Add(new wxStaticText(this, kNoteTimings, _("Larger documents are updated only on request.")), 0,
        wxALL, gap);
    // The third threshold is checked with the others, so it is shown: a check that fails on a box the
    // user cannot see would leave OK refusing without a visible reason.
    auto* limit = new wxBoxSizer(wxHORIZONTAL);
    limit->Add(
        new wxStaticText(this, kNoteLimit, _("Largest second limit (KB):")), 0, wxALIGN_CENTER_VERTICAL);
    limit->Add(m_threshold3, 0, wxLEFT, gap);
    top->Add(limit, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);

    m_singleClick->SetValue(options.singleClick);
    m_bold->SetValue(options.boldCurrent);
    // A default box is ticked only when the stored colour equals the marker; the picker still
    // shows the stored value as converted.
    m_defaultBackground->SetValue(options.background == kOutlineDefaultColour);
    m_showExtra->SetValue(options.showExtraInfo);
    m_defaultExtraColour->SetValue(options.extraInfoText == kOutlineDefaultColour);
    m_manual->SetValue(options.manualUpdate);
    // Toggling manual update greys or restores the timing controls at once; the direct call below
    // sets their starting state.
    m_manual->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableTimings(); });
    EnableTimings();
    CentreOnParent();
}

// The third threshold and its label are not listed, so they stay enabled in manual mode too; an id
// FindWindow does not find is skipped.
void OutlineOptionsDialog::EnableTimings()
{
    const bool automatic = !m_manual->GetValue();
    for (const int id : { kLabelUpdateIn, kLabelOrIn, kLabelFirstMs, kLabelSecondMs, kLabelFirstKb,
             kLabelSecondKb, kNoteTimings, outline_control::Interval1, kSecondInterval,
             outline_control::Threshold1, outline_control::Threshold2 })
        if (auto* window = FindWindow(id)) window->Enable(automatic);
}

// Starts from the stored options, so fields without a control are kept; spin values lie in
// 0..1000000, so the cast to uint32 keeps them.
OutlineOptions OutlineOptionsDialog::Edited() const
{
    OutlineOptions o = m_options;
    o.singleClick = m_singleClick->GetValue();
    o.boldCurrent = m_bold->GetValue();
    o.background
        = m_defaultBackground->GetValue() ? kOutlineDefaultColour : ToColourRef(m_background->GetColour());
    o.showExtraInfo = m_showExtra->GetValue();
    o.extraInfoText
        = m_defaultExtraColour->GetValue() ? kOutlineDefaultColour : ToColourRef(m_extraColour->GetColour());
    o.manualUpdate = m_manual->GetValue();
    o.interval1 = static_cast<std::uint32_t>(m_interval1->GetValue());
    o.interval2 = static_cast<std::uint32_t>(m_interval2->GetValue());
    o.threshold1 = static_cast<std::uint32_t>(m_threshold1->GetValue());
    o.threshold2 = static_cast<std::uint32_t>(m_threshold2->GetValue());
    o.threshold3 = static_cast<std::uint32_t>(m_threshold3->GetValue());
    return o;
}

// Returning false keeps the dialog open; CheckOutlineOptions names the control at fault, which
// takes the focus. Only values that pass replace m_options, so Options() never holds rejected
// values.
bool OutlineOptionsDialog::TransferDataFromWindow()
{
    const auto edited = Edited();
    if (const auto control = CheckOutlineOptions(edited)) {
        if (auto* window = FindWindow(*control)) window->SetFocus();
        return false;
    }
    m_options = edited;
    return true;
}

// Cancel leaves the settings untouched; on OK they are written before the change is broadcast, so
// a window that reads the settings on EVT_NW_OPTION_CHANGE, as OutlinePane does, sees the new
// values.
bool ShowOutlineOptions(wxWindow* parent)
{
    auto& settings = nw::ui::Shell().Settings();
    OutlineOptionsDialog dialog(parent, ReadOutlineOptions(settings));
    if (dialog.ShowModal() != wxID_OK) return false;
    WriteOutlineOptions(settings, dialog.Options());
    if (auto* main = nw::ui::Shell().MainWindow()) BroadcastOptionChange(main);
    return true;
}

} // namespace nw::documents::ui
