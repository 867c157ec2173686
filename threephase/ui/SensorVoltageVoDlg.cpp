#include "threephase/ui/SensorVoltageVoDlg.h"

#include "threephase/SensorVoltageVo.h"

IMPLEMENT_DYNAMIC(CSensorVoltageVoDlg, CSensorDlg)

int CSensorVoltageVoDlg::FilterListKey() const { return CSensorVoltageVo::kOptionVoFilter; }
