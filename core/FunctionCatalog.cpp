#include "core/FunctionCatalog.h"

#include <utility>

namespace {

std::map<int, FunctionCatalogEntry> buildFunctionCatalog()
{
    // Listed in id order; 23, 24, 68, 69 and 70 have no entry. 18 to 20 repeat 1 to 3 without a
    // caption; 48 to 53 repeat the loop symbols of 39 to 47 without captions.
    static const std::pair<int, FunctionCatalogEntry> entries[] = {
        {1, {"G", RGB(0, 240, 0), kLineSolid2, "Plant transfer function", false}},
        {2, {"Gvv_ol", RGB(0, 0, 0), kLineSolid2, "Open loop audiosusceptibility", false}},
        {3, {"Zo_ol", RGB(0, 0, 0), kLineSolid2, "Open loop output impedance", false}},
        {4, {"GiLvi_ol", RGB(0, 0, 0), kLineSolid2, "Open loop input voltage to inductor current", false}},
        {5, {"GiLio_ol", RGB(0, 0, 0), kLineSolid2, "Open loop output current to inductor current", false}},
        {6, {"GiDvi_ol", RGB(0, 0, 0), kLineSolid2, "Open loop input voltage to diode current", false}},
        {7, {"Gi2vi_ol", RGB(0, 0, 0), kLineSolid2, "Open loop input voltage to output current", false}},
        {8, {"Zi_ol", RGB(0, 0, 0), kLineSolid2, "Open loop input impedance", false}},
        {9, {"Gi", RGB(0, 240, 0), kLineSolid2, "Current Plant transfer function", false}},
        {10, {"GHi", RGB(0, 128, 0), kLineSolid2, "Current Open Loop without compensator transfer function", false}},
        {11, {"Gv", RGB(0, 240, 0), kLineSolid2, "Voltage Plant transfer function", false}},
        {12, {"GHv", RGB(0, 128, 0), kLineSolid2, "Voltage Open Loop without compensator transfer function", false}},
        {13, {"Gvvd", RGB(128, 128, 128), kLineSolid2, "Closed Loop d-axis Audiosusceptibility", false}},
        {14, {"Gvvq", RGB(0, 0, 0), kLineSolid2, "Closed Loop q-axis Audiosusceptibility", false}},
        {15, {"Zidd", RGB(0, 255, 255), kLineSolid2, "Closed Loop d-axis Input Impedance", false}},
        {16, {"Ziqq", RGB(0, 128, 128), kLineSolid2, "Closed Loop q-axis Input Impedance", false}},
        {17, {"Zo", RGB(128, 0, 128), kLineSolid2, "Closed Loop Output Impedance", false}},
        {18, {"G", RGB(0, 240, 0), kLineSolid2, "", true}},
        {19, {"Gvv_ol", RGB(0, 0, 0), kLineSolid2, "", true}},
        {20, {"Zo_ol", RGB(0, 0, 0), kLineSolid2, "", true}},
        {21, {"K", RGB(240, 0, 0), kLineSolid2, "Sensor transfer function", false}},
        {22, {"R", RGB(0, 0, 240), kLineSolid2, "Compensator transfer function", false}},
        {25, {"GPLL", RGB(0, 240, 0), kLineSolid2, "Phase-Locked Loop Plant transfer function", false}},
        {26, {"TPLL", RGB(255, 0, 255), kLineSolid2, "Phase-Locked Loop Open Loop transfer function", false}},
        {27, {"GPLL_CL", RGB(128, 0, 0), kLineSolid2, "Phase-Locked Loop Closed Loop transfer function", false}},
        {28, {"Hi", RGB(240, 0, 0), kLineSolid2, "Current Sensor transfer function", false}},
        {29, {"He", RGB(240, 0, 0), kLineSolid2, "Grid Voltage Sensor transfer function", false}},
        {30, {"Hv", RGB(240, 0, 0), kLineSolid2, "Output Voltage Sensor transfer function", false}},
        {31, {"Gmod", RGB(115, 115, 115), kLineSolid2, "Modulator transfer function", false}},
        {32, {"Ci", RGB(0, 0, 240), kLineSolid2, "Current Compensator transfer function", false}},
        {33, {"Cv", RGB(0, 0, 240), kLineSolid2, "Voltage Compensator transfer function", false}},
        {34, {"Ti", RGB(255, 131, 250), kLineSolid2, "Current Open Loop transfer function", false}},
        {35, {"GiCL", RGB(128, 0, 0), kLineSolid2, "Current Closed Loop transfer function", false}},
        {36, {"Tv", RGB(205, 0, 205), kLineSolid2, "Voltage Open Loop transfer function", false}},
        {37, {"GvCL", RGB(128, 0, 0), kLineSolid2, "Voltage Closed Loop transfer function", false}},
        {38, {"ZoEMI", RGB(128, 128, 0), kLineSolid2, "Output Impedance of EMI filter", false}},
        {39, {"A", RGB(0, 128, 0), kLineSolid2, "Control to output without compensator", false}},
        {40, {"T", RGB(255, 0, 255), kLineSolid2, "Control to output", false}},
        {41, {"CL", RGB(128, 0, 0), kLineSolid2, "Closed loop", false}},
        {42, {"Gvv", RGB(0, 0, 0), kLineSolid2, "Closed loop audiosusceptibility", false}},
        {43, {"Zo", RGB(0, 0, 0), kLineSolid2, "Closed loop output impedance", false}},
        {44, {"GiLvi", RGB(0, 0, 0), kLineSolid2, "Closed loop input voltage to inductor current", false}},
        {45, {"GiLio", RGB(0, 0, 0), kLineSolid2, "Closed loop output current to inductor current", false}},
        {46, {"Gi2vi", RGB(0, 0, 0), kLineSolid2, "Closed loop input voltage to output current", false}},
        {47, {"Zi", RGB(0, 0, 0), kLineSolid2, "Closed loop input impedance", false}},
        {48, {"A", RGB(0, 128, 0), kLineSolid2, "", false}},
        {49, {"T", RGB(255, 0, 255), kLineSolid2, "", false}},
        {50, {"CL", RGB(128, 0, 0), kLineSolid2, "", false}},
        {51, {"Gvv", RGB(0, 0, 0), kLineSolid2, "", false}},
        {52, {"Zo", RGB(0, 0, 0), kLineSolid2, "", false}},
        {53, {"Zi", RGB(0, 0, 0), kLineSolid2, "", false}},
        {54, {"Att_dm", RGB(0, 128, 255), kLineSolid2, "", false}},
        // Orange against the blue of Att_dm: the two attenuations are told apart at a glance.
        {55, {"Att_cm", RGB(230, 110, 0), kLineSolid2, "", false}},
        {56, {"vL(V)", RGB(196, 98, 0), kLineSolid2, "Inductor voltage", false}},
        {57, {"vLfo(V)", RGB(196, 98, 0), kLineSolid2, "Output filter inductor voltage", false}},
        {58, {"V11(V)", RGB(51, 161, 222), kLineSolid2, "Bridge 1 differential voltage", false}},
        {59, {"V22(V)", RGB(196, 98, 0), kLineSolid2, "Bridge 2 differential voltage", false}},
        {60, {"Vrect(V)", RGB(0, 190, 0), kLineSolid2, "Rectified line voltage", false}},
        {61, {"iL(A)", RGB(153, 217, 234), kLineSolid1, "Inductor current", false}},
        {62, {"iD(A)", RGB(0, 0, 230), kLineSolid2, "Diode current", false}},
        {63, {"ILfo(A)", RGB(0, 0, 230), kLineSolid2, "Output filter inductor current", false}},
        {64, {"IL(A)", RGB(51, 161, 222), kLineSolid2, "Inductor current", false}},
        {65, {"vo(V)", RGB(255, 83, 83), kLineSolid2, "Output voltage", false}},
        {66, {"V2(V)", RGB(255, 83, 83), kLineSolid2, "Bridge 2 output voltage", false}},
        {67, {"Io(A)", RGB(255, 83, 83), kLineSolid2, "Output current", false}},
        // The angles are in radians: the legend names the angle and its unit.
        {71, {"Theta ref (rad)", RGB(51, 161, 222), kLineSolid2, "Reference Theta", false}},
        {72, {"Theta est (rad)", RGB(51, 161, 222), kLineSolid2, "Estimated Theta", false}},
        {73, {"Vd(V)", RGB(205, 91, 69), kLineSolid2, "Vd", false}},
        {74, {"Vq(V)", RGB(51, 161, 222), kLineSolid2, "Vq", false}},
        {75, {"Vpri(V)", RGB(128, 0, 0), kLineSolid2, "Primary voltage of transformer", false}},
        {76, {"Vsec(V)", RGB(255, 190, 0), kLineSolid2, "Secondary voltage of transformer", false}},
        {77, {"ID5(A)", RGB(0, 0, 230), kLineSolid2, "Diode 5 current", false}},
        {78, {"ID6(A)", RGB(0, 240, 0), kLineSolid2, "Diode 6 current", false}},
        {79, {"ILlk(A)", RGB(255, 83, 83), kLineSolid2, "Leakage inductor current", false}},
        {80, {"VL(V)", RGB(51, 161, 222), kLineSolid2, "Inductor voltage", false}},
        {81, {"Ipri(A)", RGB(196, 98, 0), kLineSolid2, "Primary winding current", false}},
        {82, {"VLm(V)", RGB(255, 83, 83), kLineSolid2, "Magnetizing voltage", false}},
        {83, {"ILm(A)", RGB(255, 83, 83), kLineSolid2, "Magnetizing current", false}},
        {84, {"Isec(A)", RGB(196, 98, 0), kLineSolid2, "Secondary winding current", false}},
        {85, {"Iload(A)", RGB(51, 161, 222), kLineSolid2, "To-the-load current", false}},
        {86, {"VdsQ1(V)", RGB(51, 161, 222), kLineSolid2, "Drain-to-source voltage of Q1", false}},
        {87, {"IQ1(A)", RGB(51, 161, 222), kLineSolid2, "Drain current of Q1", false}},
        {88, {"VdsQ5(V)", RGB(196, 98, 0), kLineSolid2, "Drain-to-source voltage of Q5", false}},
        {89, {"IQ5(A)", RGB(196, 98, 0), kLineSolid2, "Drain current of Q5", false}},
        {90, {"Carr(V)", RGB(255, 190, 0), kLineSolid2, "Carrier signal", false}},
        {91, {"Mod(V)", RGB(0, 0, 190), kLineSolid2, "Modulating signal", false}},
        {92, {"Vc(V)", RGB(255, 0, 0), kLineSolid2, "Vc", false}},
        {93, {"Vcr(V)", RGB(0, 0, 255), kLineSolid2, "Vcr", false}},
        {94, {"Vsensed(V)", RGB(200, 200, 0), kLineSolid2, "Vsensed", false}},
        {95, {"VsiL(V)", RGB(0, 0, 0), kLineDotted1, "VsiL", false}},
        {96, {"ig(A)", RGB(200, 150, 0), kLineSolid2, "Line current", false}},
        {97, {"DPWM counter", RGB(240, 0, 0), kLineSolid2, "DPWM counter", false}},
        {98, {"Duty cycle", RGB(0, 0, 240), kLineSolid2, "Duty cycle", false}},
        {99, {"PWM", RGB(0, 90, 90), kLineSolid2, "PWM", false}},
        {100, {"Phase shift", RGB(0, 90, 90), kLineSolid2, "Phase shift", false}},
        {101, {"Vea(V)", RGB(90, 90, 0), kLineSolid2, "External compensator output", false}},
        {102, {"PWM", RGB(0, 90, 90), kLineSolid2, "PWM", false}},
        {103, {"or(V)", RGB(230, 0, 0), kLineSolid2, "Oscillator ramp", false}},
        {104, {"ico(V)", RGB(0, 0, 230), kLineSolid2, "Internal compensator output", false}},
    };
    std::map<int, FunctionCatalogEntry> catalog;
    for (const auto& e : entries) catalog.insert(e); // an id listed twice keeps its first entry
    return catalog;
}

std::map<int, WaveGraphCatalogEntry> buildWaveGraphCatalog()
{
    struct Row {
        int id;
        const char* title;
        const char* yUnits;
    };
    // Every waveform graph is plotted against linear time with no y label.
    static const Row rows[] = {
        {2, "Inductor voltage vs time", "V"},
        {3, "Output filter inductor voltage vs time", "V"},
        {4, "Bridges differential voltages vs time", "V"},
        {5, "Rectified line voltage", "V"},
        {6, "Inductor and Diode current vs time", "A"},
        {7, "Output filter inductor current vs time", "A"},
        {8, "Inductor current vs time", "A"},
        {9, "Output voltage vs time", "V"},
        {10, "Bridge 2 output voltage vs time", "V"},
        {11, "Output current vs time", "A"},
        {12, "Primary and secondary voltage of transformer vs time", "V"},
        {13, "Diode current vs time", "A"},
        {14, "Leakage inductor current vs time", "A"},
        {15, "Primary winding current vs time", "A"},
        {16, "Magnetizing voltage vs time", "V"},
        {17, "Magnetizing current vs time", "A"},
        {18, "Secondary winding current vs time", "A"},
        {19, "To-the-load current vs time", "A"},
        {20, "Drain-to-source voltage of Q1 vs time", "V"},
        {21, "Drain current of Q1 vs time", "A"},
        {22, "Drain-to-source voltage of Q5 vs time", "V"},
        {23, "Drain current of Q5 vs time", "A"},
        {24, "Carrier and modulating signals vs time", "V"},
        {25, "Vc, Vcr, Vsensed vs time", "V"},
        {26, "Vc, Vcr, Vsensed, VsiL vs time", "V"},
        {27, "Line current vs time", "A"},
        {28, "Timing Diagram", ""},
        {29, "PWM", ""},
        {30, "Phase shift", ""},
        {31, "External compensator output", "V"},
        {32, "PWM", ""},
        {33, "Oscillator ramp and Internal compensator output vs time", "V"},
        {34, "Reference Theta", "rad"},
        {35, "Estimated Theta", "rad"},
        {36, "Step Response", "V"},
    };
    std::map<int, WaveGraphCatalogEntry> catalog;
    for (const Row& r : rows) catalog.insert({r.id, {r.title, "Time (sec)", false, "sec", "", r.yUnits}});
    return catalog;
}

} // namespace

