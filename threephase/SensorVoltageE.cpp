/*
 * Models the grid voltage sensor as a constant gain that does not depend on frequency. In a
 * digital design the gain is multiplied by the ADC's counts per volt and, with unity gain feedback
 * on, by the reciprocal of the whole product. The owner's analog/digital state is asked on every
 * query and decides which inputs, check box, picture and report lines appear. Values hidden in an
 * analog design stay stored, and changes are announced through events after the new value is in
 * place.
 */
#include "threephase/SensorVoltageE.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Archive.h"

#include <cmath>
#include <cstdint>

namespace {

const char kRule[] = "--------------------------------------------";

CString Line(const char* label, double value) { return CString(label) + NumbToElect(value, true) + "\r\n"; }
// A line of the C code, which the circuit simulator reads: its numbers keep the form they always had.
CString CodeLine(const CString& label, double value)
{
    return label + NumbToElectForFiles(value, true) + "\r\n";
}

} // namespace

CSensorVoltageE::CSensorVoltageE(int type, CConverter* owner) : CEntity(type, owner)
{
    // Switching analog/digital changes the dialog's rows and the Bode curve, never a value.
    Observe(0, entity_event::kDigitalChanged, {71, 24});
}

void CSensorVoltageE::AssignFrom(const CEntity& other)
{
    CEntity::AssignFrom(other);
    if (const auto* same = dynamic_cast<const CSensorVoltageE*>(&other)) m_fields = same->m_fields;
}

// A block without an owner counts as analog.
bool CSensorVoltageE::IsDigital() const { return GetOwner() && GetOwner()->IsDigital(); }

CString CSensorVoltageE::GetName() { return "Grid Voltage Sensor"; }

int CSensorVoltageE::GetPictureId()
{
    // The unity gain flag is not looked at in an analog design, even if it is still set.
    if (!IsDigital()) return 766;
    return m_fields.unityGain ? 764 : 765;
}

void CSensorVoltageE::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The flag is stored as one byte after the four values; on loading, any nonzero byte means
        // on.
        ar << m_fields.kes << m_fields.vmin << m_fields.vmax << m_fields.nbits
           << std::uint8_t(m_fields.unityGain ? 1 : 0);
    } else {
        // Read into a copy: a short record leaves the block as it was.
        Fields read;
        std::uint8_t flag = 0;
        ar >> read.kes >> read.vmin >> read.vmax >> read.nbits >> flag;
        read.unityGain = flag != 0;
        m_fields = read;
    }
}

void CSensorVoltageE::NotifyInputsChanged() { Notify(std::vector<int>{23, 24}); }

int CSensorVoltageE::GetHelpId() { return 50; }

// Counts per volt: with 12 bits over 0 to 3.3 V this is 4095 / 3.3, about 1240.9. vmax must differ
// from vmin, since their difference is the divisor.
double CSensorVoltageE::GetAdcGain() const
{
    return (std::pow(2.0, m_fields.nbits) - 1.0) / (m_fields.vmax - m_fields.vmin);
}

// Reciprocal of the sensor gain times the ADC gain: about 0.000806 for kes = 1 and the default ADC
// values. kes must not be zero.
double CSensorVoltageE::GetKunity() const { return (1.0 / m_fields.kes) * (1.0 / GetAdcGain()); }

CGraphicInterface::Complex CSensorVoltageE::Evaluate(Complex)
{
    if (!IsDigital()) return {m_fields.kes, 0.0};
    double h = m_fields.kes * GetAdcGain();
    // The product comes out as 1, apart from rounding, whatever the gain and the ADC range are.
    if (m_fields.unityGain) h *= GetKunity();
    return {h, 0.0};
}

void CSensorVoltageE::SetUnityGainFeedback(bool on)
{
    m_fields.unityGain = on;
    Notify(std::vector<int>{22, 24});
}

CString CSensorVoltageE::GetReport()
{
    CString r = CString("\r\nGrid Voltage Sensor\r\n") + kRule + "\r\n\r\n";
    r += Line("\tGain\t\t= ", m_fields.kes);
    if (IsDigital()) {
        r += Line("\tVmin (V)\t= ", m_fields.vmin);
        r += Line("\tVmax (V)\t= ", m_fields.vmax);
        r += Line("\tNbits\t\t= ", m_fields.nbits);
    }
    return r;
}

CString CSensorVoltageE::GetReportDetails()
{
    // The inverse gain matters only when unity gain feedback acts, so otherwise the details are
    // empty and carry no heading either. The C code writes Kunity under the same condition.
    if (!IsDigital() || !m_fields.unityGain) return CString();
    return CString("\r\nGrid Voltage Sensor\r\n") + kRule + "\r\n\r\n" + Line("\tInverse gain\t= ", GetKunity());
}

CString CSensorVoltageE::GetCCodeBlock()
{
    CString r = CString("// Grid Voltage Sensor\r\n") + CodeLine("Gain_e = ", m_fields.kes);
    if (IsDigital() && m_fields.unityGain) r += CodeLine("Kunity = ", GetKunity());
    return r;
}

CString CSensorVoltageE::GetPythonBlock(CString)
{
    CString gain;
    // %e writes six decimals and an exponent, so a gain of 1 becomes Gain_e = 1.000000e+00.
    gain.Format("Gain_e = %e", m_fields.kes);
    return CString("#Grid Voltage sensor parameters\r\n") + gain + "\r\n\r\n";
}

std::vector<CString> CSensorVoltageE::GetInputNames()
{
    if (!IsDigital()) return {"Kes:Gain"};
    return {"Kes:Gain", "Vmin (V)", "Vmax (V)", "Nbits"};
}

std::vector<double*> CSensorVoltageE::GetInputPtrs()
{
    if (!IsDigital()) return {&m_fields.kes};
    // The pointers must keep the order of the input names, as each label describes the value at
    // its own position.
    return GetAllValuePtrs();
}

// Lists all four defaults even in an analog design, in the order of GetAllValuePtrs rather than of
// the visible inputs.
std::vector<double> CSensorVoltageE::GetDefaultValues() { return {1.0, 0.0, 3.3, 12.0}; }

std::vector<double*> CSensorVoltageE::GetAllValuePtrs()
{
    return {&m_fields.kes, &m_fields.vmin, &m_fields.vmax, &m_fields.nbits};
}

int CSensorVoltageE::GetPictureCount() { return 3; }

std::map<int, CString> CSensorVoltageE::GetCheckOptions() { return {{kCheckUnityGain, "Unity Gain Feedback"}}; }

std::vector<int> CSensorVoltageE::GetCheckIds()
{
    if (!IsDigital()) return {};
    return {kCheckUnityGain};
}

std::map<int, bool> CSensorVoltageE::GetCheckStates() { return {{kCheckUnityGain, m_fields.unityGain}}; }

std::vector<int> CSensorVoltageE::GetCurveIds() { return {kCurveHe}; }

CGraphicInterface::Complex CSensorVoltageE::EvaluateCurve(int functionId, Complex s)
{
    // An id other than this sensor's own curve gives zero.
    return functionId == kCurveHe ? Evaluate(s) : Complex(0.0, 0.0);
}
