#include "threephase/ui/EMIFilterDlg.h"

#include "core/ReadTabla.h"
#include "libs/common/PathHelpers.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/File.h"
#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WinDefs.h"

namespace {

using namespace dv::rc;

// The settings down the left-hand side, the graph on the right.
const dv::DialogTemplate kTemplate = {
    CEMIFilterDlg::IDD,
    "EMI Filter",
    0, 0, 641, 315,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Sans Serif",
    8,
    {
        LTEXT("PFC Grid Frequency (Hz)", IDC_STATIC, 7, 12, 88, 8),
        EDITTEXT(CEMIFilterDlg::IDC_FGRID, 97, 10, 50, 12, ES_AUTOHSCROLL),
        LTEXT("Initial Frequency (Hz)", IDC_STATIC, 7, 30, 88, 8),
        EDITTEXT(CEMIFilterDlg::IDC_FINIT, 97, 28, 50, 12, ES_AUTOHSCROLL),
        LTEXT("End Frequency (Hz)", IDC_STATIC, 7, 48, 88, 8),
        EDITTEXT(CEMIFilterDlg::IDC_FEND, 97, 46, 50, 12, ES_AUTOHSCROLL),
        LTEXT("Summatory Frequency", IDC_STATIC, 7, 66, 88, 8),
        EDITTEXT(CEMIFilterDlg::IDC_FSUM, 97, 64, 50, 12, ES_AUTOHSCROLL),
        PUSHBUTTON("Load Data", CEMIFilterDlg::IDC_LOAD, 7, 86, 66, 14),
        PUSHBUTTON("Compute", CEMIFilterDlg::IDC_COMPUTE, 81, 86, 66, 14),
        AUTOCHECKBOX("FFT", CEMIFilterDlg::IDC_SHOW_FFT, 7, 110, 140, 10),
        AUTOCHECKBOX("Quasi-Peak Detector", CEMIFilterDlg::IDC_SHOW_QP, 7, 124, 140, 10),
        AUTOCHECKBOX("Summation Quasi-Peak Detector", CEMIFilterDlg::IDC_SHOW_SUMMATION, 7, 138, 140, 10),
        AUTOCHECKBOX("CISPR 16 - Class A", CEMIFilterDlg::IDC_SHOW_CLASS_A, 7, 152, 140, 10),
        AUTOCHECKBOX("CISPR 16 - Class B", CEMIFilterDlg::IDC_SHOW_CLASS_B, 7, 166, 140, 10),
        LTEXT("Loading...", CEMIFilterDlg::IDC_LOADING, 7, 186, 66, 8),
        LTEXT("Computing...", CEMIFilterDlg::IDC_COMPUTING, 81, 186, 66, 8),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CEMIFilterDlg, CGraphicsDlg)

BEGIN_MESSAGE_MAP(CEMIFilterDlg, CGraphicsDlg)
    ON_BN_CLICKED(IDC_LOAD, &CEMIFilterDlg::OnLoadData)
    ON_BN_CLICKED(IDC_COMPUTE, &CEMIFilterDlg::OnCompute)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SHOW_FFT, IDC_SHOW_CLASS_B, &CEMIFilterDlg::OnShowCurve)
END_MESSAGE_MAP()

CEMIFilterDlg::CEMIFilterDlg() : CGraphicsDlg(IDD)
{
    // Each graph's title names its visible curves.
    m_titleFromNames = true;
}

CEMIFilterDlg::~CEMIFilterDlg() = default;

void CEMIFilterDlg::DoDataExchange(CDataExchange* dx)
{
    CGraphicsDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_FGRID, m_fgridText);
    DDX_Text(dx, IDC_FINIT, m_finitText);
    DDX_Text(dx, IDC_FEND, m_fendText);
    DDX_Text(dx, IDC_FSUM, m_fsumText);
    DDX_Check(dx, IDC_SHOW_FFT, m_showFFT);
    DDX_Check(dx, IDC_SHOW_QP, m_showQP);
    DDX_Check(dx, IDC_SHOW_SUMMATION, m_showSummation);
    DDX_Check(dx, IDC_SHOW_CLASS_A, m_showClassA);
    DDX_Check(dx, IDC_SHOW_CLASS_B, m_showClassB);
}

BOOL CEMIFilterDlg::OnInitDialog()
{
    CGraphicsDlg::OnInitDialog();
    EnableButton(IDC_COMPUTE, false);
    if (CWnd* w = GetDlgItem(IDC_LOADING)) w->ShowWindow(SW_HIDE);
    if (CWnd* w = GetDlgItem(IDC_COMPUTING)) w->ShowWindow(SW_HIDE);
    return TRUE;
}

