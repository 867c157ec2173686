#pragma once
// The printer context: pages of a PDF file.
#include "platform/ui/DC.h"

#include <vector>

class QImage;
class QPicture;
class QPrinter;

namespace dv {

// A printer context that writes a PDF file. Its logical units are device pixels at `dpi`
// (GetDeviceCaps answers as a printer would); IsPrinting() is true. Pages follow
// StartDoc / StartPage / EndPage / EndDoc; the file is complete after EndDoc (or destruction).
class PdfPrinterDC : public CDC {
    DECLARE_DYNAMIC(PdfPrinterDC)
public:
    enum Paper { A4, Letter };
    explicit PdfPrinterDC(const CString& path, int dpi = 600, Paper paper = A4, bool landscape = false,
                          double marginMm = 6.35);
    // A context over a printer the caller keeps (print preview paints on the preview's printer):
    // its resolution and page layout give the capabilities; the printer outlives the context.
    explicit PdfPrinterDC(QPrinter* printer);
    // A context that records its pages as pictures into `pages` (one for each page begun, the
    // first from the start), answering the capabilities of `printer`, which it does not draw on:
    // the print preview shows exactly what that printer would get. Both outlive the context.
    PdfPrinterDC(QPrinter* printer, std::vector<QPicture>* pages);
    // A context that draws its pages on white raster sheets appended to `sheets` (one for each
    // page begun), each the printer's whole sheet at its resolution with the printable area at
    // its physical offset, answering the capabilities of `printer`, which it does not draw on:
    // the pixels that printer would put on paper. Both outlive the context.
    PdfPrinterDC(QPrinter* printer, std::vector<QImage>* sheets);
    ~PdfPrinterDC() override;
};

} // namespace dv
