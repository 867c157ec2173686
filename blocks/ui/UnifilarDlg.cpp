#include "blocks/ui/UnifilarDlg.h"

#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "platform/base/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"

IMPLEMENT_DYNAMIC(CUnifilarDlg, CEntityDlg)

CUnifilarDlg::CUnifilarDlg(CConverter* converter, CEntity* entity)
    : CEntityDlg(IDD_ENTITY, converter, entity)
{
    m_rowCount = 3;
    m_columnCount = 3;
    m_extraHeight = 100;
}

CUnifilar* CUnifilarDlg::Diagram() const { return dynamic_cast<CUnifilar*>(m_entity); }

CComboBox* CUnifilarDlg::OptionList(int key) const
{
    const auto it = m_optionLists.find(key);
    return it == m_optionLists.end() ? nullptr : it->second.get();
}

BOOL CUnifilarDlg::OnInitDialog()
{
    // Every change applies at once: Help takes OK's place and the two buttons go.
    CRect ok;
    if (CWnd* okButton = GetDlgItem(IDOK)) {
        okButton->GetWindowRect(&ok);
        ScreenToClient(&ok);
        if (CWnd* help = GetDlgItem(IDHELP)) help->MoveWindow(&ok);
    }
    if (CWnd* c = GetDlgItem(IDCANCEL)) c->ShowWindow(SW_HIDE);
    if (CWnd* c = GetDlgItem(IDOK)) c->ShowWindow(SW_HIDE);
    return CEntityDlg::OnInitDialog();
}

void CUnifilarDlg::OnOK() {}

void CUnifilarDlg::OnCancel() {}

void CUnifilarDlg::OnComboChanged(int key)
{
    CUnifilar* diagram = Diagram();
    CComboBox* list = OptionList(key);
    if (!diagram || !list) return;
    const int index = list->GetCurSel();
    switch (key) {
    case CUnifilar::kOptionSynch: {
        diagram->SetSynch(index == CB_ERR ? CUnifilar::kSynchNone : index);
        // The PLL followed the new kind: the user hears when its design had to move or its gains
        // do not hold on the new loop.
        if (const CString notice = m_converter ? m_converter->GetPLLKindNotice() : CString(); !notice.IsEmpty())
            AfxMessageBox(notice, MB_ICONINFORMATION);
        break;
    }
    case CUnifilar::kOptionEMI: diagram->SetEMIStructure(index); break;
    case CUnifilar::kOptionMainFilter: diagram->SetMainFilter(index); break;
    case CUnifilar::kOptionModulator: diagram->SetModulator(index); break;
    case CUnifilar::kOptionLoad: diagram->SetLoad(index); break;
    case CUnifilar::kOptionControl: {
        diagram->SetControl(index);
        // A phase-locked loop exists only with dq control: its list offers SRF PLL then, and
        // nothing otherwise.
        const bool dq = index == CUnifilar::kControlDq;
        if (CComboBox* pll = OptionList(CUnifilar::kOptionSynch)) {
            pll->SetCurSel(dq ? 0 : -1);
            pll->EnableWindow(dq);
        }
        OnComboChanged(CUnifilar::kOptionSynch);
        break;
    }
    default: break;
    }
}

void CUnifilarDlg::OnCheckChanged(int key)
{
    CUnifilar* diagram = Diagram();
    if (!diagram || key != CUnifilar::kCheckDigital) return;
    const auto it = m_checkBoxes.find(key);
    if (it != m_checkBoxes.end()) diagram->SetDigital(it->second->GetCheck() == BST_CHECKED);
}

void CUnifilarDlg::DisablePLLChoice()
{
    if (CComboBox* pll = OptionList(CUnifilar::kOptionSynch)) pll->EnableWindow(FALSE);
}
