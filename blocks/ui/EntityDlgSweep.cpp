// CEntityDlg: the operations of the Sweep window.
#include "blocks/Entity.h"
#include "blocks/SweepScale.h"
#include "blocks/ui/EntityDlg.h"
#include "blocks/ui/SweepDlg.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/ui/Edit.h"
#include "tools/ui/ModifyRangeDlg.h"

#include <algorithm>

// Sizes both limit vectors to one entry per sweep value of the block, so that a value index
// addresses the same value in each. Limits already present survive the resize and new entries
// start at 0. Without a block both become empty, and the index checks in the methods below then
// turn every call away.
void CEntityDlg::SetSweepParams(const std::map<int, std::vector<int>>& groups)
{
    m_sweepGroups = groups;
    const size_t n = m_entity ? m_entity->GetSweepValues().size() : 0;
    m_sweepMin.resize(n, 0.0);
    m_sweepMax.resize(n, 0.0);
}

void CEntityDlg::CreateSweepWindow()
{
    // A second call keeps the existing window, with its slider positions and placement.
    if (m_sweepDlg) return;
    m_sweepDlg = std::make_unique<CSweepDlg>(m_entity, this);
    m_sweepDlg->Create(CSweepDlg::IDD, this);
}

void CEntityDlg::ToggleSweepWindow()
{
    // On first use the ranges are fitted before the window is shown, because a slider position can
    // only be worked out from its limits.
    if (!m_sweepDlg) {
        CreateSweepWindow();
        UpdateSweepRanges();
        m_sweepDlg->ShowValues();
    }
    m_sweepDlg->ShowWindow(m_sweepOpen ? SW_HIDE : SW_SHOW);
    m_sweepOpen = !m_sweepOpen;
    // Refresh also has the Sweep window show its rows again, through ShowRows.
    Refresh();
}

void CEntityDlg::ShowSweepWindow(bool show)
{
    // The open flag is read but never changed here, so hiding the design's windows and showing
    // them again brings back only a Sweep window the user had open.
    if (m_sweepDlg) m_sweepDlg->ShowWindow(show && m_sweepOpen ? SW_SHOW : SW_HIDE);
}

void CEntityDlg::UpdateSweepWindow()
{
    if (m_sweepDlg) m_sweepDlg->ShowValues();
}

void CEntityDlg::UpdateSweepRanges()
{
    if (!m_sweepDlg || !m_entity) return;
    const std::vector<double> values = m_entity->GetSweepValues();
    // A dialog that set no sweep groups still gets a range per value.
    if (m_sweepMin.size() < values.size()) m_sweepMin.resize(values.size(), 0.0);
    if (m_sweepMax.size() < values.size()) m_sweepMax.resize(values.size(), 0.0);
    for (size_t i = 0; i < values.size(); ++i) FitSweepRange(values[i], m_sweepMin[i], m_sweepMax[i]);

    const int rows = static_cast<int>(m_entity->GetSweepIndices().size());
    for (int r = 0; r < rows; ++r) {
        // Rows and sweep values are numbered separately: r picks the slider and the input row, i
        // picks the limits and the scale.
        const int i = m_entity->GetSweepValueIndex(r);
        if (i < static_cast<int>(values.size())) m_sweepDlg->SetSliderPos(r, SliderPosition(i, r));
    }
}

int CEntityDlg::SliderPosition(int valueIndex, int row)
{
    if (!m_entity || valueIndex < 0 || valueIndex >= static_cast<int>(m_sweepMin.size())) return 0;
    const std::vector<double>& values = GetValues();
    // The value comes from the dialog's input row, not from the block; a row outside the grid
    // counts as 0.
    const double v = row >= 0 && row < static_cast<int>(values.size()) ? values[row] : 0.0;
    return SweepSliderPosition(v, m_sweepMin[valueIndex], m_sweepMax[valueIndex], m_entity->IsLogScale(valueIndex));
}

void CEntityDlg::OnSliderMoved(int valueIndex, int row, int position)
{
    if (!m_entity || valueIndex < 0 || valueIndex >= static_cast<int>(m_sweepMin.size())) return;
    if (row < 0 || row >= static_cast<int>(m_values.size())) return;
    const double v = SweepSliderValue(position, m_sweepMin[valueIndex], m_sweepMax[valueIndex],
                                      m_entity->IsLogScale(valueIndex));
    // The number is stored before ApplySweepValue runs, since that method passes GetValues() to
    // the block. The row's text and edit box are brought into line with it.
    m_values[row] = v;
    if (row < static_cast<int>(m_valueTexts.size())) m_valueTexts[row] = NumbToElect(v, true);
    if (row < static_cast<int>(m_edits.size()) && m_edits[row]->m_hWnd)
        m_edits[row]->SetWindowText(NumbToElect(v, true));
    ApplySweepValue(valueIndex);
}

void CEntityDlg::ApplySweepValue(int valueIndex)
{
    if (!m_entity) return;
    const int remembered = m_entity->GetEditGroup();
    // The group that edits the value; a value no group lists is applied in the current group.
    int group = remembered;
    // Groups are searched in ascending order and the first match wins. With groups 1 -> {0} and 2
    // -> {1}, value 1 moved while group 1 is current is applied in group 2, and group 1 is set
    // again at the end.
    for (const auto& [g, indices] : m_sweepGroups) {
        if (std::find(indices.begin(), indices.end(), valueIndex) != indices.end()) {
            group = g;
            break;
        }
    }
    if (group != remembered) m_entity->SetEditGroup(group);
    m_entity->SetInputValues(GetValues());
    m_entity->Recalculate();
    m_entity->NotifyDesignChanged();
    // The working copy follows each slider step, so a later Cancel goes back to the last slider
    // value, not to the one before the sweep.
    RestoreWorkingCopy();
    AfterApply();
    if (group != remembered) m_entity->SetEditGroup(remembered);
}

void CEntityDlg::ModifySweepRange(int valueIndex, int row)
{
    if (!m_entity || valueIndex < 0 || valueIndex >= static_cast<int>(m_sweepMin.size())) return;
    const std::vector<double> values = m_entity->GetSweepValues();
    const double current = valueIndex < static_cast<int>(values.size()) ? values[valueIndex] : 0.0;
    CString maximumText = NumbToElect(m_sweepMax[valueIndex], true);
    CString minimumText = NumbToElect(m_sweepMin[valueIndex], true);
    if (!RunRangeDialog(maximumText, minimumText, current)) return;
    // The range dialog accepted both texts as numbers.
    double maximum = m_sweepMax[valueIndex], minimum = m_sweepMin[valueIndex];
    // Each limit is replaced only if its own text converts; otherwise the old limit stays.
    if (ElectToNumb(maximumText, maximum)) m_sweepMax[valueIndex] = maximum;
    if (ElectToNumb(minimumText, minimum)) m_sweepMin[valueIndex] = minimum;
    // The value is unchanged but its place between the limits may not be: 5 lies halfway through 0
    // to 10, but a quarter of the way through 0 to 20.
    if (m_sweepDlg) m_sweepDlg->SetSliderPos(row, SliderPosition(valueIndex, row));
}

bool CEntityDlg::RunRangeDialog(CString& maximumText, CString& minimumText, double current)
{
    CModifyRangeDlg dialog(this);
    dialog.m_maximumText = maximumText;
    dialog.m_minimumText = minimumText;
    dialog.m_currentValue = current;
    // Anything but OK leaves the caller's texts untouched.
    if (dialog.DoModal() != IDOK) return false;
    maximumText = dialog.m_maximumText;
    minimumText = dialog.m_minimumText;
    return true;
}
