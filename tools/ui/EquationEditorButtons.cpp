// The equation editor's modulator buttons, its code editor, the graphs' menu and the zoom.
#include "tools/ui/EquationEditorDlg.h"

#include "plants/DigitalCompSettings.h"
#include "plants/PwmModulatorData.h"
#include "inputdlg/PWMModulatorDlg.h"
#include "inputdlg/UserModulatorDlg.h"
#include "loopdesign/digital/ui/DigitalCompData.h"
#include "shell/dialogkit/Editor_Rich.h"
#include "shell/startdlg/QuickHelpDlg.h"

#include "platform/ui/Menu.h"

#include <algorithm>

namespace {

// Handed to the ADC and DPWM dialog as its m_compType; the editor also tests m_type and m_kind
// against the same 87.
constexpr int kEquationDigital = 87;

// OnPwmModulator reads K1, K2 and K3 back in this same order, so the two must change together.
void StoreAnalogModulator(CMetaFunci& element, const PwmModulatorData& data)
{
    element.m_K1 = data.m_Vp;
    element.m_K2 = data.m_Vv;
    element.m_K3 = data.m_tr;
}

} // namespace

// OnInitDialog runs this for a new element that carries modulator data. The digital branch fills
// the whole settings record and returns, so K1 to K3 and m_Mn[0] are written only for an analog
// element.
void CEquationEditorDlg::SetModulatorDefaults()
{
    CMetaFunci& element = *m_funci;
    if (m_digital) {
        CDigitalCompCalc calc;
        calc.m_settings.fsw = element.m_Fsw;
        calc.m_settings.SetDefaults(m_loopPlant);
        double record[CDigitalCompCalc::kRecordSize];
        calc.WriteRecord(record);
        std::copy_n(record, CDigitalCompCalc::kRecordSize, element.m_digitalParams);
        return;
    }
    PwmModulatorData data;
    data.m_Fsw = element.m_Fsw;
    data.SetDefaults(m_loopPlant);
    StoreAnalogModulator(element, data);
    element.m_Mn[0] = data.m_Gmod;
}

void CEquationEditorDlg::OnAdcDpwm()
{
    CMetaFunci& element = *m_funci;
    CDigitalCompData dialog(this);
    dialog.m_compType = kEquationDigital;
    dialog.m_caption = "Equation digital";
    dialog.m_plant = m_loopPlant;
    dialog.m_fsw = element.m_Fsw;
    // The element's own period wins, then the one given to the editor, else 0, which leaves
    // m_samplingFixed untouched. With m_ownTs set, m_Ts at 0 and a given 10e-6, ts is 10e-6.
    const double ts = element.m_ownTs && element.m_Ts > 0 ? element.m_Ts : (m_tsGiven ? m_givenTs : 0.0);
    if (ts > 0) {
        dialog.m_samplingFixed = 1;
        dialog.m_fixedTs = ts;
    }
    // An element that never had digital settings opens on the dialog's defaults, as a new one.
    double stored[CDigitalCompCalc::kRecordSize];
    std::copy_n(element.m_digitalParams, CDigitalCompCalc::kRecordSize, stored);
    if (!element.IsEmpty() && !m_newElement && CDigitalCompCalc::HoldsSettings(stored)) dialog.SetFromRecord(stored);
    if (dialog.DoModal() != IDOK) return;
    double record[CDigitalCompCalc::kRecordSize];
    dialog.WriteRecord(record);
    std::copy_n(record, CDigitalCompCalc::kRecordSize, element.m_digitalParams);
    // Cleared here and in OnPwmModulator, set in OnUserModulator: it tells which kind of modulator
    // was accepted last.
    element.m_X3 = false;
}

void CEquationEditorDlg::OnPwmModulator()
{
    CMetaFunci& element = *m_funci;
    CPWMModulatorDlg dialog(this);
    dialog.m_plant = m_loopPlant;
    dialog.m_data.m_Fsw = element.m_Fsw;
    // Stored values are loaded only from an element that has contents; otherwise the dialog starts
    // on the defaults for the loop's plant.
    if (!element.IsEmpty() && !m_newElement) {
        dialog.m_data.m_Vp = element.m_K1;
        dialog.m_data.m_Vv = element.m_K2;
        dialog.m_data.m_tr = element.m_K3;
    } else {
        dialog.m_data.SetDefaults(m_loopPlant);
    }
    if (dialog.DoModal() != IDOK) return;
    StoreAnalogModulator(element, dialog.m_data);
    element.m_X3 = false;
}

// Works on a single gain kept in m_Mn[0], the slot that SetModulatorDefaults fills from the analog
// defaults.
void CEquationEditorDlg::OnUserModulator()
{
    CMetaFunci& element = *m_funci;
    CUserModulatorDlg dialog(this);
    if (!element.IsEmpty() && !m_newElement) dialog.m_data.m_Gmod = element.m_Mn[0];
    if (dialog.DoModal() != IDOK) return;
    element.m_Mn[0] = dialog.m_data.m_Gmod;
    element.m_X3 = true;
}

bool CEquationEditorDlg::RunCodeEditor(CString& text)
{
    CEditor_Rich editor(this);
    editor.m_title = "Equation editor";
    editor.m_text = text;
    if (editor.DoModal() != IDOK) return false;
    text = editor.m_text;
    return true;
}

void CEquationEditorDlg::OnCodeEditor()
{
    ShowParControls(SW_HIDE);
    UpdateData(TRUE);
    CString text = m_code;
    if (!RunCodeEditor(text)) return;
    m_code = text;
    // DoDataExchange raises m_settingCode while it writes the code box, so OnCodeChange ignores
    // this change and the rebuild has to be done here.
    UpdateData(FALSE);
    // The text is another one: the compiled curves no longer belong to it.
    CString ignored;
    BuildFunctions(0, ignored);
    UpdateGraphics();
}

void CEquationEditorDlg::OnGraphRightClick(int x, int y)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_QUICK_HELP, "&Quick help...");
    CPoint at(x, y);
    ClientToScreen(&at);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, instead
    // of sending a command message.
    if (menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, at.x, at.y, this) == ID_QUICK_HELP) RunQuickHelp(kQuickHelpKind);
}

void CEquationEditorDlg::OnZoomChanged()
{
    // While zoomed the build spans the zoomed frequencies, so the compiled curves are evaluated
    // again at full resolution there; the external curves keep their own points.
    CString error;
    // A failed check shows no message here; the compiled curves are just dropped.
    if (!CheckCode(error)) {
        CString ignored;
        BuildFunctions(0, ignored);
    }
    UpdateGraphics();
}
