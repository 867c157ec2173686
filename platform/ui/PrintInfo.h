#pragma once
// What a print run tells the view: the pages, the page being printed and the printable area.
#include "platform/ui/WinDefs.h"
#include "platform/base/String.h"

class CPrintInfo {
public:
    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }
    UINT GetOffsetPage() const { return 0; }

    BOOL m_bDirect = FALSE;          // printed without asking for a printer
    BOOL m_bPreview = FALSE;         // drawn for the preview window
    BOOL m_bContinuePrinting = TRUE; // the view clears it to stop after the current page
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;                // the printable area of the page, in device units
    CString m_strPageDesc = "Page %u\nPages %u-%u\n";
    CString m_printerName;           // the printer or PDF path chosen

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
};
