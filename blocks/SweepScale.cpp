#include "blocks/SweepScale.h"

#include <algorithm>
#include <cmath>

namespace {

bool CanBeLogarithmic(double minimum, double maximum) { return minimum > 0.0 && maximum > 0.0; }

} // namespace

void FitSweepRange(double value, double& minimum, double& maximum)
{
    if (minimum != maximum) {
        // The range only widens: a value outside it (changed by OK or by a design point) moves
        // the nearer limit out to it.
        if (value < minimum) minimum = value;
        else if (value > maximum) maximum = value;
        return;
    }
    if (value == 0.0) {
        maximum = 1.0;
    } else if (value > 0.0) {
        minimum = value / 10.0;
        maximum = value * 10.0;
    } else {
        minimum = value * 10.0;
        maximum = value / 10.0;
    }
}

int SweepSliderPosition(double value, double minimum, double maximum, bool logarithmic)
{
    double position;
    if (logarithmic && CanBeLogarithmic(minimum, maximum) && value > 0.0)
        position = 100.0 * (std::log10(value) - std::log10(minimum)) / (std::log10(maximum) - std::log10(minimum));
    else
        position = 100.0 * (value - minimum) / (maximum - minimum);
    // Equal limits give an infinite or undefined position, which no int can hold.
    if (!std::isfinite(position)) return 0;
    return static_cast<int>(std::clamp(position, 0.0, 100.0));
}

double SweepSliderValue(int position, double minimum, double maximum, bool logarithmic)
{
    if (logarithmic && CanBeLogarithmic(minimum, maximum)) {
        const double lo = std::log10(minimum), hi = std::log10(maximum);
        return std::pow(10.0, lo + (hi - lo) * position / 100.0);
    }
    return minimum + (maximum - minimum) * position / 100.0;
}
