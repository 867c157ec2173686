// Least bodies until the formulas and the loss terms are written.
#include "powerstage/Losses.h"
#include "powerstage/OperatingPoint.h"

// These members have the same signatures as those defined in OperatingPoint.cpp, so a program can
// link one of the two sources but not both: each function would be defined twice. A signature
// changed in the header has to be changed in both places.
double OperatingPoint::K(double, double) const { return 0; }
// For the functions that depend on the topology, 0 is also the answer OperatingPoint.cpp gives for
// an id outside the five, so a caller cannot tell the two cases apart by the value.
double OperatingPoint::Duty(double) const { return 0; }
double OperatingPoint::VoltageOn(double) const { return 0; }
double OperatingPoint::VoltageOff(double) const { return 0; }
double OperatingPoint::InductorAvg(double, double) const { return 0; }
double OperatingPoint::SwitchAvg(double, double) const { return 0; }
double OperatingPoint::DiodeAvg(double, double) const { return 0; }
double OperatingPoint::OutputSideAvg(double, double) const { return 0; }
double OperatingPoint::SwitchOffVoltage(double) const { return 0; }
double OperatingPoint::DiodeReverseVoltage(double) const { return 0; }
double OperatingPoint::SwitchPeakVoltage(double, double, double) const { return 0; }
double OperatingPoint::SwitchNominalVoltage(double) const { return 0; }
double OperatingPoint::Ripple(double, double) const { return 0; }
double OperatingPoint::InductorMin(double, double, double) const { return 0; }
double OperatingPoint::InductorMax(double, double, double) const { return 0; }
double OperatingPoint::SwitchVoltageRating(double, double, double, double) const { return 0; }
double OperatingPoint::Diode2ReverseVoltage(double) const { return 0; }
// The constant also replaces the NaN that the real formulas give for a negative radicand, so code
// that tests for NaN takes its ordinary path with these bodies.
double OperatingPoint::DutyDCM(double, double, double) const { return 0; }
double OperatingPoint::Duty2DCM(double, double, double) const { return 0; }
double OperatingPoint::PeakDCM(double, double, double) const { return 0; }
double OperatingPoint::SwitchRms(double, double, double) const { return 0; }
double OperatingPoint::SwitchRmsDCM(double, double, double) const { return 0; }
double OperatingPoint::DiodeRms(double, double, double) const { return 0; }
double OperatingPoint::DiodeRmsDCM(double, double, double) const { return 0; }
double OperatingPoint::CapacitorRms(double, double, double) const { return 0; }
double OperatingPoint::CapacitorRmsDCM(double, double, double) const { return 0; }
double OperatingPoint::FlybackPeak(double, double, double) const { return 0; }
double OperatingPoint::ClampVoltage(double, double, double, double) const { return 0; }
double OperatingPoint::SnubberResistorPower(double, double, double, double) const { return 0; }
double OperatingPoint::SnubberDiodeAvg(double, double, double) const { return 0; }
double OperatingPoint::ResetTime(double, double, double) const { return 0; }
double OperatingPoint::SnubberDiodeRms(double, double, double) const { return 0; }
double OperatingPoint::SnubberDiodeRmsDCM(double, double, double) const { return 0; }
double OperatingPoint::SnubberRms(double, double, double) const { return 0; }
double OperatingPoint::Diode3Avg(double) const { return 0; }
double OperatingPoint::Diode3Rms(double) const { return 0; }
double OperatingPoint::Diode3RmsDCM(double, double, double) const { return 0; }
double OperatingPoint::Diode2Avg(double, double) const { return 0; }
double OperatingPoint::Diode2Rms(double, double, double) const { return 0; }
double OperatingPoint::Diode2RmsDCM(double, double, double) const { return 0; }
// With each amplitude at 0, a sum over harmonics stays 0 however many terms are taken.
double OperatingPoint::InductorHarmonic(int, double, double, double) const { return 0; }
double OperatingPoint::SwitchHarmonic(int, double, double, double) const { return 0; }
double OperatingPoint::SecondaryHarmonic(int, double, double, double) const { return 0; }
double OperatingPoint::PrimaryHarmonic(int, double, double, double) const { return 0; }
double OperatingPoint::SecondaryRampHarmonic(int, double, double, double) const { return 0; }
// A free function, not a member, yet declared in the same header and so needing a body here too.
// The segments pointer is never read, so its value and the count do not matter.
double SegmentsHarmonic(int, double, const WaveSegment*, int) { return 0; }

// Calls none of the other CLosses functions, so running it does not set off the steps below.
int CLosses::Calculate(const LossInputs&) { return 0; }
int CLosses::IsDCM(const LossInputs&, double, double) const { return 0; }
int CLosses::ComputeTerms(const LossInputs&) { return 0; }
int CLosses::ComputeTotals() { return 0; }
double CLosses::SwitchingLoss(const LossInputs&, double, double) const { return 0; }
int CLosses::ExtraDiodeLosses(const LossInputs&, double, double) { return 0; }
// Has no return value and writes no member, so whatever the object held before the call is still
// there afterwards.
void CLosses::InductorLosses(const LossInputs&, double, double) {}
double CLosses::FlybackWindingLoss(const LossInputs&, double, double) const { return 0; }
double CLosses::ForwardWindingLoss(const LossInputs&, double, double) const { return 0; }
// Not const, unlike the two winding-loss functions above, so the class lets it change the object;
// this body changes nothing.
double CLosses::ForwardCoreLoss(const LossInputs&, double, double) { return 0; }
double CLosses::WindingVoltage(const LossInputs&, double, double, double) const { return 0; }
// Separate from OperatingPoint::InductorHarmonic despite the shared name: it takes the loss inputs
// first, and neither calls the other.
double CLosses::InductorHarmonic(const LossInputs&, int, double, double) const { return 0; }
double CLosses::DowellFactor(double, double, double, double) { return 0; }
