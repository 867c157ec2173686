// CPlantCurrent, CPlantCurrentLS, CPlantCurrentDS: the closed loops of a plant whose single loop
// controls a current of the power stage, and the levels of its step transients.
#include "plants/PlantCurrent.h"

#include "core/ComplexDivision.h"
#include "plants/DcDcPlant.h"
#include "plants/PlantContext.h"
#include "plants/SampledLoop.h"

using Complex = std::complex<double>;
using dv::MulPlain;
using namespace plant_context;

namespace {

// The current loop at s: T = K·Fm0·R·Gxd, the modulator taken by its gain at DC.
struct CurrentLoop {
    Complex K, R, Gxd;
    double Fm0 = 0.0;
    // The denominator shared by the closed loops built on this struct. It may come from the
    // sampled loop gain, so it must not be recomputed from the other fields.
    Complex onePlusT;
};

CurrentLoop currentLoop(CPlantCurrent& plant, Complex s, const CDocDat* record)
{
    CurrentLoop l;
    l.K = EvaluateOrZero(plant_context::Sensor(record), s);
    l.R = EvaluateOrZero(plant_context::Compensator(record), s);
    l.Gxd = plant.EvalSensedFromDuty(s);
    // Taken at s = 0 and as a magnitude, so the modulator adds neither sign nor phase to the loop
    // at any frequency.
    l.Fm0 = std::abs(EvaluateOrZero(plant_context::Modulator(record), {0.0, 0.0}));
    // For example K = 0.1, Fm0 = 0.5, R = 20 and Gxd = 10 give T = 10 and a denominator of 11.
    // Without a record the elements are 0, and this product leaves a denominator of 1.
    l.onePlusT = Complex(1.0, 0.0) + MulPlain(MulPlain(l.K * l.Fm0, l.R), l.Gxd);
    // A compensator working on samples closes its loop through the sampled loop gain.
    if (const sampled_loop::Timing t = sampled_loop::LoopTiming(record, plant); t.Sampled())
        l.onePlusT = 1.0 + sampled_loop::LoopGain(t, plant, record, s.imag());
    return l;
}

constexpr int kEquationSensor = 85;
// The equation sensor has no gain of its own: the transient scale takes three quarters.
constexpr double kEquationSensorGain = 0.75;

} // namespace

bool CPlantCurrent::IsCurrentLoop() const { return true; }
bool CPlantCurrent::CanOutputCurrentStep() const { return false; }
double CPlantCurrent::GetModulatingRipple(double t, CDocDat* record) { return GetCompensatorOutputRipple(t, record); }

std::vector<int> CPlantCurrent::GetLoopCurveIds()
{
    std::vector<int> ids = CPlant::GetLoopCurveIds();
    ids.insert(ids.end(), {kClosedLoopSensedFromVin, kClosedLoopInputImpedance});
    if (CanOutputCurrentStep()) ids.push_back(kClosedLoopSensedFromIo);
    return ids;
}

// Only the three common loop functions use otherRecord; the closed loops of this structure depend
// on the loop's own record alone.
Complex CPlantCurrent::EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord)
{
    switch (functionId) {
    case kLoopWithoutCompensator: return EvalUncompensatedLoop(s, record, otherRecord);
    case kLoopGain: return EvalLoopGain(s, record, otherRecord);
    case kClosedLoop: return EvalClosedLoop(s, record, otherRecord);
    case kClosedLoopSensedFromVin: return CalcClosedLoopSensedFromVin(s, record);
    case kClosedLoopInputImpedance: return CalcClosedLoopInputImpedance(s, record);
    case kClosedLoopSensedFromIo: return EvalSensedThird(s, record);
    default: return {0.0, 0.0};
    }
}

// Only the argument order tells this overload from the one above: a leading Complex means a step
// kind, a leading int a function id. An int converts implicitly to Complex, so keep the types of
// both arguments exact at the call.
Complex CPlantCurrent::EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat*)
{
    // This test comes before the switch, so with a digital compensator stepKind is not looked at,
    // not even when it is out of range.
    if (IsDigitalCompensator(TypeOf(plant_context::Compensator(record)))) return EvalReferenceToOutput(s, record);
    switch (stepKind) {
    case 0: return CalcReferenceToCurrent(s, record);
    case 1: return EvalSensedThird(s, record);
    case 2: return CalcClosedLoopSensedFromVin(s, record);
    default: return {0.0, 0.0};
    }
}

