#include "threephase/LoopMargins.h"

#include "libs/nimbrel/Nimbrel.h"

#include <cmath>

namespace pidesign {

CString LoopStatus(const LoopAnalysis& a, double Fc, double PhM)
{
    if (!a.Stable()) {
        CString poles;
        poles.Format("%d", a.unstablePoles);
        return "Unstable system: " + poles + (a.unstablePoles == 1 ? " pole" : " poles") +
               " of the closed loop unstable\r\n" + MarginFigures(Fc, PhM, a.GM, false);
    }
    CString r = "OK    " + MarginFigures(Fc, PhM, a.GM, true);
    const CrossoverPoint lowest = a.Lowest();
    // Another crossing than the one shown (more than 1 % away) nearer -1.
    if (a.crossings.size() > 1 && std::fabs(lowest.PhM) < std::fabs(PhM) && std::fabs(lowest.Fc - Fc) > 0.01 * Fc)
        r += "\r\nLowest PhM(\xBA) = " + NumbToElect(lowest.PhM, false) + " at " + NumbToElect(lowest.Fc, false) + "Hz";
    return r;
}

} // namespace pidesign
