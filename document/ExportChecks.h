#pragma once
// The settings of the text exports of curves and how they are checked: a frequency band (the
// transfer-function exports) and a time-function export. Each check answers the first thing
// wrong, as the text shown to the user and the control that takes the focus, or accepts and
// answers the values read.
#include "platform/base/String.h"

namespace export_checks {

// The controls a refusal sends the focus to.
inline constexpr int kPointsEdit = 1395;
inline constexpr int kMinimumEdit = 1397;
inline constexpr int kMaximumEdit = 1398;
inline constexpr int kTimePointsEdit = 1790;
inline constexpr int kTimeShiftEdit = 1791;

// What a frequency-band export dialog is given and answers. The opener sets the caption (empty:
// the dialog's title stays empty), the allowed band [lower, upper] in Hz, the minimum and
// maximum texts (engineering notation), the points, the scale (0 logarithmic, 1 normal) and the
// separator (0 tabs, 1 spaces, 2 commas); after OK fmin and fmax hold the values read.
struct FrequencyBand {
    CString caption;
    double lower = 1.0;
    double upper = 999000.0;
    CString minimumText = "1";
    CString maximumText = "999k";
    int points = 100;
    int spacing = 0;
    int separator = 0;
    double fmin = 1.0;
    double fmax = 999000.0;

    // The band the opener gives: fmin and fmax from the stored export range held within the
    // allowed band, as texts.
    static FrequencyBand Make(const CString& caption, double lower, double upper, double storedMin, double storedMax,
                              int points, int spacing, int separator);
    // "(>= 10Hz)" and "(<= 1MHz)".
    CString LowerLabel() const;
    CString UpperLabel() const;
};

struct Refusal {
    CString message; // empty: accepted
    int focus = 0;
    bool Accepted() const { return message.IsEmpty(); }
};

// Points 5..32799, then the minimum (readable, above 0), then the maximum (readable, within the
// band, not below the minimum). On acceptance band.fmin and band.fmax are set.
Refusal CheckFrequencyBand(FrequencyBand& band);

// A time-function export: the points and the time shift as typed.
struct TimeExport {
    CString pointsText = "100";
    CString shiftText = "0.0";
    int points = 100;
    double shift = 0.0;
};
// Points readable, shift readable, points from 5 to 1000000 (truncated to an integer).
Refusal CheckTimeExport(TimeExport& e);

} // namespace export_checks

namespace export_checks {

// What the waveform export dialog is given and answers: the values as typed, the separator,
// whether the element fixes the count (its edits are then disabled), and after IDOK the chosen
// waveform id (121: none) with the two column titles.
struct WaveformExport {
    TimeExport values;
    int separator = 0;
    bool fixedPoints = false;
    int functionId = 121;
    CString title1 = "time";
    CString title2;
};

} // namespace export_checks
