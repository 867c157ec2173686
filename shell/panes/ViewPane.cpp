// The common behaviour of the design window's panes: off-screen painting, the print path, the
// capture, the double click and the context menu.
#include "shell/panes/ViewPane.h"

#include "core/ui/NoSolutionMessage.h"
#include "document/CtrolDoc.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/DocDat.h"

#include "platform/base/FrameworkIds.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Pen.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Also the offset of the first pixel row in a captured picture: CaptureDIB reserves this much and
// CopyCapture starts writing behind it.
constexpr int kDibHeaderSize = 40;

// Millimetres of the paper layout.
constexpr int kLeftMarginMm = 30;
constexpr int kTopMarginMm = 20;
// The preferred side of the plot. Smaller paper shrinks it, but not below the smallest size that
// follows, and then the side constant becomes the right or lower margin.
constexpr int kPlotMm = 120;
constexpr int kSmallestPlotMm = 80;
constexpr int kSideOnSmallPaperMm = 20;

// Writes the lowest byte first by shifting, whatever the byte order of the machine: 40 becomes 28
// 00 00 00 in hex.
void PutLE32(BYTE* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

void PutLE16(BYTE* p, std::uint16_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// The 40-byte header of a bottom-up 24-bit picture without colour table.
void WriteDibHeader(BYTE* p, int width, int height)
{
    // Clearing the header first lets the fields not written below stand at 0, which is a valid
    // value for each of them in an uncompressed picture.
    std::memset(p, 0, kDibHeaderSize);
    PutLE32(p, kDibHeaderSize);
    PutLE32(p + 4, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up, the order in which CopyCapture stores them.
    PutLE32(p + 8, static_cast<std::uint32_t>(height));
    PutLE16(p + 12, 1);  // planes
    PutLE16(p + 14, 24); // bits per pixel
    // compression BI_RGB (0), image size 0, resolutions 0, colours used and important 0
}

} // namespace

// Works in whole millimetres and converts to device pixels at the end. The early returns leave
// before fits is set to true, and SetPrintLayout relies on that flag to print nothing.
PanePrintLayout ComputePanePrintLayout(int paperWidthMm, int paperHeightMm, int horzRes, int vertRes)
{
    PanePrintLayout layout;
    if (paperWidthMm <= 0 || paperHeightMm <= 0) return layout;
    int plotW = kPlotMm;
    // Paper 210 mm wide leaves 60 mm to the right of the plot. At 140 mm the remainder is -10, so
    // the plot shrinks to 90 mm with 20 mm beside it; at 129 mm it would be 79 mm, and the layout
    // is refused.
    int right = paperWidthMm - (kLeftMarginMm + kPlotMm);
    if (right < 0) {
        plotW = paperWidthMm - (kLeftMarginMm + kSideOnSmallPaperMm);
        right = kSideOnSmallPaperMm;
        if (plotW < kSmallestPlotMm) return layout;
    }
    int plotH = kPlotMm;
    // The same rule with the smaller top margin: 297 mm leaves 157 mm below the plot, and paper
    // under 120 mm high is refused.
    int lower = paperHeightMm - (kTopMarginMm + kPlotMm);
    if (lower < 0) {
        plotH = paperHeightMm - (kTopMarginMm + kSideOnSmallPaperMm);
        lower = kSideOnSmallPaperMm;
        if (plotH < kSmallestPlotMm) return layout;
    }
    // Each direction has its own scale, as a printer's resolution may differ between them. The
    // cast keeps the fraction: 2100 pixels on 210 mm give 10 per mm and a left margin of 300
    // pixels.
    const double pxPerMmX = static_cast<double>(horzRes) / paperWidthMm;
    const double pxPerMmY = static_cast<double>(vertRes) / paperHeightMm;
    layout.fits = true;
    layout.leftMargin = static_cast<int>(kLeftMarginMm * pxPerMmX);
    layout.plotWidth = static_cast<int>(plotW * pxPerMmX);
    layout.rightPart = static_cast<int>(right * pxPerMmX);
    layout.topMargin = static_cast<int>(kTopMarginMm * pxPerMmY);
    layout.plotHeight = static_cast<int>(plotH * pxPerMmY);
    layout.lowerPart = static_cast<int>(lower * pxPerMmY);
    return layout;
}

// Puts a space before the unit only after a digit, so "12" and "V" give "12 V", while "12k" gives
// "12kV". An empty number gives the unit alone.
CString AppendReadoutUnit(const CString& number, const char* unit)
{
    const int n = number.GetLength();
    // The cast matters because isdigit is undefined for negative values, which a plain char above
    // 127 can have.
    const bool digit = n > 0 && std::isdigit(static_cast<unsigned char>(number[n - 1]));
    return number + (digit ? " " : "") + unit;
}

IMPLEMENT_DYNAMIC(CViewPane, CScrollView)

BEGIN_MESSAGE_MAP(CViewPane, CScrollView)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_UPDATE_COMMAND_UI(ID_WINDOW_SPLIT, &CViewPane::OnUpdateWindowSplit)
    ON_COMMAND(ID_HELP, &CViewPane::OnHelpKey)
END_MESSAGE_MAP()

CViewPane::CViewPane() = default;
CViewPane::~CViewPane() = default;

void CViewPane::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    // A scroll view needs a mapping mode and a size before it can paint. These are placeholders
    // until a graph supplies the real size.
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

BOOL CViewPane::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    const bool printCommand =
        id == ID_FILE_PRINT || id == ID_FILE_PRINT_DIRECT || id == ID_FILE_PRINT_PREVIEW;
    // A pane that does not answer print commands hands them to the document, both for execution
    // and for the enabling of menu entries, and returns without trying its own message map.
    if (printCommand && !AnswersPrintCommands()) {
        CDocument* doc = GetDocument();
        return doc && doc->OnCmdMsg(id, code, extra, handlerInfo);
    }
    // A pane without a help topic leaves the help key to the windows behind it.
    if (id == ID_HELP && GetHelpCommand() == 0) return FALSE;
    return CScrollView::OnCmdMsg(id, code, extra, handlerInfo);
}

// Starts the framework's print or preview directly, without passing through OnCmdMsg, so it works
// for a pane that leaves print commands to the document. The overload taking a device context does
// the drawing.
void CViewPane::PrintPane(bool preview)
{
    if (preview) CView::OnFilePrintPreview();
    else CView::OnFilePrint();
}

// Turns the general help key into the pane's own help command, sent to itself. OnCmdMsg has
// already turned away panes whose command is 0.
void CViewPane::OnHelpKey() { SendMessage(WM_COMMAND, GetHelpCommand(), 0); }

// Null when the view has no document or one of another class; callers have to test it.
CCtrolDoc* CViewPane::GetCtrolDoc() const { return dynamic_cast<CCtrolDoc*>(GetDocument()); }

void CViewPane::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    if (hint == kHintRepaintPanes) {
        // A repaint for the panes it names; the others keep their picture.
        const auto* repaint = dynamic_cast<const PaneRepaint*>(hintObject);
        // A hint object of another type, a pane that is not named or a view without a window ends
        // the update here, and the scroll size is left alone too.
        if (!repaint || !repaint->Names(this) || !GetSafeHwnd()) return;
        Invalidate(repaint->Erase() ? TRUE : FALSE);
        // Paints before returning instead of waiting for the message loop.
        if (repaint->Now()) UpdateWindow();
        return;
    }
    ApplyStoredScrollSize();
    // No erasing is needed, because OnDraw copies a complete picture over the client area.
    Invalidate(FALSE);
}

