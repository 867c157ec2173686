/*
 * Builds rows of sweep controls at run time and ties them to a block through the owning parameter
 * dialog. Opening the window creates one row for each sweep value of the block; showing it places
 * the rows offered at that moment and hides the rest, so the same controls serve when the offer
 * changes. Slider moves and range clicks are traced back to a row, translated to the block's value
 * index and passed to the owner.
 */
#include "blocks/ui/SweepDlg.h"

#include "blocks/Entity.h"
#include "blocks/ui/EntityDlg.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/Static.h"

#include <algorithm>

namespace {

using namespace dv::rc;

// The model row sits at the top: the row pitch is the bottom of its value box.
const dv::DialogTemplate kSweepTemplate = {
    CSweepDlg::IDD,
    "Sweep",
    0, 0, 225, 200,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Shell Dlg",
    8,
    {
        RTEXT("Label", CSweepDlg::IDC_MODEL_LABEL, 5, 9, 60, 8).Not(WS_VISIBLE),
        EDITTEXT(CSweepDlg::IDC_MODEL_EDIT, 68, 7, 45, 12, ES_AUTOHSCROLL).Not(WS_VISIBLE),
        CONTROL("", CSweepDlg::IDC_MODEL_SLIDER, TRACKBAR_CLASS, TBS_NOTICKS | WS_TABSTOP, 116, 5, 80, 15).Not(WS_VISIBLE),
        PUSHBUTTON("< >", CSweepDlg::IDC_MODEL_RANGE, 199, 6, 20, 13).Not(WS_VISIBLE),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kSweepTemplate)

constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;

} // namespace

IMPLEMENT_DYNAMIC(CSweepDlg, CResizableDlg)

BEGIN_MESSAGE_MAP(CSweepDlg, CResizableDlg)
    ON_WM_CLOSE()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CSweepDlg::CSweepDlg(CEntity* entity, CEntityDlg* owner)
    : CResizableDlg(IDD), m_entity(entity), m_owner(owner)
{
}

CSweepDlg::~CSweepDlg()
{
    // The window goes while the control objects of its rows still exist; the members are destroyed
    // only after this body.
    if (m_hWnd) DestroyWindow();
}

BOOL CSweepDlg::OnInitDialog()
{
    CreateRows();
    CResizableDlg::OnInitDialog();
    if (m_entity) SetWindowText(m_entity->GetName() + " Sweep");
    return TRUE;
}

void CSweepDlg::OnOK() {}

void CSweepDlg::OnCancel() {}

void CSweepDlg::OnClose()
{
    if (m_owner) m_owner->ToggleSweepWindow();
}

// Run this once per window: a second call would append more rows whose ids start again at 5000.
// The four vectors grow together, so one row number indexes them all.
void CSweepDlg::CreateRows()
{
    // Gives a template control's rectangle in client pixels, or an empty one when the control is
    // missing.
    auto clientRect = [this](int id) {
        CRect r;
        if (CWnd* c = GetDlgItem(id)) {
            c->GetWindowRect(&r);
            ScreenToClient(&r);
        }
        return r;
    };
    m_labelRect = clientRect(IDC_MODEL_LABEL);
    m_editRect = clientRect(IDC_MODEL_EDIT);
    m_sliderRect = clientRect(IDC_MODEL_SLIDER);
    m_buttonRect = clientRect(IDC_MODEL_RANGE);
    CWnd* model = GetDlgItem(IDC_MODEL_LABEL);
    CFont* font = model ? model->GetFont() : GetFont();

    // Counts all sweep values, not just those offered now, so a value offered later already has
    // its row.
    const size_t n = m_entity ? m_entity->GetSweepValues().size() : 0;
    int id = kFirstRowId;
    const CRect nowhere(0, 0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        auto label = std::make_unique<CStatic>();
        // Ids run on in the order label, value box, slider, button: row 2 gets 5008 to 5011.
        label->CreateEx(0, "Static", "", WS_CHILD | SS_RIGHT, nowhere, this, id++);
        auto value = std::make_unique<CEdit>();
        value->CreateEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_DISABLED | ES_AUTOHSCROLL, nowhere, this, id++);
        auto slider = std::make_unique<CSliderCtrl>();
        slider->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS, nowhere, this, id++);
        slider->SetRange(0, 100);
        auto button = std::make_unique<CButton>();
        button->CreateEx(0, "Button", "< >", WS_CHILD | BS_PUSHBUTTON, nowhere, this, id++);
        if (font) {
            label->SetFont(font, FALSE);
            value->SetFont(font, FALSE);
            button->SetFont(font, FALSE);
        }
        m_labels.push_back(std::move(label));
        m_values.push_back(std::move(value));
        m_sliders.push_back(std::move(slider));
        m_rangeButtons.push_back(std::move(button));
    }
}

