#include "threephase/ui/SynchDlg.h"

#include "blocks/Converter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "threephase/Synch.h"

#include <algorithm>

namespace {

// Each method's two input values (indices of the stored values).
const std::map<int, std::vector<int>> kGroupValues = {{0, {0, 1}}, {1, {2, 3}}, {2, {4, 5}}, {3, {6, 7}}};

} // namespace

IMPLEMENT_DYNAMIC(CSynchDlg, CEntityDlg)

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

CSynch* CSynchDlg::Block() const { return dynamic_cast<CSynch*>(m_entity); }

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
    return true;
}