Complex CPlantCurrent::EvalSensedFromVin(Complex s) { return m_CFunS3.getValue(s.real(), s.imag()); }
Complex CPlantCurrent::EvalSensedFromDuty(Complex s) { return m_CFunS5.getValue(s.real(), s.imag()); }
// GiLio/(1 + T), T = K·R·|Fm(0)|·GiLd: the inductor current's answer to an output-current step
// with the current loop closed.
Complex CPlantCurrent::EvalSensedThird(Complex s, CDocDat* record)
{
    // The test must come before CFunS4 is read, since a plant without this step may have no kernel
    // there, as in the plan of CPlantBuckCurrent.
    if (!CanOutputCurrentStep()) return {0.0, 0.0};
    const Complex K = EvaluateOrZero(plant_context::Sensor(record), s);
    const Complex R = EvaluateOrZero(plant_context::Compensator(record), s);
    const double Fm0 = std::abs(EvaluateOrZero(plant_context::Modulator(record), {0.0, 0.0}));
    // The loop product is formed here and not through currentLoop, so a change to how T is
    // composed has to be made in both places.
    const Complex T = dv::MulPlain(dv::MulPlain(K, R) * Fm0, m_CFunS5.getValue(s.real(), s.imag()));
    return dcdc::QuotientOrNaN(m_CFunS4.getValue(s.real(), s.imag()), 1.0 + T);
}

Complex CPlantCurrent::CalcClosedLoopSensedFromVin(Complex s, CDocDat* record)
{
    const CurrentLoop l = currentLoop(*this, s, record);
    // The loop divides the open-loop response by 1 + T: with T = 10, only one eleventh of the
    // disturbance remains.
    return QuotientOrZero(EvalSensedFromVin(s), l.onePlusT);
}

Complex CPlantCurrent::CalcReferenceToCurrent(Complex s, CDocDat* record)
{
    const CurrentLoop l = currentLoop(*this, s, record);
    // With K = 0.1, Fm0 = 0.5, R = 20 and Gxd = 10, the numerator is 10 * 0.5 * 21 = 105 and the
    // result 105/11 = 9.55. A direct compensator takes R alone, giving 100/11 = 9.09.
    const Complex Rp = IsDirectCompensator(TypeOf(plant_context::Compensator(record))) ? l.R : 1.0 + l.R;
    return QuotientOrZero(MulPlain(l.Gxd * l.Fm0, Rp), l.onePlusT);
}

Complex CPlantCurrent::CalcDutyFromVin(Complex s, CDocDat* record)
{
    const CurrentLoop l = currentLoop(*this, s, record);
    // Follows from d = -Fm0 R K x and x = Gxvi v + Gxd d, solved for d/v. The minus sign makes the
    // duty cycle fall when a higher input voltage raises the sensed current. With the gains R =
    // 20, Fm0 = 0.5, K = 0.1, Gxvi = 0.2 and T = 10, the result is -0.2/11 = -0.018.
    return QuotientOrZero(-MulPlain(MulPlain(l.R * l.Fm0, l.K), EvalSensedFromVin(s)), l.onePlusT);
}

// The input admittance with the loop closed: the duty cycle answers the input voltage through the
// loop (Dv) and the topology's input-current functions combine it with the output's response.
Complex CPlantCurrent::CalcClosedLoopInputImpedance(Complex s, CDocDat* record)
{
    const Complex Dv = CalcDutyFromVin(s, record);
    const Complex Gvd = m_CFunS0.getValue(s.real(), s.imag());
    const Complex Gvv = m_CFunS1.getValue(s.real(), s.imag());
    // The input voltage reaches the output along two paths: directly through Gvv, and through the
    // duty cycle that the loop moves in response.
    const Complex GvvClosed = Gvv + MulPlain(Gvd, Dv);
    // The output-voltage term is subtracted, so a topology's EvalInputCurrentPerOutputVoltage has
    // to follow that sign convention.
    const Complex Y = MulPlain(EvalInputCurrentPerDuty(s, plant_context::Sensor(record)), Dv) -
                      MulPlain(EvalInputCurrentPerOutputVoltage(s), GvvClosed) + EvalInputCurrentPerInputVoltage(s);
    // The impedance is the reciprocal of the admittance; an admittance of exactly 0 is reported as
    // 0, not as infinity.
    return QuotientOrZero({1.0, 0.0}, Y);
}

