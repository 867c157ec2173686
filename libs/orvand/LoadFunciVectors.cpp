#include "libs/orvand/LoadFunciVectors.h"

#include "libs/orvand/Funci.h"

#include <algorithm>

void LoadFunciVectors(CFunci* series, const std::vector<double>& x, const std::vector<double>& y)
{
    if (!series) return;
    // A y vector shorter than x (a curve whose producer stopped early) loads the points that
    // have both values rather than reading past its end.
    const size_t n = std::min(x.size(), y.size());
    if (n == 0) return;
    // LoadFunci copies the points, so the vectors' own storage serves directly.
    series->LoadFunci(static_cast<int>(n), x.data(), y.data());
}
