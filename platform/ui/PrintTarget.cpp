#include "platform/ui/PrintTarget.h"

#include <QPageLayout>
#include <QPageSize>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace dv {

namespace {
// A PDF target: an A4 portrait sheet printed edge to edge at this resolution.
constexpr int kPdfDpi = 600;

CString CannotWrite(const CString& path)
{
    CString s;
    s.Format("The file \"%s\" cannot be written.", static_cast<const char*>(path));
    return s;
}
} // namespace

std::unique_ptr<PrintTarget> PrintTarget::Open(const CString& printer, const CString& documentName, CString* error)
{
    std::unique_ptr<PrintTarget> t(new PrintTarget());
    if (IsPdfPrinterName(printer)) {
        // The temporary file is made (and so the folder proved writable) before anything is drawn.
        std::string pattern = std::string(static_cast<const char*>(printer)) + ".XXXXXX";
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            if (error) *error = CannotWrite(printer);
            return nullptr;
        }
        ::close(fd);
        t->m_pdfPath = printer;
        t->m_tempPath = pattern.c_str();
        auto dc = std::make_unique<PdfPrinterDC>(t->m_tempPath, kPdfDpi, PdfPrinterDC::A4, false, 0.0);
        t->m_dc = std::move(dc);
    } else {
        QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(static_cast<const char*>(printer)));
        if (info.isNull()) {
            if (error) error->Format("The printer \"%s\" is not available.", static_cast<const char*>(printer));
            return nullptr;
        }
        t->m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        t->m_printer->setDocName(QString::fromLocal8Bit(static_cast<const char*>(documentName)));
        t->m_dc = std::make_unique<PdfPrinterDC>(t->m_printer.get());
    }
    return t;
}

PrintTarget::~PrintTarget()
{
    if (!m_done) Abort();
}

bool PrintTarget::Finish(CString* error)
{
    if (m_done) return false;
    m_dc->EndDoc();
    m_dc.reset(); // the PDF is complete once its context is gone
    m_done = true;
    if (m_pdfPath.IsEmpty()) return true;
    struct stat st {};
    bool written = ::stat(m_tempPath, &st) == 0 && st.st_size > 0;
    if (!written || std::rename(m_tempPath, m_pdfPath) != 0) {
        ::unlink(m_tempPath);
        if (error) *error = CannotWrite(m_pdfPath);
        return false;
    }
    return true;
}

void PrintTarget::Abort()
{
    if (m_dc) m_dc->AbortDoc();
    m_dc.reset();
    if (!m_tempPath.IsEmpty()) ::unlink(m_tempPath);
    m_done = true;
}

CString& CurrentPrinter()
{
    static CString printer;
    return printer;
}

std::unique_ptr<QPrinter> PagePrinter(const CString& printer)
{
    if (!printer.IsEmpty() && !IsPdfPrinterName(printer)) {
        QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(static_cast<const char*>(printer)));
        if (!info.isNull()) return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // The sheet of a PDF target (PdfPrinterDC with these values): no output file is set, as
    // nothing is printed on it.
    auto sheet = std::make_unique<QPrinter>(QPrinter::HighResolution);
    sheet->setOutputFormat(QPrinter::PdfFormat);
    sheet->setResolution(kPdfDpi);
    sheet->setFullPage(false);
    sheet->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    return sheet;
}

bool QtPrintDialogs::ChoosePrinter(const CString& documentName, CString* printer, const CString& folder)
{
    QPrinter qprinter(QPrinter::HighResolution);
    if (printer && !printer->IsEmpty()) {
        if (IsPdfPrinterName(*printer)) {
            qprinter.setOutputFileName(QString::fromLocal8Bit(static_cast<const char*>(*printer)));
        } else {
            qprinter.setPrinterName(QString::fromLocal8Bit(static_cast<const char*>(*printer)));
        }
    }
    qprinter.setDocName(QString::fromLocal8Bit(static_cast<const char*>(documentName)));
    QPrintDialog dialog(&qprinter);
    // A file printed to starts in the document's folder, named after the document, where Qt
    // would start it in the folder the program was started from or the home folder.
    if (!folder.IsEmpty() && qprinter.outputFileName().isEmpty()) {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(QDir(QString::fromUtf8(folder.c_str(), folder.GetLength()))
                              .filePath(QFileInfo(QString::fromLocal8Bit(static_cast<const char*>(documentName)))
                                            .completeBaseName() +
                                        QStringLiteral(".pdf")));
    }
    // A dialog of fixed size, as it grows and shrinks with its options: the window manager draws
    // no sizing handle under it.
    if (dialog.layout()) dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (dialog.exec() != QDialog::Accepted) return false;
    QString answer = qprinter.outputFileName().isEmpty() ? qprinter.printerName() : qprinter.outputFileName();
    if (printer) *printer = CString(answer.toLocal8Bit().constData());
    return true;
}

bool QtPrintDialogs::SetupPrinter(CString* printer) { return ChoosePrinter(CString(), printer); }

} // namespace dv
