// CEntityDlg: construction, applying and reverting values, events, picture and layout. The
// placement record is in EntityDlgSerialize.cpp, the Sweep window's operations in
// EntityDlgSweep.cpp.
#include "blocks/ui/EntityDlg.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "blocks/EntityEvents.h"
#include "blocks/ui/SweepDlg.h"
#include "libs/common/HelpTopics.h"
#include "libs/pixoran/Pixoran.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEntityDlg, CInputDialog)

BEGIN_MESSAGE_MAP(CEntityDlg, CInputDialog)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDHELP, &CEntityDlg::OnHelp)
    ON_BN_CLICKED(CInputDialog::IDC_SWEEP, &CEntityDlg::OnSweep)
END_MESSAGE_MAP()

CEntityDlg::CEntityDlg(UINT templateId, CConverter* converter, CEntity* entity)
    : CInputDialog(templateId, entity), m_entity(entity), m_converter(converter)
{
    m_metafileMode = true;
    // Dialogs are made after the model is wired, so the window hears the block after the
    // converter and the dependent blocks.
    if (m_entity) m_entity->Attach(this);
}

// The Sweep window goes before this window, whose child it is.
CEntityDlg::~CEntityDlg()
{
    m_sweepDlg.reset();
    if (m_hWnd) DestroyWindow();
}

std::unique_ptr<CEntity> CEntityDlg::MakeCopyOfEntity()
{
    if (!m_entity || !m_converter) return nullptr;
    std::unique_ptr<CEntity> copy = m_converter->MakeEntity(m_entity->GetType());
    if (copy) *copy = *m_entity;
    return copy;
}

BOOL CEntityDlg::OnInitDialog()
{
    CInputDialog::OnInitDialog();
    // The blocks designed from a pair of values offer their Sweep window.
    if (CWnd* sweep = GetDlgItem(IDC_SWEEP); sweep && m_entity && m_entity->HasSweep()) sweep->ShowWindow(SW_SHOW);
    // A window without a place of its own opens at its minimum size, enlarged by the extra
    // percentages, at the right edge of the work area.
    if (m_savedRect.left == 0 && m_savedRect.top == 0) {
        InitLayout();
        CRect r;
        GetWindowRect(&r);
        m_savedRect = {0, 0, r.Width(), r.Height()};
        PlaceWindow();
    }
    if (m_entity) SetWindowText(m_entity->GetName());
    m_pictureEvents = true;
    if (!m_workingCopy) m_workingCopy = MakeCopyOfEntity();
    return TRUE;
}

bool CEntityDlg::IsActive() { return m_active; }

bool CEntityDlg::AfterApply() { return true; }

void CEntityDlg::RestoreWorkingCopy()
{
    if (m_workingCopy && m_entity) *m_workingCopy = *m_entity;
}

bool CEntityDlg::ApplyInputs(std::unique_ptr<CEntity> candidate)
{
    if (!m_entity || !candidate) return false;
    UpdateData(TRUE);
    if (!ReadValues()) return false;
    candidate->SetInputValues(GetValues());
    if (!CheckInput(candidate.get())) return false;
    // A block that designs from the values typed tries them on the candidate first: values without
    // a design are refused, saying why, and the block keeps the design it has.
    if (candidate->IsDesignGroup(candidate->GetEditGroup())) {
        candidate->Recalculate();
        if (const CString problem = candidate->GetDesignProblem(); !problem.IsEmpty()) {
            AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    candidate.reset();

    m_entity->SetInputValues(GetValues());
    m_entity->Recalculate();
    // The model propagates and the windows redraw before this returns.
    m_entity->NotifyInputsChanged();
    RestoreWorkingCopy();
    const bool applied = AfterApply();
    if (applied) SetWindowText(m_entity->GetName() + kAppliedTitle);
    return applied;
}

void CEntityDlg::OnInputEdited()
{
    if (m_entity) SetWindowText(m_entity->GetName());
}

void CEntityDlg::OnOK()
{
    if (ApplyInputs(MakeCopyOfEntity())) Dismiss();
}

void CEntityDlg::OnCancel()
{
    if (m_entity && m_workingCopy) *m_entity = *m_workingCopy;
    LoadValues();
    Dismiss();
}

void CEntityDlg::OnClose() { Dismiss(); }

void CEntityDlg::Dismiss()
{
    if (m_sweepOpen) ToggleSweepWindow();
    // The note on values applied is for the window that stays open; it opens again on its name.
    if (m_entity && m_hWnd) SetWindowText(m_entity->GetName());
    // The window manager hides the window; it lives until the design closes.
    Notify(entity_event::kEntityDialogClosed);
}

void CEntityDlg::OnSweep() { ToggleSweepWindow(); }

void CEntityDlg::OnHelp()
{
    if (m_entity) OpenHelpTopic(m_entity->GetHelpId());
}

HBRUSH CEntityDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Block windows are white, labels included, to sit with their white pictures.
    if (ctlColor == CTLCOLOR_DLG) return reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (ctlColor == CTLCOLOR_STATIC) {
        if (dc) dc->SetBkColor(RGB(255, 255, 255));
        return reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    return CInputDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CEntityDlg::Update(CSubject*, int eventId)
{
    if (!entity_event::IsDialogRefreshEvent(eventId)) return;
    // The window shows the block as the model left it: no edit of the user's.
    const ShowingValues showing(m_showingValues);
    Refresh();
    AfterApply();
}

void CEntityDlg::Refresh()
{
    CInputDialog::Refresh();
    if (m_sweepDlg) m_sweepDlg->ShowRows();
}

void CEntityDlg::UpdatePicture()
{
    if (!m_entity) return;
    const int id = m_entity->GetPictureId();
    if (id != m_entity->GetStoredPictureId()) m_entity->SetPictureId(id, m_pictureEvents);
    // The frame is loaded whenever it shows another picture, also the first time: a block whose
    // stored id already matches (a second window, a loaded design) still needs its picture drawn.
    if (id != m_shownPicture) {
        m_shownPicture = id;
        SetPicture(static_cast<UINT>(GetEmfID(id)));
    }
}

bool CEntityDlg::MoveControls(int dx, int dy)
{
    if (!CInputDialog::MoveControls(0, dy)) return false;
    OnSpecialItem(dx, dy);
    // Sweep stands beside Help and goes with it.
    if (GetDlgItem(IDC_SWEEP)) MoveItem(IDC_SWEEP, dx, dy);
    return true;
}

int CEntityDlg::GetMinWidth()
{
    const int base = CInputDialog::GetMinWidth();
    if (base == 0 || !m_hWnd) return base;
    // The buttons sit at the bottom right; the 40 pixels are the margins the grid gets too. The
    // style, not the screen, says which are shown: the window itself may not show yet.
    int left = 0, right = 0;
    bool any = false;
    const int buttons[] = {IDC_SWEEP, IDHELP, IDCANCEL, IDOK};
    for (int id : buttons) {
        CWnd* button = GetDlgItem(id);
        if (!button || !(button->GetStyle() & WS_VISIBLE)) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        left = any ? std::min<int>(left, r.left) : r.left;
        right = any ? std::max<int>(right, r.right) : r.right;
        any = true;
    }
    return any ? std::max(base, right - left + 40) : base;
}
