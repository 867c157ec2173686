#pragma once
// CCompensatorCurrentDlg: the window of the current compensator.
#include "threephase/ui/CompensatorDlg.h"

class CCompensatorCurrentDlg : public CCompensatorDlg {
    DECLARE_DYNAMIC(CCompensatorCurrentDlg)
public:
    CCompensatorCurrentDlg(CConverter* converter, CEntity* entity) : CCompensatorDlg(converter, entity) {}

protected:
    // Under P-resonant control only the parallel form is offered.
    bool FiltersForms() override { return true; }
};
