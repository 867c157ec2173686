// CSensorVoltageVo: the report, the C-code parameters and the simulation script block.
#include "threephase/SensorVoltageVo.h"

CString CSensorVoltageVo::GetReport() { return ReportText(); }

CString CSensorVoltageVo::GetCCodeBlock() { return CCodeText(); }

// One template serves every main filter.
CString CSensorVoltageVo::GetPythonBlock(CString)
{
    CString r = "from analog_sensor_vo import analog_sensor_vo\r\n";
    r += PythonParameters("#Voltage sensor parameters", "#Configuracion del sensor de tension de salida");
    r += "analog_sensor_vo(circuit, SC_v, LPF_v, Unity_v, Ksc_v, Wsc_v, Ksc2_v, Wsc2_v, Ksc3_v, Wsc3_v, damp_v)\r\n";
    return r + "\r\n";
}
