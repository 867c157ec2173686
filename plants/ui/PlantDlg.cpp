#include "plants/ui/PlantDlg.h"

#include "blocks/ShowInputError.h"
#include "core/GraphicInterface.h"
#include "core/NameTables.h"
#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/Pixoran.h"
#include "plants/CalculationErrorInput.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "platform/base/FieldRefusal.h"
#include "platform/base/Services.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PaintDC.h"

#include <algorithm>

namespace {

using namespace dv::rc;

dv::DialogTemplate MakeTemplate()
{
    dv::DialogTemplate t = {
        CPlantDlg::IDD,
        "Plant",
        0, 0, 549, 316,
        DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        "MS Sans Serif",
        8,
        {},
    };
    auto& c = t.controls;
    c.push_back(CONTROL("", CInputDialog::IDC_PICTURE, WC_STATIC, SS_BLACKFRAME, 7, 7, 200, 120));
    c.push_back(LTEXT("Input parameters", CInputDialog::IDC_FIXED_TOP, 7, 134, 120, 8));
    // The guides give the input grid its measures: the label guide's top is the row pitch.
    c.push_back(RTEXT("InputLabelGuide", CInputDialog::IDC_LABEL_GUIDE, 7, 10, 80, 8).Not(WS_VISIBLE));
    c.push_back(EDITTEXT(CInputDialog::IDC_EDIT_GUIDE, 92, 8, 60, 12, ES_AUTOHSCROLL).Not(WS_VISIBLE));
    c.push_back(LTEXT("Steady-state dc operating point", CPlantDlg::IDC_OUTPUT_TITLE, 390, 7, 150, 8));
    static std::vector<std::string> names(CPlantDlg::kOutputRows);
    for (int k = 0; k < CPlantDlg::kOutputRows; ++k) {
        names[k] = "Output" + std::to_string(k);
        const int y = 22 + 16 * k;
        c.push_back(RTEXT(names[k].c_str(), CPlantDlg::IDC_FIRST_OUTPUT_LABEL + 2 * k, 390, y + 2, 80, 8));
        c.push_back(EDITTEXT(CPlantDlg::IDC_FIRST_OUTPUT_VALUE + 2 * k, 475, y, 67, 12, ES_AUTOHSCROLL | ES_READONLY));
    }
    c.push_back(PUSHBUTTON("Set defaults", CPlantDlg::IDC_SET_DEFAULTS, 7, 295, 55, 14));
    c.push_back(PUSHBUTTON("Calculate", CPlantDlg::IDC_CALCULATE, 67, 295, 55, 14));
    c.push_back(PUSHBUTTON("Waveforms", CPlantDlg::IDC_WAVEFORMS, 127, 295, 55, 14));
    c.push_back(PUSHBUTTON("Transfer func.", CPlantDlg::IDC_TRANSFER, 187, 295, 55, 14));
    c.push_back(PUSHBUTTON("&Help", CPlantDlg::IDC_HELP_BUTTON, 375, 295, 50, 14));
    c.push_back(PUSHBUTTON("&Cancel", IDCANCEL, 433, 295, 50, 14));
    c.push_back(DEFPUSHBUTTON("&OK", IDOK, 491, 295, 50, 14));
    return t;
}

const dv::DialogTemplate kTemplate = MakeTemplate();
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

void DrawFramedPicture(CDC& dc, const CBmpPixs* pixels, int x, int y)
{
    if (!pixels || pixels->m_nCount <= 0 || pixels->m_bm.bmWidth <= 0 || pixels->m_bm.bmHeight <= 0) return;
    BITMAP header = pixels->m_bm;
    header.bmBits = const_cast<BYTE*>(pixels->GetBytes());
    CBitmap bitmap;
    bitmap.CreateBitmapIndirect(&header);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    const int w = header.bmWidth, h = header.bmHeight;
    dc.BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    CBrush black(COLORREF(0x000000));
    const CRect frame(x, y, x + w, y + h);
    dc.FrameRect(&frame, &black);
}

CRect DrawPictureInFrame(CDC& dc, const CBmpPixs* pixels, const CRect& area, int margin)
{
    if (!pixels || pixels->m_nCount <= 0 || pixels->m_bm.bmWidth <= 0 || pixels->m_bm.bmHeight <= 0) return CRect();
    BITMAP header = pixels->m_bm;
    header.bmBits = const_cast<BYTE*>(pixels->GetBytes());
    const int w = header.bmWidth, h = header.bmHeight;
    // Smaller where the area is smaller, never larger: a picture stretched beyond its pixels shows
    // them as blocks.
    const double scale =
        std::min({1.0, double(area.Width() - 2 * margin) / w, double(area.Height() - 2 * margin) / h});
    if (!(scale > 0)) return CRect();
    const int sw = std::max(1, static_cast<int>(w * scale)), sh = std::max(1, static_cast<int>(h * scale));
    const CRect frame(area.left, area.top, area.left + sw + 2 * margin, area.top + sh + 2 * margin);
    dc.FillSolidRect(&frame, RGB(255, 255, 255));
    CBitmap bitmap;
    bitmap.CreateBitmapIndirect(&header);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    const int oldMode = dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(frame.left + margin, frame.top + margin, sw, sh, &memory, 0, 0, w, h, SRCCOPY);
    dc.SetStretchBltMode(oldMode);
    memory.SelectObject(old);
    CBrush black(COLORREF(0x000000));
    dc.FrameRect(&frame, &black);
    return frame;
}

IMPLEMENT_DYNAMIC(CPlantDlg, CInputDialog)

BEGIN_MESSAGE_MAP(CPlantDlg, CInputDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(CPlantDlg::IDC_CALCULATE, &CPlantDlg::OnCalculate)
    ON_BN_CLICKED(CPlantDlg::IDC_SET_DEFAULTS, &CPlantDlg::OnSetDefaultsButton)
    ON_BN_CLICKED(CPlantDlg::IDC_WAVEFORMS, &CPlantDlg::OnWaveforms)
    ON_BN_CLICKED(CPlantDlg::IDC_TRANSFER, &CPlantDlg::OnTransferFunctions)
    ON_BN_CLICKED(CPlantDlg::IDC_HELP_BUTTON, &CPlantDlg::OnPlantHelp)
END_MESSAGE_MAP()

CPlantDlg::CPlantDlg(CPlant* plant, CCtrolDoc* doc, CWnd* parent)
    : CInputDialog(IDD, plant ? static_cast<CInputInterface*>(plant) : nullptr), m_plant(plant), m_doc(doc)
{
    // Owned by the dialog that opens it, and centred over it.
    m_pParentWnd = parent;
    for (int k = 0; k < kOutputRows; ++k) {
        m_labelIds.push_back(IDC_FIRST_OUTPUT_LABEL + 2 * k);
        m_valueIds.push_back(IDC_FIRST_OUTPUT_VALUE + 2 * k);
    }
    m_outputTexts.resize(kOutputRows);
}

CPlantDlg::~CPlantDlg()
{
    // The graph windows opened from here show this plant's graphs; they go with the dialog.
    if (m_doc) {
        m_doc->CloseTransferFunctionsWnd();
        m_doc->CloseWaveformsWnd();
    }
}

void CPlantDlg::DoDataExchange(CDataExchange* dx)
{
    CInputDialog::DoDataExchange(dx);
    for (int k = 0; k < kOutputRows; ++k) DDX_Text(dx, m_valueIds[k], m_outputTexts[k]);
}

int CPlantDlg::VisibleOutputRows() const
{
    return m_plant ? std::min<int>(kOutputRows, static_cast<int>(m_plant->GetOperatingPointNames().size())) : 0;
}

BOOL CPlantDlg::OnInitDialog()
{
    if (m_plant) {
        if (m_newPlant) {
            m_plant->CInputInterface::SetDefaults();
        } else {
            m_backup.reset(CreatePlant(m_plant->m_type));
            if (m_backup) *m_backup = *m_plant;
        }
    }
    CInputDialog::OnInitDialog();
    if (m_plant) SetWindowText(GetPlantDisplayName(m_plant->m_type) + " plant");
    const std::vector<CString> names = m_plant ? m_plant->GetOperatingPointNames() : std::vector<CString>{};
    for (int k = 0; k < kOutputRows; ++k) {
        const bool shown = k < static_cast<int>(names.size());
        if (shown) GetDlgItem(m_labelIds[k])->SetWindowText(names[k]);
        GetDlgItem(m_labelIds[k])->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        GetDlgItem(m_valueIds[k])->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    if (m_plant) {
        m_plant->ValidateInputs();
        ShowOperatingPoint();
    }
    GetDlgItem(IDC_PICTURE)->ShowWindow(SW_HIDE);
    // Sized now: it stands over the dialog that opened it (or the work area), as other dialogs
    // do, rather than where a remembered window of the resizable kind would go.
    CenterWindow(m_pParentWnd);
    return TRUE;
}

void CPlantDlg::ShowOperatingPoint()
{
    const std::vector<double> values = m_plant->GetOperatingPointValues();
    const std::vector<CString> texts = m_plant->GetOperatingPointTexts();
    for (int k = 0; k < kOutputRows; ++k) {
        if (k < static_cast<int>(values.size())) m_outputTexts[k] = NumbToElect(values[k], true);
        if (k < static_cast<int>(texts.size()) && !texts[k].IsEmpty()) m_outputTexts[k] = texts[k];
    }
    UpdateData(FALSE);
}

bool CPlantDlg::Apply()
{
    if (!m_plant) return false;
    if (!UpdateData(TRUE)) return false;
    if (!ReadValues()) return false;
    m_plant->SetInputValues(GetValues());
    if (!CheckInput(m_plant)) return false;
    const std::pair<int, int> result = m_plant->ValidateInputs();
    // Code 26: no operating point could be computed; the column keeps what it showed.
    if (result.first != CPlant::kErrorCalculation) ShowOperatingPoint();
    if (result.first == 0) return true;
    if (result.first == CPlant::kErrorCalculation) {
        RefuseCalculation(result);
        return false;
    }
    ShowInputError(&result);
    if (result.second >= 0 && result.second < kOutputRows) GetDlgItem(m_valueIds[result.second])->SetFocus();
    return false;
}

// "Calculation error." alone leaves a user to guess among a dozen inputs: the refusal names the
// input that, back at its default, lets the plant compute, and puts the focus there.
void CPlantDlg::RefuseCalculation(const std::pair<int, int>& result)
{
    const int input = InputBehindCalculationError(*m_plant);
    if (input < 0) {
        AfxMessageBox(InputErrorText(result.first) +
                          "\n\nWith these values together the plant has no operating point or response "
                          "that can be computed.",
                      MB_OK);
        if (result.second >= 0 && result.second < kOutputRows) GetDlgItem(m_valueIds[result.second])->SetFocus();
        return;
    }
    AfxMessageBox(dv::NameTheField(InputErrorText(result.first), InputName(input) + " = " + InputText(input)) +
                      "\nWith this value the plant has no operating point or response that can be computed.",
                  MB_OK);
    FocusEdit(input);
}

void CPlantDlg::OnOK()
{
    if (Apply()) EndDialog(IDOK);
}

void CPlantDlg::OnCancel()
{
    if (!m_newPlant && m_backup && m_plant) *m_plant = *m_backup;
    EndDialog(IDCANCEL);
}

void CPlantDlg::OnSetDefaultsButton()
{
    if (!m_plant) return;
    m_plant->CInputInterface::SetDefaults();
    LoadValues();
    m_plant->ValidateInputs();
    ShowOperatingPoint();
}

void CPlantDlg::FillBode()
{
    m_doc->m_transferFunctionGraphs.RemoveAll();
    FillBodeGraphics(m_doc->m_transferFunctionGraphs, *m_plant, kBodePoints, 1.0, 999000.0);
}

void CPlantDlg::FillWaveforms()
{
    m_doc->m_waveformGraphs.RemoveAll();
    FillWaveformGraphics(m_doc->m_waveformGraphs, *m_plant, 300);
    FillWaveformGraphicsOfMap(m_doc->m_waveformGraphs, *m_plant, m_plant->GetExtraStageGraphs(), 300);
}

void CPlantDlg::OnCalculate()
{
    if (!Apply() || !m_doc) return;
    FillWaveforms();
    if (m_doc->m_waveformsShown) m_doc->UpdateWaveformsWnd();
    FillBode();
    if (m_doc->m_transferFunctionsShown) m_doc->UpdateTransferFunctionsWnd();
}

// The two buttons open or close the document's windows as the design window's commands do, on
// the graphs of the plant as edited here.
void CPlantDlg::OnTransferFunctions()
{
    if (!Apply() || !m_doc) return;
    FillBode();
    m_doc->ToggleTransferFunctionsWnd();
}

void CPlantDlg::OnWaveforms()
{
    if (!Apply() || !m_doc) return;
    FillWaveforms();
    m_doc->ToggleWaveformsWnd();
}

void CPlantDlg::OnPlantHelp()
{
    if (m_plant) OpenHelpTopic(m_plant->GetTopologyCode());
}

void CPlantDlg::OnPaint()
{
    CPaintDC dc(this);
    if (!m_plant) return;
    CRect place;
    GetDlgItem(IDC_PICTURE)->GetWindowRect(&place);
    ScreenToClient(&place);
    DrawFramedPicture(dc, GetBmpInfo(m_plant->m_type, m_pictureSubCode), place.left, place.top);
}

int CPlantDlg::GetAreaRight()
{
    CRect r;
    GetDlgItem(IDC_FIRST_OUTPUT_LABEL)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r.left - 10;
}

int CPlantDlg::GetAreaBottom()
{
    CRect r;
    GetDlgItem(IDC_HELP_BUTTON)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r.top - 10;
}

int CPlantDlg::GetMinWidth()
{
    if (const int base = CInputDialog::GetMinWidth(); base > 0) return base;
    CRect client, label;
    GetClientRect(&client);
    GetDlgItem(IDC_FIRST_OUTPUT_LABEL)->GetWindowRect(&label);
    ScreenToClient(&label);
    return client.Width() - label.left + 10;
}

int CPlantDlg::GetMinHeight()
{
    if (const int base = CInputDialog::GetMinHeight(); base > 0) return base;
    const int rows = VisibleOutputRows();
    CWnd* last = nullptr;
    if (rows > static_cast<int>(m_edits.size()) && rows > 0) last = GetDlgItem(m_valueIds[rows - 1]);
    else if (!m_edits.empty()) last = m_edits.back().get();
    CRect lastRect, ok, window, client;
    if (last) {
        last->GetWindowRect(&lastRect);
        ScreenToClient(&lastRect);
    }
    GetDlgItem(IDOK)->GetWindowRect(&ok);
    GetWindowRect(&window);
    GetClientRect(&client);
    return lastRect.bottom + ok.Height() + (window.Height() - client.Height()) + 20;
}

bool CPlantDlg::MoveControls(int dx, int dy)
{
    if (!CInputDialog::MoveControls(dx, 0)) return false;
    auto move = [this](int id, int mx, int my) {
        CWnd* w = GetDlgItem(id);
        if (!w) return;
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        w->MoveWindow(r.left + mx, r.top + my, r.Width(), r.Height());
    };
    const int rows = VisibleOutputRows();
    for (int k = 0; k < rows; ++k) {
        move(m_labelIds[k], dx, 0);
        move(m_valueIds[k], dx, 0);
    }
    move(IDC_OUTPUT_TITLE, dx, 0);
    move(IDC_FIXED_TOP, dx, 0);
    for (int id : {int(IDC_SET_DEFAULTS), int(IDC_CALCULATE), int(IDC_WAVEFORMS), int(IDC_TRANSFER)}) move(id, 0, dy);
    for (int id : {int(IDOK), int(IDCANCEL), int(IDC_HELP_BUTTON)}) move(id, dx, dy);
    return true;
}
