#pragma once
// The conducted-emission evaluation of a sampled waveform, without a window: the amplitude
// spectrum of one grid period, a simulated quasi-peak detector, the summation quasi-peak value
// (the spectrum under a 9 kHz Gaussian window) and the class A and class B limit lines.
#include "platform/base/String.h"

#include <vector>

class CGraphicsSetData;
class CTabla;

namespace emi_spectrum {

// The waveform of a loaded file: the first two times (their difference is the sampling period of
// every sample) and the voltages in row order.
struct Waveform {
    double t0 = 0.0, t1 = 0.0;
    std::vector<double> samples;
};

// The four values of the window's edits, in Hz.
struct Settings {
    double fgrid = 50.0;
    double finit = 150000.0;
    double fend = 500000.0;
    double fsum = 30.0;
};

struct Result {
    int N1 = 0;          // samples in one grid period
    int P = 0;           // transform length
    int K = 0;           // spectral lines kept
    int settleIndex = 0; // sample at which the detector was found settled (10 000 000 if never)
    std::vector<double> fftFrequencies, fftAmplitudes;    // Hz, V
    std::vector<double> qpFrequencies, qpValues;          // Hz, dBµV
    std::vector<double> summationFrequencies, summationValues;
    std::vector<double> limitFrequencies, classA, classB; // Hz, dBµV
    std::vector<double> bufferTimes;                      // s
};

enum class Outcome {
    Computed,
    TooFewSamples,       // the file holds less than one grid period: nothing is said
    FewerThan4PerPeriod, // refused with kFewSamplesPerPeriod
};

inline constexpr char kValueFormat[] = "Value format is not correct, please try again.";
inline constexpr char kFewSamplesPerPeriod[] = "The waveform has fewer than 4 samples per grid period.";
inline constexpr char kTooFewRows[] = "The file must hold at least two rows of time and voltage.";

// Index (0 fgrid, 1 finit, 2 fend, 3 fsum) of the first setting the computation cannot run with,
// or −1. A negative initial frequency or a summation step below 0.01 Hz would make the frequency
// and window loops run without end.
int FirstRefusedSetting(const Settings& settings);

// The waveform of a table read from a file: column 1 times, column 2 volts. False, with `out`
// untouched, when the table holds fewer than two rows or fewer than two numbers per row.
bool WaveformFromTable(const CTabla& table, Waveform& out);

// Whether the waveform allows a computation with these settings (Computed when it does), without
// computing anything.
Outcome Check(const Waveform& waveform, const Settings& settings);

// Runs the whole evaluation. `settings` must have passed FirstRefusedSetting. Anything but
// Computed leaves `out` as it was.
Outcome Compute(const Waveform& waveform, const Settings& settings, Result& out);

// The limit lines alone: 150 kHz to below 30 MHz in 5 kHz steps.
void LimitLines(std::vector<double>& frequencies, std::vector<double>& classA, std::vector<double>& classB);

// The curves the window shows, each by its check box.
struct Shown {
    bool fft = true, quasiPeak = true, summation = true, classA = true, classB = true;
};

// Empties the set and fills one graph with the shown curves of the result, each limited to
// [finit, fend]: FFT (in dBµV), summation, quasi-peak, class A, class B.
void FillGraph(const Result& result, const Shown& shown, double finit, double fend, CGraphicsSetData& set);

// The points of (x, y) whose x lies in [lo, hi], as the graph shows them.
void PointsInRange(const std::vector<double>& x, const std::vector<double>& y, double lo, double hi,
                   std::vector<double>& xs, std::vector<double>& ys);

} // namespace emi_spectrum
