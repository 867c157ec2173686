#include "core/NameTables.h"

#include "core/MetaFunci.h"
#include "libs/nimbrel/Nimbrel.h"

#include <initializer_list>
#include <utility>

namespace {

using NameList = std::initializer_list<std::pair<const int, CString>>;

std::map<int, CString> buildRegulatorNames()
{
    return std::map<int, CString>(NameList{
        {4, "Type 3"},
        {17, "Type 2"},
        {30, "PI analog"},
        {31, "Single pole"},
        {34, "Type 2_unatt"},
        {35, "Type 3_unatt"},
        {36, "PI_unatt"},
        {37, "Single pole_unatt"},
        {39, "PI"},
        {56, "PI digital"},
        {57, "PID digital"},
        {86, "Equation"},
        {87, "Equation digital"},
    });
}

std::map<int, CString> buildPlantNames()
{
    // 44 has no plant.
    return std::map<int, CString>(NameList{
        {2, "Txt file (voltage mode controlled)"},
        {3, "Buck (voltage mode controlled)"},
        {5, "Boost (voltage mode controlled)"},
        {6, "Buck (L-current sensed)"},
        {7, "Boost (L-current sensed)"},
        {8, "Boost (diode-current sensed)"},
        {9, "Buck-Boost (voltage mode controlled)"},
        {10, "Buck-Boost (L-current sensed)"},
        {11, "Buck-Boost (diode-current sensed)"},
        {12, "Flyback (voltage mode controlled)"},
        {13, "Flyback (diode-current sensed)"},
        {16, "Equation"},
        {26, "Equation (voltage mode)"},
        {27, "Equation (current mode)"},
        {32, "Forward (voltage mode controlled)"},
        {33, "Forward (L-current sensed)"},
        {38, "Txt file (current mode controlled)"},
        {40, "Buck (LCS_VMC)"},
        {41, "Boost (LCS_VMC)"},
        {42, "Boost (DCS_VMC)"},
        {43, "Buck-Boost (LCS_VMC)"},
        {45, "Flyback (DCS_VMC)"},
        {46, "Forward (LCS_VMC)"},
        {52, "Boost PFC (Resistive load)"},
        {53, "Boost PFC (Constant power load)"},
        {80, "Buck (PCMC)"},
        {81, "Boost (PCMC)"},
        {82, "Buck-Boost (PCMC)"},
        {83, "Flyback (PCMC)"},
        {84, "Forward (PCMC)"},
        {301, "Phase Shifted Full Bridge (VMC RL)"},
        {302, "Phase Shifted Dual Active Bridge (VMC RL - V1 to V2)"},
        {303, "Phase Shifted Dual Active Bridge (VMC ERL - V1 to V2)"},
        {304, "Phase Shifted Dual Active Bridge (CS ERL - V1 to V2)"},
    });
}

std::map<int, CString> buildSensorNames()
{
    return std::map<int, CString>(NameList{
        {18, "Voltage divider"},
        {19, "Embedded V.div."},
        {20, "Current sensor"},
        {21, "Hall effect sensor"},
        {50, "Isolated V.sensor"},
        {70, "Resistive sensor"},
        {73, "Resistive sensor (PCMC)"},
        {85, "Equation"},
    });
}

// Appends "(z)" to the name of an equation element of one of `equationKinds` whose equation
// uses z. Other kinds never get it, whatever their equation text holds.
CString markZ(CString name, const CMetaFunci& element, std::initializer_list<int> equationKinds)
{
    for (int kind : equationKinds) {
        if (element.m_type == kind) {
            if (IsEquationOnZ(element.m_equation) != 0) name += "(z)";
            break;
        }
    }
    return name;
}

} // namespace

std::map<int, CString>& RegulatorNames()
{
    static std::map<int, CString> names = buildRegulatorNames();
    return names;
}

std::map<int, CString>& MultiplierNames()
{
    static std::map<int, CString> names(NameList{{61, "Multiplier"}, {62, "UC3854A Multiplier"}});
    return names;
}

std::map<int, CString>& PlantNames()
{
    static std::map<int, CString> names = buildPlantNames();
    return names;
}

std::map<int, CString>& SensorNames()
{
    static std::map<int, CString> names = buildSensorNames();
    return names;
}

CString GetRegulatorName(int typeId) { return RegulatorNames()[typeId]; }
CString GetMultiplierName(int typeId) { return MultiplierNames()[typeId]; }
CString GetPlantName(int typeId) { return PlantNames()[typeId]; }
CString GetSensorName(int typeId) { return SensorNames()[typeId]; }

CString GetPlantDisplayName(int typeId)
{
    // The codes of the double-loop and peak-current-mode plants: LCS and DCS an inner loop on
    // the inductor's or the diode's current (under the outer voltage loop, VMC, which every plant
    // of the double-loop dialog has), PCMC peak current mode.
    static const std::map<int, CString> kWrittenOut(NameList{
        {40, "Buck (L-current loop)"},
        {41, "Boost (L-current loop)"},
        {42, "Boost (diode-current loop)"},
        {43, "Buck-Boost (L-current loop)"},
        {45, "Flyback (diode-current loop)"},
        {46, "Forward (L-current loop)"},
        {80, "Buck (peak current mode)"},
        {81, "Boost (peak current mode)"},
        {82, "Buck-Boost (peak current mode)"},
        {83, "Flyback (peak current mode)"},
        {84, "Forward (peak current mode)"},
    });
    const auto found = kWrittenOut.find(typeId);
    return found != kWrittenOut.end() ? found->second : GetPlantName(typeId);
}

CString GetRegulatorName(const CMetaFunci& element)
{
    return markZ(GetRegulatorName(element.m_type), element, {86, 87});
}

CString GetPlantName(const CMetaFunci& element)
{
    return markZ(GetPlantName(element.m_type), element, {16, 26, 27});
}

CString GetSensorName(const CMetaFunci& element) { return markZ(GetSensorName(element.m_type), element, {85}); }
