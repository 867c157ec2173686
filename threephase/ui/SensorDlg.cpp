#include "threephase/ui/SensorDlg.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "threephase/SensorBlock.h"

IMPLEMENT_DYNAMIC(CSensorDlg, CEntityDlg)

CSensorDlg::CSensorDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 4;
    m_columnCount = 5;
    m_extraHeight = 80;
}

CSensorBlock* CSensorDlg::Block() const { return dynamic_cast<CSensorBlock*>(m_entity); }

CComboBox* CSensorDlg::OptionList(int key) const
{
    const auto it = m_optionLists.find(key);
    return it == m_optionLists.end() ? nullptr : it->second.get();
}

void CSensorDlg::Fill(CComboBox* list, const std::vector<CString>& choices, int selection)
{
    if (!list) return;
    list->ResetContent();
    for (const CString& c : choices) list->AddString(c);
    list->SetCurSel(selection < list->GetCount() ? selection : -1);
}

void CSensorDlg::Refresh()
{
    CEntityDlg::Refresh();
    CSensorBlock* block = Block();
    if (!block) return;
    // The conditional entries are the last of their lists, so a position is the option code.
    Fill(OptionList(FilterListKey()), block->GetFilterChoices(), block->GetFields().filterType);
    RefillOwnLists();
}

void CSensorDlg::OnComboChanged(int key)
{
    CSensorBlock* block = Block();
    CComboBox* list = OptionList(key);
    if (!block || !list) return;
    const int selection = list->GetCurSel();
    if (selection < 0) return;
    if (key == CSensorBlock::kOptionSampling) block->ChooseSamplingTechnique(selection);
    else if (key == FilterListKey()) block->SetDigitalFilterType(selection);
    else OnOwnComboChanged(key, selection);
}

void CSensorDlg::OnCheckChanged(int key)
{
    CSensorBlock* block = Block();
    const auto it = m_checkBoxes.find(key);
    if (!block || it == m_checkBoxes.end()) return;
    const bool on = it->second->GetCheck() == BST_CHECKED;
    switch (key) {
    case CSensorBlock::kCheckConditioning: block->SetSignalConditioning(on); break;
    case CSensorBlock::kCheckLowPass: block->SetLowPassFilter(on); break;
    case CSensorBlock::kCheckUnityGain: block->SetUnityGainFeedback(on); break;
    case CSensorBlock::kCheckDigitalFilter: block->SetDigitalFilter(on); break;
    default: break;
    }
}