double CPlantCurrent::SensorGain(const CDocDat* record)
{
    const CMetaFunci* sensor = plant_context::Sensor(record);
    if (!sensor) return 0.0;
    if (sensor->m_type == kEquationSensor) return kEquationSensorGain;
    return sensor->m_poly[2][CMetaFunci::kPolyLength - 1]; // the s^0 numerator coefficient
}

// --- Inductor current ----------------------------------------------------------------------------

bool CPlantCurrentLS::IsCurrentLS() const { return true; }
CString CPlantCurrentLS::GetControlledMagnitudeName() const { return CString("IL(A)"); }
double CPlantCurrentLS::GetSensedCurrent() const { return m_IL; }
CString CPlantCurrentLS::GetOperatingValueLabel() const { return CString("IL for "); }

// Kind 0 scales by the sensor's output at the operating point: 4 A with a gain of 0.75 gives 3.
// Kinds 1 and 2 scale by the full Io or Vin, and by 0 when which is 1. An unknown kind returns -1,
// which is no valid scale.
double CPlantCurrentLS::GetStepScale(int which, int stepKind, CDocDat* record, CDocDat*)
{
    switch (stepKind) {
    case 0: return m_IL * SensorGain(record);
    case 1: return which == 1 ? 0.0 : m_Io;
    case 2: return which == 1 ? 0.0 : m_Vin;
    default: return -1.0;
    }
}

double CPlantCurrentLS::GetStepStartLevel(int stepKind, CDocDat*, CDocDat*)
{
    return (stepKind >= 0 && stepKind <= 2) ? m_IL : -1.0;
}

// A plant that leaves CFunS4 empty has to override this list, as CPlantBuckCurrent does.
std::vector<int> CPlantCurrentLS::GetCurveIds() { return {1, 4, 5}; }

Complex CPlantCurrentLS::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 4: return m_CFunS3.getValue(s.real(), s.imag());
    case 5: return m_CFunS4.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}

// --- Diode current -------------------------------------------------------------------------------

bool CPlantCurrentDS::IsCurrentDS() const { return true; }
CString CPlantCurrentDS::GetControlledMagnitudeName() const { return CString("ID(A)"); }
double CPlantCurrentDS::GetSensedCurrent() const { return m_Io; }
CString CPlantCurrentDS::GetOperatingValueLabel() const { return CString("ID for "); }

// The diode current cannot be stepped by the output current: that transient is unavailable.
double CPlantCurrentDS::GetStepScale(int which, int stepKind, CDocDat* record, CDocDat*)
{
    switch (stepKind) {
    case 0: return m_Io * SensorGain(record);
    case 1: return which == 1 ? 0.0 : -1.0;
    case 2: return which == 1 ? 0.0 : m_Vin;
    default: return -1.0;
    }
}

// Kind 1 returns -1 here as well, in step with GetStepScale, because the output-current step does
// not exist for the diode current.
double CPlantCurrentDS::GetStepStartLevel(int stepKind, CDocDat*, CDocDat*)
{
    return (stepKind == 0 || stepKind == 2) ? m_Io : -1.0;
}

// Curve 6 reads CFunS3, the same slot as curve 4 of the inductor current. The slot holds the
// response of whichever current is sensed, which lets EvalSensedFromVin serve both classes.
std::vector<int> CPlantCurrentDS::GetCurveIds() { return {1, 6}; }

Complex CPlantCurrentDS::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case 1: return Evaluate(s.real(), s.imag());
    case 6: return m_CFunS3.getValue(s.real(), s.imag());
    default: return {0.0, 0.0};
    }
}