void CViewPane::ApplyStoredScrollSize() { SetScrollSizes(MM_TEXT, m_scrollSize); }

void CViewPane::DrawingValues(const CDocDat& record, int values[4])
{
    // The first of the record's five pane values is only stored; the other four go to the drawing.
    for (int i = 0; i < 4; ++i) values[i] = record.m_values.paneValues[static_cast<size_t>(i) + 1];
}

CDocDat* CViewPane::ScreenRecord(CCtrolDoc* doc)
{
    if (!doc) return nullptr;
    CDocDat* record = doc->GetActiveDocDat();
    if (!record) return nullptr;
    const int type = doc->m_designType;
    // The PFC design counts as a double loop here. Its outer loop is shown only while the inner
    // one has a solution; the inner loop itself is always answered, so its own message can appear.
    const bool doubleLoop = type == CCtrolDoc::kDesignDoubleLoop || type == CCtrolDoc::kDesignPfc;
    if (doubleLoop && doc->m_activeLoop == 0 && doc->m_innerRecord.m_values.noSolution) return nullptr;
    return record;
}

namespace {
// Number 0 selects the first cursor and any other number the second.
GrafiCursor& CrossOf(CGrafi& graph, int which) { return which == 0 ? graph.m_cursor1 : graph.m_cursor2; }
} // namespace