int CSweepDlg::OfferedRows() const
{
    const int offered = m_entity ? static_cast<int>(m_entity->GetSweepIndices().size()) : 0;
    // The cap keeps row numbers inside the control vectors: with seven values offered and five
    // rows made the answer is 5, and before the rows are made it is 0.
    return std::min(offered, GetRowCount());
}

void CSweepDlg::ShowRows()
{
    LayoutRows();
    if (m_owner) m_owner->UpdateSweepRanges();
}

void CSweepDlg::LayoutRows()
{
    const int m = OfferedRows();
    // The box's bottom is measured from the client top, so the pitch includes the margin above the
    // first row. With a box from 11 to 30, the rows' boxes start at 11, 41 and 71.
    const int pitch = m_editRect.bottom;
    const std::vector<CString> names =
        m_owner && m_owner->GetElement() ? m_owner->GetElement()->GetInputNames() : std::vector<CString>();
    auto place = [](CWnd& c, const CRect& model, int dy) {
        c.SetWindowPos(nullptr, model.left, model.top + dy, model.Width(), model.Height(), kPlace);
    };
    for (int r = 0; r < GetRowCount(); ++r) {
        // A row also needs a name: without an owner or its element the list is empty and every row
        // is hidden.
        const bool shown = r < m && r < static_cast<int>(names.size());
        if (shown) {
            const int dy = r * pitch;
            place(*m_labels[r], m_labelRect, dy);
            place(*m_values[r], m_editRect, dy);
            place(*m_sliders[r], m_sliderRect, dy);
            place(*m_rangeButtons[r], m_buttonRect, dy);
            m_labels[r]->SetWindowText(names[r]);
        }
        const int show = shown ? SW_SHOW : SW_HIDE;
        m_labels[r]->ShowWindow(show);
        m_values[r]->ShowWindow(show);
        m_sliders[r]->ShowWindow(show);
        m_rangeButtons[r]->ShowWindow(show);
    }
}

void CSweepDlg::ShowValues()
{
    if (!m_entity) return;
    const std::vector<double> values = m_entity->GetInputValues();
    const int m = OfferedRows();
    // Row r takes the r-th input value directly; rows beyond the list keep their old text.
    for (int r = 0; r < m && r < static_cast<int>(values.size()); ++r)
        m_values[r]->SetWindowText(NumbToElect(values[r], true));
}

void CSweepDlg::SetSliderPos(int row, int position)
{
    // Checked against the rows made, not those offered, so a hidden row's slider can be set too.
    if (row < 0 || row >= GetRowCount()) return;
    m_sliders[row]->SetPos(position);
    m_sliders[row]->Invalidate(TRUE);
}

void CSweepDlg::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    if (!m_owner || !m_entity || !bar) return;
    const int m = OfferedRows();
    for (int r = 0; r < m; ++r) {
        // The message brings a general scroll bar object, so the row is found by comparing window
        // handles.
        if (m_sliders[r]->m_hWnd != bar->m_hWnd) continue;
        // The position is read from the slider itself because a scroll message carries one only
        // while the thumb is dragged or dropped.
        m_owner->OnSliderMoved(m_entity->GetSweepValueIndex(r), r, m_sliders[r]->GetPos());
        return;
    }
}

BOOL CSweepDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // A button click has notification code 0. The value boxes' change notices have other codes, so
    // filling the boxes does not get in here.
    if (HIWORD(wParam) == 0 && m_owner && m_entity) {
        const int m = OfferedRows();
        for (int r = 0; r < m; ++r) {
            if (m_rangeButtons[r]->GetDlgCtrlID() != id) continue;
            m_owner->ModifySweepRange(m_entity->GetSweepValueIndex(r), r);
            // Leaves only the loop, so the base class still receives the command.
            break;
        }
    }
    return CResizableDlg::OnCommand(wParam, lParam);
}
