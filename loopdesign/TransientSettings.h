#pragma once
// The settings of a design's step responses as the transient parameters dialog edits them: the
// frequency-sample count Np of the transient generator, the time step ts and the shown time tt,
// and the slider positions that stand for them. The record keeps the shown time as a share r of
// the computed span (Np - 1) ts, so that reading tt and writing it back leaves r unchanged.
#include "platform/base/String.h"

#include <functional>

struct DocDatValues;

namespace transient_settings {

inline constexpr int kResolutionPositions = 6;  // Np = 512 * 2^p, p = 0..6
inline constexpr int kTimeStepPositions = 1000;
inline constexpr int kShownTimePositions = 1200;

// What the dialog edits, taken from a record and given back to it.
struct Settings {
    bool operator==(const Settings&) const = default;
    int mode = 0; // 0 automatic, 1 custom
    int showParameters = 1;
    int points = 257;
    double timeStep = 10.101;
    double shownShare = 0.8;
    double bandwidth = 0;

    static Settings Of(const DocDatValues& values);
    // Writes everything but the bandwidth, which the record's own update sets.
    void WriteTo(DocDatValues& values) const;
    // The shown time tt = r (Np - 1) ts, and the share of a shown time.
    double ShownTime() const;
    static double ShareOf(double shownTime, int points, double timeStep);
};

int PointsAt(int position);
// Positions 1..6 for the counts 1024..32768; any other count shows position 0.
int PositionOfPoints(int points);
// The time-step slider spans 1/fmax (position 0) to 1/max(fmin, 1e-8) (position 1000).
double TimeStepAt(int position, double fmin, double fmax);
int PositionOfTimeStep(double timeStep, double fmin, double fmax);
// The shown-time slider spans 0 to Np ts.
double ShownTimeAt(int position, int points, double timeStep);
int PositionOfShownTime(double shownTime, int points, double timeStep);

// The refusal of a shown time beyond Np ts (with a 0.1 % margin); empty when it is allowed.
CString CheckShownTime(double shownTime, int points, double timeStep);
// The bandwidth text and the frequency step bandwidth / (Np / 2), both empty for no bandwidth.
CString BandwidthText(double bandwidth);
CString FrequencyStepText(double bandwidth, int points);

} // namespace transient_settings

namespace transient_settings {

// What the transient parameters dialog is given: the record's settings and design range, and
// what an Apply does (writes the settings to the record, recomputes its step responses, redraws
// the pane, and answers the record's settings afterwards: in automatic mode its own update picks
// Np and ts). On OK the dialog leaves the last applied settings in `settings`.
struct DialogInput {
    Settings settings;
    double fmin = 1.0;
    double fmax = 1e6;
    std::function<Settings(const Settings&)> apply;
};

} // namespace transient_settings
