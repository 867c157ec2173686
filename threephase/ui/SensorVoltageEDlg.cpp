#include "threephase/ui/SensorVoltageEDlg.h"

#include "platform/ui/Button.h"
#include "threephase/SensorVoltageE.h"

IMPLEMENT_DYNAMIC(CSensorVoltageEDlg, CEntityDlg)

CSensorVoltageEDlg::CSensorVoltageEDlg(CConverter* converter, CEntity* entity)
    : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 3;
    m_columnCount = 2;
    // Room for the picture beside the few inputs.
    m_extraWidth = 10;
    m_extraHeight = 195;
}

void CSensorVoltageEDlg::OnCheckChanged(int key)
{
    auto* sensor = dynamic_cast<CSensorVoltageE*>(m_entity);
    if (!sensor || key != CSensorVoltageE::kCheckUnityGain) return;
    const auto it = m_checkBoxes.find(key);
    if (it != m_checkBoxes.end()) sensor->SetUnityGainFeedback(it->second->GetCheck() == BST_CHECKED);
}
