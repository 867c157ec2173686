#include "blocks/ui/SolutionMapDlg.h"

#include "blocks/Entity.h"

#include "document/CtrolDoc.h"
#include "loopdesign/method/MethodRules.h"

#include "platform/base/Screen.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DC.h"

#include <cmath>

namespace {

// 400 x 400 pixels: the plot above, the status line across the bottom.
const dv::DialogTemplate kTemplate = {
    CSolutionMapDlg::IDD,
    "Solution map",
    0, 0, 260, 236,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Sans Serif",
    8,
    {
        dv::rc::EDITTEXT(CSolutionMapDlg::IDC_STATUS, 4, 200, 252, 32,
                         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr COLORREF kDesignPointColour = 255;
constexpr int kDesignPointStyle = 0;

} // namespace

IMPLEMENT_DYNAMIC(CSolutionMapDlg, CConverterGraphicsDlg)

BEGIN_MESSAGE_MAP(CSolutionMapDlg, CConverterGraphicsDlg)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSolutionMapDlg::CSolutionMapDlg() : CConverterGraphicsDlg(IDD)
{
    m_marginTop = 30;
    m_marginBottom = 45;
    m_marginLeft = 60;
    m_marginRight = 10;
    SetWindowRect(0, 0, 400, 400);
}

CSolutionMapDlg::~CSolutionMapDlg() = default;

void CSolutionMapDlg::DoDataExchange(CDataExchange* dx)
{
    CConverterGraphicsDlg::DoDataExchange(dx);
    if (m_statusShown) DDX_Text(dx, IDC_STATUS, m_statusText);
}

BOOL CSolutionMapDlg::OnInitDialog()
{
    m_faceBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    m_unstableBrush.CreateSolidBrush(method::kUnstableColour);
    m_dividerBrush.CreateSolidBrush(method::kDividerColour);
    m_redBrush.CreateSolidBrush(method::kWarningRed);
    if (!m_statusShown) {
        if (CWnd* status = GetDlgItem(IDC_STATUS)) status->ShowWindow(SW_HIDE);
    }
    // A block's map names its loop in the title; its Y axis names the quantity, the phase margin,
    // where the names of its two bounding curves would stand otherwise.
    if (m_ownerBlock) m_colouredYLegend = false;
    CConverterGraphicsDlg::OnInitDialog();
    if (m_ownerBlock) SetWindowText(m_ownerBlock->GetName() + " Solution Map");
    return TRUE;
}

void CSolutionMapDlg::SetStatusText(const CString& text)
{
    m_statusText = text;
    if (GetSafeHwnd() && m_statusShown) {
        if (CWnd* status = GetDlgItem(IDC_STATUS)) {
            status->SetWindowText(m_statusText);
            status->Invalidate();
        }
    }
}

COLORREF CSolutionMapDlg::StatusColour() const
{
    return method::StatusLineColour(m_statusText, GetSysColor(COLOR_BTNFACE));
}

HBRUSH CSolutionMapDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CConverterGraphicsDlg::OnCtlColor(dc, wnd, ctlColor);
    if (!m_statusShown || !wnd || wnd->GetDlgCtrlID() != IDC_STATUS) return brush;
    const COLORREF colour = StatusColour();
    dc->SetBkColor(colour);
    if (colour == method::kUnstableColour) return m_unstableBrush;
    if (colour == method::kDividerColour) return m_dividerBrush;
    if (colour == method::kWarningRed) return m_redBrush;
    return m_faceBrush;
}

bool CSolutionMapDlg::MoveControls(int dx, int dy)
{
    // The status line keeps to the bottom and spans the window's width.
    MoveItem(IDC_STATUS, 0, dy);
    ResizeItem(IDC_STATUS, dx, 0);
    return true;
}

void CSolutionMapDlg::SaveWindowRect()
{
    CConverterGraphicsDlg::SaveWindowRect();
    if (m_doc) m_doc->m_solutionMapRect = m_savedRect;
}

int CSolutionMapDlg::GetAreaBottom()
{
    if (m_statusShown && GetSafeHwnd()) {
        if (CWnd* status = GetDlgItem(IDC_STATUS)) {
            CRect rect;
            status->GetWindowRect(&rect);
            ScreenToClient(&rect);
            return rect.top - kStatusGap;
        }
    }
    return CConverterGraphicsDlg::GetAreaBottom();
}

bool CSolutionMapDlg::LayoutArea(int dx, int dy) { return CConverterGraphicsDlg::LayoutArea(dx, dy); }

void CSolutionMapDlg::FillGraphic(CGraphic& graphic, CGraphicsSetData& set, int index)
{
    CConverterGraphicsDlg::FillGraphic(graphic, set, index);
    m_plot = &graphic.m_grafi;
    // The design point is a point marker (a 5 x 5 square ringed in black) that shows on any
    // shading, not a marked pixel.
    m_plot->AllocatePuntos(1);
    m_plot->setPunto(0, m_fc, m_phM, kDesignPointStyle, kDesignPointColour);
    for (const SolutionMapShading& band : m_shading)
        m_plot->m_SombRectLst.AddSombRect(band.bound, band.side, 0, band.colour, 0);
}

void CSolutionMapDlg::ShowDesignPoint()
{
    if (!m_plot) return;
    if (m_plot->GetNumPuntos() < 1) m_plot->AllocatePuntos(1);
    m_plot->setPunto(0, m_fc, m_phM, kDesignPointStyle, kDesignPointColour);
}

void CSolutionMapDlg::PickPoint(CPoint point)
{
    int graph = -1;
    CPoint rel;
    if (!HitTestGraph(point, &graph, &rel)) return;
    CGrafi& plot = const_cast<CGrafi&>(GetGraphs()[static_cast<size_t>(graph)].m_grafi);
    if (!IsInPlotArea(rel.x, rel.y, &plot)) return;
    double x = plot.getXRealUnits(rel.x);
    // A logarithmic axis keeps decade exponents.
    if (plot.getPtrEjeX()->IsLog()) x = std::pow(10.0, x);
    const double y = plot.getYRealUnits(rel.y);
    if (m_modelLink) {
        SetDesignPoint(x, y);
        RedrawNow();
        return;
    }
    // The document designs the loop for the picked point and the method panel marks the design
    // point it stored (its texts round the picked values); the raw pick is not kept, so the marker
    // never stands beside the design it stands for.
    if (m_doc) m_doc->SetDesignPoint(x, y);
}

void CSolutionMapDlg::OnLButtonDown(UINT flags, CPoint point)
{
    if (!(flags & (MK_SHIFT | MK_CONTROL))) PickPoint(point);
    CConverterGraphicsDlg::OnLButtonDown(flags, point);
}

void CSolutionMapDlg::OnMouseMove(UINT flags, CPoint point)
{
    // A drag picks only with the left button alone.
    if (flags == MK_LBUTTON) PickPoint(point);
    CConverterGraphicsDlg::OnMouseMove(flags, point);
}

void CSolutionMapDlg::OnSize(UINT type, int cx, int cy)
{
    CConverterGraphicsDlg::OnSize(type, cx, cy);
    // A classic map minimised alone: the method panel offers to bring it back.
    if (!m_modelLink && m_doc) m_doc->OnSolutionMapMinimised(type == SIZE_MINIMIZED);
}

void CSolutionMapDlg::OnClose()
{
    if (RequestClose()) return;
    if (m_doc) m_doc->OnSolutionMapClosed();
}