void CViewPane::ShowCross(CGrafi& graph, int which, CPoint at, const CString& text1, const CString& text2)
{
    GrafiCursor& c = CrossOf(graph, which);
    c.shown = 1;
    c.x = at.x;
    c.y = at.y;
    c.label1 = text1;
    c.label2 = text2;
    // Only the second cross gets its colours here; the first keeps those its cursor already has.
    if (which == 1) {
        // Equal line colours draw a solid cross.
        c.lineColor = RGB(255, 0, 0);
        c.gapColor = RGB(255, 0, 0);
        c.labelBkColor = kWhite;
    }
    graph.m_cursorSpare = 0;
}

// The labels stay in the cursor; only the flag and the position change.
void CViewPane::HideCross(CGrafi& graph, int which, CPoint at)
{
    GrafiCursor& c = CrossOf(graph, which);
    c.shown = 0;
    c.x = at.x;
    c.y = at.y;
    graph.m_cursorSpare = 0;
}

void CViewPane::HideCrosses(CGrafi& graph, CPoint at)
{
    HideCross(graph, 1, at);
    HideCross(graph, 0, at);
}

void CViewPane::OnDraw(CDC* dc)
{
    // Kept in a member because drawing code further down, such as the waveform panes' DrawGraphs,
    // chooses its layout by it.
    m_printing = dc->IsPrinting() ? 1 : 0;
    if (m_printing) {
        PrintPane(dc);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The picture covers the larger of scroll size and client area in each direction, so neither a
    // scrolled part nor the rest of a large window is left unpainted.
    const int bw = std::max<int>(m_scrollSize.cx, client.Width());
    const int bh = std::max<int>(m_scrollSize.cy, client.Height());
    if (bw <= 0 || bh <= 0) {
        m_captureRequest = 0;
        return;
    }
    CDC memory;
    // Leaving here keeps a pending capture request set, which tells CaptureDIB that no picture was
    // made.
    if (!memory.CreateCompatibleDC(dc)) return;
    // The bitmap survives from paint to paint and is rebuilt only when the size changes or no
    // handle exists.
    if (m_paintBitmapSize != CSize(bw, bh) || !m_paintBitmap.GetSafeHandle()) {
        m_paintBitmap.DeleteObject();
        // The size is cleared before the creation is tried. If that fails, the next paint sees a
        // mismatch and tries again.
        m_paintBitmapSize = CSize(0, 0);
        if (!m_paintBitmap.CreateCompatibleBitmap(dc, bw, bh)) return;
        m_paintBitmapSize = CSize(bw, bh);
    }
    CBitmap& bitmap = m_paintBitmap;
    // The white box below covers the whole picture: nothing of the previous paint is left.
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    {
        CBrush white(kWhite);
        // Rectangle draws its outline with the selected pen; without a white one a border of the
        // default black pen would remain.
        CPen whitePen(PS_SOLID, 1, kWhite);
        CBrush* oldBrush = memory.SelectObject(&white);
        CPen* oldPen = memory.SelectObject(&whitePen);
        memory.Rectangle(0, 0, bw, bh);
        // Pen and brush are put back before the block ends, since GDI objects must not be
        // destroyed while selected in a device context.
        memory.SelectObject(oldPen);
        memory.SelectObject(oldBrush);
    }
    DrawPane(&memory, client);
    dc->BitBlt(0, 0, bw, bh, &memory, 0, 0, SRCCOPY);
    // The bitmap outlives this memory context, so it has to be deselected before the context goes;
    // the capture below then reads it unselected.
    memory.SelectObject(oldBitmap);
    if (m_captureRequest) {
        CopyCapture(bitmap, bw, bh);
        m_captureRequest = 0;
    }
}

// Without an override there is no graph, and PaintGraph fills the pane with white.
CGrafi* CViewPane::GetPaneGraph(CDocDat**) { return nullptr; }

void CViewPane::DrawPane(CDC* memory, const CRect& client)
{
    CDocDat* record = nullptr;
    CGrafi* graph = GetPaneGraph(&record);
    PaintGraph(memory, graph, record, client);
}

// Mode 0 takes the graph's full size. Mode 1 fits the graph to the client area and asks for its
// minimum plus margins: 300 x 200 with 40 left, 10 right, 10 top and 30 bottom gives 350 x 240.
// Any other mode keeps the previous size.
void CViewPane::TakeScrollSizeFromGraph(CGrafi& graph, const CRect& client)
{
    const int mode = graph.PaintInClientArea();
    if (mode == 0) {
        m_scrollSize = graph.getTotalSizeGraf();
    } else if (mode == 1) {
        // The client size is handed over before margins and minimum are read, so both are asked of
        // a graph that knows its present size.
        graph.setClientRectSize(client.Width(), client.Height());
        int top = 0, bottom = 0, left = 0, right = 0;
        graph.getMargenes(&top, &bottom, &left, &right);
        const CSize minimum = graph.GetClientAreaMinSize();
        m_scrollSize = CSize(minimum.cx + left + right, minimum.cy + top + bottom);
    }
    ApplyStoredScrollSize();
}

void CViewPane::PaintGraph(CDC* memory, CGrafi* graph, CDocDat* record, const CRect& client)
{
    if (graph && record && graph->IsPaintEnable()) {
        TakeScrollSizeFromGraph(*graph, client);
        if (record->m_values.noSolution) {
            PaintNoSolutionMessage(memory, client);
        } else {
            int v[4];
            DrawingValues(*record, v);
            graph->Dibuja(memory, client.Width(), client.Height(), 0, v[0], v[1], v[2], v[3]);
        }
        return;
    }
    CBrush white(kWhite);
    memory->FillRect(&client, &white);
}

// Converts the painted bitmap, read as four bytes per pixel, into the three-byte rows of the
// caller's buffer. The fourth byte is dropped.
void CViewPane::CopyCapture(CBitmap& bitmap, int bitmapWidth, int bitmapHeight)
{
    if (!m_captureBuffer || m_captureWidth <= 0 || m_captureHeight <= 0) return;
    std::vector<BYTE> bits(static_cast<size_t>(bitmapWidth) * static_cast<size_t>(bitmapHeight) * 4);
    if (bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data()) == 0) return;
    // The bitmap can be larger than the client area, so only the part common to both is copied.
    const int w = std::min(m_captureWidth, bitmapWidth);
    const int h = std::min(m_captureHeight, bitmapHeight);
    BYTE* row = m_captureBuffer + kDibHeaderSize;
    // Bottom-up: the first stored row is the client area's last one.
    for (int y = m_captureHeight - 1; y >= 0; --y, row += m_captureStride) {
        if (y >= h) continue;
        const BYTE* src = bits.data() + (static_cast<size_t>(y) * bitmapWidth) * 4;
        for (int x = 0; x < w; ++x) {
            row[3 * x] = src[4 * x];         // blue
            row[3 * x + 1] = src[4 * x + 1]; // green
            row[3 * x + 2] = src[4 * x + 2]; // red
        }
    }
}

