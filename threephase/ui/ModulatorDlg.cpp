#include "threephase/ui/ModulatorDlg.h"

IMPLEMENT_DYNAMIC(CModulatorDlg, CEntityDlg)

CModulatorDlg::CModulatorDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 1;
    m_columnCount = 1;
    m_extraWidth = 120;
    m_extraHeight = 270;
}
