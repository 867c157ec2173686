#include "blocks/ui/PlantNovelDlg.h"

#include "blocks/PlantNovel.h"

IMPLEMENT_DYNAMIC(CPlantNovelDlg, CEntityDlg)

CPlantNovelDlg::CPlantNovelDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity)
{
    // Up to fifteen inputs in three columns of five, with room for the tall picture.
    m_rowCount = 5;
    m_columnCount = 3;
    m_byRows = false;
    m_extraHeight = 170;
}

std::unique_ptr<CEntity> CPlantNovelDlg::MakeStage() const
{
    if (!m_entity) return nullptr;
    auto stage = std::make_unique<CPlantNovel>(m_entity->GetOwner(), m_entity->GetType());
    *stage = *m_entity;
    return stage;
}

BOOL CPlantNovelDlg::OnInitDialog()
{
    m_workingCopy = MakeStage();
    return CEntityDlg::OnInitDialog();
}

void CPlantNovelDlg::OnOK()
{
    if (ApplyInputs(MakeStage())) Dismiss();
}