// Makes the ordinary paint path fill a buffer: it sets the capture members, forces a paint and
// lets OnDraw call CopyCapture. An empty vector means that there is no picture.
std::vector<BYTE> CViewPane::CaptureDIB()
{
    if (!GetSafeHwnd()) return {};
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    // A pane without area has no picture to give.
    if (w <= 0 || h <= 0) return {};
    const int stride = DibRowStride(w);
    std::vector<BYTE> dib(static_cast<size_t>(stride) * static_cast<size_t>(h) + kDibHeaderSize, 0);
    WriteDibHeader(dib.data(), w, h);
    {
        CClientDC probe(this);
        if (!probe.GetSafeHdc()) return {};
    }
    // The members only borrow the vector's memory, so it must not be resized until the pointer is
    // cleared again.
    m_captureBuffer = dib.data();
    m_captureWidth = w;
    m_captureHeight = h;
    m_captureStride = stride;
    m_captureRequest = 1;
    // UpdateWindow sends a paint message only when some area is invalid, so the whole client area
    // is invalidated first.
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
    // OnDraw clears the request after copying; a request still set shows that the copy was not
    // reached.
    const bool painted = m_captureRequest == 0;
    m_captureRequest = 0;
    m_captureBuffer = nullptr;
    // The paint runs synchronously; when it did not, there is no picture to hand out.
    if (!painted) return {};
    return dib;
}