void CEMIFilterDlg::OnCancel() { EndDialog(IDCANCEL); }

int CEMIFilterDlg::GetAreaLeft()
{
    CWnd* edit = GetDlgItem(IDC_FGRID);
    if (!edit) return CGraphicsDlg::GetAreaLeft();
    CRect r;
    edit->GetWindowRect(&r);
    ScreenToClient(&r);
    return r.right + 10;
}

int CEMIFilterDlg::GetMinWidth() { return kMinWidth; }
int CEMIFilterDlg::GetMinHeight() { return kMinHeight; }

void CEMIFilterDlg::EnableButton(int id, bool enable)
{
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
}

void CEMIFilterDlg::ShowBusy(int label, bool busy)
{
    EnableButton(IDC_LOAD, !busy);
    EnableButton(IDC_COMPUTE, !busy);
    if (CWnd* w = GetDlgItem(label)) w->ShowWindow(busy ? SW_SHOW : SW_HIDE);
    if (busy) UpdateWindow();
}

void CEMIFilterDlg::OnLoadData()
{
    CString path;
    if (!SelectFileToOpen("txt", "Txt files (*.txt)|*.txt||", nullptr, path)) return;
    LoadFile(path);
}

bool CEMIFilterDlg::LoadFile(const CString& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) {
        AfxMessageBox("It wasn't possible to open file.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_loaded = false;
    ShowBusy(IDC_LOADING, true);
    CReadTabla table;
    // The reader shows its own reasons for a file it cannot read.
    const bool read = table.ReadTabla(file);
    file.Close();
    emi_spectrum::Waveform waveform;
    const bool usable = read && emi_spectrum::WaveformFromTable(table.getTabla(), waveform);
    if (read && !usable) AfxMessageBox(emi_spectrum::kTooFewRows, MB_OK | MB_ICONINFORMATION);
    ShowBusy(IDC_LOADING, false);
    // A file that could not be used leaves nothing to compute.
    if (!usable) {
        EnableButton(IDC_COMPUTE, false);
        return false;
    }
    m_waveform = std::move(waveform);
    m_loaded = true;
    return true;
}

void CEMIFilterDlg::OnCompute()
{
    UpdateData(TRUE);
    const struct {
        int id;
        const CString& text;
        double& value;
    } edits[] = {{IDC_FGRID, m_fgridText, m_settings.fgrid},
                 {IDC_FINIT, m_finitText, m_settings.finit},
                 {IDC_FEND, m_fendText, m_settings.fend},
                 {IDC_FSUM, m_fsumText, m_settings.fsum}};
    auto refuse = [this](int id) {
        AfxMessageBox(emi_spectrum::kValueFormat, MB_OK);
        if (CWnd* w = GetDlgItem(id)) GotoDlgCtrl(w);
    };
    // Values read before a refused one stay stored, as typed.
    for (const auto& e : edits) {
        double v = 0;
        if (!ElectToNumb(e.text, v)) return refuse(e.id);
        e.value = v;
    }
    const int refused = emi_spectrum::FirstRefusedSetting(m_settings);
    if (refused >= 0) return refuse(edits[refused].id);

    switch (emi_spectrum::Check(m_waveform, m_settings)) {
    case emi_spectrum::Outcome::TooFewSamples: return;
    case emi_spectrum::Outcome::FewerThan4PerPeriod:
        AfxMessageBox(emi_spectrum::kFewSamplesPerPeriod, MB_OK | MB_ICONINFORMATION);
        return;
    case emi_spectrum::Outcome::Computed: break;
    }
    ShowBusy(IDC_COMPUTING, true);
    emi_spectrum::Compute(m_waveform, m_settings, m_result);
    ShowBusy(IDC_COMPUTING, false);
    m_computed = true;
    m_shownFinit = m_settings.finit;
    m_shownFend = m_settings.fend;
    RefillGraph();
}

void CEMIFilterDlg::OnShowCurve(UINT)
{
    UpdateData(TRUE);
    if (m_computed) RefillGraph();
}

void CEMIFilterDlg::RefillGraph()
{
    emi_spectrum::Shown shown;
    shown.fft = m_showFFT != 0;
    shown.quasiPeak = m_showQP != 0;
    shown.summation = m_showSummation != 0;
    shown.classA = m_showClassA != 0;
    shown.classB = m_showClassB != 0;
    emi_spectrum::FillGraph(m_result, shown, m_shownFinit, m_shownFend, m_set);
    RefreshGraphs();
}
