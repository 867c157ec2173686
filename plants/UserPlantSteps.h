#pragma once
// What the equation plants and the tabulated plants share: the response read from the element's
// sample table, and the reference step, whose scale and response depend only on whether the
// plant's output is a voltage (Vo) or a current (the average inductor current IL, called Ix).
#include <complex>

class CDocDat;
class CPlant;

namespace user_plant {

// The one curve a user plant offers: the plant transfer function G.
constexpr int kPlantCurve = 1;
// Time-range mode of the step responses: the characteristic frequency found in the table.
constexpr int kTableTimeRange = 2;

// The tabulated response at Im(s), magnitude·(cos φ + j·sin φ); 0 without samples.
std::complex<double> TabulatedResponse(const CPlant& plant, std::complex<double> s);

// TabulatedResponse at s = j·w[i] for the n angular frequencies w, into out.
void TabulatedResponseOnAxis(const CPlant& plant, const double* w, int n, std::complex<double>* out);
// The user plant's curves at s = j·w[i]: kPlantCurve by TabulatedResponseOnAxis, 0 for any other id.
void CurveOnAxis(const CPlant& plant, int functionId, const double* w, int n, std::complex<double>* out);

// Reference-step response of a voltage-output plant: by the loop's sensor type.
std::complex<double> VoltageStepResponse(const CPlant& plant, std::complex<double> s, CDocDat* record);
// Reference-step response of a current-output plant.
std::complex<double> CurrentStepResponse(const CPlant& plant, std::complex<double> s, CDocDat* record);
// The two at s = j·w[i] for the n angular frequencies w, into out, to the bit.
void VoltageStepResponseOnAxis(const CPlant& plant, const double* w, int n, std::complex<double>* out,
                               CDocDat* record);
void CurrentStepResponseOnAxis(const CPlant& plant, const double* w, int n, std::complex<double>* out,
                               CDocDat* record);
// Size of the reference step of a voltage-output plant: the loop's reference voltage.
double VoltageStepSize(const CPlant& plant, CDocDat* record);
// Size of the reference step of a current-output plant: the sensor's DC gain times IL; with the
// equation sensor, which has no gain of its own, three quarters of IL. 0 without a sensor.
double CurrentStepSize(const CPlant& plant, CDocDat* record);

} // namespace user_plant
