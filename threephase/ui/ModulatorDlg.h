#pragma once
// CModulatorDlg: the window of the modulator: the carrier peak of the analog or digital design.
#include "blocks/ui/EntityDlg.h"

class CModulatorDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CModulatorDlg)
public:
    CModulatorDlg(CConverter* converter, CEntity* entity);
};
