#pragma once
// CSensorVoltageVoDlg: the window of the output-voltage sensor.
#include "threephase/ui/SensorDlg.h"

class CSensorVoltageVoDlg : public CSensorDlg {
    DECLARE_DYNAMIC(CSensorVoltageVoDlg)
public:
    CSensorVoltageVoDlg(CConverter* converter, CEntity* entity) : CSensorDlg(converter, entity) {}

protected:
    int FilterListKey() const override;
};
