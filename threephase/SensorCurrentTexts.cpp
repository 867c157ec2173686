// CSensorCurrent: the report, the C-code parameters and the simulation script block.
#include "threephase/SensorCurrent.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"

// The technique code indexes the table directly, so the names must keep the order of the
// Modulating enum. A code outside 0 to 2 prints an empty name instead of reading past the table.
CString CSensorCurrent::ReportTechniqueLines()
{
    static const char* const kTechniques[] = {"Single", "Double", "Multisampling"};
    const char* t = m_modulating >= 0 && m_modulating <= 2 ? kTechniques[m_modulating] : "";
    return CString("\tModulating Technique:\t") + t + "\r\n";
}

CString CSensorCurrent::ReportOwnValueLines()
{
    return CString("\tVoffset (V)\t\t= ") + NumbToElect(m_voffset, true) + "\r\n";
}

CString CSensorCurrent::GetReport() { return ReportText(); }

CString CSensorCurrent::GetCCodeBlock() { return CCodeText(); }

CString CSensorCurrent::GetPythonBlock(CString)
{
    // Chosen once, so that the import line and the call at the end name the same function.
    const bool lFilter = GetOwner() && GetOwner()->IsFilterL();
    CString r = lFilter ? "from analog_sensor_i_L_filter import analog_sensor_i_L_filter\r\n"
                        : "from analog_sensor_i_LCL_filter import analog_sensor_i_LCL_filter\r\n";
    r += PythonParameters("#Current sensor parameters", "#Configuracion del sensor de corriente");
    if (lFilter) {
        r += "analog_sensor_i_L_filter(circuit, SC_i, LPF_i, Unity_i, Ksc_i, Wsc_i, Ksc2_i, Wsc2_i, Ksc3_i, Wsc3_i, "
             "damp_i)\r\n";
    } else {
        // dq control takes precedence over an active LCL filter. The escaped quotes make the value
        // a string literal in the script, as in control = "dq", and the line must precede the call
        // that passes it.
        const char* control = GetOwner()->IsDqControl() ? "\"dq\"" : GetOwner()->IsFilterLCLActive() ? "\"Active\"" : "\"NA\"";
        r += CString("control = ") + control + "\r\n";
        r += "analog_sensor_i_LCL_filter(circuit, SC_i, LPF_i, Unity_i, Ksc_i, Wsc_i, Ksc2_i, Wsc2_i, Ksc3_i, Wsc3_i, "
             "damp_i, control)\r\n";
    }
    return r + "\r\n";
}
