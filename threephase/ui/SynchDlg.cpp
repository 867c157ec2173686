#include "threephase/ui/SynchDlg.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"
#include "threephase/Synch.h"

#include <algorithm>
#include <climits>

namespace {

// An item's rectangle in the client area of its window.
CRect ClientRect(CWnd& window, int id)
{
    CRect r;
    if (CWnd* item = window.GetDlgItem(id)) {
        item->GetWindowRect(&r);
        window.ScreenToClient(&r);
    }
    return r;
}

// Each method's two input values (indices of the stored values).
const std::map<int, std::vector<int>> kGroupValues = {{0, {0, 1}}, {1, {2, 3}}, {2, {4, 5}}, {3, {6, 7}}};

// The status line: three lines of text, and its gaps to the rows below and the picture above.
constexpr int kStatusHeight = 50;
constexpr int kStatusGap = 8;

} // namespace

IMPLEMENT_DYNAMIC(CSynchDlg, CEntityDlg)

BEGIN_MESSAGE_MAP(CSynchDlg, CEntityDlg)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSynchDlg::CSynchDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity)
{
    SetSweepParams(kGroupValues);
    // The phase margin sweeps over its whole meaningful range, the crossover over six decades.
    if (m_sweepMin.size() >= 2) {
        m_sweepMin[0] = 0;
        m_sweepMax[0] = 90;
        m_sweepMin[1] = 1;
        m_sweepMax[1] = 1000000;
    }
    m_rowCount = 4;
    m_columnCount = 3;
    m_byRows = true;
    m_extraHeight = 90;
}

CSynchDlg::~CSynchDlg()
{
    // The status line goes before the window it is a child of.
    m_status.reset();
}

CSynch* CSynchDlg::Block() const { return dynamic_cast<CSynch*>(m_entity); }

BOOL CSynchDlg::OnInitDialog()
{
    m_faceBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    m_unstableBrush.CreateSolidBrush(method::kUnstableColour);
    m_redBrush.CreateSolidBrush(method::kWarningRed);
    // Made first, so that the window's first size leaves room for it.
    m_status = std::make_unique<CEdit>();
    m_status->CreateEx(WS_EX_CLIENTEDGE, "Edit", "",
                       WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL,
                       CRect(10, 0, 200, kStatusHeight), this, IDC_STATUS);
    m_status->SetFont(GetFont());
    CEntityDlg::OnInitDialog();
    PlaceStatus();
    ShowStatus();
    // Enter applies the values: OK is the default button, and the values take the focus first
    // (a button with the focus would take Enter for itself).
    SetDefID(IDOK);
    // (The style says what is shown: the window itself does not show yet.)
    for (auto& edit : m_edits)
        if ((edit->GetStyle() & WS_VISIBLE) && edit->IsWindowEnabled()) {
            GotoDlgCtrl(edit.get());
            return FALSE;
        }
    return TRUE;
}

void CSynchDlg::PlaceStatus()
{
    if (!m_status || !m_status->m_hWnd) return;
    // The topmost of the rows shown (by their style: the window may not show yet).
    int top = INT_MAX;
    const auto consider = [&](CWnd* c) {
        if (!c || !c->m_hWnd || !(c->GetStyle() & WS_VISIBLE)) return;
        CRect r;
        c->GetWindowRect(&r);
        ScreenToClient(&r);
        top = std::min<int>(top, r.top);
    };
    for (size_t i = 0; i < m_labels.size(); ++i) {
        consider(m_labels[i].get());
        consider(m_edits[i].get());
    }
    for (auto& [key, label] : m_optionLabels) consider(label.get());
    for (auto& [key, box] : m_checkBoxes) consider(box.get());
    if (top == INT_MAX) top = ClientRect(*this, IDHELP).top;
    CRect client;
    GetClientRect(&client);
    const int bottom = top - kStatusGap;
    m_status->SetWindowPos(nullptr, m_labelGuideRect.left, bottom - kStatusHeight,
                           client.right - 10 - m_labelGuideRect.left, kStatusHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutArea(0, 0);
}

void CSynchDlg::ShowStatus()
{
    CSynch* pll = Block();
    if (!pll || !m_status || !m_status->m_hWnd) return;
    CString text = pll->GetLoopStatus();
    if (m_notApplied) {
        // Which values the gains still hold: those of the block's edit group.
        const std::vector<CString> names = pll->GetInputNames();
        const std::vector<double*> all = pll->GetAllValuePtrs(), shown = pll->GetInputPtrs();
        CString held;
        const auto group = kGroupValues.find(pll->GetEditGroup());
        if (group != kGroupValues.end())
            for (int value : group->second) {
                const auto at = std::find(shown.begin(), shown.end(), all[value]);
                if (at == shown.end()) continue;
                const size_t i = static_cast<size_t>(at - shown.begin());
                held += (held.IsEmpty() ? "" : ", ") + names[i] + " = " + NumbToElect(*all[value], false);
            }
        text = "Not applied: the gains are still those of " + held + ".\r\n" + text;
    }
    m_statusText = text;
    m_status->SetWindowText(text);
    m_status->Invalidate();
}

COLORREF CSynchDlg::StatusColour() const
{
    // A note on values not applied is a warning whatever the loop does.
    if (m_notApplied) return method::kWarningRed;
    return method::StatusLineColour(m_statusText, GetSysColor(COLOR_BTNFACE));
}

HBRUSH CSynchDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (!wnd || wnd->GetDlgCtrlID() != IDC_STATUS) return CEntityDlg::OnCtlColor(dc, wnd, ctlColor);
    const COLORREF colour = StatusColour();
    if (dc) dc->SetBkColor(colour);
    if (colour == method::kUnstableColour) return m_unstableBrush;
    if (colour == method::kWarningRed) return m_redBrush;
    return m_faceBrush;
}

