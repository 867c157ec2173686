/*
 * Shows the export check boxes, keeps their states in m_checks and passes these to
 * global_export::Export on OK. A box number indexes the states, the enabled flags and the control
 * IDs alike, so the code loops over lists of boxes instead of naming controls. Screen and m_checks
 * are two copies: UpdateData(TRUE) reads the screen and UpdateData(FALSE) writes it, so a handler
 * reads before it changes a state and writes back. The opener has to set m_pDoc first; without it
 * the dialog opens, but OK does nothing.
 */
#include "export/ui/GlobExport.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"

#include "platform/ui/DataExchange.h"

namespace {

using D = CGlobExport;
using S = GlobalExportChecks;

// WS_GROUP ends the group before it and starts a new one, within which the arrow keys move;
// WS_TABSTOP lets the Tab key stop there.
constexpr DWORD kGroupStart = WS_GROUP | WS_TABSTOP;

// Positions and sizes are dialog units, which scale with the font, not pixels. The left group
// boxes span 7 to 177 and the right one 184 to 363 of a width of 370, so margins and gap are all
// 7. A box is loaded and read through its ID, so the plain numbers of the additional functions
// have to agree with GlobalExportChecks::kIds. Texts such as ..._Loop.txt show how the name of the
// written file ends.
const dv::DialogTemplate kTemplate = {
    D::IDD,
    "Export (global)",
    0, 0, 370, 262,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        // Left column: the data files and the additional functions.
        dv::rc::GROUPBOX("Input and Output data ", IDC_STATIC, 7, 7, 170, 46),
        dv::rc::AUTOCHECKBOX("Outer loop", D::IDC_OUTER_LOOP_DATA, 15, 20, 80, 10, kGroupStart),
        dv::rc::LTEXT("..._Loop.txt", IDC_STATIC, 98, 21, 75, 8),
        dv::rc::AUTOCHECKBOX("Inner loop", D::IDC_INNER_LOOP_DATA, 15, 35, 80, 10),
        dv::rc::LTEXT("..._InnerLoop.txt", IDC_STATIC, 98, 36, 75, 8),

        dv::rc::GROUPBOX(" Transients ", IDC_STATIC, 7, 58, 170, 60),
        dv::rc::AUTOCHECKBOX("Reference step", D::IDC_REF_STEP, 15, 71, 80, 10, kGroupStart),
        dv::rc::LTEXT("..._TransRefe.txt", IDC_STATIC, 98, 72, 75, 8),
        dv::rc::AUTOCHECKBOX("Output current", D::IDC_IO_STEP, 15, 86, 80, 10),
        dv::rc::LTEXT("..._TransIoCu.txt", IDC_STATIC, 98, 87, 75, 8),
        dv::rc::AUTOCHECKBOX("Input voltage", D::IDC_VIN_STEP, 15, 101, 80, 10),
        dv::rc::LTEXT("..._TransVinp.txt", IDC_STATIC, 98, 102, 75, 8),

        dv::rc::GROUPBOX(" Additional transference functions ", IDC_STATIC, 7, 123, 170, 132),
        // Open-loop functions of the plant on the left, their closed-loop forms on the right.
        dv::rc::AUTOCHECKBOX("Gvv(s)", 1546, 15, 136, 75, 10, kGroupStart),
        dv::rc::AUTOCHECKBOX("Gvi(s)", 1547, 15, 149, 75, 10),
        dv::rc::AUTOCHECKBOX("GiLvi(s)", 1548, 15, 162, 75, 10),
        dv::rc::AUTOCHECKBOX("GiLio(s)", 1549, 15, 175, 75, 10),
        dv::rc::AUTOCHECKBOX("GiDvi(s)", 1550, 15, 188, 75, 10),
        dv::rc::AUTOCHECKBOX("Gi2vi_OL(s)", 1558, 15, 201, 75, 10),
        dv::rc::AUTOCHECKBOX("Zi_OL(s)", 1900, 15, 214, 75, 10),
        dv::rc::AUTOCHECKBOX("Gtvvi(s)", 1551, 98, 136, 75, 10),
        dv::rc::AUTOCHECKBOX("Gtvio(s)", 1552, 98, 149, 75, 10),
        dv::rc::AUTOCHECKBOX("Gtivi(s)", 1553, 98, 162, 75, 10),
        dv::rc::AUTOCHECKBOX("Gtiio(s)", 1554, 98, 175, 75, 10),
        dv::rc::AUTOCHECKBOX("Gi2vi(s)", 1559, 98, 188, 75, 10),
        dv::rc::AUTOCHECKBOX("Zi(s)", 1899, 98, 201, 75, 10),
        dv::rc::LTEXT("..._ATF.txt", IDC_STATIC, 98, 216, 75, 8),
        dv::rc::PUSHBUTTON("Check all", D::IDC_CHECK_ADDITIONAL, 15, 233, 75, 14, kGroupStart),
        dv::rc::PUSHBUTTON("Uncheck all", D::IDC_UNCHECK_ADDITIONAL, 98, 233, 75, 14),

        // Right column: the loop functions.
        dv::rc::GROUPBOX(" Transference functions ", IDC_STATIC, 184, 7, 179, 196),
        dv::rc::AUTOCHECKBOX("Outer loop", D::IDC_OUTER_TF, 192, 20, 80, 10, kGroupStart),
        dv::rc::LTEXT("..._TF.txt", IDC_STATIC, 275, 21, 84, 8),
        dv::rc::AUTOCHECKBOX("Inner loop", D::IDC_INNER_TF, 192, 35, 80, 10),
        dv::rc::LTEXT("..._InnerTF.txt", IDC_STATIC, 275, 36, 84, 8),
        dv::rc::AUTOCHECKBOX("G(s) Plant", D::IDC_G, 200, 55, 159, 10, kGroupStart),
        dv::rc::AUTOCHECKBOX("K(s) Sensor", D::IDC_K, 200, 70, 159, 10),
        dv::rc::AUTOCHECKBOX("A(s) Ctrl. to output without comp.", D::IDC_A, 200, 85, 159, 10),
        dv::rc::AUTOCHECKBOX("KR(s) Sensor-Compensator", D::IDC_KR, 200, 100, 159, 10),
        dv::rc::AUTOCHECKBOX("R(s) Compensator", D::IDC_R, 200, 115, 159, 10),
        dv::rc::AUTOCHECKBOX("T(s) Control to output", D::IDC_T, 200, 130, 159, 10),
        dv::rc::AUTOCHECKBOX("CL(s) Reference to output", D::IDC_CL, 200, 145, 159, 10),
        dv::rc::PUSHBUTTON("Check all", D::IDC_CHECK_LOOP_FUNCTIONS, 200, 167, 75, 14, kGroupStart),
        dv::rc::PUSHBUTTON("Uncheck all", D::IDC_UNCHECK_LOOP_FUNCTIONS, 281, 167, 75, 14),

        dv::rc::PUSHBUTTON("&Help", D::IDC_HELP_BUTTON, 184, 241, 55, 14, kGroupStart),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 246, 241, 55, 14),
        dv::rc::DEFPUSHBUTTON("&OK", IDOK, 308, 241, 55, 14),
    },
};
// Ties the template to IDD, the number that the constructor hands to CDialog.
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

