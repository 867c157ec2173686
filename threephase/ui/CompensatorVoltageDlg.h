#pragma once
// CCompensatorVoltageDlg: the window of the voltage compensator.
#include "threephase/ui/CompensatorDlg.h"

class CCompensatorVoltageDlg : public CCompensatorDlg {
    DECLARE_DYNAMIC(CCompensatorVoltageDlg)
public:
    CCompensatorVoltageDlg(CConverter* converter, CEntity* entity) : CCompensatorDlg(converter, entity) {}
};
