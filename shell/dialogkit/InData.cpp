// The "Input data" window: template 278, its place in the document and its layout.
#include "shell/dialogkit/InData.h"

#include "document/CtrolDoc.h"

#include "platform/ui/ClientDC.h"
#include "platform/ui/DataExchange.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace dv::rc;

const dv::DialogTemplate kTemplate = CInData::ReportTemplate(CInData::IDD, "Input data");
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

dv::DialogTemplate CInData::ReportTemplate(UINT id, const char* caption)
{
    using namespace dv::rc;
    return {
        id,
        caption,
        0, 0, 240, 198,
        DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        "MS Shell Dlg",
        8,
        {
            EDITTEXT(IDC_REPORT, 0, 0, 240, 177,
                     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL),
            PUSHBUTTON("Exit", IDCANCEL, 183, 181, 50, 14),
        },
    };
}

IMPLEMENT_DYNAMIC(CInData, CDialog)

BEGIN_MESSAGE_MAP(CInData, CDialog)
    ON_BN_CLICKED(IDCANCEL, &CInData::OnButtonClose)
    ON_WM_MOVE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CInData::CInData(CWnd* parent, UINT templateId) : CDialog(templateId, parent), m_pParent(parent), m_templateId(templateId)
{
}

BOOL CInData::Create() { return CDialog::Create(m_templateId, m_pParent); }

// Does nothing before the window exists, so Create must come first. A new text may have a longer
// longest line, hence the new fit.
void CInData::SetText(const CString& text)
{
    if (!m_text.GetSafeHwnd()) return;
    m_text.SetWindowText(text);
    FitFont();
}

namespace {

LOGFONT ReportFont(int height)
{
    LOGFONT font{};
    // A positive height asks for the cell height; a negative one would mean the character height
    // and give a larger face.
    font.lfHeight = height;
    std::strncpy(font.lfFaceName, "Courier New", sizeof(font.lfFaceName) - 1);
    return font;
}

// The width of the text's longest line in Courier New of the cell height, in pixels.
int WidestLine(CDC& dc, const CString& text, int height)
{
    CFont font;
    const LOGFONT lf = ReportFont(height);
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    int widest = 0;
    int start = 0;
    // The bound includes the length so that the last line, which has no newline, is measured too.
    // For "ab\r\ncd" the first pass takes "ab" and sets start to 4, the second takes "cd" and sets
    // it to 7, past the length of 6. An empty text gives one empty line and width 0.
    while (start <= text.GetLength()) {
        int end = text.Find('\n', start);
        if (end < 0) end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.TrimRight("\r");
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
        start = end + 1;
    }
    // The local font must be out of the device context before it is destroyed at the return.
    dc.SelectObject(old);
    return widest;
}

} // namespace

void CInData::FitFont()
{
    if (!m_text.GetSafeHwnd()) return;
    CString text;
    m_text.GetWindowText(text);
    CRect room;
    m_text.GetRect(&room);
    // Each fit starts again from the full height, so the font grows back when the window is
    // widened. If the longest line first fits at 12, the loop steps 14, 13, 12; the smallest
    // height is taken without measuring, even when the line is still too wide.
    int height = kFontHeight;
    {
        CClientDC dc(&m_text);
        while (height > kSmallestFontHeight && WidestLine(dc, text, height) > room.Width()) --height;
    }
    // Most calls during a drag end here without a new font. m_fontHeight starts at 0, so the first
    // fit does set one.
    if (height == m_fontHeight) return;
    m_fontHeight = height;
    m_font.DeleteObject();
    const LOGFONT lf = ReportFont(height);
    m_font.CreateFontIndirect(&lf);
    m_text.SetFont(&m_font, TRUE);
}

// For a work area from 0,0 to 1920,1040, a place from 1,1 to 500,400 passes and one from 0,1 to
// 500,400 does not.
bool CInData::IsUsablePlace(const RECT& place, const RECT& workArea)
{
    return place.left > workArea.left && place.top > workArea.top && place.right < workArea.right &&
           place.bottom < workArea.bottom && place.right > place.left && place.bottom > place.top;
}

// Points into the document itself, so StorePlace writes straight to its record. Without a document
// it is null, which both users of the pointer check.
RECT* CInData::StoredPlace() { return m_pDoc ? &m_pDoc->m_inputReportRect : nullptr; }

void CInData::ForgetInDocument()
{
    if (m_pDoc) m_pDoc->ClearInDataWnd();
}

void CInData::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_REPORT, m_text);
    DDX_Control(dx, IDCANCEL, m_exit);
}

BOOL CInData::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitFont();
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    if (const RECT* stored = StoredPlace(); stored && IsUsablePlace(*stored, workArea)) {
        // A copy is needed because moving the window runs OnMove and OnSize, and these write to
        // the stored rectangle while it would still be in use.
        const RECT place = *stored;
        MoveWindow(&place);
        ResizeControls(place);
    }
    return TRUE;
}

void CInData::ResizeControls(const RECT& window)
{
    CRect client, current;
    GetClientRect(&client);
    GetWindowRect(&current);
    // The difference between client and window size is the frame, and it stays the same. With a
    // client width of 400 in a window of 416, a wanted window of 516 gives 400 + 516 - 416 = 500.
    ResizeControls(client.Width() + (window.right - window.left) - current.Width(),
                   client.Height() + (window.bottom - window.top) - current.Height());
}

void CInData::ResizeControls(int clientWidth, int clientHeight)
{
    // A size message can arrive while the window is being created, before the exchange has
    // attached the two controls.
    if (!m_text.GetSafeHwnd() || !m_exit.GetSafeHwnd()) return;
    m_text.MoveWindow(0, 0, clientWidth, clientHeight - kButtonStrip);
    CRect button;
    m_exit.GetWindowRect(&button);
    m_exit.MoveWindow(clientWidth - kButtonRight - button.Width(), clientHeight - kButtonBottom - button.Height(),
                      button.Width(), button.Height());
}

void CInData::StorePlace()
{
    RECT* stored = StoredPlace();
    if (!stored || !GetSafeHwnd()) return;
    CRect place;
    GetWindowRect(&place);
    *stored = place;
}

// The platform tells of a move or a new size once it is done; the place is stored then.
void CInData::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    StorePlace();
}

void CInData::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // The controls are laid out first, because FitFont measures the text box's new width.
    ResizeControls(cx, cy);
    FitFont();
    StorePlace();
}

// Exit: the document forgets the window before it goes.
void CInData::OnButtonClose()
{
    // DestroyWindow must stay last: it leads to PostNcDestroy, which deletes this object, so no
    // member may be touched afterwards. The owner's callback runs while the object is still whole
    // and is then cleared, so it cannot run twice.
    ForgetInDocument();
    if (m_onGone) m_onGone();
    m_onGone = nullptr;
    DestroyWindow();
}

// Escape closes the window as Exit does.
void CInData::OnCancel() { OnButtonClose(); }

// The window owns itself, so it must be created with new, and pointers to it are invalid once it
// is destroyed.
void CInData::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    delete this;
}
