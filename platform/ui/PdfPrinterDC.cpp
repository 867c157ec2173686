// The printer context: pages of a PDF file, on a printer of its own or one it is given.
#include "platform/ui/DC.h"
#include "platform/ui/DcInternal.h"
#include "platform/ui/DcRaster.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"

#include <QFile>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

using dv::detail::DcImpl;
using dv::detail::DcKind;
using dv::detail::DcState;
using dv::detail::GdiData;
using dv::detail::GdiKind;
using namespace dv::detail::raster;

// ---------------------------------------------------------------------------------------------
// Printer contexts
// ---------------------------------------------------------------------------------------------
namespace dv {

IMPLEMENT_DYNAMIC(PdfPrinterDC, CDC)

namespace detail {

// Appends a white sheet of the whole paper size to impl.sheets and starts the painter on it. The
// painter must have ended on the previous sheet before this is called: begin() fails on an active
// painter, and growing the vector can move the images it holds.
void BeginRasterSheet(DcImpl& impl)
{
    QImage& sheet = impl.sheets->emplace_back(impl.physWidth, impl.physHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white); // paper is white where nothing is drawn
    impl.painter->begin(&sheet);
    // A printer's painter starts at the corner of the printable area, not of the sheet.
    impl.painter->setViewport(impl.physOffsetX, impl.physOffsetY, impl.physWidth, impl.physHeight);
    // Window and viewport have the same size, so one logical unit stays one pixel and the mapping
    // only shifts: with a physical offset of 150, x = 0 lands on sheet column 150.
    impl.painter->setWindow(0, 0, impl.physWidth, impl.physHeight);
}

} // namespace detail

namespace {

// Device capabilities and the document's painter for a printer context over printer; with
// pages, the painter draws the first page's picture instead of the printer; with sheets, the
// first raster sheet.
void StartPrinterContext(DcImpl& impl, QPrinter& printer, std::vector<QPicture>* pages = nullptr,
                         std::vector<QImage>* sheets = nullptr)
{
    impl.printer = &printer;
    impl.printing = true;
    impl.technology = DT_RASPRINTER;
    impl.bitsPixel = 24;
    impl.dpiX = impl.dpiY = printer.resolution();
    // Both rectangles are in device pixels: full is the whole sheet, paint is what the margins
    // leave. Their difference gives the physical offset, so a 6.35 mm margin (a quarter inch) at
    // 600 dpi comes to about 150 pixels.
    QRect full = printer.pageLayout().fullRectPixels(impl.dpiX);
    QRect paint = printer.pageLayout().paintRectPixels(impl.dpiX);
    impl.horzRes = paint.width();
    impl.vertRes = paint.height();
    impl.physWidth = full.width();
    impl.physHeight = full.height();
    impl.physOffsetX = paint.left() - full.left();
    impl.physOffsetY = paint.top() - full.top();
    // The millimetre size is that of the printable area, not of the sheet: 4800 pixels at 600 dpi
    // are 8 inches or 203.2 mm, rounded to 203.
    impl.horzSizeMm = static_cast<int>(std::lround(paint.width() * 25.4 / impl.dpiX));
    impl.vertSizeMm = static_cast<int>(std::lround(paint.height() * 25.4 / impl.dpiY));
    impl.stockFontScale = impl.dpiY / 96.0;
    impl.painter = std::make_unique<QPainter>();
    if (pages) {
        impl.pages = pages;
        pages->emplace_back();
        impl.painter->begin(&pages->back());
    } else if (sheets) {
        impl.sheets = sheets;
        BeginRasterSheet(impl);
    } else {
        impl.painter->begin(&printer);
    }
    // Each branch above has already begun the painter on a first page, so the context starts with
    // a page open.
    impl.pageOpen = true;
}

} // namespace

PdfPrinterDC::PdfPrinterDC(const CString& path, int dpi, Paper paper, bool landscape, double marginMm)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Printer, this);
    impl->ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *impl->ownPrinter;
    // The printer is fully set up before StartPrinterContext, which copies its resolution and
    // layout into the capabilities and begins painting; a later change would not reach the copied
    // values.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromUtf8(path.ToUtf8().c_str()));
    printer.setResolution(dpi);
    printer.setFullPage(false);
    QPageLayout layout(QPageSize(paper == Letter ? QPageSize::Letter : QPageSize::A4),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    printer.setPageLayout(layout);
    StartPrinterContext(*impl, printer);
    SetImpl(std::move(impl));
}

// The context keeps a bare pointer to the printer. With null, an implementation is still
// installed, but StartPrinterContext is skipped and no painter is begun here.
PdfPrinterDC::PdfPrinterDC(QPrinter* printer)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Printer, this);
    if (printer) StartPrinterContext(*impl, *printer);
    SetImpl(std::move(impl));
}

PdfPrinterDC::PdfPrinterDC(QPrinter* printer, std::vector<QPicture>* pages)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Printer, this);
    if (printer && pages) StartPrinterContext(*impl, *printer, pages);
    SetImpl(std::move(impl));
}

PdfPrinterDC::PdfPrinterDC(QPrinter* printer, std::vector<QImage>* sheets)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Printer, this);
    if (printer && sheets) StartPrinterContext(*impl, *printer, nullptr, sheets);
    SetImpl(std::move(impl));
}

PdfPrinterDC::~PdfPrinterDC() { DeleteDC(); }

} // namespace dv
