/*
 * Edits the converter, modulator and coefficient format settings of a digital compensator and
 * plots the modulator's carrier against the duty level. OnUpdate is the central path: it reads and
 * validates the fields, recalculates, fills the sample arrays, rebuilds the diagram and repaints.
 * Opening the dialog, loading the defaults and choosing a type other than Ad-hoc all end in it.
 * The selected type decides which fields are visible and whether there is a diagram, and the paint
 * flag of m_grafi tells OnPaint whether to draw it or blank its place.
 */
#include "loopdesign/digital/ui/DigitalCompData.h"

#include "libs/common/HelpTopics.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"

namespace {

using D = CDigitalCompData;

// The picture of the compensator stands top left (about 400 by 200 pixels from (18, 16)), the
// diagram fills the lower right; the ADC and format groups stand right of the picture and the
// DPWM group below it.
const dv::DialogTemplate kTemplate = {
    D::IDD,
    "Digital compensator",
    0, 0, 479, 315,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::GROUPBOX(" ADC ", IDC_STATIC, 285, 4, 188, 90),
        dv::rc::LTEXT("Vmin(V)", IDC_STATIC, 291, 18, 38, 8),
        dv::rc::EDITTEXT(D::IDC_VMIN, 329, 15, 48, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Vmax(V)", IDC_STATIC, 383, 18, 36, 8),
        dv::rc::EDITTEXT(D::IDC_VMAX, 419, 15, 48, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Nbits", IDC_STATIC, 291, 36, 38, 8),
        dv::rc::EDITTEXT(D::IDC_NBITS, 329, 33, 48, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Fsamp(Hz)", IDC_STATIC, 383, 36, 36, 8),
        dv::rc::EDITTEXT(D::IDC_FSAMP, 419, 33, 48, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Vref(V)", D::IDC_VREF_LABEL, 291, 54, 38, 8),
        dv::rc::EDITTEXT(D::IDC_VREF, 329, 51, 48, 13, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::LTEXT("Vref_Digital", D::IDC_VREF_DIGITAL_LABEL, 381, 54, 40, 8),
        dv::rc::EDITTEXT(D::IDC_VREF_DIGITAL, 423, 51, 44, 13, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::LTEXT("Duty cycle", D::IDC_DUTY_LABEL, 291, 72, 38, 8),
        dv::rc::EDITTEXT(D::IDC_DUTY, 329, 69, 48, 13, ES_AUTOHSCROLL),
        dv::rc::GROUPBOX(" Digital compensator coefficients format ", IDC_STATIC, 285, 98, 188, 40),
        dv::rc::AUTORADIOBUTTON("Floating point", D::IDC_FLOATING, 291, 110, 60, 10, WS_GROUP),
        dv::rc::AUTORADIOBUTTON("QX.Y", D::IDC_QXY, 291, 123, 36, 10),
        dv::rc::LTEXT("X", D::IDC_X_LABEL, 357, 124, 8, 8),
        dv::rc::EDITTEXT(D::IDC_X, 367, 121, 40, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Y", D::IDC_Y_LABEL, 413, 124, 8, 8),
        dv::rc::EDITTEXT(D::IDC_Y, 423, 121, 40, 13, ES_AUTOHSCROLL),
        dv::rc::GROUPBOX(" DPWM ", IDC_STATIC, 6, 140, 130, 146),
        dv::rc::LTEXT("Type", IDC_STATIC, 14, 156, 30, 8),
        dv::rc::COMBOBOX(D::IDC_DPWM_TYPE, 50, 153, 78, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        dv::rc::LTEXT("Nsteps", D::IDC_NSTEPS_LABEL, 14, 176, 34, 8),
        dv::rc::EDITTEXT(D::IDC_NSTEPS, 50, 173, 78, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("tsync(s)", D::IDC_TSYNC_LABEL, 14, 196, 34, 8),
        dv::rc::EDITTEXT(D::IDC_TSYNC, 50, 193, 78, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Gmod", D::IDC_GMOD_LABEL, 14, 216, 34, 8),
        dv::rc::EDITTEXT(D::IDC_GMOD, 50, 213, 78, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("tdelay(s)", D::IDC_TDELAY_LABEL, 14, 236, 34, 8),
        dv::rc::EDITTEXT(D::IDC_TDELAY, 50, 233, 78, 13, ES_AUTOHSCROLL),
        dv::rc::PUSHBUTTON("Update", D::IDC_UPDATE, 50, 264, 78, 14),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 150, 294, 60, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 216, 294, 60, 14),
        dv::rc::PUSHBUTTON("Set defaults", D::IDC_SET_DEFAULTS, 282, 294, 60, 14),
        dv::rc::PUSHBUTTON("Help", D::IDC_HELP_BUTTON, 348, 294, 60, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

const char* const kTypeNames[] = {"Trailing edge", "Leading edge", "Triangular", "Ad-hoc"};

} // namespace

IMPLEMENT_DYNAMIC(CDigitalCompData, CDialog)

BEGIN_MESSAGE_MAP(CDigitalCompData, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(CDigitalCompData::IDC_UPDATE, &CDigitalCompData::OnUpdate)
    ON_BN_CLICKED(CDigitalCompData::IDC_SET_DEFAULTS, &CDigitalCompData::OnSetDefaults)
    ON_BN_CLICKED(CDigitalCompData::IDC_HELP_BUTTON, &CDigitalCompData::OnHelpButton)
    ON_BN_CLICKED(CDigitalCompData::IDC_FLOATING, &CDigitalCompData::OnFormatChanged)
    ON_BN_CLICKED(CDigitalCompData::IDC_QXY, &CDigitalCompData::OnFormatChanged)
    ON_CBN_SELCHANGE(CDigitalCompData::IDC_DPWM_TYPE, &CDigitalCompData::OnDpwmTypeChanged)
END_MESSAGE_MAP()

CDigitalCompData::CDigitalCompData(CWnd* parent) : CDialog(IDD, parent) {}

// The inputs travel as text, so a malformed number is not caught here but left to the validation.
// The type list takes no part in the exchange; SelectedType asks the control itself.
void CDigitalCompData::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_VMIN, m_VminText);
    DDX_Text(dx, IDC_VMAX, m_VmaxText);
    DDX_Text(dx, IDC_NBITS, m_NbitsText);
    DDX_Text(dx, IDC_FSAMP, m_FsampText);
    DDX_Text(dx, IDC_VREF_DIGITAL, m_VrefDigitalText);
    DDX_Text(dx, IDC_VREF, m_VrefText);
    DDX_Text(dx, IDC_X, m_XText);
    DDX_Text(dx, IDC_Y, m_YText);
    DDX_Text(dx, IDC_NSTEPS, m_NstepsText);
    DDX_Text(dx, IDC_TSYNC, m_tsyncText);
    DDX_Text(dx, IDC_GMOD, m_GmodText);
    DDX_Text(dx, IDC_TDELAY, m_tdelayText);
    DDX_Text(dx, IDC_DUTY, m_DutyText);
    DDX_Radio(dx, IDC_FLOATING, m_format);
}

// Gives -1 when no entry is selected, which can happen because the list also accepts typed text.
int CDigitalCompData::SelectedType() const
{
    const CComboBox* combo = static_cast<const CComboBox*>(GetDlgItem(IDC_DPWM_TYPE));
    return combo ? combo->GetCurSel() : -1;
}

void CDigitalCompData::Show(int id, bool shown)
{
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

BOOL CDigitalCompData::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption.IsEmpty() ? CString("Digital compensator") : m_caption);
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DPWM_TYPE));
    // The list is not sorted, so an entry's index is its place in kTypeNames. That index is
    // compared with kAdHoc and set from DpwmType, so the names have to keep the order of those
    // values.
    for (const char* name : kTypeNames) combo->AddString(name);
    // When the plant dictates Ad-hoc the list is locked on it, and the type in m_settings is
    // passed over here and in OnSetDefaults.
    if (PlantFixesAdHoc()) {
        combo->SetCurSel(kAdHoc);
        combo->EnableWindow(FALSE);
    }
    // All three arrays get the same length, since the diagram passes the size of m_time as the
    // point count of both curves.
    m_time.assign(m_N, 0.0);
    m_carrier.assign(m_N, 0.0);
    m_Ddpwm.assign(m_N, 0.0);
    // Comes before the settings are read for the type and the format, so that these show the
    // loaded values.
    if (m_loadDefaults) LoadValues();
    if (!PlantFixesAdHoc()) combo->SetCurSel(static_cast<int>(m_settings.DpwmType));
    if (m_showVref) {
        m_VrefText = NumbToElect(m_Vref, true);
    } else {
        for (int id : {IDC_VREF, IDC_VREF_LABEL, IDC_VREF_DIGITAL, IDC_VREF_DIGITAL_LABEL}) Show(id, false);
    }
    // A fixed sampling period is shown as a frequency that cannot be edited: 0.00001 s reads as
    // 100000 Hz. The test for a positive period also keeps the division from a zero.
    if (m_samplingFixed && m_fixedTs > 0) {
        GetDlgItem(IDC_FSAMP)->EnableWindow(FALSE);
        m_FsampText = NumbToElect(1 / m_fixedTs, true);
    }
    if (m_hideDuty) {
        Show(IDC_DUTY, false);
        Show(IDC_DUTY_LABEL, false);
    }
    // Needs the type already selected in the list, because visibility is decided from the control
    // and not from m_settings.
    ShowDpwmFields();
    m_format = static_cast<int>(m_settings.CoefFormat);
    ShowFormatFields();
    // The members have to reach the controls before OnUpdate, which starts by reading the controls
    // back and would otherwise replace the loaded values with empty fields.
    UpdateData(FALSE);
    OnUpdate();
    return TRUE;
}

// The two sets of fields exclude each other: Ad-hoc takes Gmod and tdelay, the other types take
// Nsteps, tsync and the Update button. With no type selected the fields stay as they are.
void CDigitalCompData::ShowDpwmFields()
{
    const int type = SelectedType();
    if (type < 0) return;
    const bool edges = type != kAdHoc;
    for (int id : {IDC_NSTEPS, IDC_NSTEPS_LABEL, IDC_TSYNC, IDC_TSYNC_LABEL, IDC_UPDATE}) Show(id, edges);
    for (int id : {IDC_GMOD, IDC_GMOD_LABEL, IDC_TDELAY, IDC_TDELAY_LABEL}) Show(id, !edges);
}

void CDigitalCompData::ShowFormatFields()
{
    // Format 1 is the second radio button, QX.Y; a floating point format has no use for X and Y.
    for (int id : {IDC_X, IDC_Y, IDC_X_LABEL, IDC_Y_LABEL}) Show(id, m_format == 1);
}

// The gate for both OnUpdate and OnOK: an empty refusal means the inputs pass, any other text is
// shown and the caller stops.
bool CDigitalCompData::ValidateControls()
{
    UpdateData(TRUE);
    const CString refusal = ValidateInputs(SelectedType());
    if (refusal.IsEmpty()) return true;
    AfxMessageBox(refusal, MB_OK);
    return false;
}

void CDigitalCompData::OnUpdate()
{
    if (!ValidateControls()) return;
    // The diagram is drawn from the results of these steps, so it comes after them. After a
    // refusal none of them runs and the previous diagram stays.
    UpdateDpwm(SelectedType());
    FillTimeAxis();
    BuildCarrier(SelectedType());
    DrawTimingDiagram();
    Invalidate();
    // The digital reference is a result, shown in a read-only field, so its text is taken after
    // the calculation and then sent to the control.
    m_VrefDigitalText = NumbToElect(m_settings.Vref_Digital, true);
    UpdateData(FALSE);
    UpdateWindow();
}

void CDigitalCompData::DrawTimingDiagram()
{
    if (SelectedType() == kAdHoc) return;
    CGrafi& g = m_grafi;
    g.ResetContent();
    g.setTitle("Timing diagram");
    g.setPaintInClientArea(0);
    g.SetClientAreaMinSize(150, 100);
    g.m_ejeX.setTitle("Time(s)");
    g.m_ejeX.SetLog(0);
    g.m_ejeX.setSize(350);
    g.m_ejeY.setTitle("DPWM counter, Duty cycle");
    g.m_ejeY.SetLog(0);
    g.m_ejeY.setSize(127);
    g.setMargPrint(300, 200);
    g.setMargenes(285, 45, 317, 5);
    g.setPeriBkColor(GetSysColor(COLOR_BTNFACE));
    g.setBkColor(0xFFFFFF);
    g.setAxesColor(0x000000);
    g.setDivMayorColor(RGB(150, 150, 150));
    g.setDivMenorColor(RGB(240, 240, 240));
    g.setTextGColor(0x000000);
    g.AllocNumFuncis(2);
    CFunci* carrier = g.getPtrFunci(0);
    carrier->LoadFunci(static_cast<int>(m_time.size()), m_time.data(), m_carrier.data());
    carrier->setName("carr(t+td)");
    carrier->setColor(RGB(240, 0, 0));
    carrier->setTipoGraf(21);
    CFunci* duty = g.getPtrFunci(1);
    duty->LoadFunci(static_cast<int>(m_time.size()), m_time.data(), m_Ddpwm.data());
    duty->setName("Ddpwm");
    duty->setColor(RGB(0, 0, 240));
    duty->setTipoGraf(21);
    // The axis limits come from the loaded curves, so this follows both LoadFunci calls and
    // precedes the reading of the limits.
    g.CalMinMaxDivMayMen();

    double xMin, xMax, xMajor, xMinor, yMin, yMax, yMajor, yMinor;
    // Of these limits only those of the y axis are used, to choose the stem. On an axis from 0 to
    // 1000 the threshold is 300: a level of 250 takes 1201 and one of 400 takes 1200.
    g.getMinMaxDivmayDivmen(&xMin, &xMax, &xMajor, &xMinor, &yMin, &yMax, &yMajor, &yMinor);
    // Short stems where the duty level is low, so that they do not hide it.
    const int stem = m_compare <= 0.3 * (yMax - yMin) ? 1201 : 1200;
    // Marks the sampling instants that fall within the time span, at most 50 of them. With a
    // period of 10 us and a span of 25 us the lines stand at 0, 10 and 20 us. A zero period would
    // put all of them at 0, hence the test.
    if (m_Ts > 0)
        for (int k = 0; k < 50 && k * m_Ts <= m_span; ++k) g.AddVertLineG(k * m_Ts, stem, 5, RGB(223, 89, 0), CString());
    g.AddVertLineG(m_Ts, 2, 1, RGB(223, 89, 0), "sampling");
    // The duty update is drawn tsync after the labelled sampling instant: 2 us after a sampling at
    // 10 us gives 12 us.
    g.AddVertLineG(m_settings.tsync + m_Ts, 0, 2, RGB(0, 180, 0), "d update");
    // Enabled last, once curves, axes and lines are complete.
    g.setEnablePaint(1);
}

void CDigitalCompData::OnPaint()
{
    CPaintDC dc(this);
    if (m_grafi.IsPaintEnable()) {
        m_grafi.Dibuja(&dc, 400, 300, 0, 0, 21, 200, 300);
    } else {
        // Covers the place of the diagram with the dialog's own colour, so that no earlier drawing
        // shows through.
        CBrush brush(GetSysColor(COLOR_BTNFACE));
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        CBrush* oldBrush = dc.SelectObject(&brush);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.Rectangle(230, 235, 670, 450);
        // The old objects go back before the brush and the pen are destroyed at the end of this
        // block, since a GDI object must not be deleted while a device context holds it.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    DrawPicture(dc);
}

// Repeats the later steps of the opening with freshly loaded values. The fields are written before
// OnUpdate because its validation reads them again.
void CDigitalCompData::OnSetDefaults()
{
    LoadValues();
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DPWM_TYPE));
    if (!PlantFixesAdHoc()) combo->SetCurSel(static_cast<int>(m_settings.DpwmType));
    ShowDpwmFields();
    ShowFormatFields();
    UpdateData(FALSE);
    OnUpdate();
}

void CDigitalCompData::OnDpwmTypeChanged()
{
    ShowDpwmFields();
    if (SelectedType() != kAdHoc) {
        OnUpdate();
    } else {
        // There is no diagram for Ad-hoc, so the flag is cleared and the repaint blanks its area.
        // Going back to another type sets the flag again through OnUpdate, provided the inputs
        // pass.
        m_grafi.setEnablePaint(0);
        Invalidate();
        UpdateWindow();
    }
}

void CDigitalCompData::OnFormatChanged()
{
    // ShowFormatFields goes by m_format and not by the buttons, so the new choice has to be read
    // first.
    UpdateData(TRUE);
    ShowFormatFields();
}

void CDigitalCompData::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

// Leaves the arrays empty; OnInitDialog gives them their length again at the next opening.
void CDigitalCompData::FreeSamples()
{
    m_time.clear();
    m_carrier.clear();
    m_Ddpwm.clear();
}

// The samples are dropped only after the inputs pass, because a refusal keeps the dialog open and
// the diagram still needs them.
void CDigitalCompData::OnOK()
{
    if (!ValidateControls()) return;
    FreeSamples();
    CDialog::OnOK();
}

// Leaves without validation, so inputs that would be refused do not keep the dialog open.
void CDigitalCompData::OnCancel()
{
    FreeSamples();
    CDialog::OnCancel();
}
