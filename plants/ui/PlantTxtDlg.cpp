/*
 * Lets the user turn a table of measured frequency, magnitude and phase into a plant and see it as
 * two graphs. The table arrives from the browse button, from a typed path, or from a pending
 * simulator request taken while the dialog opens; each way fills the dialog's own CPlant and
 * rebuilds both graphs from it. OnPaint only draws what was last built, so a change of table needs
 * a rebuild and then an Invalidate. The caller sets m_plantKind, and SetPlant if there is a plant
 * to edit, before the dialog opens, and reads the result through Plant() after OK.
 */
#include "plants/ui/PlantTxtDlg.h"

#include "core/AppState.h"
#include "libs/common/HelpTopics.h"
#include "core/NumericHelpers.h"
#include "libs/common/PathHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "platform/base/File.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"

#include <cmath>
#include <filesystem>
#include <typeinfo>
#include <vector>

namespace {

using namespace dv::rc;

// Positions are in dialog units. No control stands between the File row, which ends at y = 29, and
// the labels at y = 180: the graphs have no control of their own and are painted by OnPaint
// straight on the dialog.
const dv::DialogTemplate kTemplate = {
    CPlantTxtDlg::IDD,
    "Plant",
    0, 0, 432, 231,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        LTEXT("File", IDC_STATIC, 10, 5, 40, 8),
        EDITTEXT(CPlantTxtDlg::IDC_FILE, 10, 15, 385, 14, ES_AUTOHSCROLL),
        PUSHBUTTON("...", CPlantTxtDlg::IDC_BROWSE, 400, 15, 22, 14),
        LTEXT("Vo(V)", CPlantTxtDlg::IDC_VALUE_LABEL, 10, 180, 60, 8),
        EDITTEXT(CPlantTxtDlg::IDC_VALUE, 10, 190, 70, 14, ES_AUTOHSCROLL),
        LTEXT("Fsw(Hz)", IDC_STATIC, 90, 180, 60, 8),
        EDITTEXT(CPlantTxtDlg::IDC_FSW, 90, 190, 70, 14, ES_AUTOHSCROLL),
        PUSHBUTTON("&Help", CPlantTxtDlg::IDC_HELP_BUTTON, 250, 210, 50, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 311, 210, 50, 14),
        DEFPUSHBUTTON("&OK", IDOK, 372, 210, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr int kHelpTopic = 23;

} // namespace

IMPLEMENT_DYNAMIC(CPlantTxtDlg, CDialog)

BEGIN_MESSAGE_MAP(CPlantTxtDlg, CDialog)
    ON_BN_CLICKED(CPlantTxtDlg::IDC_BROWSE, &CPlantTxtDlg::OnLoadFile)
    ON_EN_KILLFOCUS(CPlantTxtDlg::IDC_FILE, &CPlantTxtDlg::OnFileKillFocus)
    ON_BN_CLICKED(CPlantTxtDlg::IDC_HELP_BUTTON, &CPlantTxtDlg::OnHelpButton)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPlantTxtDlg::CPlantTxtDlg(CWnd* parent) : CDialog(IDD, parent), m_pPlant(CreatePlant(0)) {}

// Defined here because the header only forward-declares CPlant, and unique_ptr needs the complete
// type to delete it.
CPlantTxtDlg::~CPlantTxtDlg() = default;

void CPlantTxtDlg::SetPlant(const CPlant& plant)
{
    // The assignment below cannot change the class of the object it writes to, so a plant of
    // another class is created first. A reference obtained earlier from Plant() dangles after
    // that.
    if (typeid(*m_pPlant) != typeid(plant)) m_pPlant.reset(CreatePlant(plant.m_type));
    *m_pPlant = plant;
}

void CPlantTxtDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_FILE, m_file);
    DDX_Text(dx, IDC_VALUE, m_value);
    DDX_Text(dx, IDC_FSW, m_fsw);
}

