/*
 * Runs the dialog that collects the requirements of a converter and the choice of topology. Edits
 * to the voltages or the isolation box go through RefreshTopologies, which checks the texts
 * silently and rebuilds the list; OK checks them again, this time with messages, and stores the
 * results in members for the caller. The rules themselves live in the design_wizard functions.
 * Reopen, when used, must come before the dialog is shown, because OnInitDialog reads what it
 * leaves.
 */
#include "powerstage/ui/DesignWizard.h"

#include "libs/common/HelpTopics.h"
#include "powerstage/DesignWizardRules.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"

namespace {

using namespace dv::rc;
using W = CDesignWizard;

constexpr int kHelpTopic = 9;

// The block diagram (drawn in OnPaint, in pixels) takes the top of the dialog: the converter box
// spans 113..180 x 18..74 dialog units, the input leads reach left to 75, the output leads right
// to 217, and the power arrow sits at 212..225 x 11..23. The labels stand beside them.
const dv::DialogTemplate kTemplate = {
    W::IDD,
    "DC-DC Complete Design",
    0, 0, 360, 204,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        LTEXT("+", IDC_STATIC, 66, 25, 8, 8),
        LTEXT("Vin", IDC_STATIC, 62, 42, 14, 8),
        LTEXT("-", IDC_STATIC, 66, 60, 8, 8),
        CTEXT("Converter", W::IDC_CONVERTER, 115, 42, 63, 8),
        LTEXT("+", IDC_STATIC, 221, 25, 8, 8),
        LTEXT("Vo", IDC_STATIC, 219, 42, 12, 8),
        LTEXT("-", IDC_STATIC, 221, 60, 8, 8),
        LTEXT("Po", IDC_STATIC, 228, 13, 12, 8),
        LTEXT("Po_max (W)", IDC_STATIC, 252, 27, 46, 8),
        EDITTEXT(W::IDC_PO_MAX, 300, 24, 48, 14, ES_AUTOHSCROLL),
        LTEXT("Po_min (W)", IDC_STATIC, 252, 51, 46, 8),
        EDITTEXT(W::IDC_PO_MIN, 300, 48, 48, 14, ES_AUTOHSCROLL),
        LTEXT("Vin_max (V)", IDC_STATIC, 12, 87, 46, 8),
        EDITTEXT(W::IDC_VIN_MAX, 60, 84, 48, 14, ES_AUTOHSCROLL),
        LTEXT("Vo (V)", IDC_STATIC, 158, 87, 28, 8),
        EDITTEXT(W::IDC_VO, 188, 84, 48, 14, ES_AUTOHSCROLL),
        LTEXT("Snubber coeff.", W::IDC_SNUBBER_LABEL, 246, 87, 52, 8),
        EDITTEXT(W::IDC_SNUBBER, 300, 84, 48, 14, ES_AUTOHSCROLL),
        LTEXT("Vin_min (V)", IDC_STATIC, 12, 111, 46, 8),
        EDITTEXT(W::IDC_VIN_MIN, 60, 108, 48, 14, ES_AUTOHSCROLL),
        LTEXT("Vo_Ripple (%)", IDC_STATIC, 136, 111, 50, 8),
        EDITTEXT(W::IDC_RIPPLE, 188, 108, 48, 14, ES_AUTOHSCROLL),
        AUTOCHECKBOX("Isolation", W::IDC_ISOLATION, 252, 110, 90, 10),
        AUTOCHECKBOX("Optimize efficiency", W::IDC_OPTIMIZE, 252, 126, 90, 10),
        LTEXT("Topologies available according to previous data", IDC_STATIC, 12, 144, 200, 8),
        COMBOBOX(W::IDC_TOPOLOGY, 12, 156, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
        PUSHBUTTON("Recommend", W::IDC_RECOMMEND, 140, 156, 60, 14),
        DEFPUSHBUTTON("OK", IDOK, 190, 182, 50, 14),
        PUSHBUTTON("Cancel", IDCANCEL, 245, 182, 50, 14),
        PUSHBUTTON("Help", W::IDC_HELP_WIZARD, 300, 182, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CDesignWizard, CDialog)

BEGIN_MESSAGE_MAP(CDesignWizard, CDialog)
    ON_EN_UPDATE(CDesignWizard::IDC_VO, &CDesignWizard::RefreshTopologies)
    ON_EN_UPDATE(CDesignWizard::IDC_VIN_MIN, &CDesignWizard::RefreshTopologies)
    ON_EN_UPDATE(CDesignWizard::IDC_VIN_MAX, &CDesignWizard::RefreshTopologies)
    ON_BN_CLICKED(CDesignWizard::IDC_ISOLATION, &CDesignWizard::RefreshTopologies)
    ON_BN_CLICKED(CDesignWizard::IDC_RECOMMEND, &CDesignWizard::RefreshTopologies)
    ON_CBN_SELCHANGE(CDesignWizard::IDC_TOPOLOGY, &CDesignWizard::OnTopologyChange)
    ON_BN_CLICKED(CDesignWizard::IDC_HELP_WIZARD, &CDesignWizard::OnHelpWizard)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDesignWizard::CDesignWizard(CWnd* parent) : CDialog(IDD, parent) {}

// The numbers are exchanged as plain text, so a half-typed value raises no message from the
// exchange itself; CheckValues does the conversion.
void CDesignWizard::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_VIN_MIN, m_strVinMin);
    DDX_Text(dx, IDC_VIN_MAX, m_strVinMax);
    DDX_Text(dx, IDC_VO, m_strVo);
    DDX_Text(dx, IDC_PO_MIN, m_strPoMin);
    DDX_Text(dx, IDC_PO_MAX, m_strPoMax);
    DDX_Text(dx, IDC_RIPPLE, m_strRipple);
    DDX_Control(dx, IDC_TOPOLOGY, m_TopologyBox);
    DDX_Check(dx, IDC_OPTIMIZE, m_Optimize);
    DDX_Control(dx, IDC_OPTIMIZE, m_OptimizeButton);
    DDX_Check(dx, IDC_ISOLATION, m_Isolation);
    DDX_Text(dx, IDC_CONVERTER, m_strConverter);
    DDX_Text(dx, IDC_SNUBBER, m_strSnubber);
}

BOOL CDesignWizard::OnInitDialog()
{
    // A first opening starts from a step-down example, 50 to 55 V in and 40 V out.
    if (!m_reopen) {
        m_strVinMin = "50";
        m_strVinMax = "55";
        m_strVo = "40";
        m_strPoMin = "90";
        m_strPoMax = "100";
        m_strRipple = "5.0";
        m_Isolation = 0;
        m_Optimize = 1;
        m_reopenTopology = "Buck";
    }
    // Set before the base call, which copies the members into the controls; the list box, on the
    // other hand, can be filled only after that call has attached it.
    m_strConverter = m_reopenTopology;
    CDialog::OnInitDialog();
    if (m_reopen) {
        // Opened again on what was typed: the list offers what suits it, with the choice made.
        design_wizard::Values values;
        // The refusal text is ignored here, since only the parsed values are wanted for the list.
        design_wizard::CheckRequirements({m_strVinMin, m_strVinMax, m_strVo, m_strPoMin, m_strPoMax, m_strRipple}, values);
        for (const CString& name : design_wizard::OfferTopologies(values, m_Isolation != 0).names)
            m_TopologyBox.AddString(name);
    } else {
        m_TopologyBox.AddString("Buck");
        m_TopologyBox.AddString("BuckBoost");
    }
    // SelectString picks the first entry that begins with the text, and \"Buck\" also begins
    // \"BuckBoost\". Buck therefore has to stand ahead of BuckBoost in the list.
    m_TopologyBox.SelectString(-1, m_reopenTopology);
    ShowTopology(m_reopenTopology);
    GetDlgItem(IDC_RECOMMEND)->ShowWindow(SW_HIDE);
    GotoDlgCtrl(GetDlgItem(IDOK));
    // Until this point RefreshTopologies returns at once, so a notification raised while the
    // controls are being filled cannot act on a half-built dialog.
    m_ready = true;
    return FALSE; // the focus is set
}

// Only stores members and touches no control, so it can run before the window exists.
void CDesignWizard::Reopen(const design_wizard::Texts& texts, bool isolation, bool optimize, const CString& topology)
{
    m_reopen = true;
    m_strVinMin = texts.vinMin;
    m_strVinMax = texts.vinMax;
    m_strVo = texts.vo;
    m_strPoMin = texts.poMin;
    m_strPoMax = texts.poMax;
    m_strRipple = texts.ripple;
    m_Isolation = isolation ? 1 : 0;
    m_Optimize = optimize ? 1 : 0;
    m_reopenTopology = topology;
}

// Works on the member texts, so UpdateData(TRUE) must come first. With report 0 it stays silent
// and skips the topology and snubber checks; with 1 it shows the refusal. The numeric members are
// written only when everything passes, so a refusal leaves the previous ones in place.
int CDesignWizard::CheckValues(int report)
{
    design_wizard::Texts texts{m_strVinMin, m_strVinMax, m_strVo, m_strPoMin, m_strPoMax, m_strRipple};
    design_wizard::Values values;
    int field = -1;
    CString refusal = design_wizard::CheckRequirements(texts, values, &field);
    CString topology;
    // A refresh leaves the topology out because it is about to rebuild the list from the new
    // values.
    if (refusal.IsEmpty() && report) {
        m_TopologyBox.GetWindowText(topology);
        refusal = design_wizard::CheckTopology(topology, values);
    }
    // The snubber coefficient counts for the flyback only, the one topology that shows it.
    if (refusal.IsEmpty() && report && topology == "Flyback") {
        double coefficient = 0;
        refusal = design_wizard::CheckSnubber(m_strSnubber, coefficient);
        if (!refusal.IsEmpty()) field = design_wizard::kSnubberText;
    }
    if (!refusal.IsEmpty()) {
        if (report) {
            AfxMessageBox(refusal, MB_OK);
            // The text to mend gets the focus, selected; every text stays as typed.
            static const int kEdits[] = {IDC_VIN_MIN, IDC_VIN_MAX, IDC_VO, IDC_PO_MIN, IDC_PO_MAX, IDC_RIPPLE, IDC_SNUBBER};
            // The field number indexes kEdits, so the table must keep the order of the texts: 2 is
            // the Vo edit. When no check names a field it stays -1 and the focus does not move.
            if (field >= 0 && field <= design_wizard::kSnubberText) {
                if (CWnd* edit = GetDlgItem(kEdits[field])) {
                    edit->SetFocus();
                    edit->SendMessage(EM_SETSEL, 0, -1);
                }
            }
        }
        return 0;
    }
    m_VinMin = values.vinMin;
    m_VinMax = values.vinMax;
    m_Vo = values.vo;
    m_PoMin = values.poMin;
    m_PoMax = values.poMax;
    m_Ripple = values.ripple;
    return 1;
}

void CDesignWizard::RefreshTopologies()
{
    // The second flag stops a notification raised during the refresh from starting another one
    // inside it.
    if (!m_ready || m_refreshing) return;
    m_refreshing = true;
    UpdateData(TRUE);
    // Incomplete input, common in the middle of typing, leaves the list and the selection as they
    // were.
    if (CheckValues(0)) {
        const design_wizard::Values values{m_VinMin, m_VinMax, m_Vo, m_PoMin, m_PoMax, m_Ripple};
        const design_wizard::TopologyOffer offer = design_wizard::OfferTopologies(values, m_Isolation != 0);
        m_TopologyBox.ResetContent();
        for (const CString& name : offer.names) m_TopologyBox.AddString(name);
        m_TopologyBox.SelectString(-1, offer.selected);
        // The list changes its selection without notifying: the drawing's name and the snubber
        // field would otherwise keep showing the topology that was selected before.
        ShowTopology(offer.selected);
    }
    m_refreshing = false;
}

void CDesignWizard::OnTopologyChange()
{
    UpdateData(TRUE);
    CString name;
    m_TopologyBox.GetWindowText(name);
    ShowTopology(name);
}

// Keeps the snubber field, its label and the name in the drawing in step with the selection.
// Hiding the field does not clear its text, so it reappears unchanged when Flyback is chosen
// again.
void CDesignWizard::ShowTopology(const CString& name)
{
    const int show = name == "Flyback" ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_SNUBBER)->ShowWindow(show);
    GetDlgItem(IDC_SNUBBER_LABEL)->ShowWindow(show);
    m_strConverter = name;
    SetDlgItemText(IDC_CONVERTER, m_strConverter);
}