// Of the check boxes, only IDC_OUTER_TF has a handler, because its state decides whether other
// controls can be used; the rest are read when UpdateData(TRUE) runs. OK needs no entry, since
// OnOK overrides a virtual method.
IMPLEMENT_DYNAMIC(CGlobExport, CDialog)

BEGIN_MESSAGE_MAP(CGlobExport, CDialog)
    ON_BN_CLICKED(CGlobExport::IDC_OUTER_TF, &CGlobExport::OnOuterFunctions)
    ON_BN_CLICKED(CGlobExport::IDC_CHECK_LOOP_FUNCTIONS, &CGlobExport::OnCheckLoopFunctions)
    ON_BN_CLICKED(CGlobExport::IDC_UNCHECK_LOOP_FUNCTIONS, &CGlobExport::OnUncheckLoopFunctions)
    ON_BN_CLICKED(CGlobExport::IDC_CHECK_ADDITIONAL, &CGlobExport::OnCheckAdditional)
    ON_BN_CLICKED(CGlobExport::IDC_UNCHECK_ADDITIONAL, &CGlobExport::OnUncheckAdditional)
    ON_BN_CLICKED(CGlobExport::IDC_HELP_BUTTON, &CGlobExport::OnHelp)
END_MESSAGE_MAP()

CGlobExport::CGlobExport(CWnd* parent) : CDialog(IDD, parent), m_settingsPath(global_export::SettingsPath()) {}