BOOL CPlantTxtDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A factor of 1.0 means 96 dpi. At 144 dpi it is 1.5, and the 200-pixel frequency axis becomes
    // 300 pixels.
    m_scaleX = dv::Screen().LogicalDpiX() / 96.0;
    m_scaleY = dv::Screen().LogicalDpiY() / 96.0;
    SetWindowText(m_pPlant->GetTypeName());
    m_value = NumbToElect(m_pPlant->GetUserValue());
    GetDlgItem(IDC_VALUE_LABEL)->SetWindowText(m_pPlant->GetControlledMagnitudeName());
    m_fsw = NumbToElect(m_pPlant->m_Fsw);
    // The defaults come in only when both fields are blank or zero. A plant with value 0 and a
    // real switching frequency keeps both as they are.
    if ((m_value == "0" || m_value.IsEmpty()) && (m_fsw == "0" || m_fsw.IsEmpty())) {
        m_value = "10";
        m_fsw = "100 K";
    }
    // A plant of another kind leaves the File field and the graphs empty, since its additional
    // text need not be a table's path.
    if (m_pPlant->m_type == m_plantKind) {
        m_file = m_pPlant->m_additionalText;
        if (m_pPlant->SampleCount() > 3) {
            BuildMagnitudeGraph();
            BuildPhaseGraph();
        }
    }
    // Runs after the plant's own values are set, so that the simulator's file, value and frequency
    // replace them, and before UpdateData(FALSE), which puts the members into the controls.
    TakeSimulatorRequest();
    UpdateData(FALSE);
    return TRUE;
}

void CPlantTxtDlg::TakeSimulatorRequest()
{
    const int kind = GetZeltTfKind();
    // Request 1 belongs to the voltage dialog and request 2 to the current one. A request for the
    // other kind returns below without being cleared, so the right dialog can still find it.
    const bool mine = (m_plantKind == kVoltageKind && kind == 1) || (m_plantKind == kCurrentKind && kind == 2);
    if (!mine || GetZeltDataFile().IsEmpty() || GetInteractiveStart() || !GetCmdLineFileName().IsEmpty()) return;
    // The request is consumed before the file is read, so that reopening does not load it again.
    SetZeltTfKind(0);
    const CString path = GetZeltDataFile();
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        AfxMessageBox("It wasn't possible to open plant file.", MB_OK | MB_ICONINFORMATION);
    } else {
        const int type = m_pPlant->m_type;
        m_pPlant->Clear();
        // The type is carried across Clear, so it stays what it was whatever Clear does to the
        // field; OnOK sets the final kind.
        m_pPlant->m_type = type;
        if (m_pPlant->LoadTable(file, m_plantKind)) {
            m_file = path;
            m_pPlant->m_additionalText = path;
            BuildMagnitudeGraph();
            BuildPhaseGraph();
            if (m_hWnd) Invalidate(FALSE);
        }
        file.Close();
    }
    // The operating value and frequency come from the simulator whether or not its table could be
    // loaded.
    m_value = NumbToElect(GetZeltOutputValue());
    m_fsw = NumbToElect(GetZeltFsw());
}

bool CPlantTxtDlg::LoadFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        AfxMessageBox("It wasn't possible to open plant file.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_pPlant->Clear();
    m_pPlant->m_type = m_plantKind;
    if (!m_pPlant->LoadTable(file, m_plantKind)) {
        file.Close();
        return false;
    }
    file.Close();
    // Collects what the user has typed in the value and frequency fields before UpdateData(FALSE)
    // writes all three fields back; without it, showing the new path would undo those edits. The
    // m_hWnd tests let the function run before the window exists.
    if (m_hWnd) UpdateData(TRUE);
    m_file = path;
    m_pPlant->m_additionalText = path;
    if (m_hWnd) UpdateData(FALSE);
    BuildMagnitudeGraph();
    BuildPhaseGraph();
    if (m_hWnd) Invalidate(TRUE);
    return true;
}

void CPlantTxtDlg::OnLoadFile()
{
    CString path;
    if (!SelectFileToOpen("txt", "Txt,Dat,Zelt files (*.txt, *.dat, *.fra)|*.txt;*.dat;*.fra|All files (*.*)|*.*||",
                          "Load plant...", path))
        return;
    LoadFile(path);
}