void CDesignWizard::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // On a refusal the dialog stays open, with the message already shown and no choice stored.
    if (!CheckValues(1)) return;
    CString name;
    m_TopologyBox.GetWindowText(name);
    // An id of 0 means the name was not recognised, and m_Topology then keeps its earlier value.
    if (const int id = design_wizard::TopologyId(name)) m_Topology = id;
    m_bOptimize = IsDlgButtonChecked(IDC_OPTIMIZE) == BST_CHECKED;
    EndDialog(IDOK);
}

void CDesignWizard::OnHelpWizard() { OpenHelpTopic(kHelpTopic); }

void CDesignWizard::OnPaint()
{
    CPaintDC dc(this);
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    const POINT box[] = {{169, 30}, {270, 30}, {270, 121}, {169, 121}, {169, 30}};
    dc.Polyline(box, 5);
    // Each of the four leads is 56 pixels long and ends on the box edge, at x = 169 on the left or
    // 270 on the right; moving the box means moving these too.
    dc.MoveTo(113, 47);
    dc.LineTo(169, 47);
    dc.MoveTo(113, 104);
    dc.LineTo(169, 104);
    dc.MoveTo(270, 47);
    dc.LineTo(326, 47);
    dc.MoveTo(270, 104);
    dc.LineTo(326, 104);
    // Seven corners plus the closing point, symmetric about y = 28 with the tip at x = 338.
    const POINT arrow[] = {{318, 23}, {328, 23}, {328, 18}, {338, 28}, {328, 38}, {328, 33}, {318, 33}, {318, 23}};
    dc.Polyline(arrow, 8);
}
