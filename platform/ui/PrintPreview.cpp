/*
 * Shows recorded print pages one at a time in a modal dialog built from an in-memory template. The
 * page buttons go through ShowPage, which keeps m_current within the recorded pages, updates the
 * controls and invalidates the area below the buttons. The repaint fits the sheet into that area,
 * has RenderPage replay the current picture into an image, and copies the image to the paint
 * context's raster. The Print and Close buttons end the dialog with different results, which
 * DoModal's caller uses to tell them apart.
 */
#include "platform/ui/PrintPreview.h"

#include "platform/ui/DcInternal.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/UiServices.h"

#include <QPainter>

#include <algorithm>

IMPLEMENT_DYNAMIC(CPrintPreviewDlg, CDialog)

BEGIN_MESSAGE_MAP(CPrintPreviewDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(AFX_ID_PREVIEW_NEXT, &CPrintPreviewDlg::OnNextPage)
    ON_BN_CLICKED(AFX_ID_PREVIEW_PREV, &CPrintPreviewDlg::OnPrevPage)
    ON_BN_CLICKED(AFX_ID_PREVIEW_PRINT, &CPrintPreviewDlg::OnPrint)
    ON_BN_CLICKED(AFX_ID_PREVIEW_CLOSE, &CPrintPreviewDlg::OnClosePreview)
END_MESSAGE_MAP()

namespace {
// The window in dialog units: a row of buttons over the page area.
constexpr int kWidth = 300, kHeight = 380, kButtonRow = 22;
// Pixels of grey around the sheet.
constexpr int kSheetMargin = 8;
} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(std::vector<QPicture> pages, QSize sheet, QPoint pageOrigin, const CString& title,
                                   const CString& pageDesc, CWnd* parent)
    : CDialog(AFX_IDD_PREVIEW_TOOLBAR, parent), m_pages(std::move(pages)), m_sheet(sheet), m_pageOrigin(pageOrigin),
      m_title(title), m_pageDesc(pageDesc)
{
}

INT_PTR CPrintPreviewDlg::DoModal()
{
    using namespace dv::rc;
    // The template is a member because InitModalIndirect is handed its address, and it has to stay
    // in place while the dialog is created and run.
    m_template = dv::DialogTemplate{
        AFX_IDD_PREVIEW_TOOLBAR, "", 0, 0, kWidth, kHeight,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, "MS Shell Dlg", 8,
        {
            PUSHBUTTON("&Print...", AFX_ID_PREVIEW_PRINT, 4, 4, 50, 14),
            PUSHBUTTON("&Next Page", AFX_ID_PREVIEW_NEXT, 58, 4, 50, 14),
            PUSHBUTTON("Pre&v Page", AFX_ID_PREVIEW_PREV, 112, 4, 50, 14),
            LTEXT("", AFX_ID_PREVIEW_NUMPAGE, 168, 7, 70, 8),
            PUSHBUTTON("&Close", AFX_ID_PREVIEW_CLOSE, kWidth - 54, 4, 50, 14),
        }};
    InitModalIndirect(&m_template);
    return CDialog::DoModal();
}

BOOL CPrintPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    ShowPage(1);
    return TRUE;
}

void CPrintPreviewDlg::ShowPage(UINT page)
{
    // With no pages the upper bound would be 0, below the lower bound of 1, which std::clamp does
    // not allow.
    if (m_pages.empty()) page = 1;
    else page = std::clamp<UINT>(page, 1, static_cast<UINT>(m_pages.size()));
    m_current = page;
    // The first line of the page description: "Page %u".
    CString format = m_pageDesc;
    // Only one argument is passed to Format, so the text after the first newline, which may hold
    // more placeholders, has to go: "Page %u\nPages %u-%u\n" becomes "Page %u", shown as "Page 3"
    // for page 3.
    int nl = format.Find('\n');
    if (nl >= 0) format = format.Left(nl);
    CString text;
    text.Format(static_cast<const char*>(format), page);
    SetDlgItemText(AFX_ID_PREVIEW_NUMPAGE, text);
    if (CWnd* next = GetDlgItem(AFX_ID_PREVIEW_NEXT)) next->EnableWindow(page < m_pages.size());
    if (CWnd* prev = GetDlgItem(AFX_ID_PREVIEW_PREV)) prev->EnableWindow(page > 1);
    const CRect area = PageArea();
    InvalidateRect(&area);
}

