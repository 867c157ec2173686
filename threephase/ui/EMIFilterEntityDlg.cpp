#include "threephase/ui/EMIFilterEntityDlg.h"

#include "blocks/Converter.h"

IMPLEMENT_DYNAMIC(CEMIFilterEntityDlg, CEntityDlg)

CEMIFilterEntityDlg::CEMIFilterEntityDlg(CConverter* converter, CEntity* entity)
    : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 4;
    m_columnCount = 4;
    m_extraHeight = 130;
}

bool CEMIFilterEntityDlg::AfterApply()
{
    const bool hasFilter = m_converter && !m_converter->IsEMIFilterNone();
    SetActive(hasFilter);
    if (!hasFilter) OnClose();
    return true;
}
