#include "threephase/ui/SensorCurrentDlg.h"

#include "threephase/SensorCurrent.h"

IMPLEMENT_DYNAMIC(CSensorCurrentDlg, CSensorDlg)

int CSensorCurrentDlg::FilterListKey() const { return CSensorBlock::kOptionFilter; }

void CSensorCurrentDlg::RefillOwnLists()
{
    if (auto* sensor = dynamic_cast<CSensorCurrent*>(m_entity))
        Fill(OptionList(CSensorBlock::kOptionModulating), sensor->GetModulatingChoices(),
             sensor->GetModulatingTechnique());
}

void CSensorCurrentDlg::OnOwnComboChanged(int key, int selection)
{
    auto* sensor = dynamic_cast<CSensorCurrent*>(m_entity);
    if (sensor && key == CSensorBlock::kOptionModulating) sensor->SetModulatingTechnique(selection);
}
