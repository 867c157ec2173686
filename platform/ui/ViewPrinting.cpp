// Printing a view: the print dialog, the printer context and the page loop.
#include "platform/base/CommandLineInfo.h"
#include "platform/base/FrameworkIds.h"
#include "platform/base/Services.h"
#include "platform/ui/PdfPrinterDC.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>
#include <vector>

int dv::DrawViewPages(CView* view, CDC* dc, CPrintInfo& info)
{
    view->OnBeginPrinting(dc, &info);
    int pages = 0;
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= info.GetToPage(); ++info.m_nCurPage) {
        info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        dc->StartPage();
        view->OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting) break;
        view->OnPrint(dc, &info);
        dc->EndPage();
        ++pages;
        // A view that does not know its page count prints one page unless it says otherwise.
        if (info.GetMaxPage() == 0xFFFF) break;
    }
    view->OnEndPrinting(dc, &info);
    return pages;
}

namespace {

CString DocumentTitle(CView* view) { return view->GetDocument() ? view->GetDocument()->GetTitle() : CString(); }

// Prints the view's pages; true when at least one page was drawn and the document was written.
bool PrintView(CView* view, CPrintInfo& info)
{
    if (!view->OnPreparePrinting(&info)) return false;
    CString title = DocumentTitle(view);
    CString error;
    auto target = dv::PrintTarget::Open(info.m_printerName, title, &error);
    if (!target) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    dv::CurrentPrinter() = info.m_printerName;
    CDC* dc = target->DC();
    if (dc->StartDoc(title.IsEmpty() ? "Untitled" : static_cast<const char*>(title)) <= 0) {
        target->Abort();
        return false;
    }
    const int pages = dv::DrawViewPages(view, dc, info);
    const bool toFile = target->IsPdf();
    if (!target->Finish(&error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A printer shows its pages; a file printed to is somewhere the user must be told of. A run
    // from the command line has its exit status instead.
    if (toFile && pages > 0 && !info.m_bDirect)
        AfxMessageBox(CString("Printed to ") + info.m_printerName, MB_OK | MB_ICONINFORMATION);
    return pages > 0;
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (!info) return FALSE;
    if (info->m_printerName.IsEmpty()) info->m_printerName = dv::CurrentPrinter();
    // The preview asks nothing: it shows the page of the current printer, or an A4 sheet.
    if (info->m_bPreview) return TRUE;
    if (info->m_bDirect) {
        if (info->m_printerName.IsEmpty())
            info->m_printerName = CString(QPrinterInfo::defaultPrinterName().toLocal8Bit().constData());
        return info->m_printerName.IsEmpty() ? FALSE : TRUE;
    }
    CString title = GetDocument() ? GetDocument()->GetTitle() : CString();
    const CString folder = GetDocument() ? GetDocument()->GetFolder() : CString();
    return dv::PrintDialogs().ChoosePrinter(title, &info->m_printerName, folder) ? TRUE : FALSE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    PrintView(this, info);
}

void CView::OnFilePrintDirect()
{
    CPrintInfo info;
    info.m_bDirect = TRUE;
    // A print run from the command line: "/pt file printer" names the printer (or PDF file), and
    // the run's exit status tells whether the document was written.
    CWinApp* app = AfxGetApp();
    CCommandLineInfo* run = app ? app->m_pCmdInfo : nullptr;
    if (run && run->m_nShellCommand == CCommandLineInfo::FilePrintTo) info.m_printerName = run->m_strPrinterName;
    const bool written = PrintView(this, info);
    if (run) app->m_nExitCode = written ? 0 : 1;
}

std::unique_ptr<CPrintPreviewDlg> dv::MakePrintPreview(CView* view, QPrinter& printer, CPrintInfo& info)
{
    // The pages are drawn once, with the capabilities of the printer a print would go to.
    std::vector<QPicture> pages;
    QSize sheet;
    QPoint origin;
    {
        dv::PdfPrinterDC dc(&printer, &pages);
        sheet = QSize(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT));
        origin = QPoint(dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY));
        CString title = DocumentTitle(view);
        dc.StartDoc(title.IsEmpty() ? "Untitled" : static_cast<const char*>(title));
        const int drawn = dv::DrawViewPages(view, &dc, info);
        dc.EndDoc();
        pages.resize(static_cast<size_t>(std::max(drawn, 1)));
    }
    CString title = DocumentTitle(view);
    title = title.IsEmpty() ? CString("Print Preview") : title + " - Print Preview";
    return std::make_unique<CPrintPreviewDlg>(std::move(pages), sheet, origin, title, info.m_strPageDesc,
                                              view->GetTopLevelParent());
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info)) return;
    std::unique_ptr<QPrinter> printer = dv::PagePrinter(info.m_printerName);
    std::unique_ptr<CPrintPreviewDlg> preview = dv::MakePrintPreview(this, *printer, info);
    if (preview->DoModal() == static_cast<INT_PTR>(AFX_ID_PREVIEW_PRINT)) OnFilePrint();
}
