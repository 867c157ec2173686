#include "threephase/ui/CompensatorDlg.h"

#include "blocks/Converter.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "threephase/CompensatorBlock.h"

IMPLEMENT_DYNAMIC(CCompensatorDlg, CEntityDlg)

CCompensatorDlg::CCompensatorDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 10;
    m_columnCount = 1;
    m_byRows = false;
    m_extraWidth = 33;
    m_extraHeight = 45;
    SetSweepParams({{CCompensatorBlock::kGroupPhMFc, {CCompensatorBlock::kPhM, CCompensatorBlock::kFc}},
                    {CCompensatorBlock::kGroupKpTi, {CCompensatorBlock::kKp, CCompensatorBlock::kTi}},
                    {CCompensatorBlock::kGroupKpKi, {CCompensatorBlock::kKp, CCompensatorBlock::kKi}},
                    {CCompensatorBlock::kGroupKzRz, {CCompensatorBlock::kKz, CCompensatorBlock::kRz}}});
    // The slider bounds of PhM and Fc; the others fit around their values.
    if (m_sweepMin.size() > CCompensatorBlock::kFc) {
        m_sweepMin[CCompensatorBlock::kPhM] = 0.0;
        m_sweepMax[CCompensatorBlock::kPhM] = 90.0;
        m_sweepMin[CCompensatorBlock::kFc] = 1.0;
        m_sweepMax[CCompensatorBlock::kFc] = 1000000.0;
    }
}

CCompensatorBlock* CCompensatorDlg::Block() const { return dynamic_cast<CCompensatorBlock*>(m_entity); }

CComboBox* CCompensatorDlg::OptionList(int key) const
{
    const auto it = m_optionLists.find(key);
    return it == m_optionLists.end() ? nullptr : it->second.get();
}

BOOL CCompensatorDlg::OnInitDialog()
{
    return CEntityDlg::OnInitDialog();
}

int CCompensatorDlg::GetFallbackSelection(CComboBox* list, int selection)
{
    CCompensatorBlock* block = Block();
    if (!block || !list) return -1;
    for (const auto& [key, own] : m_optionLists) {
        if (own.get() != list) continue;
        const auto options = block->GetComboOptions();
        const auto option = options.find(key);
        if (option == options.end() || selection < 0 || selection >= static_cast<int>(option->second.choices.size()))
            return -1;
        const CString& text = option->second.choices[selection];
        for (int i = 0; i < list->GetCount(); ++i) {
            CString item;
            list->GetLBText(i, item);
            if (item == text) return i;
        }
        return -1;
    }
    return -1;
}

void CCompensatorDlg::OnComboChanged(int key)
{
    CCompensatorBlock* block = Block();
    CComboBox* list = OptionList(key);
    if (!block || !list || list->GetCurSel() < 0) return;
    CString text;
    list->GetLBText(list->GetCurSel(), text);
    if (key == CCompensatorBlock::kOptionForm) {
        const auto choices = block->GetComboOptions()[CCompensatorBlock::kOptionForm].choices;
        int form = list->GetCurSel();
        for (int i = 0; i < static_cast<int>(choices.size()); ++i)
            if (choices[i] == text) form = i;
        block->SetForm(form);
        if (!CCompensatorBlock::GroupFitsForm(form, block->GetEditGroup()))
            block->SetEditGroup(CCompensatorBlock::kGroupPhMFc);
        UpdateSweepWindow();
    } else if (key == CCompensatorBlock::kOptionGroup) {
        // Only the group: the next Apply designs or analyses with the new pair.
        for (const auto& [group, name] : CCompensatorBlock::GroupNames())
            if (name == text) block->SetEditGroup(group);
    }
}

void CCompensatorDlg::Refresh()
{
    CEntityDlg::Refresh();
    CCompensatorBlock* block = Block();
    if (!block) return;
    const auto options = block->GetComboOptions();

    if (CComboBox* forms = OptionList(CCompensatorBlock::kOptionForm); forms && FiltersForms()) {
        forms->ResetContent();
        for (int form : block->GetOfferedForms())
            forms->AddString(options.at(CCompensatorBlock::kOptionForm).choices[form]);
        int at = GetFallbackSelection(forms, block->GetForm());
        if (at < 0) {
            block->SetFormNoNotify(CCompensatorBlock::kParallelForm);
            at = 0;
        }
        forms->SetCurSel(at);
    }

    if (CComboBox* groups = OptionList(CCompensatorBlock::kOptionGroup)) {
        groups->ResetContent();
        for (int group : block->GetOfferedGroups()) groups->AddString(CCompensatorBlock::GroupNames().at(group));
        int at = GetFallbackSelection(groups, block->GetEditGroup());
        if (at < 0) {
            // A pair the block no longer offers (leaving digital with "Kz and Rz"): back to the
            // design from PhM and Fc, without recalculating.
            block->SetEditGroup(CCompensatorBlock::kGroupPhMFc);
            at = 0;
        }
        groups->SetCurSel(at);
    }

    // Only the two edits of the active pair can be typed.
    const std::vector<double*> shown = block->GetInputPtrs();
    const std::vector<double*> all = block->GetAllValuePtrs();
    std::vector<bool> enabled(shown.size(), false);
    const auto pairs = std::map<int, std::vector<int>>{{0, {0, 1}}, {1, {2, 3}}, {2, {2, 4}}, {3, {5, 6}}};
    const auto pair = pairs.find(block->GetEditGroup());
    if (pair != pairs.end()) {
        for (int value : pair->second)
            for (size_t i = 0; i < shown.size(); ++i)
                if (shown[i] == all[value]) enabled[i] = true;
    }
    for (size_t i = 0; i < m_edits.size() && i < enabled.size(); ++i)
        if (m_edits[i]->m_hWnd) m_edits[i]->EnableWindow(enabled[i]);
}

bool CCompensatorDlg::AfterApply()
{
    LoadValues();
    UpdateSweepRanges();
    UpdateSweepWindow();
    return true;
}

void CCompensatorDlg::OnCancel()
{
    CCompensatorBlock* block = Block();
    if (block && m_workingCopy) block->RestoreBaseFrom(*m_workingCopy);
    LoadValues();
    Refresh();
    Dismiss();
}
