#pragma once
// COutData: the modeless "Output data" window that shows the design's results report in a
// read-only, fixed-pitch text box with an "Exit" button. The document remembers whether it is
// shown and where it was; the window copies its place into the document whenever it moves or
// changes size, so that it opens there again. It deletes itself when its window goes.
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"

#include <functional>

class CCtrolDoc;

class COutData : public CDialog {
    DECLARE_DYNAMIC(COutData)
public:
    enum { IDD = 279, IDC_REPORT = 1448 };
    // The layout of the report windows: the text over the whole client width and the client
    // height less this, the button this far from the right and the bottom edges.
    static constexpr int kButtonStrip = 34;
    static constexpr int kButtonRight = 7;
    static constexpr int kButtonBottom = 6;

    explicit COutData(CWnd* parent = nullptr);

    // Creates the window from its template with the kept parent and shows it.
    BOOL Create();
    using CDialog::Create;
    void SetText(const CString& text);

    // A stored place is used only strictly inside the work area (and not empty): one touching
    // an edge may belong to another screen layout.
    static bool IsUsablePlace(const RECT& place, const RECT& workArea);
    // Lays the text box and the button out for a client area of the size.
    void ResizeControls(int clientWidth, int clientHeight);

    CCtrolDoc* m_pDoc = nullptr;
    CWnd* m_pParent = nullptr;
    int m_templateId = IDD;
    CEdit m_text;
    CButton m_exit;
    // Told when the window goes, so that its owner forgets it.
    std::function<void()> m_onGone;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnExit();
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void StorePlace();
    CFont m_font;
};