void CSynchDlg::OnOK()
{
    m_notApplied = !ApplyInputs(MakeCopyOfEntity());
    ShowStatus();
    if (!m_notApplied) Dismiss();
}

bool CSynchDlg::MoveControls(int dx, int dy)
{
    if (!CEntityDlg::MoveControls(dx, dy)) return false;
    if (m_status && m_status->m_hWnd) {
        MoveItem(IDC_STATUS, 0, dy);
        ResizeItem(IDC_STATUS, dx, 0);
    }
    return true;
}

int CSynchDlg::GetAreaBottom()
{
    if (m_status && m_status->m_hWnd) return ClientRect(*this, IDC_STATUS).top - 10;
    return CEntityDlg::GetAreaBottom();
}

int CSynchDlg::GetMinHeight()
{
    const int base = CEntityDlg::GetMinHeight();
    return base == 0 ? 0 : base + kStatusHeight + kStatusGap;
}

bool CSynchDlg::HasSynchronisation() const { return m_converter && !m_converter->IsSynchNone(); }

void CSynchDlg::OnComboChanged(int key)
{
    CSynch* pll = Block();
    const auto it = m_optionLists.find(key);
    if (!pll || it == m_optionLists.end()) return;
    const int position = it->second->GetCurSel();
    if (position == CB_ERR) return;
    if (key == CSynch::kOptionAlign) {
        pll->SetAlign(position);
    } else if (key == CSynch::kOptionEditGroup) {
        // The list holds the methods in the block's order, so a position is the method's index.
        pll->SetEditGroup(position);
        Refresh();
    }
}

void CSynchDlg::OnCheckChanged(int key)
{
    CSynch* pll = Block();
    if (!pll || key != CSynch::kCheckNormalized) return;
    const auto it = m_checkBoxes.find(key);
    if (it == m_checkBoxes.end()) return;
    pll->SetNormalized(it->second->GetCheck() == BST_CHECKED);
    RestoreWorkingCopy();
    AfterApply();
}

void CSynchDlg::Refresh()
{
    if (!HasSynchronisation()) {
        UpdatePicture();
        return;
    }
    CEntityDlg::Refresh();
    FillEditGroupCombo();
    PlaceStatus();
    ShowStatus();
}

void CSynchDlg::FillEditGroupCombo()
{
    CSynch* pll = Block();
    const auto it = m_optionLists.find(CSynch::kOptionEditGroup);
    if (!pll || it == m_optionLists.end()) return;
    CComboBox& list = *it->second;
    list.ResetContent();
    const std::vector<CString> choices = pll->GetComboOptions().at(CSynch::kOptionEditGroup).choices;
    const bool digital = m_converter && m_converter->IsDigital();
    const size_t offered = digital ? choices.size() : choices.size() - 1; // "Kz and Rz" is digital only
    for (size_t i = 0; i < offered; ++i) list.AddString(choices[i]);
    int group = pll->GetEditGroup();
    if (group < 0 || group >= static_cast<int>(offered)) {
        group = 0;
        pll->SetEditGroup(0);
    }
    list.SetCurSel(group);
    EnableGroupEdits();
}

void CSynchDlg::EnableGroupEdits()
{
    CSynch* pll = Block();
    if (!pll) return;
    const std::vector<double*> all = pll->GetAllValuePtrs();
    const std::vector<double*> shown = pll->GetInputPtrs();
    for (const auto& [group, values] : kGroupValues) {
        for (int value : values) {
            const auto at = std::find(shown.begin(), shown.end(), all[value]);
            if (at == shown.end()) continue; // not shown in this mode
            const size_t position = static_cast<size_t>(at - shown.begin());
            if (position < m_edits.size()) m_edits[position]->EnableWindow(group == pll->GetEditGroup());
        }
    }
}

bool CSynchDlg::AfterApply()
{
    const bool active = HasSynchronisation();
    SetActive(active);
    if (!active) {
        OnClose();
        return true;
    }
    LoadValues();
    UpdateSweepRanges();
    UpdateSweepWindow();
    // The block's values are in the edits again: nothing typed waits.
    m_notApplied = false;
    ShowStatus();
    return true;
}