// One loop serves both directions, as `dx` knows whether to read or to write. kIds and states must
// keep the same order, or a box would show the state of another.
void CGlobExport::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int box = 0; box < S::kBoxCount; ++box) DDX_Check(dx, S::kIds[box], m_checks.states[box]);
}

BOOL CGlobExport::OnInitDialog()
{
    // The base call comes first, so that the controls can be found and enabled below.
    CDialog::OnInitDialog();
    if (m_pDoc) {
        global_export::InitChecks(m_checks, *m_pDoc, m_settingsPath);
        for (int box = 0; box < S::kBoxCount; ++box)
            if (CWnd* control = GetDlgItem(S::kIds[box])) control->EnableWindow(m_checks.enabled[box]);
    }
    // The states must reach the screen before UpdateLoopFunctionBoxes, which begins by reading the
    // screen; in the other order the unfilled boxes would overwrite what InitChecks loaded.
    UpdateData(FALSE);
    UpdateLoopFunctionBoxes();
    return TRUE;
}

// Enables or disables the loop function boxes and their two buttons together, from the design type
// and the outer loop box. For these boxes it has the last word over the flags applied in
// OnInitDialog. Disabling a box leaves its state as it was.
void CGlobExport::UpdateLoopFunctionBoxes()
{
    UpdateData(TRUE);
    // Without a document the design type counts as 1.
    const int designType = m_pDoc ? m_pDoc->m_designType : 1;
    const bool enable = global_export::LoopFunctionBoxesEnabled(designType, m_checks.states[S::kOuterTF] != 0);
    for (int box : S::kLoopFunctionBoxes)
        if (CWnd* control = GetDlgItem(S::kIds[box])) control->EnableWindow(enable);
    for (int id : {IDC_CHECK_LOOP_FUNCTIONS, IDC_UNCHECK_LOOP_FUNCTIONS})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
    UpdateData(FALSE);
}

// Sets one group of boxes, the additional functions or the loop functions, to 1 for checked or 0
// for unchecked.
void CGlobExport::SetStates(bool additional, int state)
{
    // Writing back covers all boxes, so clicks made since the last read have to be fetched first.
    // If the user ticks a data file and then presses a "Check all" button, the tick would
    // otherwise be lost.
    UpdateData(TRUE);
    if (additional) {
        for (int box : S::kAdditionalBoxes) m_checks.states[box] = state;
    } else {
        for (int box : S::kLoopFunctionBoxes) m_checks.states[box] = state;
    }
    UpdateData(FALSE);
}

// An automatic check box has already toggled when its click arrives, so the update reads the new
// state.
void CGlobExport::OnOuterFunctions() { UpdateLoopFunctionBoxes(); }
void CGlobExport::OnCheckLoopFunctions() { SetStates(false, 1); }
void CGlobExport::OnUncheckLoopFunctions() { SetStates(false, 0); }
void CGlobExport::OnCheckAdditional() { SetStates(true, 1); }
void CGlobExport::OnUncheckAdditional() { SetStates(true, 0); }
void CGlobExport::OnHelp() { OpenHelpTopic(kHelpTopic); }

void CGlobExport::OnOK()
{
    // UpdateData(TRUE) brings the last clicks into m_checks, which Export takes its choices from.
    // Without a document, or when the read fails, the dialog stays open and nothing is exported.
    if (!m_pDoc || !UpdateData(TRUE)) return;
    // A cancelled band or prefix leaves the dialog open with the boxes as they are.
    if (!global_export::Export(*m_pDoc, m_checks, m_settingsPath)) return;
    EndDialog(IDOK);
}
