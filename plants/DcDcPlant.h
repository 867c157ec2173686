#pragma once
// What the fifteen buck, boost and buck-boost plants share across their classes: the voltage-family
// input list, operating-point table and checks, the steady-state operating points of the three
// topologies when Po and Vo are the inputs, the waveform quantities of each topology, the choice
// between the inductor-current and diode-current Fourier routines, and the outer-loop function
// of a loop fed through the load.
#include "plants/ParaTransfe.h"
#include "plants/Plant.h"

#include <initializer_list>
#include <vector>

namespace dcdc {

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

enum class Topology { Buck, Boost, BuckBoost };
// Which current the output-voltage waveform or the compensator ripple is built from: the
// inductor current (rises during the on-interval, falls during the off-interval) or the diode
// current (zero during the on-interval, falls during the off-interval).
enum class Shape { Inductor, Diode };

// Input-error codes.
constexpr int kVinZero = 3;
constexpr int kInductanceZero = 4;
constexpr int kResistanceZero = 7;
constexpr int kPoZero = 8;
constexpr int kFrequencyZero = 9;
constexpr int kIlZero = 10;
constexpr int kIoZero = 11;
constexpr int kVoZero = 12;
constexpr int kVinEqualsVo = 19;
constexpr int kVoNotAboveVin = 21;
constexpr int kOutputResistanceZero = 22;
constexpr int kDutyNotBelowOne = 23;
constexpr int kCalculation = 26;

// One input test: when `fails`, {code, index}.
struct Check {
    bool fails;
    int code;
    int index;
};
// The base check (Fsw of 0, reported at the index of "Fsw(Hz)"), then the first test that fails.
CheckResult CheckInOrder(CPlant& plant, int fswIndex, std::initializer_list<Check> checks);

// "Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Po(W)", "Fsw(Hz)", "Vo(V)".
constexpr int kVoltageFamilyFswIndex = 6;
std::vector<CString> VoltageFamilyInputNames();
std::vector<double*> VoltageFamilyInputPtrs(CPlant& plant);
// "Conduction mode", "Duty cycle", "IL avg(A)", "IL max(A)", "IL min(A)", "Io avg(A)", "R(Ohms)".
std::vector<CString> VoltageFamilyOperatingNames();
std::vector<double> VoltageFamilyOperatingValues(const CPlant& plant);
// "Vin(V)", "RL(Ohms)", "L(H)", "Rc(Ohms)", "C(F)", "Po(W)", "Fsw(Hz)", "Io avg(A)": the plants whose
// loop senses the diode current take Io in place of Vo.
std::vector<CString> DiodeFamilyInputNames();
std::vector<double*> DiodeFamilyInputPtrs(CPlant& plant);
// "Conduction mode", "Duty cycle", "IL avg(A)", "IL max(A)", "IL min(A)", "Vo(V)", "R(Ohms)".
std::vector<CString> DiodeFamilyOperatingNames();
std::vector<double> DiodeFamilyOperatingValues(const CPlant& plant);
// R of 0: {22, 6}; D of 1 or more: {23, 1}, the later hit replacing the earlier.
CheckResult VoltageFamilyCheckOperatingPoint(const CPlant& plant);
// Vin, RL, L, Rc, C, Po, Fsw, Vo with the common test order: Vin, L, Po, Vo of 0.
CheckResult VoltageFamilyCheckInputs(CPlant& plant, std::initializer_list<Check> further);
// Vin, RL, L, Rc, C, Po, Fsw, Io with the common test order: Vin, the Vo that Po and Io give, L,
// Po, Io of 0 (Vo is not an input: a fresh plant and one whose inputs changed are judged by their
// own inputs; without Io there is no Vo to judge, and the Io test reports it).
CheckResult DiodeFamilyCheckInputs(CPlant& plant, std::initializer_list<Check> further);
// A check of D only / of R then D, with the index of "R(Ohms)" in the class's table.
CheckResult CheckResistanceAndDuty(const CPlant& plant, int resistanceIndex);
CheckResult CheckDutyOnly(const CPlant& plant);

// The text column of an operating-point table: the conduction-mode name, then empty entries.
std::vector<CString> OperatingTexts(double mode, int count);

// The conduction mode's share of an operating point at duty cycle D, v being the inductor voltage
// while the switch conducts. Continuous: mode 0 and the current swinging by v·D/(Fsw·L) around IL
// (set IL first). Discontinuous: mode 1, the current rising from 0 to ILmax = v·D/(Fsw·L).
void SetContinuousConduction(CPlant& plant, double D, double v);
void SetDiscontinuousConduction(CPlant& plant, double D, double v);

// The operating point of a voltage-family plant from Vin, L, Fsw, Po and Vo: R, Io, IL, the
// conduction mode, D, ILmax and ILmin.
void BuckOperatingPoint(CPlant& plant);
void BoostOperatingPoint(CPlant& plant);
void BuckBoostOperatingPoint(CPlant& plant);

// Waveform quantities of a topology: inductor voltage in the on- and off-interval, the average
// inductor current from the output side and the peak-to-peak inductor ripple.
double InductorOnVoltage(const CPlant& plant, Topology topology);
double InductorOffVoltage(const CPlant& plant, Topology topology);
double AverageInductorCurrent(const CPlant& plant, Topology topology);
double InductorRipple(const CPlant& plant, Topology topology);

// Cosine and sine coefficient of harmonic n of a current of that shape, by the conduction mode
// (0 continuous; x the rise fraction, y the fall fraction in discontinuous conduction).
double HarmonicCos(const CPlant& plant, Shape shape, int n, double x, double y);
double HarmonicSin(const CPlant& plant, Shape shape, int n, double x, double y);

// x·R·(1 + s·C·Rc)/(1 + s·C·(R + Rc)): a current x feeding the load and output capacitor. 0 when
// the denominator is exactly 0; NaN in both parts when the quotient is not finite.
Complex LoadFedByCurrent(const CPlant& plant, Complex s, Complex x);
// n/d with the same rules.
Complex QuotientOrNaN(Complex n, Complex d);

// The kernels of a plant's model build in both conduction modes.
struct KernelPlan {
    KernelModelSet ccm;
    KernelModelSet dcm;
};
// Runs the plan: G(s) into the coefficient set of the mode, the models-built flag, then every
// function; 1.
int BuildModels(CPlant& plant, const KernelPlan& plan);
// The peak-current-mode build: the functions only.
int BuildFunctions(CPlant& plant, const KernelPlan& plan);

} // namespace dcdc