std::map<int, FunctionCatalogEntry>& FunctionCatalog()
{
    static std::map<int, FunctionCatalogEntry> catalog = buildFunctionCatalog();
    return catalog;
}

std::map<int, WaveGraphCatalogEntry>& WaveGraphCatalog()
{
    static std::map<int, WaveGraphCatalogEntry> catalog = buildWaveGraphCatalog();
    return catalog;
}

CString GetFunctionSymbol(int id) { return FunctionCatalog()[id].symbol; }
COLORREF GetFunctionColor(int id) { return FunctionCatalog()[id].colour; }
int GetFunctionAttribute(int id) { return FunctionCatalog()[id].lineType; }
CString GetFunctionCaption(int id) { return FunctionCatalog()[id].caption; }
bool GetFunctionFlag(int id) { return FunctionCatalog()[id].flag; }

CString GetWaveGraphTitle(int id) { return WaveGraphCatalog()[id].title; }
CString GetWaveGraphXLabel(int id) { return WaveGraphCatalog()[id].xLabel; }
bool GetWaveGraphFlag(int id) { return WaveGraphCatalog()[id].logX; }
CString GetWaveGraphXUnits(int id) { return WaveGraphCatalog()[id].xUnits; }
CString GetWaveGraphYLabel(int id) { return WaveGraphCatalog()[id].yLabel; }
CString GetWaveGraphYUnits(int id) { return WaveGraphCatalog()[id].yUnits; }

bool IsLoopFunctionId(int id) { return id > 38; }
