/*
 * Shows a compensator's equation as a child of the method panel, with its parameter rows and the
 * figures of the resulting loop below it. On opening, the stored equation and sampling period fill
 * the controls. Recompile then takes an edited equation through a fixed chain: check the code,
 * load the computed curves into the compensator, store the text, hand the compensator to the
 * owning CMethod, and read the figures back from the owner's record. A failed step stops the chain
 * with a message.
 */
#include "loopdesign/ui/method/CompensatorSCode.h"

#include "core/FigureNames.h"
#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"
#include "loopdesign/ui/method/Method.h"

#include "platform/ui/DataExchange.h"

#include <algorithm>

namespace {

using C = CCompensatorSCode;
using E = CEquationEditorDlg;

constexpr DWORD kCodeStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL;
// For the four result fields, which Recompile fills and the user can only read or copy.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// The equation on top, the five parameter rows under it, then the results. No caption: the panel
// is the frame.
std::vector<dv::DialogControl> Controls()
{
    std::vector<dv::DialogControl> controls = {
        dv::rc::EDITTEXT(E::IDC_CODE, 2, 2, 200, 175, kCodeStyle),
        dv::rc::LTEXT("Parameter", E::IDC_PARAMETER_LABEL, 4, 182, 48, 8),
        dv::rc::LTEXT("Value", E::IDC_VALUE_LABEL, 56, 182, 45, 8),
        dv::rc::LTEXT("fc(Hz)", C::IDC_FC_LABEL, 4, 282, 34, 8),
        dv::rc::EDITTEXT(C::IDC_FC, 40, 280, 58, 12, kReadOnly),
        dv::rc::LTEXT("PhM(\xBA)", C::IDC_PHM_LABEL, 106, 282, 34, 8),
        dv::rc::EDITTEXT(C::IDC_PHM, 142, 280, 58, 12, kReadOnly),
        dv::rc::LTEXT("MG(dB)", C::IDC_MG_LABEL, 4, 298, 34, 8),
        dv::rc::EDITTEXT(C::IDC_MG, 40, 296, 58, 12, kReadOnly),
        // The ripple gain's name takes a row of its own.
        dv::rc::LTEXT(figure_names::kRippleGainAtFsw, C::IDC_ATT_LABEL, 4, 314, 136, 8),
        dv::rc::EDITTEXT(C::IDC_ATT, 142, 312, 58, 12, kReadOnly),
        dv::rc::LTEXT("Ts", E::IDC_TS_LABEL, 4, 330, 34, 8),
        dv::rc::EDITTEXT(E::IDC_TS, 40, 328, 58, 12, ES_AUTOHSCROLL),
        dv::rc::PUSHBUTTON("&Help", C::IDC_HELP_BUTTON, 142, 382, 58, 14),
    };
    // In tab order right after the column labels.
    const std::vector<dv::DialogControl> rows = E::ParameterRows(2, 192, 16, 50, 45, 84);
    // Tab order follows the order of the template, so the rows are inserted here rather than
    // appended. The search must find the Value label: with no match it returns end(), and labels +
    // 1 would be invalid.
    const auto labels = std::find_if(controls.begin(), controls.end(),
                                     [](const dv::DialogControl& c) { return c.id == E::IDC_VALUE_LABEL; });
    controls.insert(labels + 1, rows.begin(), rows.end());
    return controls;
}

const dv::DialogTemplate kTemplate = {
    CCompensatorSCode::IDD,
    "",
    0, 0, 205, 400,
    DS_SETFONT | DS_CONTROL | WS_CHILD,
    "MS Sans Serif",
    8,
    Controls(),
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CCompensatorSCode, CEquationEditorDlg)

BEGIN_MESSAGE_MAP(CCompensatorSCode, CEquationEditorDlg)
    ON_BN_CLICKED(CCompensatorSCode::IDC_HELP_BUTTON, &CCompensatorSCode::OnHelpButton)
END_MESSAGE_MAP()

CCompensatorSCode::CCompensatorSCode(CWnd* parent)
    : CEquationEditorDlg(parent, IDD), m_owner(dynamic_cast<CMethod*>(parent))
{
    m_editingCompensator = true;
}

BOOL CCompensatorSCode::CreateInPanel(BOOL show)
{
    // Calls CDialog's own Create for a modeless child of the parent given to the constructor. The
    // window stays hidden unless show is set, and FALSE means it could not be made.
    if (!CDialog::Create(IDD, m_pParentWnd)) return FALSE;
    if (show) ShowWindow(SW_SHOW);
    return TRUE;
}

void CCompensatorSCode::DoDataExchange(CDataExchange* dx)
{
    // The base class exchanges the editor's own controls first; the four result texts belong to
    // this panel and reach the screen only at an UpdateData(FALSE).
    CEquationEditorDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_FC, m_fcText);
    DDX_Text(dx, IDC_PHM, m_phMText);
    DDX_Text(dx, IDC_ATT, m_attText);
    DDX_Text(dx, IDC_MG, m_mgText);
}

