// The simulator's transfer file: what the simulator is told about the export (which schematic,
// which parameter file, the converter and its elements, what it is to take over and in which
// form the regulator comes). The simulator reads the keys by their exact text.
#include "document/CtrolDoc.h"
#include "document/ReportValues.h"
#include "document/ZeltTexts.h"

#include "plants/Plant.h"

namespace {

constexpr const char* kCrLf = "\r\n";

bool IsDigitalCompensatorType(int c) { return c == 56 || c == 57 || c == 87; }

} // namespace

void CCtrolDoc::AddTransferFileHeader(CString& text, const CString& schematicPath, const CString& paramPath)
{
    CString header;
    AddFileHeader(header);
    // The transfer file's own second line ends with a full stop.
    header.Replace("//   This file was created by Dravoline\r\n", "//   This file was created by Dravoline.\r\n");
    text = header;
    text += CString("DRAVOLINE TO ZELT TRANSFER FILE, VERSION 5") + kCrLf;
    text += "Schematic file path = " + schematicPath + kCrLf;
    text += "Parameters file path = " + paramPath + kCrLf;
}

void CCtrolDoc::AddConverterType(CString& text)
{
    const char* name = "Unknown";
    switch (GetUserPlantKind()) {
    case 2001: name = "Generic control topology (Voltage Mode)"; break;
    case 2002: name = "Generic control topology (Current Mode)"; break;
    case 2005: name = "Txt file (Voltage Mode)"; break;
    case 2006: name = "Txt file (Current Mode)"; break;
    case 2007: name = "Generic control system"; break;
    case -1:
        switch (m_designType) {
        case kDesignSingleLoop:
        case kDesignDoubleLoop: name = "DC_DC"; break;
        case kDesignPfc: name = "PFC"; break;
        case kDesignThreePhasePfc: name = "Three_Phase_PFC_Boost"; break;
        case kDesignPeakCurrentMode: name = "PCMC"; break;
        default: break;
        }
        break;
    default: break;
    }
    text += CString("Converter type = ") + name + kCrLf;
}

void CCtrolDoc::AddGetOptions(CString& text, int getMode)
{
    text += "Get = ";
    if (getMode == 0) text += "Regulator and parameters";
    else if (getMode == 1) text += "Only parameters";
    text += kCrLf;
    if (GetUserPlantKind() == -1) {
        text += CString("Get power stage and sensors = ") + (m_simGetPowerStage ? "Yes" : "No") + kCrLf;
        text += CString("Get initial conditions  = ") + (m_simGetInitialConditions ? "Yes" : "No") + kCrLf;
    }
    // The simulator takes the C-code way's regulator as s-domain coefficients.
    text += "Export option = " + (m_simKeyword == "c_code" ? CString("sdomain") : m_simKeyword) + kCrLf;
}

bool CCtrolDoc::BuildTransferFileText(const CString& schematicPath, const CString& paramPath, CString& text,
                                      int getMode)
{
    const int K = GetUserPlantKind();
    const int T = m_designType;
    const CPlant* plant = GetPlant();
    const CDocDat& first = m_outerRecord;
    AddTransferFileHeader(text, schematicPath, paramPath);
    AddConverterType(text);
    AddGetOptions(text, getMode);
    if (K == -1) text += "Power stage = " + (plant ? plant->GetTypeName() : CString()) + kCrLf;
    if (K != 2007) text += "Outer loop sensor = " + GetSensorComboName(first.m_sensor.m_type) + kCrLf;

    // An embedded divider whose reference lies above the output needs the operating-point
    // resistor to the supply in the simulator's regulator.
    const int c = first.m_compensator.m_type;
    const bool rarToVcc = first.m_sensor.m_type == 19 && plant && zelt_text::IsOutputVoltagePlant(*plant) &&
                          (c == 34 || c == 35 || c == 36) &&
                          report_values::CompensatorReference(first.m_compensator) > plant->GetParamA();
    text += "Outer loop regulator = " + GetRegulatorComboName(c) + (rarToVcc ? "_RARVCC" : "") + kCrLf;
    if (T == kDesignDoubleLoop || T == kDesignPfc) {
        text += "Inner loop sensor = " + GetSensorComboName(m_innerRecord.m_sensor.m_type) + kCrLf;
        text += "Inner loop regulator = " + GetRegulatorComboName(m_innerRecord.m_compensator.m_type) + kCrLf;
    }
    if (T == kDesignPfc) text += "Multiplier type = " + GetMultiplierComboName(first.m_multiplier.m_type) + kCrLf;
    if ((T == kDesignSingleLoop || T == kDesignDoubleLoop) && K == -1)
        text += "Loop type = " + (plant ? plant->GetStructureTemplateName() : CString()) + kCrLf;
    if (IsDigitalCompensatorType(c)) {
        text += "Modulator = " + (plant ? plant->GetDigitalModulatorTemplateName() : CString()) + kCrLf;
    } else if (plant) {
        const CString name = plant->GetModulatorTemplateName();
        if (!name.IsEmpty()) text += "Modulator = " + name + kCrLf;
    }
    return true;
}
