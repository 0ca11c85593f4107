// Message boxes and the name prompt behind the ask port.
#include "base/ui/WxAsk.h"

#include "base/ui/WxString.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/richmsgdlg.h>
#include <wx/textdlg.h>
#include <wx/valtext.h>

namespace nw::ui
{
namespace
{

long StyleOf(const Question& question)
{
    long style = 0;
    switch (question.buttons) {
    case AskButtons::Ok:
        style = wxOK;
        break;
    case AskButtons::YesNo:
        style = wxYES_NO;
        break;
    case AskButtons::YesNoCancel:
        style = wxYES_NO | wxCANCEL;
        break;
    case AskButtons::OkCancel:
        style = wxOK | wxCANCEL;
        break;
    }
    switch (question.icon) {
    case AskIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    case AskIcon::Question:
        style |= wxICON_QUESTION;
        break;
    case AskIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case AskIcon::Error:
        style |= wxICON_ERROR;
        break;
    }
    // Unless No or Cancel is the default answer, the toolkit's own default button (Yes or OK)
    // stays in place.
    if (question.defaultAnswer == AskAnswer::No) style |= wxNO_DEFAULT;
    if (question.defaultAnswer == AskAnswer::Cancel) style |= wxCANCEL_DEFAULT;
    return style;
}

AskAnswer AnswerOf(int result)
{
    switch (result) {
    case wxID_YES:
        return AskAnswer::Yes;
    case wxID_NO:
        return AskAnswer::No;
    case wxID_CANCEL:
        return AskAnswer::Cancel;
    default:
        // OK and any result not listed above both become Ok.
        return AskAnswer::Ok;
    }
}

wxString Caption()
{
    // Without an application object there is no display name, so a fixed caption is used.
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Nimbra Writer");
}

// A question belongs over the window the user is working in (a dialog, if one is open), else the
// program's main window.
wxWindow* ParentFor(wxWindow* given)
{
    if (given) return given;
    // The focused window's top-level parent is the open dialog or frame, so the box stays above
    // the window in use. A null parent leaves the box unparented.
    if (auto* focus = wxWindow::FindFocus()) return wxGetTopLevelParent(focus);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

std::optional<AskAnswer> StoredAnswer(const ISettingsStore& settings, std::u16string_view key)
{
    // An empty key means the question is never remembered. Answers are stored as their value plus
    // one, so a missing or zero setting means "ask".
    if (key.empty()) return std::nullopt;
    const auto stored = settings.GetInt(kAskAgainSection, key).value_or(0);
    // Stored values outside 1 to Cancel + 1 are ignored, and the question is asked again.
    if (stored <= 0 || stored > static_cast<std::int32_t>(AskAnswer::Cancel) + 1) return std::nullopt;
    return static_cast<AskAnswer>(stored - 1);
}

AskAnswer WxAsk::Ask(const Question& question)
{
    // A remembered answer is returned without showing any box.
    if (const auto stored = StoredAnswer(m_settings, question.dontAskAgainKey)) return *stored;
    wxWindow* parent = ParentFor(m_parent);
    const bool askAgainBox = !question.dontAskAgainKey.empty();
    // The caller's own check box needs both its text and a place to write its state. When both are
    // given, it replaces the "don't ask again" box even if a key is set.
    const bool otherBox = !question.checkBoxText.empty() && question.checked;
    const auto label = [](wxMessageDialogBase& box, const Question& q) {
        // If only one label is given, the other keeps its usual text.
        if (q.yesLabel.empty() && q.noLabel.empty()) return;
        const wxString yes = q.yesLabel.empty() ? wxString(_("&Yes")) : ToWx(q.yesLabel);
        const wxString no = q.noLabel.empty() ? wxString(_("&No")) : ToWx(q.noLabel);
        if (q.buttons == AskButtons::YesNoCancel)
            box.SetYesNoCancelLabels(yes, no, _("Cancel"));
        else
            box.SetYesNoLabels(yes, no);
    };
    // A plain message box has no check box, so the rich dialog is used only when one is shown.
    if (!askAgainBox && !otherBox) {
        wxMessageDialog box(parent, ToWx(question.text), Caption(), StyleOf(question));
        label(box, question);
        return AnswerOf(box.ShowModal());
    }
    wxRichMessageDialog box(parent, ToWx(question.text), Caption(), StyleOf(question));
    label(box, question);
    if (otherBox)
        box.ShowCheckBox(ToWx(question.checkBoxText), *question.checked);
    else
        box.ShowCheckBox(_("Don't ask again"));
    const AskAnswer answer = AnswerOf(box.ShowModal());
    // The caller's check box state is written back whatever the answer. The "don't ask again" box
    // is only stored.
    if (otherBox) {
        *question.checked = box.IsCheckBoxChecked();
    } else if (box.IsCheckBoxChecked() && answer != AskAnswer::Cancel) {
        // Cancel is never remembered: it would make the command impossible from then on.
        m_settings.Set(kAskAgainSection, question.dontAskAgainKey,
            SettingValue { static_cast<std::int32_t>(answer) + 1 });
    }
    return answer;
}

std::optional<std::u16string> WxAsk::AskName(const NamePrompt& prompt)
{
    wxWindow* parent = ParentFor(m_parent);
    wxTextEntryDialog dialog(parent, ToWx(prompt.label), ToWx(prompt.caption), ToWx(prompt.initial),
        wxTextEntryDialogStyle | (prompt.secret ? wxTE_PASSWORD : 0));
    if (!prompt.excludedChars.empty()) {
        wxTextValidator filter(wxFILTER_EXCLUDE_CHAR_LIST);
        filter.SetCharExcludes(ToWx(prompt.excludedChars));
        dialog.SetTextValidator(filter);
    }
    // A length of zero or less sets no limit.
    if (prompt.maxLength > 0) dialog.SetMaxLength(static_cast<unsigned long>(prompt.maxLength));
    // Closing the dialog any way other than OK yields no name. An empty text confirmed with OK is
    // returned as an empty string.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return FromWx(dialog.GetValue());
}

} // namespace nw::ui