void CPrintPreviewDlg::OnNextPage() { ShowPage(m_current + 1); }
// m_current is at least 1, so the unsigned subtraction cannot wrap; on page 1 it gives 0, which
// ShowPage raises back to 1.
void CPrintPreviewDlg::OnPrevPage() { ShowPage(m_current - 1); }
void CPrintPreviewDlg::OnPrint() { EndDialog(static_cast<int>(AFX_ID_PREVIEW_PRINT)); }
void CPrintPreviewDlg::OnClosePreview() { EndDialog(IDCANCEL); }

CRect CPrintPreviewDlg::PageArea() const
{
    CRect client;
    GetClientRect(&client);
    // The button row's height is in dialog units; MapDialogRect turns it into pixels for the
    // dialog's font, and its bottom becomes the top of the page area.
    CRect row(0, 0, 4, kButtonRow);
    MapDialogRect(&row);
    client.top = row.bottom;
    return client;
}

QImage CPrintPreviewDlg::RenderPage(int index, int width) const
{
    if (index < 0 || index >= GetPageCount() || width <= 0 || m_sheet.isEmpty()) return {};
    const double scale = static_cast<double>(width) / m_sheet.width();
    // Rounded to the nearest pixel and at least 1: a sheet of 4960 x 7016 at width 620 has scale
    // 0.125 and height 877.
    const int height = std::max(1, static_cast<int>(m_sheet.height() * scale + 0.5));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A picture plays back scaled by the target's resolution over the one it was recorded at;
    // the image's own resolution is taken out so that only `scale` applies.
    QPicture probe;
    const double dpiX = static_cast<double>(probe.logicalDpiX()) / image.logicalDpiX();
    const double dpiY = static_cast<double>(probe.logicalDpiY()) / image.logicalDpiY();
    // The transform set last applies first: picture coordinates are corrected for resolution,
    // moved by the origin in printer pixels, then scaled. At scale 0.125 an origin of 150 thus
    // falls at 18.75 image pixels.
    p.scale(scale, scale);
    // A printer draws a page from the corner of its printable area, not of the sheet.
    p.translate(m_pageOrigin);
    p.scale(dpiX, dpiY);
    p.drawPicture(0, 0, m_pages[static_cast<size_t>(index)]);
    return image;
}

void CPrintPreviewDlg::OnPaint()
{
    CPaintDC dc(this);
    const CRect area = PageArea();
    dc.FillSolidRect(&area, GetSysColor(COLOR_APPWORKSPACE));
    if (m_sheet.isEmpty() || m_pages.empty()) return;
    // The whole sheet, as large as the area allows.
    const int availW = area.Width() - 2 * kSheetMargin, availH = area.Height() - 2 * kSheetMargin;
    if (availW <= 0 || availH <= 0) return;
    // The full width is tried first, and the height decides only if the sheet would be too tall.
    // For a 4960 x 7016 sheet in 600 x 700, h comes to 849, so h becomes 700 and w 495.
    int w = availW;
    int h = static_cast<int>(static_cast<double>(m_sheet.height()) * w / m_sheet.width() + 0.5);
    if (h > availH) {
        h = availH;
        w = static_cast<int>(static_cast<double>(m_sheet.width()) * h / m_sheet.height() + 0.5);
    }
    const QImage page = RenderPage(static_cast<int>(m_current) - 1, w);
    // Centred by the image's own size, as RenderPage works out the height again from w and
    // rounding may make it differ from h.
    const int x = area.left + (area.Width() - page.width()) / 2, y = area.top + (area.Height() - page.height()) / 2;
    dv::detail::DcImpl* d = dc.Impl();
    if (!d || !d->raster || d->raster->isNull()) return;
    QPainter p(d->raster);
    // Drawn before the page, which then covers all of it but a strip of 3 pixels at the right and
    // bottom.
    p.fillRect(x + 3, y + 3, page.width(), page.height(), QColor(64, 64, 64)); // the sheet's shadow
    p.drawImage(x, y, page);
}
