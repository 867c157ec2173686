#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "threephase/EntityFactory.h"
#include "threephase/SensorCurrent.h"
#include "threephase/SensorVoltageVo.h"

#include <gtest/gtest.h>

namespace {

struct Design {
    CConverter converter{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(converter.GetEntity(0));
    CSensorCurrent& current = *dynamic_cast<CSensorCurrent*>(converter.GetEntity(3));
    CSensorVoltageVo& voltage = *dynamic_cast<CSensorVoltageVo*>(converter.GetEntity(5));
};

const char* const kHead = "--------------------------------------------\r\n";

} // namespace

TEST(SensorTexts, AnalogReports)
{
    Design d;
    EXPECT_EQ(d.current.GetReport(), CString("\r\nCurrent Sensor\r\n") + kHead +
                                         "\tCurrent Transducer\r\n\r\n"
                                         "\tSignal Conditioning:\tNo\r\n\tLowpass Filter:\t\tNo\r\n"
                                         "\tUnity Gain Feedback:\tNo\r\n"
                                         "\tKct: Sensitivity (V/A)\t= 1\r\n\tFct: Bandwidth (Hz)\t= 100 k\r\n"
                                         "\tVoffset (V)\t\t= 0\r\n");
    EXPECT_EQ(d.voltage.GetReport(), CString("\r\nOutput Voltage Sensor\r\n") + kHead +
                                         "\tIsolated Voltage Sensor\r\n\r\n"
                                         "\tSignal Conditioning:\tNo\r\n\tLowpass Filter:\t\tNo\r\n"
                                         "\tUnity Gain Feedback:\tNo\r\n"
                                         "\tKvs: Gain\t\t= 1\r\n\tFvs: Bandwidth (Hz)\t= 100 k\r\n");
    // Without unity gain there are no details and no inverse gain in the C code.
    EXPECT_EQ(d.current.GetReportDetails(), CString());
    EXPECT_EQ(d.voltage.GetCCodeBlock(), CString("// Output Voltage Sensor\r\nKsc_v = 1\r\nFsc_v = 100 k\r\n\r\n"));
}

TEST(SensorTexts, DigitalReportDetailsAndCode)
{
    Design d;
    d.diagram.SetDigital(true);
    d.current.SetUnityGainFeedback(true);
    d.current.SetDigitalFilter(true);
    d.current.SetSamplingTechnique(CSensorBlock::kOversampling);
    d.voltage.SetLowPassFilter(true);
    d.voltage.SetDigitalFilter(true);
    d.voltage.SetDigitalFilterType(2);
    EXPECT_EQ(d.current.GetReport(), CString("\r\nCurrent Sensor\r\n") + kHead +
                                         "\tCurrent Transducer\r\n\r\n"
                                         "\tSampling Technique:\tOversampling\r\n\tModulating Technique:\tSingle\r\n"
                                         "\tDigital Filter:\t\tFirst order\r\n"
                                         "\tSignal Conditioning:\tNo\r\n\tLowpass Filter:\t\tNo\r\n"
                                         "\tUnity Gain Feedback:\tYes\r\n"
                                         "\tKct: Sensitivity (V/A)\t= 1\r\n\tFct: Bandwidth (Hz)\t= 100 k\r\n"
                                         "\tVoffset (V)\t\t= 0\r\n"
                                         "\tVmin (V)\t\t= 0\r\n\tVmax (V)\t\t= 3.3\r\n\tNbits\t\t\t= 12\r\n"
                                         "\tKdf: Gain\t\t= 1\r\n\tFdf: Cut-off freq. (Hz)\t= 300 k\r\n"
                                         "\tNs: Number of samples\t= 4\r\n");
    EXPECT_EQ(d.current.GetReportDetails(),
              CString("\r\nCurrent Sensor\r\n") + kHead + "\r\n\tInverse gain\t= 805.861 u\r\n");
    EXPECT_EQ(d.current.GetCCodeBlock(),
              CString("// Current Sensor\r\nKsc_i = 1\r\nFsc_i = 100 k\r\nKinv_i = 805.861 u\r\n\r\n"));
    // The moving average shows no gain or cut-off; synchronized sampling shows no Ns.
    EXPECT_EQ(d.voltage.GetReport(), CString("\r\nOutput Voltage Sensor\r\n") + kHead +
                                         "\tIsolated Voltage Sensor\r\n\r\n"
                                         "\tSampling Technique:\tSynchronized\r\n"
                                         "\tDigital Filter:\t\tMoving average\r\n"
                                         "\tSignal Conditioning:\tNo\r\n\tLowpass Filter:\t\tYes\r\n"
                                         "\tUnity Gain Feedback:\tNo\r\n"
                                         "\tKvs: Gain\t\t= 1\r\n\tFvs: Bandwidth (Hz)\t= 100 k\r\n"
                                         "\tKlpf: Gain\t\t= 1\r\n\tFlpf: Cut-off freq (Hz)\t= 50 k\r\n"
                                         "\tDlpf: Damping\t\t= 700 m\r\n"
                                         "\tVmin (V)\t\t= 0\r\n\tVmax (V)\t\t= 3.3\r\n\tNbits\t\t\t= 12\r\n");
    EXPECT_EQ(d.voltage.GetCCodeBlock(), CString("// Output Voltage Sensor\r\nKsc_v = 1\r\nFsc_v = 100 k\r\n"
                                                 "Ksc3_v = 1\r\nFsc3_v = 50 k\r\ndamp_v = 700 m\r\n\r\n"));
}

TEST(SensorTexts, ScriptBlocksByMainFilterAndControl)
{
    Design d;
    d.current.SetUnityGainFeedback(true);
    const CString parameters = "\r\n#Current sensor parameters\r\n"
                               "Ksc_i = 1.000000e+00\r\nWsc_i = 6.283185e+05\r\nKsc2_i = 1.000000e+00\r\n"
                               "Wsc2_i = 1.256637e+06\r\nKsc3_i = 1.000000e+00\r\nWsc3_i = 3.141593e+05\r\n"
                               "damp_i = 7.000000e-01\r\n#Configuracion del sensor de corriente\r\n"
                               "SC_i = 0\r\nLPF_i = 0\r\nUnity_i = 1\r\n\r\n";
    EXPECT_EQ(d.current.GetPythonBlock("ignored"),
              "from analog_sensor_i_L_filter import analog_sensor_i_L_filter\r\n" + parameters +
                  "analog_sensor_i_L_filter(circuit, SC_i, LPF_i, Unity_i, Ksc_i, Wsc_i, Ksc2_i, Wsc2_i, Ksc3_i, "
                  "Wsc3_i, damp_i)\r\n\r\n");

    const CString lclCall = "analog_sensor_i_LCL_filter(circuit, SC_i, LPF_i, Unity_i, Ksc_i, Wsc_i, Ksc2_i, Wsc2_i, "
                            "Ksc3_i, Wsc3_i, damp_i, control)\r\n\r\n";
    const CString lclHead = "from analog_sensor_i_LCL_filter import analog_sensor_i_LCL_filter\r\n" + parameters;
    struct Case {
        int filter, control;
        const char* line;
    };
    const Case cases[] = {
        {CUnifilar::kFilterLCL, CUnifilar::kControlDq, "control = \"dq\"\r\n"},
        {CUnifilar::kFilterLCLActive, CUnifilar::kControlDq, "control = \"dq\"\r\n"},
        {CUnifilar::kFilterLCLActive, CUnifilar::kControlAlphaBetaPI, "control = \"Active\"\r\n"},
        {CUnifilar::kFilterLCL, CUnifilar::kControlAlphaBetaPR, "control = \"NA\"\r\n"},
        {CUnifilar::kFilterLCLPassive, CUnifilar::kControlAlphaBetaPR, "control = \"NA\"\r\n"},
    };
    for (const Case& c : cases) {
        d.diagram.SetMainFilter(c.filter);
        d.diagram.SetControl(c.control);
        EXPECT_EQ(d.current.GetPythonBlock(""), lclHead + c.line + lclCall) << c.line;
    }
    // The voltage sensor has one template for every main filter.
    const CString vo = d.voltage.GetPythonBlock("");
    d.diagram.SetMainFilter(CUnifilar::kFilterL);
    EXPECT_EQ(d.voltage.GetPythonBlock(""), vo);
    EXPECT_EQ(vo, CString("from analog_sensor_vo import analog_sensor_vo\r\n\r\n#Voltage sensor parameters\r\n"
                          "Ksc_v = 1.000000e+00\r\nWsc_v = 6.283185e+05\r\nKsc2_v = 1.000000e+00\r\n"
                          "Wsc2_v = 3.141593e+05\r\nKsc3_v = 1.000000e+00\r\nWsc3_v = 3.141593e+05\r\n"
                          "damp_v = 7.000000e-01\r\n#Configuracion del sensor de tension de salida\r\n"
                          "SC_v = 0\r\nLPF_v = 0\r\nUnity_v = 0\r\n\r\n"
                          "analog_sensor_vo(circuit, SC_v, LPF_v, Unity_v, Ksc_v, Wsc_v, Ksc2_v, Wsc2_v, Ksc3_v, "
                          "Wsc3_v, damp_v)\r\n\r\n"));
}
