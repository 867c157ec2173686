#pragma once
// CControlDlg: the window of the control-structure block, mostly its picture. OK and Cancel are
// enabled only for an LCL filter with active damping.
#include "blocks/ui/EntityDlg.h"

class CControlDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CControlDlg)
public:
    CControlDlg(CConverter* converter, CEntity* entity);

    void Refresh() override;
};