void CViewPane::PrintPane(CDC* printer)
{
    CDocDat* record = nullptr;
    CGrafi* graph = GetPrintGraph(&record);
    PrintGraph(printer, graph, record);
}

// Shared by PrintGraph and the Nyquist pane, which draws its graph itself. When it returns false,
// the graph's print data has not been touched and the caller should draw nothing.
bool CViewPane::SetPrintLayout(CDC* printer, CGrafi& graph)
{
    const PanePrintLayout layout =
        ComputePanePrintLayout(printer->GetDeviceCaps(HORZSIZE), printer->GetDeviceCaps(VERTSIZE),
                               printer->GetDeviceCaps(HORZRES), printer->GetDeviceCaps(VERTRES));
    if (!layout.fits) return false;
    graph.SetPrntInfo(layout.leftMargin, layout.plotWidth, layout.rightPart, layout.topMargin, layout.plotHeight,
                      layout.lowerPart);
    return true;
}

bool CViewPane::PrintGraph(CDC* printer, CGrafi* graph, CDocDat* record)
{
    if (!graph || !record || !graph->IsPaintEnable()) return false;
    if (!SetPrintLayout(printer, *graph)) return false;
    int v[4];
    DrawingValues(*record, v);
    // The size passed is not the page's: the print layout above places the graph.
    graph->Dibuja(printer, 200, 200, 1, v[0], v[1], v[2], v[3]);
    return true;
}

// Loads the menu for one use. The popup belongs to the loaded menu and goes with it, so it is not
// destroyed separately.
void CViewPane::ShowContextMenu(UINT menuId, CPoint clientPoint)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    CPoint screen = clientPoint;
    // The mouse message gives client coordinates, while TrackPopupMenu expects screen coordinates.
    ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
    menu.DestroyMenu();
}

void CViewPane::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The design window enlarges the pane exactly as its accelerator does.
    if (const UINT command = GetEnhanceCommand()) {
        // The command goes to the frame rather than to this pane; a pane whose command is 0 skips
        // this and only runs the base handling.
        if (CFrameWnd* frame = GetParentFrame()) frame->SendMessage(WM_COMMAND, command, 0);
    }
    CScrollView::OnLButtonDblClk(flags, point);
}

void CViewPane::OnRButtonUp(UINT flags, CPoint point)
{
    // The pane chooses the menu at the moment of the click, from the current state of the
    // document; 0 means no menu.
    if (const UINT menuId = GetContextMenuId(flags)) ShowContextMenu(menuId, point);
    CScrollView::OnRButtonUp(flags, point);
}

void CViewPane::OnUpdateWindowSplit(CCmdUI* ui)
{
    CCtrolDoc* doc = GetCtrolDoc();
    // Splitting is disabled only for the three-phase PFC design; without a document the entry
    // stays enabled.
    ui->Enable(!(doc && doc->m_designType == CCtrolDoc::kDesignThreePhasePfc));
}
