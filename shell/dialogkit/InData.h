#pragma once
// CInData: the modeless "Input data" window that shows a design's input report in a read-only,
// fixed-pitch text box with an "Exit" button. The document keeps the window's place: the window
// opens there when the place lies strictly inside the work area and writes it back whenever it
// moves or changes size. Exit tells the document and destroys the window, which then deletes
// itself. The "Output data" window is the same window on the results report.
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"

#include <functional>

class CCtrolDoc;

class CInData : public CDialog {
    DECLARE_DYNAMIC(CInData)
public:
    enum { IDD = 278, IDC_REPORT = 1448 };
    // The layout: the text over the whole client width and the client height less the button
    // strip; the button this far from the right and the bottom edges.
    static constexpr int kButtonStrip = 34;
    static constexpr int kButtonRight = 7;
    static constexpr int kButtonBottom = 6;

    explicit CInData(CWnd* parent = nullptr, UINT templateId = IDD);

    // The template of a report window: the text box over an "Exit" button.
    static dv::DialogTemplate ReportTemplate(UINT id, const char* caption);

    // Creates the window from its template with the kept parent and shows it.
    BOOL Create();
    void SetText(const CString& text);

    // A stored place is used only strictly inside the work area, and only when it is a real
    // rectangle: one touching an edge may belong to another screen layout, and an inverted one
    // (a damaged file) is no place at all.
    static bool IsUsablePlace(const RECT& place, const RECT& workArea);
    // The report's font: Courier New of cell height 14. When the longest line of the text would
    // not fit the text box's width, the largest smaller height at which it fits, down to the
    // smallest: the report is laid out in columns with the value last, so a line cut at the
    // right edge hides its value.
    static constexpr int kFontHeight = 14;
    static constexpr int kSmallestFontHeight = 10;
    // The cell height of the text box's font now.
    int FontHeight() const { return m_fontHeight; }
    // Lays the text box and the button out for a window of rectangle `window`.
    void ResizeControls(const RECT& window);
    // ... for a client area of the size.
    void ResizeControls(int clientWidth, int clientHeight);

    CCtrolDoc* m_pDoc = nullptr;
    CWnd* m_pParent = nullptr;
    UINT m_templateId = IDD;
    CEdit m_text;
    CButton m_exit;
    // Told when the window goes, so that its owner forgets it.
    std::function<void()> m_onGone;

protected:
    // The document's record of this window: its stored place, and what Exit tells it.
    virtual RECT* StoredPlace();
    virtual void ForgetInDocument();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnButtonClose();
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void StorePlace();
    // Sets the report's font for the text the box holds and the width it has now.
    void FitFont();
    CFont m_font;
    int m_fontHeight = 0;
};
