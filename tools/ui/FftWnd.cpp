/*
 * Draws the Fourier components of a sampled current as a bar graph. OnInitDialog computes the bars
 * once and keeps their points in m_x and m_y; BuildGraph loads these into m_graph, and OnPaint
 * draws it. The check box only rebuilds the graph with the other vertical axis, without a new
 * transform.
 */
#include "tools/ui/FftWnd.h"

#include "libs/common/PathHelpers.h"
#include "tools/FftBars.h"

#include "platform/base/Screen.h"
#include "platform/ui/PaintDC.h"

#include <array>

namespace {

using namespace dv::rc;
const dv::DialogTemplate kTemplate = {
    CFftWnd::IDD, "Fast Fourier Transform", 0, 0, 320, 262,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
    {
        AUTOCHECKBOX("Logarithmic scale", CFftWnd::IDC_LOGARITHMIC, 10, 244, 90, 10),
        DEFPUSHBUTTON("Exit", IDCANCEL, 262, 242, 50, 14),
    }};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CFftWnd, CDialog)

BEGIN_MESSAGE_MAP(CFftWnd, CDialog)
    ON_BN_CLICKED(IDC_LOGARITHMIC, &CFftWnd::OnLogarithmic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CFftWnd::CFftWnd(const std::vector<double>& samples, double dt, bool logarithmic, CWnd* parent)
    : CDialog(IDD, parent), m_samples(samples), m_dt(dt), m_logarithmic(logarithmic)
{
}

BOOL CFftWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    // BuildGraph sizes axes and margins with these factors, so they come first.
    GetDpiScale(dv::Screen().LogicalDpiX(), dv::Screen().LogicalDpiY(), m_scaleX, m_scaleY);
    // Starts at zero, and the points are built whatever Heights answers; m_computed keeps that
    // answer.
    std::array<double, fft_bars::kBars> heights{};
    m_computed = fft_bars::Heights(m_samples, m_dt, heights);
    fft_bars::BarPoints(heights, m_x, m_y);
    // Setting the check by code sends no click, hence the explicit BuildGraph below.
    CheckDlgButton(IDC_LOGARITHMIC, m_logarithmic ? BST_CHECKED : BST_UNCHECKED);
    BuildGraph();
    return TRUE;
}

void CFftWnd::BuildGraph()
{
    // Each toggle comes through here again, so the old content is dropped first.
    m_graph.ResetContent();
    m_graph.setTitle("Line current FFT");
    m_graph.setPaintInClientArea(0);
    m_graph.SetClientAreaMinSize(150, 100);
    CEje* x = m_graph.getPtrEjeX();
    x->setTitle("Fourier components");
    x->SetLog(0);
    // A scale of 1.25 turns 400 into 500, and the height below from 300 into 375.
    x->setSize(static_cast<int>(400 * m_scaleX));
    CEje* y = m_graph.getPtrEjeY();
    y->setTitle("");
    y->SetLog(m_logarithmic ? 1 : 0);
    y->setSize(static_cast<int>(300 * m_scaleY));
    m_graph.setMargPrint(300, 200);
    m_graph.setMargenes(static_cast<int>(35 * m_scaleY), 45, static_cast<int>(55 * m_scaleX), 5);
    m_graph.setPeriBkColor(GetSysColor(COLOR_BTNFACE));
    m_graph.setBkColor(0xFFFFFF);
    m_graph.setAxesColor(0);
    m_graph.setDivMayorColor(0x969696);
    m_graph.setDivMenorColor(0xF0F0F0);
    m_graph.setTextGColor(0);
    m_graph.AllocNumFuncis(1);
    CFunci* series = m_graph.getPtrFunci(0);
    series->LoadFunci(static_cast<int>(m_x.size()), m_x.data(), m_y.data());
    series->setName("");
    series->setColor(0xC80000);
    series->setTipoGraf(20);
    m_graph.CalMinMaxDivMayMen();
    m_graph.setEnablePaint(1);
}

void CFftWnd::OnLogarithmic()
{
    // The automatic check box has already changed when the click arrives.
    m_logarithmic = IsDlgButtonChecked(IDC_LOGARITHMIC) == BST_CHECKED;
    BuildGraph();
    Invalidate();
}

void CFftWnd::OnPaint()
{
    // Created before the early return, because it validates the window; otherwise WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    if (!m_graph.IsPaintEnable()) return;
    m_graph.Dibuja(&dc, 400, 300, 0, 0, 0, 0, 0);
}
