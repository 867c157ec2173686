// Printing a view: the print dialog, the printer context and the page loop.
#include "platform/base/FrameworkIds.h"
#include "platform/base/Services.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/View.h"

#include <QPrinterInfo>

namespace {

// The printer the last print of this run went to, offered again by the next.
CString& LastPrinter()
{
    static CString printer;
    return printer;
}

void PrintView(CView* view, CPrintInfo& info)
{
    if (!view->OnPreparePrinting(&info)) return;
    CString title = view->GetDocument() ? view->GetDocument()->GetTitle() : CString();
    CString error;
    auto target = dv::PrintTarget::Open(info.m_printerName, title, &error);
    if (!target) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    LastPrinter() = info.m_printerName;
    CDC* dc = target->DC();
    if (dc->StartDoc(title.IsEmpty() ? "Untitled" : static_cast<const char*>(title)) <= 0) {
        target->Abort();
        return;
    }
    view->OnBeginPrinting(dc, &info);
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= info.GetToPage(); ++info.m_nCurPage) {
        info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        dc->StartPage();
        view->OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting) break;
        view->OnPrint(dc, &info);
        dc->EndPage();
        // A view that does not know its page count prints one page unless it says otherwise.
        if (info.GetMaxPage() == 0xFFFF) break;
    }
    view->OnEndPrinting(dc, &info);
    if (!target->Finish(&error)) AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (!info) return FALSE;
    if (info->m_printerName.IsEmpty()) info->m_printerName = LastPrinter();
    if (info->m_bDirect) {
        if (info->m_printerName.IsEmpty())
            info->m_printerName = CString(QPrinterInfo::defaultPrinterName().toLocal8Bit().constData());
        return info->m_printerName.IsEmpty() ? FALSE : TRUE;
    }
    CString title = GetDocument() ? GetDocument()->GetTitle() : CString();
    return dv::PrintDialogs().ChoosePrinter(title, &info->m_printerName) ? TRUE : FALSE;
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
    PrintView(this, info);
}
