#include "core/StepSettling.h"

#include "core/Matrix.h"

#include <algorithm>
#include <cmath>

namespace step_settling {

bool SettledWithin(const CMatrix& r, double finalValue, double share)
{
    const int n = r.GetRowCount();
    if (n < 2 || r.GetColumnCount() < 2) return true;
    const double start = r[0][1];
    double excursion = std::fabs(finalValue - start);
    for (int k = 0; k < n; ++k) excursion = std::max(excursion, std::fabs(r[k][1] - start));
    if (!std::isfinite(excursion) || !std::isfinite(finalValue)) return false;
    const double band = kSettledBand * excursion;
    if (!(band > 0)) return true;
    int last = -1;
    for (int k = 0; k < n; ++k)
        if (!(std::fabs(r[k][1] - finalValue) <= band)) last = k;
    return last < 0 || r[last][0] - r[0][0] <= share * (r[n - 1][0] - r[0][0]);
}

int LongerSpan(int points)
{
    const int longer = 4 * (points / 2);
    return longer > kMostStepPoints ? 0 : longer;
}

} // namespace step_settling