// Resamples the plant's table into one curve on a logarithmic frequency axis. Both graphs go
// through here with the same sizes and margins, which OnPaint relies on when it reuses one bitmap
// for the two.
void CPlantTxtDlg::BuildGraph(CGrafi& g, bool phase)
{
    const int n = m_pPlant->SampleCount();
    // One point gives no range, and the step below divides by n - 1. The graph then keeps its
    // former content and paint state.
    if (n <= 1) return;
    const char* unit = phase ? "G(deg)" : "G(dB)";
    g.ResetContent();
    g.setTitle(CString(unit) + " vs frequency");
    g.setPaintInClientArea(0);
    g.SetClientAreaMinSize(150, 100);
    g.m_ejeX.setTitle("Frequency(Hz)");
    g.m_ejeX.SetLog(1);
    g.m_ejeX.setSize(static_cast<int>(m_scaleX * 200));
    g.m_ejeY.setTitle(unit);
    g.m_ejeY.SetLog(0);
    g.m_ejeY.setSize(static_cast<int>(m_scaleY * 150));
    g.setMargPrint(300, 200);
    g.setMargenes(static_cast<int>(m_scaleY * 80), 45, static_cast<int>(m_scaleX * 30), 5);
    g.setPeriBkColor(GetSysColor(COLOR_BTNFACE));
    g.setBkColor(0xffffff);
    g.setAxesColor(0);
    g.setDivMayorColor(0x969696);
    g.setDivMenorColor(0xf0f0f0);
    g.setTextGColor(0);
    g.AllocNumFuncis(1);
    // Log-spaced between the table's ends, as many points as the table has.
    const double first = std::log10(m_pPlant->m_freq[0]);
    const double last = std::log10(m_pPlant->m_freq[n - 1]);
    std::vector<double> f(n), y(n);
    for (int i = 0; i < n; ++i) {
        // Equal steps in the exponent give equal distances on the logarithmic axis. With 5 points
        // from 10 Hz to 100 kHz, first is 1 and last is 5, so the samples fall at 10, 100, 1000,
        // 10000 and 100000 Hz. The logarithms require table frequencies above zero.
        f[i] = std::pow(10.0, first + i * (last - first) / (n - 1));
        y[i] = phase ? m_pPlant->getPhase(1, f[i]) : m_pPlant->getMagnitude(1, f[i]);
    }
    // Works on the whole sampled curve, so it has to wait until the loop has filled y.
    if (phase) UnwrapPhase(y);
    CFunci* series = g.getPtrFunci(0);
    series->LoadFunci(n, f.data(), y.data());
    series->setName(phase ? "G(s)(deg)" : "G(s)(dB)");
    series->setColor(61440);
    series->setTipoGraf(21);
    // The axis limits are derived from the loaded series, so this follows LoadFunci; painting is
    // enabled last, once the graph is complete.
    g.CalMinMaxDivMayMen();
    g.setEnablePaint(1);
}

void CPlantTxtDlg::BuildMagnitudeGraph() { BuildGraph(m_magnitude, false); }
void CPlantTxtDlg::BuildPhaseGraph() { BuildGraph(m_phase, true); }

