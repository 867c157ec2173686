/*
 * Edits the settings of a transient response on a working copy and passes each accepted change to
 * the opener's apply function. Sliders and typed texts both end in Apply, which checks the values,
 * stores them in m_input.settings and takes back the bandwidth that results. The shown time is
 * kept as a time here but stored as a share that depends on the points and the time step, so these
 * three have to be updated together. Automatic mode reloads what the apply function returns, while
 * custom mode starts from the last stored values.
 */
#include "tools/ui/TransiPar.h"

#include "libs/common/HelpTopics.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Services.h"
#include "platform/ui/Button.h"

namespace {

using namespace dv::rc;
using T = CTransiPar;
const dv::DialogTemplate kTemplate = {
    T::IDD, "Transient parameters", 0, 0, 262, 246,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
    {
        AUTORADIOBUTTON("Automatic", T::IDC_AUTOMATIC, 14, 10, 60, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("Custom", T::IDC_CUSTOM, 90, 10, 60, 10),
        GROUPBOX("Frequency resolution", IDC_STATIC, 7, 26, 180, 44),
        EDITTEXT(T::IDC_POINTS, 14, 40, 50, 14, ES_AUTOHSCROLL | ES_READONLY),
        CONTROL("", T::IDC_RESOLUTION, TRACKBAR_CLASS, TBS_AUTOTICKS | WS_TABSTOP, 70, 38, 112, 20),
        GROUPBOX("Time step (s)", IDC_STATIC, 7, 74, 180, 44),
        EDITTEXT(T::IDC_TIME_STEP, 14, 88, 50, 14, ES_AUTOHSCROLL),
        CONTROL("", T::IDC_TIME_STEP_BAR, TRACKBAR_CLASS, TBS_NOTICKS | WS_TABSTOP, 70, 86, 112, 20),
        GROUPBOX("Shown time (s)", IDC_STATIC, 7, 122, 180, 44),
        EDITTEXT(T::IDC_SHOWN_TIME, 14, 136, 50, 14, ES_AUTOHSCROLL),
        CONTROL("", T::IDC_SHOWN_TIME_BAR, TRACKBAR_CLASS, TBS_NOTICKS | WS_TABSTOP, 70, 134, 112, 20),
        LTEXT("Bandwidth (Hz)", IDC_STATIC, 14, 176, 70, 8),
        EDITTEXT(T::IDC_BANDWIDTH, 90, 174, 60, 14, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Frequency step (Hz)", IDC_STATIC, 14, 194, 74, 8),
        EDITTEXT(T::IDC_FREQUENCY_STEP, 90, 192, 60, 14, ES_AUTOHSCROLL | ES_READONLY),
        AUTOCHECKBOX("Show parameters on graphic", T::IDC_SHOW_PARAMETERS, 14, 214, 120, 10),
        DEFPUSHBUTTON("OK", IDOK, 200, 10, 55, 14),
        PUSHBUTTON("Cancel", IDCANCEL, 200, 28, 55, 14),
        PUSHBUTTON("Apply", T::IDC_APPLY, 200, 46, 55, 14),
        PUSHBUTTON("Help", T::IDC_HELP_BUTTON, 200, 64, 55, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CTransiPar, CDialog)

BEGIN_MESSAGE_MAP(CTransiPar, CDialog)
    ON_BN_CLICKED(IDC_APPLY, &CTransiPar::OnApply)
    ON_BN_CLICKED(IDC_SHOW_PARAMETERS, &CTransiPar::OnApply)
    ON_BN_CLICKED(IDC_AUTOMATIC, &CTransiPar::OnAutomatic)
    ON_BN_CLICKED(IDC_CUSTOM, &CTransiPar::OnCustom)
    ON_BN_CLICKED(IDC_HELP_BUTTON, &CTransiPar::OnHelpButton)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

using namespace transient_settings;

// The input is held by reference and written by Apply, so it has to outlive the dialog.
CTransiPar::CTransiPar(DialogInput& input, CWnd* parent) : CDialog(IDD, parent), m_input(input) {}

// The cast is unchecked, so the id must be that of one of the three trackbars.
CSliderCtrl* CTransiPar::Slider(int id) { return static_cast<CSliderCtrl*>(GetDlgItem(id)); }

BOOL CTransiPar::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_settings = m_input.settings;
    // The ranges come before ShowValues, because a trackbar limits SetPos to the range it has at
    // that moment.
    Slider(IDC_RESOLUTION)->SetRange(0, kResolutionPositions);
    Slider(IDC_TIME_STEP_BAR)->SetRange(0, kTimeStepPositions);
    Slider(IDC_SHOWN_TIME_BAR)->SetRange(0, kShownTimePositions);
    // The shown time is read back as the record keeps it, so that an OK without a change leaves
    // the record's share as it was.
    m_shownTime = m_settings.ShownTime();
    CheckRadioButton(IDC_AUTOMATIC, IDC_CUSTOM, m_settings.mode ? IDC_CUSTOM : IDC_AUTOMATIC);
    CheckDlgButton(IDC_SHOW_PARAMETERS, m_settings.showParameters ? BST_CHECKED : BST_UNCHECKED);
    ShowValues();
    ShowBandwidth();
    ShowMode();
    return TRUE;
}

void CTransiPar::ShowValues()
{
    SetDlgItemInt(IDC_POINTS, static_cast<UINT>(m_settings.points));
    Slider(IDC_RESOLUTION)->SetPos(PositionOfPoints(m_settings.points));
    ShowTimeStep(m_settings.timeStep);
    Slider(IDC_TIME_STEP_BAR)->SetPos(PositionOfTimeStep(m_settings.timeStep, m_input.fmin, m_input.fmax));
    ShowShownTime(m_shownTime);
    // The same shown time has another slider position when the points or the time step change, so
    // both must be current here.
    Slider(IDC_SHOWN_TIME_BAR)->SetPos(PositionOfShownTime(m_shownTime, m_settings.points, m_settings.timeStep));
}

// Value and text are set together, because Apply compares the box with m_timeStepText to tell
// whether the user has typed something. Writing the box elsewhere would make the text count as
// typed. ShowShownTime follows the same rule.
void CTransiPar::ShowTimeStep(double ts)
{
    m_settings.timeStep = ts;
    m_timeStepText = NumbToElect(ts);
    SetDlgItemText(IDC_TIME_STEP, m_timeStepText);
}

void CTransiPar::ShowShownTime(double tt)
{
    m_shownTime = tt;
    m_shownTimeText = NumbToElect(tt);
    SetDlgItemText(IDC_SHOWN_TIME, m_shownTimeText);
}

void CTransiPar::ShowBandwidth()
{
    SetDlgItemText(IDC_BANDWIDTH, BandwidthText(m_settings.bandwidth));
    // The frequency step depends on the bandwidth and the points, so this has to run again after
    // either changes.
    SetDlgItemText(IDC_FREQUENCY_STEP, FrequencyStepText(m_settings.bandwidth, m_settings.points));
}

void CTransiPar::ShowMode()
{
    const bool custom = m_settings.mode == 1;
    for (int id : {IDC_RESOLUTION, IDC_TIME_STEP_BAR, IDC_SHOWN_TIME_BAR})
        GetDlgItem(id)->ShowWindow(custom ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_TIME_STEP)->EnableWindow(custom);
    GetDlgItem(IDC_SHOWN_TIME)->EnableWindow(custom);
}

// Works on local values until both texts are read and the check has passed, so a refused entry
// leaves m_settings, m_input and the record untouched. A text that is not a number ends it without
// a message.
bool CTransiPar::Apply()
{
    CString text;
    double ts = 0, tt = 0;
    // A text as the dialog wrote it stands for the exact value behind it, so that applying
    // unchanged texts does not round the record's values to the shown digits.
    GetDlgItemText(IDC_TIME_STEP, text);
    if (text == m_timeStepText) ts = m_settings.timeStep;
    else if (!ElectToNumb(text, ts)) return false;
    GetDlgItemText(IDC_SHOWN_TIME, text);
    if (text == m_shownTimeText) tt = m_shownTime;
    else if (!ElectToNumb(text, tt)) return false;
    // The check uses the time step just read, not the stored one, since both may have been changed
    // at once.
    CString refusal = CheckShownTime(tt, m_settings.points, ts);
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
        return false;
    }
    m_settings.timeStep = ts;
    m_shownTime = tt;
    m_settings.shownShare = Settings::ShareOf(tt, m_settings.points, ts);
    m_settings.showParameters = IsDlgButtonChecked(IDC_SHOW_PARAMETERS) == BST_CHECKED ? 1 : 0;
    // Without an apply function the settings stand for their own result, and the bandwidth stays
    // as it was. Of the returned settings only the bandwidth is taken over here.
    const Settings applied = m_input.apply ? m_input.apply(m_settings) : m_settings;
    m_settings.bandwidth = applied.bandwidth;
    m_input.settings = m_settings;
    ShowBandwidth();
    return true;
}

void CTransiPar::OnApply() { Apply(); }

// Copies just the points, the time step and the share, then derives the shown time from them. The
// mode is left alone, so OnCustom can set it before calling this.
void CTransiPar::LoadFromRecord()
{
    m_settings.points = m_input.settings.points;
    m_settings.timeStep = m_input.settings.timeStep;
    m_settings.shownShare = m_input.settings.shownShare;
    m_shownTime = m_settings.ShownTime();
    ShowValues();
}

void CTransiPar::OnAutomatic()
{
    m_settings.mode = 0;
    ShowMode();
    // When Apply refuses, or there is no apply function, the values stay as shown and only the
    // mode has changed.
    if (Apply() && m_input.apply) {
        // The record's own update may have chosen Np and ts: show what it holds now.
        m_input.settings = m_input.apply(m_settings);
        // Here the returned settings are taken whole, unlike in Apply.
        m_settings = m_input.settings;
        LoadFromRecord();
        ShowBandwidth();
    }
    // The settings returned may carry another mode, so the controls are matched to it again.
    ShowMode();
}

void CTransiPar::OnCustom()
{
    m_settings.mode = 1;
    // Reloading first rewrites both texts, so typed text that was not applied is dropped and Apply
    // then uses the exact stored values.
    LoadFromRecord();
    Apply();
    ShowMode();
}

void CTransiPar::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    // The pointer is null when the message comes from a window's own scroll bar and not from a
    // control.
    if (!bar) return;
    const int id = bar->GetDlgCtrlID();
    CString text;
    double ts = m_settings.timeStep;
    GetDlgItemText(IDC_TIME_STEP, text);
    // A time step typed but not yet applied is used for the shown time below, as Apply will read
    // the same text afterwards.
    if (text != m_timeStepText) ElectToNumb(text, ts);
    if (id == IDC_RESOLUTION) {
        m_settings.points = PointsAt(Slider(IDC_RESOLUTION)->GetPos());
        SetDlgItemInt(IDC_POINTS, static_cast<UINT>(m_settings.points));
        // The shown time slider stays where it is, so the time itself is worked out again for the
        // new number of points. The time step branch does the same.
        m_shownTime = ShownTimeAt(Slider(IDC_SHOWN_TIME_BAR)->GetPos(), m_settings.points, ts);
        ShowShownTime(m_shownTime);
    } else if (id == IDC_TIME_STEP_BAR) {
        ts = TimeStepAt(Slider(IDC_TIME_STEP_BAR)->GetPos(), m_input.fmin, m_input.fmax);
        ShowTimeStep(ts);
        m_shownTime = ShownTimeAt(Slider(IDC_SHOWN_TIME_BAR)->GetPos(), m_settings.points, ts);
        ShowShownTime(m_shownTime);
    } else if (id == IDC_SHOWN_TIME_BAR) {
        m_shownTime = ShownTimeAt(Slider(IDC_SHOWN_TIME_BAR)->GetPos(), m_settings.points, ts);
        ShowShownTime(m_shownTime);
    } else {
        return;
    }
    // Runs for each scroll message, so the record follows the slider while it is still being
    // dragged.
    Apply();
}

void CTransiPar::OnOK()
{
    // A refused value keeps the dialog open, so the user can correct it.
    if (Apply()) CDialog::OnOK();
}

void CTransiPar::OnHelpButton() { OpenHelpTopic(86); }
