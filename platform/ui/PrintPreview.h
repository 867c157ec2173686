#pragma once
// The print preview: the pages a print would put on paper, drawn with the capabilities of the
// printer it would go to and shown whole, one at a time, in a window with the usual buttons
// (Print..., Next Page, Prev Page, Close). CView::OnFilePrintPreview (57609) opens it.
#include "platform/ui/Dialog.h"

#include <QImage>
#include <QPicture>
#include <QSize>

#include <memory>
#include <vector>

class CPrintInfo;
class CView;
class QPrinter;

// The framework's numbers for the preview window and its buttons.
inline constexpr UINT AFX_IDD_PREVIEW_TOOLBAR = 0x7802; // 30722
inline constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
inline constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 0xE301;
inline constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
inline constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
inline constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;

class CPrintPreviewDlg : public CDialog {
    DECLARE_DYNAMIC(CPrintPreviewDlg)
public:
    // pages: the recorded pages, each on a sheet of `sheet` printer pixels whose printable area
    // (where a page's origin lies) starts at `pageOrigin` (the printer's physical offset);
    // pageDesc: the page indicator's format ("Page %u" first). DoModal answers
    // AFX_ID_PREVIEW_PRINT when the person asked to print, IDCANCEL when the preview was closed.
    CPrintPreviewDlg(std::vector<QPicture> pages, QSize sheet, QPoint pageOrigin, const CString& title,
                     const CString& pageDesc, CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    UINT GetCurrentPage() const { return m_current; } // from 1
    QSize SheetSize() const { return m_sheet; }
    QPoint PageOrigin() const { return m_pageOrigin; }
    const QPicture& Page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    // A page as the preview shows it: a white sheet `width` pixels wide, its height in the
    // sheet's proportion, the page drawn on it at the printable area's origin, scaled.
    QImage RenderPage(int index, int width) const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnPrint();
    afx_msg void OnClosePreview();
    afx_msg void OnUpdatePage();
    DECLARE_MESSAGE_MAP()

private:
    CRect PageArea() const;
    void ShowPage(UINT page);

    std::vector<QPicture> m_pages;
    QSize m_sheet;
    QPoint m_pageOrigin;
    CString m_title;
    CString m_pageDesc;
    UINT m_current = 1;
    dv::DialogTemplate m_template{};
};

namespace dv {

// The preview of view's pages as printer would print them (OnFilePrintPreview shows it on the
// page of the current printer): the pages are recorded once, with that printer's capabilities.
std::unique_ptr<CPrintPreviewDlg> MakePrintPreview(CView* view, QPrinter& printer, CPrintInfo& info);

} // namespace dv
