#pragma once
// CEMIFilterEntityDlg: the window of the EMI filter block. Its rows follow the structure the
// single-line diagram chooses; without a filter it marks itself inactive and closes.
#include "blocks/ui/EntityDlg.h"

class CEMIFilterEntityDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CEMIFilterEntityDlg)
public:
    CEMIFilterEntityDlg(CConverter* converter, CEntity* entity);

    bool AfterApply() override;
};
