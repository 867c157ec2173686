// The "Output data" window: template 279, its place in the document and its layout.
#include "document/ui/OutData.h"

#include "document/CtrolDoc.h"

#include "platform/base/Screen.h"
#include "platform/ui/DataExchange.h"

#include <cstring>

namespace {

using namespace dv::rc;

const dv::DialogTemplate kTemplate = {
    COutData::IDD,
    "Output data",
    0, 0, 240, 198,
    DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Shell Dlg",
    8,
    {
        EDITTEXT(COutData::IDC_REPORT, 0, 0, 240, 177,
                 ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL),
        PUSHBUTTON("Exit", IDCANCEL, 183, 181, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(COutData, CDialog)

BEGIN_MESSAGE_MAP(COutData, CDialog)
    ON_BN_CLICKED(IDCANCEL, &COutData::OnExit)
    ON_WM_MOVE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

COutData::COutData(CWnd* parent) : CDialog(IDD, parent), m_pParent(parent) {}

BOOL COutData::Create() { return CDialog::Create(static_cast<UINT>(m_templateId), m_pParent); }

void COutData::SetText(const CString& text)
{
    if (m_text.GetSafeHwnd()) m_text.SetWindowText(text);
}

bool COutData::IsUsablePlace(const RECT& place, const RECT& workArea)
{
    return place.top > workArea.top && place.bottom < workArea.bottom && place.right < workArea.right &&
           place.left > workArea.left && place.right > place.left && place.bottom > place.top;
}

void COutData::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_REPORT, m_text);
    DDX_Control(dx, IDCANCEL, m_exit);
}

BOOL COutData::OnInitDialog()
{
    CDialog::OnInitDialog();
    LOGFONT font{};
    font.lfHeight = 14;
    std::strncpy(font.lfFaceName, "Courier New", sizeof(font.lfFaceName) - 1);
    m_font.CreateFontIndirect(&font);
    m_text.SetFont(&m_font, TRUE);
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    if (m_pDoc && IsUsablePlace(m_pDoc->m_outputReportRect, workArea)) {
        const RECT place = m_pDoc->m_outputReportRect;
        MoveWindow(&place);
        CRect client;
        GetClientRect(&client);
        ResizeControls(client.Width(), client.Height());
    }
    return TRUE;
}

void COutData::ResizeControls(int clientWidth, int clientHeight)
{
    if (!m_text.GetSafeHwnd() || !m_exit.GetSafeHwnd()) return;
    m_text.MoveWindow(0, 0, clientWidth, clientHeight - kButtonStrip);
    CRect button;
    m_exit.GetWindowRect(&button);
    m_exit.MoveWindow(clientWidth - kButtonRight - button.Width(), clientHeight - kButtonBottom - button.Height(),
                      button.Width(), button.Height());
}

void COutData::StorePlace()
{
    if (!m_pDoc || !GetSafeHwnd()) return;
    CRect place;
    GetWindowRect(&place);
    m_pDoc->m_outputReportRect = place;
}

void COutData::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    StorePlace();
}

void COutData::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    ResizeControls(cx, cy);
    StorePlace();
}

void COutData::OnExit()
{
    if (m_pDoc) m_pDoc->m_outputReportShown = 0;
    if (m_onGone) m_onGone();
    m_onGone = nullptr;
    DestroyWindow();
}

// Escape closes the window as Exit does.
void COutData::OnCancel() { OnExit(); }

void COutData::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    delete this;
}
