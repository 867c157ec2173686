/*
 * Turns the numbers and edit texts of a loop design into slider positions, refusals, status lines
 * and colours, and works out two PFC estimates. The functions keep no state: each answers from its
 * arguments and the constants. A refusal is a message and an empty string means the input passed,
 * so callers test for emptiness. The wording of the status texts matters to the code, because
 * StatusLineColour and the line tests recognise a text by how it begins; a change to an opening
 * must be made on both sides.
 */
#include "loopdesign/method/MethodRules.h"

#include "libs/nimbrel/Nimbrel.h"

#include <algorithm>
#include <cmath>

namespace method {

const char* const kTextFrequenciesOutOfRange =
    "Frequencies out of range (10 uHz, 1 GHz) are not allowed.\nPlease, enter correct data and try again.";
const char* const kTextNoCrossing = "T(s) isn't crossing frequency axis.";
// The first eight characters, "Unstable", are what StatusLineColour looks for to choose
// kUnstableColour; another opening would turn the line red.
const char* const kTextUnstable = "Unstable system, phase margin should be greater than zero";
const char* const kTextSolutionNotFound = "Solution not found.";
const char* const kTextKplusFailed = "Solution not found for Kplus value just introduced.\r\nPlease restore previous value.";
const char* const kTextManualOrder =
    "There isn't solution for frequencies just introduced. Please restore previous value.";
const char* const kTextManualSelected =
    "Manual method is selected.\nSo, Cross frequency and Phase margin cannot be modified through the solution "
    "map.\nInstead, zero and pole frequencies can be varied through Bode diagram.";
const char* const kTextSaturated = "The external compensator is saturated.\nThe line current and its harmonic "
                                   "content will be different to the one represented.";
const char* const kTextZeroCross = "The input current has zero-cross distorsion and it is different from the one "
                                   "represented.\nThe cross-frequency of the inner loop compensator should be increased.";
const char* const kTextVoEstimate = "The estimated Vo differs from the specified one in more than 10%. A compensator "
                                    "with a higher gain at low frequency is recommended.";

namespace {

// The words of the limit, with the limit.
CString HalfFrequencyLimit(double frequency, bool sampled)
{
    // The first piece is made a CString so that + joins texts; two plain literals cannot be added.
    return CString("Cross frequency should be less than half the ") + (sampled ? "sampling" : "switching") +
           " frequency (" + NumbToElect(frequency / 2) + "Hz)";
}

} // namespace

CString CrossFrequencyAboveHalfFsw(double fc, double fsw)
{
    // The limit itself is refused: with fsw = 100 kHz, 49.9 kHz passes and 50 kHz gets the
    // message. The negated test also lets a NaN fsw count as not known.
    if (!(fsw > 0) || fc < fsw / 2) return CString();
    return HalfFrequencyLimit(fsw, false) + ".\r\nThe previous design is kept.";
}

CString CrossingAboveHalfNote(double crossing, double frequency, bool sampled)
{
    const CString where = crossing > 0 ? "the loop crosses 0 dB at " + NumbToElect(crossing) + "Hz"
                                       : CString("the loop is still above 0 dB there");
    return HalfFrequencyLimit(frequency, sampled) + ": " + where + ".";
}

CString PickedPointRefusal(double fc, double phM, const CString& why)
{
    // The hex escape \xBA ends at the bracket because ")" is no hex digit; a digit or a letter
    // from a to f placed there would be read as part of it.
    return "A correct solution cannot be generated for the point picked (fc = " + NumbToElect(fc) + "Hz, PhM = " +
           NumbToElect(phM) + "\xBA)" + (why.IsEmpty() ? CString() : ": " + why) + ".\r\nThe previous design is kept.";
}

CString UnstableSystemText(double phM, int unstablePoles)
{
    CString poles;
    poles.Format("%d pole%s of the closed loop unstable", unstablePoles, unstablePoles == 1 ? "" : "s");
    // The standard text asks for a margin above zero, which would mislead when the margin is
    // already positive and the poles are still unstable, so that case gives the pole count alone.
    if (phM <= 0) return CString(kTextUnstable) + "\r\n" + poles;
    return "Unstable system: " + poles;
}

namespace {
// Written by DigitalUnstableText and searched for by IsDigitalUnstableLine, so both follow a
// change made here.
const char* const kDigitalUnstableHead = "Unstable as it runs digitally: ";
}

const char* const kRunningLoopFiguresHead = "Loop as it runs, Tz: ";

CString DigitalUnstableText(int unstablePoles, bool finite)
{
    // A loop with no value somewhere (coefficients that could not be had) has no poles to count.
    if (!finite) return CString(kDigitalUnstableHead) + "the loop has no finite value somewhere (Design > Digital control)";
    CString text;
    text.Format("%s%d pole%s of the closed loop outside the unit circle (Design > Digital control)",
                kDigitalUnstableHead, unstablePoles, unstablePoles == 1 ? "" : "s");
    return text;
}

bool IsDigitalUnstableLine(const CString& line) { return line.Find(kDigitalUnstableHead) == 0; }

CString DigitalUnstableShort(int unstablePoles, bool finite)
{
    // This short form starts in lower case, so IsDigitalUnstableLine does not recognise it and
    // StatusLineColour would not give it the unstable colour.
    if (!finite) return "unstable as it runs digitally (no finite value)";
    CString text;
    text.Format("unstable as it runs digitally (%d pole%s)", unstablePoles, unstablePoles == 1 ? "" : "s");
    return text;
}

bool IsRunningLoopLine(const CString& line)
{
    return IsDigitalUnstableLine(line) || line.Find(kRunningLoopFiguresHead) == 0;
}

bool HasKMethods(int type) { return type == 4 || type == 17 || type == 34 || type == 35; }
bool IsPairedType2(int type) { return type == 17 || type == 34; }
bool IsPiKind(int type) { return type == 30 || type == 36 || type == 39; }
bool IsSinglePoleKind(int type) { return type == 31 || type == 37; }
bool IsEquationKind(int type) { return type == 86 || type == 87; }
bool ReadsPhaseMarginOnK(int type)
{
    // The union of the four groups: a type added to one of them reads the phase margin without a
    // change here.
    return HasKMethods(type) || IsPiKind(type) || IsSinglePoleKind(type) || IsEquationKind(type);
}

int FcSliderPosition(double fc, double fmin, double fmax)
{
    // These guards keep log10 away from zero and negative values. The result is not clamped: over
    // 10 Hz to 100 kHz, 100 Hz gives (2 - 1) * 10000 / 4 = 2500, while 1 Hz gives -2500.
    if (!(fc > 0) || !(fmin > 0) || !(fmax > 0)) return 0;
    const double lo = std::log10(fmin), hi = std::log10(fmax);
    if (lo == hi) return 0;
    return static_cast<int>((std::log10(fc) - lo) * kFcPositions / (hi - lo));
}

double FcFromSliderPosition(int position, double fmin, double fmax)
{
    // Only a position past the end is turned away; a negative one carries the logarithmic scale on
    // below fmin.
    if (position > kFcPositions || !(fmin > 0) || !(fmax > 0)) return 10000.0;
    const double lo = std::log10(fmin), hi = std::log10(fmax);
    return std::pow(10.0, static_cast<double>(position) / kFcPositions * (hi - lo) + lo);
}

int PhMSliderPosition(double phM)
{
    // The cast drops the fraction, so a round trip can lose up to one step of 0.036 degrees: 60
    // degrees gives position 1666, which reads back as 59.976.
    return static_cast<int>(std::min(std::max(phM, 0.0), 360.0) * kPhMPositions / 360.0);
}

double PhMFromSliderPosition(int position) { return position * 360.0 / kPhMPositions; }

int RangeSliderPosition(double value, double minimum, double maximum)
{
    // The outer tests come before the one for a single-point range, so a value above such a range
    // still answers 100. The last test keeps the division from having a zero denominator.
    if (value > maximum) return kRangePositions;
    if (value < minimum) return 0;
    if (maximum == minimum) return 0;
    return static_cast<int>((value - minimum) * kRangePositions / (maximum - minimum));
}

void AdjustRange(double value, double& minimum, double& maximum)
{
    // A range of one point has no width for a slider to move over, so it is opened round the
    // value: 5 gives 0.5 to 50. Otherwise only the bound that the value passes is moved, and 20
    // turns 1..10 into 1..20.
    if (minimum == maximum) {
        if (value == 0) {
            maximum = 1;
        } else {
            minimum = value * 0.1;
            maximum = value * 10;
        }
    } else if (minimum > value) {
        minimum = value;
    } else if (maximum < value) {
        maximum = value;
    }
}

// A NaN fails both comparisons, so it counts as out of range here and in the two range checks like
// this one.
bool FrequencyInRange(double f) { return f > 0 && f <= 1e11; }
bool ManualFrequencyInRange(double f) { return f >= 0.00001 && f <= 1e9; }
CString NoMethodsLine(bool digital)
{
    // A digital compensator's coefficients follow from fc and PhM alone: there is no K factor,
    // K plus or placement of zeros and poles to choose between.
    if (digital) return "No method tabs: a digital compensator is designed for fc and PhM alone.";
    return "No method tabs: this compensator has no design methods to choose.";
}

bool PhaseMarginInRange(double degrees) { return degrees >= 0 && degrees <= 360; }

CString CrossFrequencyRange(double fsw)
{
    if (!(fsw > 0)) return "above 0 Hz, up to 100 GHz";
    return "above 0 Hz, below half the switching frequency: " + NumbToElect(fsw / 2) + "Hz";
}

CString CrossFrequencyTextRefusal(const CString& text, double fsw)
{
    double v = 0;
    // fsw only shapes the message. A frequency at or above fsw / 2 passes here and is caught by
    // CrossFrequencyAboveHalfFsw.
    if (ElectToNumb(text, v) && FrequencyInRange(v)) return "";
    return "Please, enter an appropriate value for cross frequency (" + CrossFrequencyRange(fsw) + ")";
}

CString ManualFrequencyTextRefusal(const char* name, const CString& text)
{
    double v = 0;
    if (ElectToNumb(text, v) && ManualFrequencyInRange(v)) return "";
    return CString("Please, enter an appropriate value for ") + name + " (from 10 uHz to 1 GHz)";
}

CString PhaseMarginTextRefusal(const CString& text)
{
    double phM = 0;
    if (ElectToNumb(text, phM) && PhaseMarginInRange(phM)) return "";
    // "\xBA" is the degree sign in the code page the texts are kept in.
    return "Please, enter an appropriate value for phase margin (from 0 to 360\xBA)";
}

CString ValidateMethodTexts(int tab, const MethodTexts& t, double fsw)
{
    if (tab == 0 || tab == 1) {
        if (CString refusal = CrossFrequencyTextRefusal(t.fc, fsw); !refusal.IsEmpty()) return refusal;
        return PhaseMarginTextRefusal(t.phM);
    }
    if (tab == 2) {
        // The order of this table decides which message comes first when several texts are wrong.
        // Its entries refer to the strings in t without copying them, and so must not outlive it.
        const struct {
            const CString& text;
            const char* name;
        } fields[] = {{t.fz1, "fz1"}, {t.fz2, "fz2"}, {t.fp1, "fp1"}, {t.fp2, "fp2"}, {t.fi, "fi"}};
        for (const auto& f : fields)
            if (CString refusal = ManualFrequencyTextRefusal(f.name, f.text); !refusal.IsEmpty()) return refusal;
    }
    return "";
}

bool ManualFrequenciesInRange(const std::array<double, 5>& frequencies)
{
    return std::all_of(frequencies.begin(), frequencies.end(), ManualFrequencyInRange);
}

bool ManualOrderHasSolution(const std::array<double, 4>& f)
{
    const double fz1 = f[0], fz2 = f[1], fp1 = f[2], fp2 = f[3];
    // Equal neighbours pass, so a double zero and a double pole such as 100, 100, 1000, 1000 are
    // accepted.
    return !(fz2 < fz1 || fp1 < fz2 || fp1 > fp2);
}

CString CrossFrequencyMessage(int type, double fc, double found)
{
    CString text;
    // Format takes variable arguments, so each CString is cast to a plain pointer; the temporaries
    // live until the call ends.
    text.Format("Frequency imposed (%sHz) differs from the real one (%sHz), so the method used is failing.",
                static_cast<const char*>(NumbToElect(fc)), static_cast<const char*>(NumbToElect(found)));
    if (HasKMethods(type)) text += " Manual method is recommended.";
    return text;
}

CString DividerMessage(double watts)
{
    if (!(watts > 0.25)) return "";
    CString text;
    // StatusLineColour knows this line by its first nine characters, "Voltage d".
    text.Format("Voltage divider is dissipating %s", NumbToElectUnit(watts, "W").c_str());
    return text;
}

COLORREF StatusLineColour(const CString& text, COLORREF buttonFace)
{
    // "OK" alone, or followed by the figures of the loop that is fine.
    if (text.IsEmpty() || text == "OK" || text.Left(3) == "OK ") return buttonFace;
    // The figures of a loop run digitally that is stable warn of nothing; a line after them may.
    if (text.Find(kRunningLoopFiguresHead) == 0) {
        const int end = text.Find("\n");
        CString rest = end < 0 ? CString() : text.Mid(end + 1);
        // Only the text after the figures decides the colour. Figures followed by "Unstable
        // system: 2 poles..." take the unstable colour, and figures alone leave an empty rest,
        // which gives the button face. Trimming removes line ends that would hide an opening word.
        rest.Trim();
        return StatusLineColour(rest, buttonFace);
    }
    if (text.Left(8) == "Unstable" || IsDigitalUnstableLine(text)) return kUnstableColour;
    if (text.Left(9) == "Voltage d") return kDividerColour;
    return kWarningRed;
}

CString FigureText(double value)
{
    // The marker is compared exactly, so a real result close to it is still shown.
    if (value == kNoValue || !std::isfinite(value)) return CString();
    return NumbToElect(value);
}

bool AttenuationIsWarning(double dB) { return dB > -10; }
bool PhaseMarginIsWarning(double degrees) { return degrees < 10 || degrees > 170; }

int HelpTopicOfTab(const CString& tabText)
{
    if (tabText.IsEmpty()) return 0;
    switch (tabText[0]) {
    // The second character is looked at only when there is one. A lower-case p must follow the K
    // directly for topic 101; a K followed by a space gives 100.
    case 'K': return tabText.GetLength() > 1 && tabText[1] == 'p' ? 101 : 100;
    case 'M': return 102;
    case 'P': return 103;
    case 'S': return 104;
    default: return 0;
    }
}

bool EstimateOutputVoltage(const VoEstimateInputs& in, double& vest)
{
    // The three divisors tested here are R1, the parallel resistance and Rac; when one is zero,
    // vest is left untouched.
    if (in.R1 == 0) return false;
    const double Rp = in.Rb * in.R1 / (in.Rb + in.R1);
    if (Rp == 0 || in.Rac == 0) return false;
    const double z = in.Km * (in.Rmo / in.Rac) / (in.kff * in.ki * in.kff);
    const double w = (in.R2 / in.R1) * in.ks * z * in.RL;
    const double c = (in.R2 / Rp + 1) * 4 * in.Vref * z * in.RL;
    // The larger root of the quadratic: with w = 2 and c = 12 it is (4 - 2) / 2 = 1, and 1 + 2 -
    // 12/4 = 0 confirms it.
    vest = (std::sqrt(w * w + c) - w) / 2;
    return true;
}

bool ReferenceDividerResistance(double Vref, double R1, double Vset, double& Rb)
{
    if (Vref == Vset) return false;
    // Solves the divider Vref = Vset * Rb / (R1 + Rb) for Rb: 2.5 V out of 12.5 V with R1 = 10k
    // gives 25000 / 10 = 2.5k.
    Rb = Vref * R1 / (Vset - Vref);
    return true;
}

// The error is relative to the set voltage and counts in both directions: 355 V against 400 V is
// 11.25 % and is off, 365 V is 8.75 % and is not.
bool VoEstimateIsOff(double Vset, double vest) { return std::fabs((Vset - vest) / Vset) > 0.1; }

double EstimateZeroCrossPhase(const ZeroCrossInputs& in)
{
    using cplx = std::complex<double>;
    if (in.fl == 0) return kNoEstimate;
    const double w = 2 * M_PI * in.fl;
    // Current-loop term plus the impedance of the inductance at the line frequency. Both parts
    // must vanish for the quotient below to be undefined.
    const cplx D = in.Vo * in.ki * in.Ri + cplx(0, w * in.L);
    if (D == cplx(0, 0)) return kNoEstimate;
    const double a = in.kff * in.Vin;
    const double H = in.KB * in.Km * in.C / (a * a);
    const cplx N = 1.0 + in.Vo * H * in.Fm0 * (1.0 + in.Ri);
    const cplx q = N / D;
    // atan2 keeps the quadrant, so the answer runs from -180 to 180 degrees. With Ri = 0 and
    // positive inputs, N is real and D purely imaginary, which gives -90.
    return std::atan2(q.imag(), q.real()) * 180 / M_PI;
}

} // namespace method
