#include "loopdesign/TransientSettings.h"

#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"

#include <algorithm>
#include <cmath>

namespace transient_settings {

Settings Settings::Of(const DocDatValues& v)
{
    Settings s;
    s.mode = v.transientMode;
    s.showParameters = v.showTransientParams;
    s.points = v.transientPoints;
    s.timeStep = v.transientTimeStep;
    s.shownShare = v.transientShown;
    s.bandwidth = v.transientBandwidth;
    return s;
}

void Settings::WriteTo(DocDatValues& v) const
{
    v.transientMode = mode;
    v.showTransientParams = showParameters;
    v.transientPoints = points;
    v.transientTimeStep = timeStep;
    v.transientShown = shownShare;
}

double Settings::ShownTime() const { return shownShare * (points - 1) * timeStep; }

double Settings::ShareOf(double shownTime, int points, double timeStep)
{
    const double span = (points - 1) * timeStep;
    return span != 0 ? shownTime / span : 0.0;
}

int PointsAt(int position) { return 512 << std::clamp(position, 0, kResolutionPositions); }

int PositionOfPoints(int points)
{
    for (int p = 1; p <= kResolutionPositions; ++p)
        if (PointsAt(p) == points) return p;
    return 0;
}

namespace {
double LowLog(double fmin) { return std::log10(std::max(fmin, 1e-8)); }
} // namespace

double TimeStepAt(int position, double fmin, double fmax)
{
    const double l1 = LowLog(fmin), l2 = std::log10(fmax);
    return std::pow(10.0, -(position / 1000.0 * (l1 - l2) + l2));
}

int PositionOfTimeStep(double timeStep, double fmin, double fmax)
{
    const double l1 = LowLog(fmin), l2 = std::log10(fmax);
    const double p = (-std::log10(timeStep) - l2) * 1000.0 / (l1 - l2);
    if (!std::isfinite(p)) return 0;
    return std::clamp(static_cast<int>(std::clamp(p, -1.0, 1001.0)), 0, kTimeStepPositions);
}

double ShownTimeAt(int position, int points, double timeStep) { return points * (position / 1200.0) * timeStep; }

int PositionOfShownTime(double shownTime, int points, double timeStep)
{
    const double p = shownTime * 1200.0 / (points * timeStep);
    if (!std::isfinite(p)) return 0;
    return std::clamp(static_cast<int>(std::clamp(p, -1.0, 1201.0)), 0, kShownTimePositions);
}

CString CheckShownTime(double shownTime, int points, double timeStep)
{
    if (shownTime <= points * 1.001 * timeStep) return {};
    CString text;
    text.Format("According to Np and ts values, tt cannot be greater than %s.\tPlease, fix the problem and try "
                "again.",
                NumbToElectUnit(points * timeStep, "s").c_str());
    return text;
}

CString BandwidthText(double bandwidth) { return bandwidth != 0 ? NumbToElect(bandwidth) : CString(); }

CString FrequencyStepText(double bandwidth, int points)
{
    const int half = points / 2;
    if (bandwidth == 0 || half == 0) return {};
    return NumbToElect(bandwidth / half);
}

} // namespace transient_settings