BOOL CCompensatorSCode::OnInitDialog()
{
    // The plain dialog start: the panel's child shows no graphs and needs none of the editor's
    // own set-up.
    CDialog::OnInitDialog();
    // The parameter rows start hidden, and stay so if GetParameters fails below; the panel still
    // opens then, after the message.
    ShowParControls(SW_HIDE);
    SetCodeFont();
    m_code = m_funci->m_equation;
    const bool ts = UsesSamplingPeriod();
    ShowItem(IDC_TS_LABEL, ts);
    ShowItem(IDC_TS, ts);
    m_TsText = NumbToElect(m_funci->m_Ts, true);
    UpdateData(FALSE);
    m_initialised = true;
    if (GetParameters()) {
        FillParControls();
        UpdateData(FALSE);
    } else {
        AfxMessageBox(kNoParameter, MB_OK);
    }
    return FALSE; // the focus stays where it was
}

bool CCompensatorSCode::Recompile()
{
    CString error;
    // Every refusal leaves before m_equation is assigned, so the stored equation remains the last
    // one accepted.
    if (!CheckCode(error)) {
        AfxMessageBox(error, MB_OK);
        return false;
    }
    // The constructor's dynamic_cast leaves m_owner null when the parent is no CMethod. The code
    // is then only checked, with nothing loaded or applied.
    if (!m_owner) return true;
    // The count is tested first so that the pointers of function 0 are not asked for in an empty
    // set. One x array and two y arrays make up the table.
    if (m_set.getNumFunctions(0) < 1 ||
        !m_funci->LoadTable(*m_set.getXptr(0, 0), *m_set.getYptr(0, 0), *m_set.getYptr(1, 0), m_funci->m_type, false)) {
        AfxMessageBox(kNotProcessed, MB_OK);
        return false;
    }
    m_funci->m_equation = m_code;
    m_owner->ApplyCompensator(*m_funci);
    // The record is read after ApplyCompensator so that the figures belong to the new equation.
    // Without a record the previous texts stay.
    if (const CDocDat* record = m_owner->GetRecord()) {
        const CDat& dat = record->m_dat;
        m_fcText = NumbToElect(dat.getFc());
        m_phMText = NumbToElect(dat.getPhM());
        m_attText = method::FigureText(dat.getAttenuationFsw());
        // A designed loop whose phase never reaches -180 degrees has a gain margin without bound;
        // the gain margin of one whose closed loop is unstable does not apply.
        const DocDatValues& v = record->m_values;
        // The no-value marker alone is not enough: the design must be calculated and have a
        // negative phaseCrossover, or the field is left blank by FigureText.
        const bool unbounded = dat.getGainMargin() == method::kNoValue && v.calculated == 1 && v.phaseCrossover < 0;
        // The loop is analysed only when the design is calculated and has a plant. Instability is
        // tested before the unbounded case and wins when both hold.
        const bool unstable = v.calculated == 1 && record->GetPlant() && !record->AnalyseLoop().Stable();
        if (unstable) m_mgText = figure_names::kGainMarginUnstable;
        else if (unbounded) m_mgText = figure_names::kGainMarginUnbounded;
        else m_mgText = method::FigureText(dat.getGainMargin());
    }
    UpdateData(FALSE);
    return true;
}

// The topic is fixed: method::HelpTopicOfTab answers 0 or 100 to 104, so no tab text leads to this
// one.
void CCompensatorSCode::OnHelpButton() { OpenHelpTopic(105); }