void CPlantTxtDlg::OnPaint()
{
    CPaintDC dc(this);
    // Until a graph has been built there is nothing to show, and the size read below would have no
    // meaning.
    if (!m_magnitude.IsPaintEnable()) return;
    const CSize size = m_magnitude.getTotalSizeGraf();
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
    CBitmap* old = memory.SelectObject(&bitmap);
    const int x = static_cast<int>(m_scaleX * 60), y = static_cast<int>(m_scaleY * 20);
    // The two graphs take turns in one off-screen bitmap, so it is wiped before each drawing and
    // copied out before the next.
    memory.FillSolidRect(0, 0, size.cx, size.cy, 0xFFFFFF);
    m_magnitude.Dibuja(&memory, 0, 0, 0, 0, 21, 0, 0);
    dc.BitBlt(x, y, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.FillSolidRect(0, 0, size.cx, size.cy, 0xFFFFFF);
    m_phase.Dibuja(&memory, 0, 0, 0, 0, 21, 0, 0);
    dc.BitBlt(x + size.cx + static_cast<int>(m_scaleX * 30), y, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    // The bitmap is declared after the memory DC and so is destroyed first; it must no longer be
    // selected there by then.
    memory.SelectObject(old);
}

void CPlantTxtDlg::OnTimer(UINT_PTR id)
{
    ++m_ticks;
    // The first three ticks only count. The fourth stops the timer and draws both graphs afresh.
    if (m_ticks > 3) {
        KillTimer(IDT_REFRESH);
        BuildMagnitudeGraph();
        BuildPhaseGraph();
        Invalidate(TRUE);
    }
    CDialog::OnTimer(id);
}

bool CPlantTxtDlg::ValidateInput()
{
    const char* refusal = nullptr;
    double fsw = 0;
    // Asks the plant, not the File field, whether a table is loaded. The order of the tests
    // matters: fsw is compared with zero only after ElectToNumb has filled it.
    if (m_pPlant->m_additionalText.IsEmpty() || m_pPlant->SampleCount() == 0) refusal = "Please, load txt file.";
    else if (m_fsw.IsEmpty()) refusal = "Please, enter a value for switching frequency.";
    else if (!ElectToNumb(m_fsw, fsw)) refusal = "Please, enter a correct value for switching frequency";
    else if (fsw <= 0) refusal = "Switching frequency should be greater than zero, please, introduce a correct value.";
    else if (m_plantKind == kVoltageKind && m_value.IsEmpty()) refusal = "Please, enter a value for output voltage.";
    else if (m_plantKind == kCurrentKind && m_value.IsEmpty()) refusal = "Please, enter a value for Ix(A).";
    if (!refusal) return true;
    AfxMessageBox(refusal);
    return false;
}

bool CPlantTxtDlg::TakeTypedFile()
{
    // A trimmed copy is passed on rather than m_file itself, because LoadFile takes a reference
    // and its UpdateData(TRUE) overwrites m_file.
    CString typed = m_file;
    typed.TrimLeft().TrimRight();
    // An empty field is no failure here; ValidateInput decides whether a table is there. The path
    // already loaded is not read again unless the plant has no samples.
    if (typed.IsEmpty() || (typed == m_pPlant->m_additionalText && m_pPlant->SampleCount() > 0)) return true;
    return LoadFile(typed);
}

void CPlantTxtDlg::OnFileKillFocus()
{
    // A path typed into the File field is loaded and plotted as soon as the field is left, as the
    // "..." button's choice is. Only a file that is there is taken now: a path half typed, or
    // mistyped, is said by OK, not each time the focus moves on.
    CString typed;
    // Reads the control directly, so the members stay untouched when the text names no file. The
    // error_code form of is_regular_file reports a bad path as false instead of throwing.
    GetDlgItemText(IDC_FILE, typed);
    typed.TrimLeft().TrimRight();
    std::error_code error;
    if (typed.IsEmpty() || !std::filesystem::is_regular_file(std::filesystem::path(typed.c_str()), error)) return;
    UpdateData(TRUE);
    TakeTypedFile();
}

void CPlantTxtDlg::OnOK()
{
    UpdateData(TRUE);
    // A path typed into the File field counts as the "..." button's choice: it is loaded here,
    // and a file that cannot be read keeps the dialog open with its own message.
    if (!TakeTypedFile()) return;
    if (!ValidateInput()) return;
    m_pPlant->m_type = m_plantKind;
    m_pPlant->m_additionalText = m_file;
    if (m_pPlant->IsTxtFile()) {
        double value = 0;
        if (!ElectToNumb(m_value, value)) return;
        m_pPlant->SetUserValue(value);
    }
    double fsw = 0;
    // The result needs no test, since ValidateInput has already converted the same text and found
    // it above zero.
    ElectToNumb(m_fsw, fsw);
    m_pPlant->m_Fsw = fsw;
    EndDialog(IDOK);
}

void CPlantTxtDlg::OnHelpButton() { OpenHelpTopic(kHelpTopic); }
