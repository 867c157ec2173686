#pragma once
// CSensorVoltageEDlg: the window of the grid voltage sensor. Kes alone in an analog design; in a
// digital one also the ADC span and resolution and the "Unity Gain Feedback" box, which applies
// at once.
#include "blocks/ui/EntityDlg.h"

class CSensorVoltageEDlg : public CEntityDlg {
    DECLARE_DYNAMIC(CSensorVoltageEDlg)
public:
    CSensorVoltageEDlg(CConverter* converter, CEntity* entity);

    void OnCheckChanged(int key) override;
};
