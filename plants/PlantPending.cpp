// Bodies that follow with the design record; each answers the inert plant's value until then.
#include "plants/Plant.h"

using Complex = std::complex<double>;

// A value-initialised Complex is 0+0i, so a plant that inherits one of these loop functions
// answers zero for any id, frequency and record. Nothing in the result tells this zero from a
// computed one.
Complex CPlant::EvaluateKind(int, Complex, CDocDat*, CDocDat*) { return {}; }
Complex CPlant::EvalGpFmH(Complex, CDocDat*) { return {}; }
Complex CPlant::EvalUncompensatedLoop(Complex, CDocDat*, CDocDat*) { return {}; }
Complex CPlant::EvalLoopGain(Complex, CDocDat*, CDocDat*) { return {}; }
Complex CPlant::EvalClosedLoop(Complex, CDocDat*, CDocDat*) { return {}; }
double CPlant::GetPeakCurrent(double, double, const CTrafunci0&) const { return 0.0; }
double CPlant::GetRippleValue(double, double, const CTrafunci0&) const { return 0.0; }
Complex CPlant::EvalPcmcFunc(Complex, const CTrafunci0&) const { return {}; }
double CPlant::GetWaveformPart1(double) { return 0.0; }
double CPlant::GetWaveformPart2(double) { return 0.0; }
double CPlant::GetWaveformPart3(double) { return 0.0; }
// Without a ripple model the steady output is a flat line at m_Vo rather than 0.
// CPlantPhaseShifted replaces this with m_Vo plus a sum of ripple harmonics.
double CPlant::GetSteadyWaveform(double) { return m_Vo; }
void CPlant::FillBodeMatrix(CGraphicsSetData&) {}
// The base offers three loop curves; CPlantVoltage repeats these ids and adds 42, 43 and 47, so a
// change to the common three has to be made in both lists.
std::vector<int> CPlant::GetLoopCurveIds() { return {39, 40, 41}; }
// The output vectors are neither resized nor written, so the caller gets back whatever it passed
// in.
void CPlant::GetBode(int, const std::vector<double>&, std::vector<double>&, std::vector<double>&, CDocDat*, CDocDat*) {}
void CPlant::GetTimeBase(std::vector<double>&) {}
CurveMap CPlant::GetGraphSet17() { return {}; }
CurveMap CPlant::GetGraphSet18() { return {}; }
CurveMap CPlant::GetGraphSet19() { return {}; }
CurveMap CPlant::GetGraphSet23() { return {}; }
CurveMap CPlant::GetGraphSet24() { return {}; }
CurveMap CPlant::GetGraphSet25() { return {}; }
CurveMap CPlant::GetGraphSet26() { return {}; }
// CPlantPhaseShifted::FillWaveform hands each id other than 65 to this body, which leaves y as the
// caller passed it, size included.
void CPlant::FillWaveform(int, const std::vector<double>&, std::vector<double>&, CGraphicsSetData*) {}
void CPlant::FillWaveformWithDesign(int, const std::vector<double>&, std::vector<double>&, CDocDat*, CDocDat*) {}
void CPlant::FillTransients(CGraphicsSetData&, CDocDat*, CDocDat*) {}
// The three reference arguments stay unwritten, so a caller must give them values before the call
// if it reads them afterwards.
int CPlant::GetTransientSettings(double&, int&, double&, CDocDat*, CDocDat*) { return 0; }

Complex CPlantSingleLoop::Evaluate(double, double) const { return {}; }
Complex CPlantSingleLoop::EvalUncompensatedLoop(Complex, CDocDat*, CDocDat*) { return {}; }
Complex CPlantSingleLoop::EvalLoopGain(Complex, CDocDat*, CDocDat*) { return {}; }
Complex CPlantSingleLoop::EvalClosedLoop(Complex, CDocDat*, CDocDat*) { return {}; }
double CPlantSingleLoop::GetModelValue64(int, double, CDocDat*, CDocDat*) { return 0.0; }
double CPlantSingleLoop::Filter67(double, CDocDat*) { return 0.0; }
CString CPlantSingleLoop::GetStructureTemplateName() const { return CString("Single"); }
int CPlantSingleLoop::GetTimeRangeMode() const { return 0; }
bool CPlantSingleLoop::IsSingleLoop() const { return true; }
double CPlantSingleLoop::GetSignal0(double, CDocDat*) { return 0.0; }
double CPlantSingleLoop::GetCurrentWave(double, CDocDat*) { return 0.0; }
double CPlantSingleLoop::GetCarrier(double, CDocDat*) { return 0.0; }
double CPlantSingleLoop::GetModulatingSignal(double, CDocDat*) { return 0.0; }
double CPlantSingleLoop::GetPwmOutput(double, CDocDat*) { return 0.0; }
Complex CPlantSingleLoop::GetControlToOutput(Complex s) { return m_CFunS0.getValue(s.real(), s.imag()); }
double CPlantSingleLoop::GetDpwmOutput(double, CDocDat*) { return 0.0; }

Complex CPlantVoltage::EvaluateKind(int, Complex, CDocDat*, CDocDat*) { return {}; }
// The swapped first two parameters make this a separate overload from the one above. Overriding
// one does not change the other, so a plant that needs both must define both.
Complex CPlantVoltage::EvaluateKind(Complex, int, CDocDat*, CDocDat*) { return {}; }
std::vector<int> CPlantVoltage::GetLoopCurveIds() { return {39, 40, 41, 42, 43, 47}; }
bool CPlantVoltage::IsVoltageLoop() const { return true; }
bool CPlantVoltage::IsFlag76() const { return true; }
CString CPlantVoltage::GetControlledMagnitudeName() const { return CString("Vo(V)"); }
// The three voltage-plant responses come from stored functions: m_CFunS0 for control, m_CFunS1
// here and m_CFunS2 for the output impedance. CPlantPhaseShifted bypasses them and works out its
// responses from its own operating point.
Complex CPlantVoltage::GetAudiosusceptibility(Complex s) { return m_CFunS1.getValue(s.real(), s.imag()); }
Complex CPlantVoltage::GetOutputImpedance(Complex s) { return m_CFunS2.getValue(s.real(), s.imag()); }
Complex CPlantVoltage::CalcClosedLoopZi(Complex, CDocDat*, CDocDat*) { return {}; }
Complex CPlantVoltage::GetControlToOutput(Complex s) { return m_CFunS0.getValue(s.real(), s.imag()); }
