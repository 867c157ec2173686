#pragma once
// Where a print run draws: a printer context over the printer chosen in the print dialog. A name
// ending in ".pdf" is a PDF file of that path, A4 portrait and printed edge to edge, so that the
// page's device capabilities are those of the sheet (HORZSIZE 210, VERTSIZE 297). The PDF is
// written to a temporary file beside its path and put in place only when the document is
// complete: a path that cannot be written is reported with the path and leaves no file behind.
#include "platform/base/PrintDialogs.h"
#include "platform/ui/DC.h"

#include <memory>

class CPrintInfo;
class CView;
class QPrinter;

namespace dv {

class PrintTarget {
public:
    // Null when the printer or file cannot be opened; error then says why, naming the path.
    static std::unique_ptr<PrintTarget> Open(const CString& printer, const CString& documentName, CString* error);
    ~PrintTarget(); // a document not finished is abandoned: its temporary file goes
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    CDC* DC() { return m_dc.get(); }
    bool IsPdf() const { return !m_pdfPath.IsEmpty(); }
    // Ends the document and, for a PDF, puts the file in place. False (with the path in error)
    // when it could not be written; nothing is then left at the path or beside it.
    bool Finish(CString* error);
    void Abort();

private:
    PrintTarget() = default;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CDC> m_dc;
    CString m_pdfPath;
    CString m_tempPath;
    bool m_done = false;
};

// The printer this run prints on unless the print dialog says otherwise: the one chosen in the
// last print dialog or printer setup (empty: the system's default printer).
CString& CurrentPrinter();

// A printer with the page the named printer prints on, for the print preview to take its
// capabilities from: a real printer's own, else (a PDF file, an unknown name or none) the A4
// sheet a PDF target has. The preview never prints on it.
std::unique_ptr<QPrinter> PagePrinter(const CString& printer);

// The page loop of a print and of the preview on dc: OnBeginPrinting, then for each page
// StartPage, OnPrepareDC, OnPrint and EndPage, then OnEndPrinting. Answers the pages drawn.
int DrawViewPages(CView* view, CDC* dc, CPrintInfo& info);

// The print dialog on screen (QPrintDialog; its "print to file" answers the file's path).
class QtPrintDialogs : public PrintDialogService {
public:
    bool ChoosePrinter(const CString& documentName, CString* printer, const CString& folder = CString()) override;
    bool SetupPrinter(CString* printer) override;
};

} // namespace dv
