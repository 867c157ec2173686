#include "threephase/ui/ControlDlg.h"

#include "blocks/Converter.h"

IMPLEMENT_DYNAMIC(CControlDlg, CEntityDlg)

CControlDlg::CControlDlg(CConverter* converter, CEntity* entity) : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 1;
    m_columnCount = 1;
    m_extraWidth = 300;
    m_extraHeight = 500;
}

void CControlDlg::Refresh()
{
    CEntityDlg::Refresh();
    const bool active = m_converter && m_converter->IsFilterLCLActive();
    for (int id : {IDOK, IDCANCEL})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(active);
}
