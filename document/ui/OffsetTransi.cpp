// The transient export dialog: template 273, the checks of its two texts, the point count, the
// preview table and the preview graph.
#include "document/ui/OffsetTransi.h"

#include "libs/common/HelpTopics.h"
#include "libs/nimbrel/Nimbrel.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"

#include <cmath>

namespace {

using namespace dv::rc;

// 316 x 347 dialog units: the preview above, the two groups and the buttons below.
const dv::DialogTemplate kTemplate = {
    COffsetTransi::IDD,
    "Transient to be exported",
    0, 0, 316, 347,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        GROUPBOX(" Time shift (sec)", COffsetTransi::IDC_TIME_SHIFT_GROUP, 7, 240, 302, 36),
        EDITTEXT(COffsetTransi::IDC_TIME_SHIFT, 14, 254, 70, 14, ES_AUTOHSCROLL),
        LTEXT("Function will be translated along time axis accordingly.", IDC_STATIC, 92, 257, 210, 8),
        GROUPBOX("Number of points to be exported  ", IDC_STATIC, 7, 280, 302, 36),
        EDITTEXT(COffsetTransi::IDC_POINT_COUNT, 14, 294, 60, 14, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Print step", IDC_STATIC, 84, 297, 40, 8),
        EDITTEXT(COffsetTransi::IDC_PRINT_STEP, 126, 294, 50, 14, ES_AUTOHSCROLL),
        PUSHBUTTON("/ 2", COffsetTransi::IDC_HALF, 186, 294, 30, 14),
        PUSHBUTTON("x 2", COffsetTransi::IDC_TIMES_TWO, 220, 294, 30, 14),
        PUSHBUTTON("&Apply", COffsetTransi::IDC_APPLY, 7, 324, 50, 14),
        PUSHBUTTON("&Help", COffsetTransi::IDC_HELP_BUTTON, 61, 324, 50, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 205, 324, 50, 14),
        DEFPUSHBUTTON("&OK", IDOK, 259, 324, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr const char* kFix = "\nPlease, fix the problem and try again.";

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(COffsetTransi, CDialog)

BEGIN_MESSAGE_MAP(COffsetTransi, CDialog)
    ON_BN_CLICKED(IDOK, &COffsetTransi::OnOK)
    ON_BN_CLICKED(COffsetTransi::IDC_APPLY, &COffsetTransi::OnApply)
    ON_BN_CLICKED(COffsetTransi::IDC_TIMES_TWO, &COffsetTransi::OnTimesTwo)
    ON_BN_CLICKED(COffsetTransi::IDC_HALF, &COffsetTransi::OnHalf)
    ON_BN_CLICKED(COffsetTransi::IDC_HELP_BUTTON, &COffsetTransi::OnHelpButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

COffsetTransi::COffsetTransi() : CDialog(IDD, nullptr) {}

// The position in the array is the kind, so the order of the titles must not change. A kind
// outside 0 to 7 gets an empty title.
const char* COffsetTransi::TitleOfKind(int kind)
{
    static const char* const titles[] = {"Reference step",
                                         "Output current step",
                                         "Input voltage step",
                                         "Reference step (inner loop)",
                                         "Output current (inner loop) step",
                                         "Input voltage (inner loop) step",
                                         "Line current (A)",
                                         "Internal compensator output (V)"};
    return kind >= 0 && kind < 8 ? titles[kind] : "";
}

// Kinds 3 to 5, the inner-loop steps, share the colours of their counterparts 0 to 2. A COLORREF
// holds red in its lowest byte, so 0x0000FF is red and 0xFF0000 blue.
COLORREF COffsetTransi::ColourOfKind(int kind)
{
    switch (kind) {
    case 0:
    case 3: return 0x0000FF;
    case 1:
    case 4: return 0xFF0000;
    case 2:
    case 5: return 0xFF00FF;
    case 6: return 0x0096C8;
    case 7: return 0xC80000;
    default: return 0x00FF00;
    }
}

const char* COffsetTransi::CaptionOfKind(int kind)
{
    if (kind >= 0 && kind <= 5) return "Transient to be exported";
    if (kind == 6) return "Line current to be exported";
    if (kind == 7) return "Internal compensator output to be exported";
    return "";
}

int COffsetTransi::Rows() const { return m_source ? m_source->GetRowCount() : 0; }

// Parses the print step out of m_scaleText, so the caller must have run UpdateData(TRUE) to see
// what was typed. On false, step is left as it was.
bool COffsetTransi::ReadStep(int& step) const
{
    double value = 0;
    if (!ElectToNumb(m_scaleText, value) || !std::isfinite(value)) return false;
    // Truncated toward zero; a step beyond the rows (or the int range) leaves no row to export,
    // so it is kept just above the row count instead of overflowing.
    // Every value below one is refused alike, so all become 0.
    step = value < 1 ? 0 : value > Rows() ? Rows() + 1 : static_cast<int>(value);
    return true;
}

// The three texts are the state shared by all handlers: UpdateData(TRUE) fills them from the
// controls and UpdateData(FALSE) writes all three back. A handler that changes one has to read
// first, or it would overwrite newer typing in the others.
void COffsetTransi::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TIME_SHIFT, m_offsetText);
    DDX_Text(dx, IDC_POINT_COUNT, m_countText);
    DDX_Text(dx, IDC_PRINT_STEP, m_scaleText);
}

// The message box is modal, so the focus moves to the offending field only after the user has
// closed it.
void COffsetTransi::Refuse(const char* message, int edit)
{
    AfxMessageBox(CString(message) + kFix, MB_OK);
    if (CWnd* control = GetDlgItem(edit)) GotoDlgCtrl(control);
}

// Reads the controls, then checks step and shift in turn and stops at the first problem with one
// message. It only judges: the parsed numbers are dropped and the callers parse the texts again.
bool COffsetTransi::Validate()
{
    UpdateData(TRUE);
    int step = 0;
    if (!ReadStep(step)) {
        Refuse("Decimation factor format isn't correct.", IDC_PRINT_STEP);
        return false;
    }
    if (step < 1) {
        Refuse("Decimation factor cannot be less than one.", IDC_PRINT_STEP);
        return false;
    }
    // At least four points must remain: 20 rows with step 5 give 4 and pass, 19 rows give 3 and
    // are refused. A source with fewer than four rows, or none, is refused at any step. The test
    // for a step below one has to come first, as it keeps this division from dividing by zero.
    if (Rows() / step < 4) {
        Refuse("Decimation factor is too large.", IDC_PRINT_STEP);
        return false;
    }
    double shift = 0;
    if (!ElectToNumb(m_offsetText, shift)) {
        Refuse("Offset format isn't correct.", IDC_TIME_SHIFT);
        return false;
    }
    return true;
}

// Takes every step-th source row and moves its time by the shift. Without a source or with an
// unreadable text it returns and leaves the previous table in place.
void COffsetTransi::BuildPreviewTable()
{
    int step = 0;
    double shift = 0;
    if (!m_source || !ReadStep(step) || step <= 0 || !ElectToNumb(m_offsetText, shift)) return;
    // Rounding down keeps i * step inside the source: 10 rows with step 3 give 3 points, from rows
    // 0, 3 and 6.
    const int rows = Rows() / step;
    m_preview.Allocate(rows, m_source->GetColumnCount());
    for (int i = 0; i < rows; ++i) {
        m_preview[i][0] = (*m_source)[i * step][0] + shift;
        m_preview[i][1] = (*m_source)[i * step][1];
    }
}

// Sets up the graph from m_preview, so BuildPreviewTable has to run before it. The size comes from
// the window and the time-shift group, both in screen coordinates, which is why their difference
// can be used directly.
void COffsetTransi::BuildPreviewGraph()
{
    CRect window, group;
    GetWindowRect(&window);
    if (CWnd* box = GetDlgItem(IDC_TIME_SHIFT_GROUP)) box->GetWindowRect(&group);
    // The 60 pixels are the 30 on each side that OnPaint leaves by drawing at x offset 30.
    const int width = window.Width() - 60;
    const int height = group.top - window.top - 110;
    m_graph.ResetContent();
    m_graph.m_draw = GrafiDrawSwitches{1, 1, 0, 1, 1, 1, 1, 1, 1};
    m_graph.setTitle(TitleOfKind(m_kind));
    m_graph.setPaintInClientArea(0);
    m_graph.SetClientAreaMinSize(150, 100);
    CEje* x = m_graph.getPtrEjeX();
    x->setTitle("Time(sec)");
    x->SetLog(0);
    x->setSize(width);
    CEje* y = m_graph.getPtrEjeY();
    y->setTitle("");
    y->SetLog(0);
    y->setSize(height);
    m_graph.setMargPrint(300, 200);
    m_graph.setMargenes(40, 45, 40, 5);
    m_graph.setPeriBkColor(GetSysColor(COLOR_BTNFACE));
    m_graph.setBkColor(0xFFFFFF);
    m_graph.setAxesColor(0);
    m_graph.setDivMayorColor(0x969696);
    m_graph.setDivMenorColor(0xF0F0F0);
    m_graph.setTextGColor(0);
    const int n = m_preview.GetRowCount();
    if (n > 0 && m_preview.GetColumnCount() >= 2) {
        // LoadFunci takes times and values as two separate arrays, while the preview table holds
        // them side by side in each row.
        std::vector<double> tx(static_cast<size_t>(n)), ty(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) tx[static_cast<size_t>(i)] = m_preview[i][0], ty[static_cast<size_t>(i)] = m_preview[i][1];
        m_graph.AllocNumFuncis(1);
        CFunci* series = m_graph.getPtrFunci(0);
        series->LoadFunci(n, tx.data(), ty.data());
        series->setName("");
        series->setColor(ColourOfKind(m_kind));
        series->setTipoGraf(CFunci::kLine2);
        m_graph.CalMinMaxDivMayMen();
    }
    m_graph.setEnablePaint(1);
}

// Checks the texts, then renews the point count, the table, the graph and the screen in that
// order, each step using the one before. When Validate refuses, nothing is changed and the old
// preview stays.
void COffsetTransi::Apply()
{
    if (!Validate()) return;
    int step = 0;
    if (ReadStep(step) && step > 0) {
        m_countText = Number(Rows() / step);
        UpdateData(FALSE);
    }
    UpdateData(TRUE);
    BuildPreviewTable();
    BuildPreviewGraph();
    // FALSE leaves the background unerased, and UpdateWindow paints at once instead of waiting for
    // the message queue.
    Invalidate(FALSE);
    UpdateWindow();
}

// The base call comes first because it creates the link between the texts and the controls that
// the later calls rely on.
BOOL COffsetTransi::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateData(TRUE);
    int step = 0;
    // A step below one writes no count: there is nothing to divide by.
    if (Rows() > 1 && ReadStep(step) && step >= 1) {
        m_countText = Number(Rows() / step);
        UpdateData(FALSE);
    }
    // Built here as well because Apply returns early when Validate refuses: 10 rows with step 3
    // leave too few points for Apply, yet the table still gets its 3 rows.
    BuildPreviewTable();
    Apply();
    SetWindowText(CaptionOfKind(m_kind));
    return TRUE;
}

// The dialog closes only with valid texts; after a refusal it stays open for correction. Apply
// runs before EndDialog so that m_preview matches the texts last typed.
void COffsetTransi::OnOK()
{
    if (!Validate()) return;
    Apply();
    EndDialog(IDOK);
}

void COffsetTransi::OnApply() { Apply(); }

// Reads the step for the two scaling buttons. Only the format is checked here; a step of 0 passes
// and is dealt with by the callers.
bool COffsetTransi::ReadTypedStep(int& step)
{
    UpdateData(TRUE);
    if (ReadStep(step)) return true;
    Refuse("Decimation factor should be an integer.", IDC_PRINT_STEP);
    return false;
}

void COffsetTransi::OnTimesTwo()
{
    int step = 0;
    if (!ReadTypedStep(step)) return;
    // Computed in 64 bits because a step close to the int limit would overflow when doubled.
    const long long twice = 2LL * step;
    // A doubling that leaves fewer than four points is ignored without a message: with 40 rows,
    // step 5 becomes 10 and leaves 4 points, while step 6 stays, as 12 would leave 3.
    if (twice <= 0 || Rows() / twice < 4) return;
    m_countText = Number(static_cast<int>(Rows() / twice));
    m_scaleText = Number(static_cast<int>(twice));
    UpdateData(FALSE);
    Apply();
}

void COffsetTransi::OnHalf()
{
    int step = 0;
    if (!ReadTypedStep(step)) return;
    // Integer division: 5 becomes 2, while 1 and 0 become 0 and leave the dialog as it is, which
    // also protects the division by half below.
    const int half = step / 2;
    if (half < 1) return;
    m_countText = Number(Rows() / half);
    m_scaleText = Number(half);
    UpdateData(FALSE);
    Apply();
}

void COffsetTransi::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void COffsetTransi::OnPaint()
{
    // Must be constructed before the early return: CPaintDC validates the update region, and
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_graph.IsPaintEnable() || m_graph.getnNumFuncis() == 0) return;
    // The preview fills the free area above the time-shift group, 30 pixels in from each side.
    CRect group;
    if (CWnd* box = GetDlgItem(IDC_TIME_SHIFT_GROUP)) box->GetWindowRect(&group);
    // GetWindowRect gives screen coordinates, while drawing needs those of the client area.
    ScreenToClient(&group);
    const int width = m_graph.getPtrEjeX()->getSize();
    // The graph starts 10 pixels down, so taking off 20 leaves another 10 above the group; the
    // maximum prevents a negative height.
    const int height = std::max(0, group.top - 20);
    m_graph.Dibuja(&dc, width, height, 0, 0, 0, 0, 0, CGrafi::kModeOffset, 30, 10);
}
