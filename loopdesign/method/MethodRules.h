#pragma once
// The rules of the method panel that need no window: where its sliders stand for a value and
// what value a slider position gives, the checks of its edit texts, the texts of its warnings and
// the colours the map's status line takes for them, and the two PFC estimates (the output voltage
// a single-pole voltage compensator settles at, and the phase of the line current that shows
// zero-cross distortion).
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <array>
#include <complex>

namespace method {

// "No value" in the result fields of a failed design.
constexpr double kNoValue = -51235.895;
// What the zero-cross estimate answers when it does not apply.
constexpr double kNoEstimate = 123456.7;

// Slider ranges: cross frequency and phase margin 0..10000, K plus 100..1000, Kp and Ti 0..100.
constexpr int kFcPositions = 10000;
constexpr int kPhMPositions = 10000;
constexpr int kRangePositions = 100;

// Warning colours (COLORREF) of the status line and of the panel's edits.
constexpr COLORREF kWarningRed = 0x6464FF;
constexpr COLORREF kUnstableColour = 0x9696FF;
constexpr COLORREF kDividerColour = 0xB4B4EB;
// Shaded bands of the solution map: below the lower shading frequency, above the inner loop's
// cross frequency, above the switching frequency.
constexpr COLORREF kShadingLow = 0x9696FF;
constexpr COLORREF kShadingInner = 0xB4B4FF;
constexpr COLORREF kShadingFsw = 0x96F2FF;

// The compensator kinds by how the panel treats them.
bool HasKMethods(int type);      // 4, 17, 34, 35: K, K plus and manual placement
bool IsPairedType2(int type);    // 17, 34: one zero and one pole, their partners kept equal
bool IsPiKind(int type);         // 30, 36, 39
bool IsSinglePoleKind(int type); // 31, 37
bool IsEquationKind(int type);   // 86, 87
// The kinds whose phase margin method 0 reads (all but the digital PI and PID).
bool ReadsPhaseMarginOnK(int type);

// Cross-frequency slider: logarithmic over the study range; 0 when fc, fmin or fmax is not
// positive or the range is a single point.
int FcSliderPosition(double fc, double fmin, double fmax);
// 10000 Hz when the position is past the end or the range is not positive.
double FcFromSliderPosition(int position, double fmin, double fmax);
// Phase-margin slider: linear over 0..360 degrees.
int PhMSliderPosition(double phM);
double PhMFromSliderPosition(int position);
// Kp and Ti sliders: linear over their range, 0 below it, 100 above. A range of one point holds
// its only value at position 0 (the division would be 0/0).
int RangeSliderPosition(double value, double minimum, double maximum);
// Widens a range to hold the value. A range of one point becomes 0..1 for 0, else value/10 to
// value·10.
void AdjustRange(double value, double& minimum, double& maximum);

// The edit texts the panel checks before a calculation.
struct MethodTexts {
    CString fc, phM;
    CString fz1, fz2, fp1, fp2, fi;
};
// The message of the first invalid text of the tab (0, 1: fc and PhM; 2: the five manual
// frequencies), empty when all are valid or for any other tab. Each message names the field and
// the one range its value must lie in, the range every other message about that field gives:
// `fsw` is the switching frequency of the loop (0 when not known), half of which no cross
// frequency reaches.
CString ValidateMethodTexts(int tab, const MethodTexts& texts, double fsw);
// The ranges of the fields: a cross frequency above 0 Hz and up to 100 GHz (and below half the
// switching frequency, which the panel checks apart), a manual zero, pole or integrator frequency
// from 0.00001 Hz to 1 GHz, a phase margin from 0 to 360 degrees.
bool FrequencyInRange(double f);
bool ManualFrequencyInRange(double f);
bool PhaseMarginInRange(double degrees);
// The range a cross frequency's messages give: below half of a known switching frequency, else up
// to 100 GHz.
CString CrossFrequencyRange(double fsw);
// The message for one text, empty when it reads within its range: a cross frequency, a manual
// frequency (named as the message names it), a phase margin.
CString CrossFrequencyTextRefusal(const CString& text, double fsw);
CString ManualFrequencyTextRefusal(const char* name, const CString& text);
CString PhaseMarginTextRefusal(const CString& text);
// The manual frequencies a calculation takes: each within 0.00001 Hz .. 1 GHz.
bool ManualFrequenciesInRange(const std::array<double, 5>& frequencies);
// The order of zeros and poles that has a solution: fz1 <= fz2 <= fp1 <= fp2 (fz1 fz2 fp1 fp2).
bool ManualOrderHasSolution(const std::array<double, 4>& frequencies);

// The line a method panel shows in the place of its tabs when its compensator has no method to
// choose (neither K, K plus, Manual nor a PI or single-pole tuning).
CString NoMethodsLine(bool digital);

// Warning texts.
extern const char* const kTextFrequenciesOutOfRange;
extern const char* const kTextNoCrossing;
extern const char* const kTextUnstable;
extern const char* const kTextSolutionNotFound;
extern const char* const kTextKplusFailed;
extern const char* const kTextManualOrder;
extern const char* const kTextManualSelected;
extern const char* const kTextSaturated;
extern const char* const kTextZeroCross;
extern const char* const kTextVoEstimate;

// A loop sampled by the switching frequency fsw cannot cross over at fsw / 2 or above: the
// averaged models no longer hold there and the compensator gets gains that drive the modulating
// signal far outside the carrier. Empty when fc is below fsw / 2 (or fsw is not known), else the
// warning of the map's status line, with the limit.
CString CrossFrequencyAboveHalfFsw(double fc, double fsw);
// A loop kept as it is (placed by hand, or given) that crosses 0 dB at or above half the switching
// frequency, or half the sampling frequency `frequency` of a sampled loop: the same limit in the
// same words, and where the loop crosses (a crossing of 0: a sampled loop still above 0 dB at the
// end of its curves, half its sampling frequency).
CString CrossingAboveHalfNote(double crossing, double frequency, bool sampled);
// A point picked on the map for which no correct solution comes out: the status line's refusal,
// with the point and why (`why` empty: no reason given), that keeps the previous design.
CString PickedPointRefusal(double fc, double phM, const CString& why = CString());
// The status line of a loop whose closed loop is unstable: the unstable system's text for a
// margin of 0 or less, and in any case how many of the closed loop's poles are unstable.
CString UnstableSystemText(double phM, int unstablePoles);
// The status line of a design run digitally (Design > Digital control) whose loop as it runs is
// unstable though the analog loop it was designed as is not: how many of its closed loop's poles lie
// outside the unit circle, or that it has no finite value somewhere. Shown in the unstable colour.
CString DigitalUnstableText(int unstablePoles, bool finite = true);
// Whether a line of a status text is that one.
bool IsDigitalUnstableLine(const CString& line);
// The same in the few words a pane's title has room for: "unstable as it runs digitally (2 poles)".
CString DigitalUnstableShort(int unstablePoles, bool finite = true);
// The head of the figures of a loop run digitally.
extern const char* const kRunningLoopFiguresHead;
// Whether a status line tells the loop that runs digitally: its instability, or its figures
// (digisweep::LoopFigures).
bool IsRunningLoopLine(const CString& line);
// "Frequency imposed (<fc>Hz) differs from the real one (<f>Hz), so the method used is
// failing.", with " Manual method is recommended." for the kinds that have it.
CString CrossFrequencyMessage(int type, double fc, double found);
// "Voltage divider is dissipating <W> watts" when the two resistors dissipate above 0.25 W,
// else empty.
CString DividerMessage(double watts);

// The status line's background for its text: button face (answered as `buttonFace`) for an
// empty text or "OK", the unstable and divider colours by the text's first nine characters (and
// the unstable colour for a digital loop's instability), red for any other text.
COLORREF StatusLineColour(const CString& text, COLORREF buttonFace);
// A result in engineering notation; empty for the no-value marker and for anything that is not a
// finite number (a figure that does not apply).
CString FigureText(double value);
// The attenuation edit turns red above -10 dB; the phase-margin edit below 10 or above 170
// degrees.
bool AttenuationIsWarning(double dB);
bool PhaseMarginIsWarning(double degrees);
// Help topic of a tab text: "K..." 100, "Kp..." 101, "M..." 102, "P..." 103, "S..." 104; 0 none.
int HelpTopicOfTab(const CString& tabText);

// The output voltage a PFC design with a single-pole voltage compensator settles at.
struct VoEstimateInputs {
    double R1 = 0;   // compensator input resistance
    double Rb = 0;   // lower divider resistance
    double Vref = 0; // reference voltage
    double ks = 1;   // sensor gain
    double R2 = 0;   // compensator feedback resistance
    double Km = 0, Rmo = 0, Rac = 0, kff = 0; // multiplier
    double ki = 0;   // current-sensor gain
    double RL = 0;   // load resistance
};
// False (nothing estimated) when R1, the parallel resistance or Rac is 0. The estimate is the
// positive root of Vo² + w·Vo − c/4 = 0 (not a number for a negative radicand).
bool EstimateOutputVoltage(const VoEstimateInputs& in, double& vest);
// Rb of a compensator that carries its own reference: Vref·R1/(Vset − Vref); false when Vref is
// Vset.
bool ReferenceDividerResistance(double Vref, double R1, double Vset, double& Rb);
// Whether the estimate misses the set voltage by more than 10 %.
bool VoEstimateIsOff(double Vset, double vest);

// The phase of the line current against the line voltage in a PFC design (degrees); kNoEstimate
// when the line frequency is 0 or the denominator vanishes.
struct ZeroCrossInputs {
    double fl = 0;  // line frequency (Hz)
    double Fm0 = 0; // modulator at s = 0
    double Vo = 0, Vin = 0, L = 0;
    double ki = 0;  // current-sensor gain
    double KB = 0, Km = 0, kff = 0; // multiplier
    double C = 0;   // mean output of the voltage compensator
    std::complex<double> Ri; // inner compensator at s = j·2π·fl
};
double EstimateZeroCrossPhase(const ZeroCrossInputs& in);

} // namespace method
